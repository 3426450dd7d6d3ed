#include <gtest/gtest.h>

#include "gfx/message.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// Presses Z whenever a message waits for a key, recording the time.
struct AutoConfirm {
  explicit AutoConfirm(TestGame& t) : t(t) {
    t.platform.onPoll = [this](HeadlessPlatform& p) {
      if (this->t.game.Waiting.keyWait && this->t.game.KeyFlags[10] == 0) {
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
  EXPECT_EQ(t.game.KeyFlags[10], 0);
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
    t.game.Settings[2] = static_cast<int16_t>(c.speed);
    t.game.InBattle = c.battle ? -1 : 0;
    EXPECT_EQ(MessageDelay(t.game), c.delay);
    if (c.battle) {
      // In battle the message closes by itself 600 ms after typing.
      uint32_t t0 = t.platform.Millis();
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
  t.game.KeyFlags[10] = 1;
  uint32_t t0 = t.platform.Millis();
  ShowMessage(t.game, t.game.MESW, "あ");
  EXPECT_EQ(t.game.KeyFlags[10], 0);
  EXPECT_LT(t.platform.Millis() - t0, 400u);
}

}  // namespace
}  // namespace zv
