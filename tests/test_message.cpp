#include <gtest/gtest.h>

#include "base/font.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// Presses Z whenever a message waits for a key, recording the time.
struct AutoConfirm {
  explicit AutoConfirm(TestGame& t) : t(t) {
    t.platform.onPoll = [this](HeadlessPlatform& p) {
      if (this->t.game.Waiting.keyWait && this->t.game.KeyFlags[key::Confirm] == 0) {
        waits.push_back(p.Millis());
        pages.push_back(Snapshot());
        p.Push({EventType::KeyDown, VK_Z});
      }
    };
  }
  Surface Snapshot() { return t.game.MESW.pic; }
  TestGame& t;
  std::vector<uint32_t> waits;
  std::vector<Surface> pages;
};

bool HasColour(const Surface& s, uint32_t c, int x0 = 0, int y0 = 0, int x1 = 10000, int y1 = 10000) {
  for (int y = std::max(0, y0); y < std::min(s.h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(s.w, x1); ++x)
      if (s.At(x, y) == c) return true;
  return false;
}

TEST(ShowMessage, SpeakerNameOnItsOwnLineThenSpeech) {
  TestGame t("msg");
  t.StartUp();
  AutoConfirm ac(t);
  ShowMessage(t.game, t.game.MESW, "sミナs&！！");
  ASSERT_EQ(ac.pages.size(), 1u);
  const Surface& s = ac.pages[0];
  int line = t.game.font.LineHeight(15);
  EXPECT_TRUE(HasColour(s, QbColor(15), 0, 0, 200, line));           // the name on line 1
  EXPECT_TRUE(HasColour(s, QbColor(15), 0, line, 200, 2 * line));    // the speech on line 2
  EXPECT_FALSE(HasColour(s, QbColor(11)));                          // no highlight
  // Nothing of a third line.
  EXPECT_FALSE(HasColour(s, QbColor(15), 0, 2 * line + 2, 150, 58));
}

TEST(ShowMessage, HighlightPagesAndTheEndMark) {
  TestGame t("msg2");
  t.StartUp();
  AutoConfirm ac(t);
  ShowMessage(t.game, t.game.MESW, "BミナWです@次のページ");
  ASSERT_EQ(ac.pages.size(), 2u);
  EXPECT_TRUE(HasColour(ac.pages[0], QbColor(11)));
  EXPECT_TRUE(HasColour(ac.pages[0], QbColor(15), 218, 58, 240, 75));  // page mark at (220, 60)
  EXPECT_FALSE(HasColour(ac.pages[1], QbColor(11)));                   // a fresh page in white
  EXPECT_TRUE(HasColour(ac.pages[1], QbColor(15), 198, 58, 218, 75));  // end mark at (200, 60)
  // Neither mark runs into the window's bottom border (its last three rows)
  // or touches it.
  for (const Surface& page : ac.pages)
    for (int y = page.h - 4; y < page.h; ++y)
      for (int x = 190; x < 250; ++x) ASSERT_EQ(page.At(x, y), t.game.MESW.frame.At(x, y)) << x << "," << y;
  // The window is cleared when the message is acknowledged.
  EXPECT_EQ(t.game.MESW.pic.px, t.game.MESW.frame.px);
  EXPECT_EQ(t.game.KeyFlags[key::Confirm], 0);
}

TEST(ShowMessage, EndingsReturnAtOnceAndLeaveTheText) {
  struct Case { const char* text; bool sound; };
  for (const Case& c : {Case{"はいK", true}, Case{"はいL", false}}) {
    TestGame t("msg3");
    t.StartUp();
    t.platform.audio.waves.clear();
    ShowMessage(t.game, t.game.MESW, c.text);
    EXPECT_NE(t.game.MESW.pic.px, t.game.MESW.frame.px) << c.text;
    bool played = !t.platform.audio.waves.empty() && t.platform.audio.waves.back() == "s03.wav";
    EXPECT_EQ(played, c.sound) << c.text;
  }
}

TEST(ShowMessage, TimingPerSpeedInAndOutOfBattle) {
  // Three printed characters and one mark-up character: four waits of the delay,
  // then one more before the end (each wait lasts delay + 1 on the virtual clock).
  struct Case { int speed; bool battle; int delay; };
  const Case cases[] = {{0, false, 10}, {2, false, 30}, {4, false, 50}, {0, true, 1}, {2, true, 20}, {4, true, 40}};
  for (const Case& c : cases) {
    TestGame t("timing");
    t.StartUp();
    t.game.Settings[setting::MessageSpeed] = static_cast<int16_t>(c.speed);
    SetInBattle(t.game, c.battle);
    EXPECT_EQ(MessageDelay(t.game), c.delay);
    if (c.battle) {
      // In battle the message closes by itself 600 ms after typing (one that
      // waited for a key instead would be ended by the deadline, and fail).
      uint32_t t0 = t.platform.Millis();
      t.platform.SetDeadline(t0 + 60000);
      ShowMessage(t.game, t.game.MESW, "あいうB");
      uint32_t took = t.platform.Millis() - t0;
      EXPECT_EQ(took, 5u * (c.delay + 1) + 601u) << c.speed;
      EXPECT_EQ(t.game.MESW.pic.px, t.game.MESW.frame.px);
    } else {
      AutoConfirm ac(t);
      uint32_t t0 = t.platform.Millis();
      ShowMessage(t.game, t.game.MESW, "あいうB");
      ASSERT_EQ(ac.waits.size(), 1u);
      EXPECT_EQ(ac.waits[0] - t0, 5u * (c.delay + 1)) << c.speed;
    }
  }
}

TEST(ShowMessage, WrapsBeforeTheMarginButLetsPunctuationHang) {
  TestGame t("wrap");
  t.StartUp();
  Game& g = t.game;
  int line = g.font.LineHeight(15);
  int adv = g.font.Advance(U'あ', 15);
  int blank = g.font.Advance(U' ', 15);
  // How many あ fit on the first line: x + width < 457 - 10.
  int fit = 0;
  for (int x = blank; x + adv < 457 - 10; x += adv) ++fit;
  std::string fits, over;
  for (int i = 0; i < fit; ++i) fits += "あ";
  over = fits + "い";
  struct Case { std::string text; bool secondLine; };
  for (const Case& c : {Case{fits, false}, Case{over, true}, Case{fits + "。", false}}) {
    TestGame u("wrap2");
    u.StartUp();
    AutoConfirm ac(u);
    ShowMessage(u.game, u.game.MESW, c.text);
    ASSERT_EQ(ac.pages.size(), 1u);
    EXPECT_EQ(HasColour(ac.pages[0], QbColor(15), 0, line + 1, 150, 2 * line), c.secondLine) << c.text.size();
  }
}

TEST(ShowMessage, AKeyHeldBeforehandIsConsumedByTheFirstWait) {
  TestGame t("held");
  t.StartUp();
  t.game.KeyFlags[key::Confirm] = 1;
  uint32_t t0 = t.platform.Millis();
  ShowMessage(t.game, t.game.MESW, "あ");
  EXPECT_EQ(t.game.KeyFlags[key::Confirm], 0);
  EXPECT_LT(t.platform.Millis() - t0, 400u);
}

// A message over several pages, frame by frame as the window shows it: every
// frame the message window changes in while a page types, and the frame it
// waits in with its mark, cut out of the whole window picture.
struct PageFrames {
  explicit PageFrames(TestGame& t, std::string name) : t(t), name(std::move(name)) {
    t.platform.onPoll = [this](HeadlessPlatform& p) { Look(p); };
  }
  void Look(HeadlessPlatform& p) {
    Game& g = t.game;
    if (g.Waiting.keyWait) {
      seen = g.MESW.pic.version;  // the mark comes and goes
      if (g.KeyFlags[key::Confirm] != 0) return;
      waiting.push_back(Shown());
      p.SaveFrame("message_pages_" + name + "_" + std::to_string(waiting.size()));
      p.Push({EventType::KeyDown, VK_Z});
      typing.emplace_back();
    } else if (g.MESW.pic.version != seen) {
      seen = g.MESW.pic.version;
      typing.back().push_back(Shown());
    }
  }
  Surface Shown() {
    const Game& g = t.game;
    Surface all, s;
    ComposeClient(g, all);  // what the platform is handed to show
    s.Resize(g.MESW.pic.w, g.MESW.pic.h);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) s.At(x, y) = all.At(g.MESW.x + x, g.MESW.y + y);
    return s;
  }
  TestGame& t;
  std::string name;
  uint64_t seen = 0;
  std::vector<std::vector<Surface>> typing = std::vector<std::vector<Surface>>(1);  // per page, in order
  std::vector<Surface> waiting;                 // per page
};

// How a page must look: the window's own picture, and each line from the
// window's left edge, one line height below the last, the first at the top,
// each starting with one blank, in white; "B" and "W" in a line switch to
// light cyan and back.
Surface ExpectedPage(Game& g, const Surface& blank, const std::vector<std::string>& lines) {
  Surface s = blank;
  const int lh = g.font.LineHeight(15);
  for (size_t i = 0; i < lines.size(); ++i) {
    uint32_t colour = QbColor(15);
    const int y = static_cast<int>(i) * lh;
    int x = g.font.DrawChar(s, U' ', 15, colour, 0, y);
    for (char32_t ch : Utf8ToU32(lines[i])) {
      if (ch == U'B') {
        colour = QbColor(11);
      } else if (ch == U'W') {
        colour = QbColor(15);
      } else {
        x = g.font.DrawChar(s, ch, 15, colour, x, y);
      }
    }
  }
  return s;
}

std::string Repeat(const std::string& ch, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += ch;
  return s;
}

// Where two pictures first differ, or "" when they are alike.
std::string FirstDifference(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (a.At(x, y) != b.At(x, y)) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

// Every way a message goes on to a new page: the page mark inside a line of
// speech, after a page filled by wrapping, inside a highlight (also a wrapped
// one), right after a line break, twice in one message. Each new page must
// start on the window's first line at its left edge, on a window cleared of
// the last page and its mark, in the colour the mark-up left, and stay inside
// the window; every frame of its typing shows only ink of that page.
TEST(ShowMessage, EveryPageStartsAtTheTopOfACleanWindow) {
  TestGame probe("msg-fit");
  Game& pg = probe.game;
  // How many of one character fill a line: the line breaks before the
  // character that would reach the last 10 pixels.
  auto fit = [&](const char* ch) {
    const int adv = pg.font.Advance(Utf8ToU32(ch)[0], 15);
    int n = 0;
    for (int x = pg.font.Advance(U' ', 15); x + adv < 457 - 10; x += adv) ++n;
    return n;
  };
  const std::string a = Repeat("あ", fit("あ")), i = Repeat("い", fit("い")), e = Repeat("え", fit("え"));
  const std::string castle = Repeat("城", fit("城"));
  struct Case {
    std::string name, text;
    std::vector<std::vector<std::string>> pages;
  };
  const Case cases[] = {
      {"speech",
       "s情報屋s&次は、B右W。その次は、またB左Wです。@s情報屋s&道の途中の目印を踏むと、元の道に戻されますよ。",
       {{"情報屋", "次は、B右W。その次は、またB左Wです。"}, {"情報屋", "道の途中の目印を踏むと、元の道に戻されますよ。"}}},
      {"wrapped", a + i + "うう@" + e + "おお", {{a, i, "うう"}, {e, "おお"}}},
      {"highlight", "sミナs&あのB黒い@城Wへ@行くの？", {{"ミナ", "あのB黒い"}, {"B城Wへ"}, {"行くの？"}}},
      {"wrapped_highlight", "B" + castle + "の@門Wだ", {{"B" + castle, "Bの"}, {"B門Wだ"}}},
      {"after_break", "はい&@いいえ", {{"はい", ""}, {"いいえ"}}},
  };
  for (const Case& c : cases) {
    TestGame t("msg-pages", true);
    t.StartUp();
    Game& g = t.game;
    g.MESW.visible = true;
    Cls(g.MESW);
    const Surface blank = g.MESW.pic;
    PageFrames frames(t, c.name);
    ShowMessage(g, g.MESW, c.text);
    ASSERT_EQ(frames.waiting.size(), c.pages.size()) << c.name;
    const int lh = g.font.LineHeight(15);
    for (size_t k = 0; k < c.pages.size(); ++k) {
      const std::string what = c.name + ", page " + std::to_string(k + 1);
      const Surface want = ExpectedPage(g, blank, c.pages[k]);
      const std::vector<Surface>& typed = frames.typing[k];
      ASSERT_FALSE(typed.empty()) << what;
      // The page as typed, before its mark: exactly its lines.
      EXPECT_EQ(FirstDifference(typed.back(), want), "") << what << ": the page differs from its text there";
      bool inked = false;
      for (size_t f = 0; f < typed.size(); ++f) {
        int top = -1;
        for (int y = 0; y < blank.h; ++y)
          for (int x = 0; x < blank.w; ++x) {
            if (typed[f].At(x, y) == blank.At(x, y)) continue;
            if (top < 0) top = y;
            ASSERT_NE(want.At(x, y), blank.At(x, y))
                << what << ", frame " << f << ": ink at (" << x << ", " << y << ") that is not the page's";
          }
        // The first character of the page appears on the first line.
        if (top >= 0 && !inked) {
          EXPECT_LT(top, lh) << what << ": the page starts on row " << top;
        }
        inked = inked || top >= 0;
      }
      // Waiting, the mark is the only thing added: "▼" at 220 when a page
      // follows, at 200 at the end.
      const int markX = k + 1 < c.pages.size() ? 220 : 200;
      const int markW = g.font.Advance(U'▼', 15);
      bool marked = false;
      for (int y = 0; y < blank.h; ++y)
        for (int x = 0; x < blank.w; ++x) {
          if (frames.waiting[k].At(x, y) == typed.back().At(x, y)) continue;
          marked = true;
          ASSERT_TRUE(x >= markX && x < markX + markW) << what << ": waiting, (" << x << ", " << y << ") changed";
        }
      EXPECT_TRUE(marked) << what << ": no mark";
    }
  }
}

}  // namespace
}  // namespace zv
