// The ending played headless: its remembered scenes, the roll pages, the
// key wait at THE END, the settings file and the way back to the title.
// Frames asked for with ZV_FRAMES are named story_ending_*.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/font.h"
#include "shell/handlers.h"
#include "story/ending_roll.h"
#include "test_story_support.h"

namespace zv {
namespace {

using test::StoryTest;

// The ending writes the settings file: give it a data folder of its own,
// holding copies of the maps it shows.
struct EndingTest : StoryTest {
  explicit EndingTest(const std::string& name) : StoryTest(name), scratch(name) {
    for (const auto& e : std::filesystem::directory_iterator(game.dataDir))
      if (e.path().extension() == ".map")
        std::filesystem::copy(e.path(), scratch.path() + "/" + e.path().filename().string());
    game.dataDir = scratch;
  }
  std::vector<std::string> Shown(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& w : waits)
      if (w.rfind(prefix, 0) == 0) out.push_back(w.substr(prefix.size()));
    return out;
  }
  test::ScratchDir scratch;
};

std::vector<std::string> Numbers(std::initializer_list<int> list) {
  std::vector<std::string> out;
  for (int n : list) out.push_back(std::to_string(n));
  return out;
}

struct EndingCase {
  const char* name;
  bool mina;
  int cleared;  // story flag 35
  std::vector<std::string> scenes;
  int flag16, flag33;
};

TEST(StoryEnding, ScenesRollTheEndAndBackToTheTitle) {
  const EndingCase cases[] = {
      {"hero", false, 1, Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0}), 0, 0},
      {"princess", true, 1, Numbers({0, 18, 6, 5, 3, 16, 17, 7, 8, 9, 19, 20, 13, 14, 1, 0}), 2, 1},
      {"dream", true, 0, Numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 12, 0}), 0, 0},
  };
  for (const EndingCase& c : cases) {
    EndingTest t(std::string("ending_") + c.name);
    Game& g = t.game;
    if (c.mina) {
      NewGame(g, 2);
      g.HeroName = "ルイディア";
    }
    g.StoryFlags[35] = static_cast<int16_t>(c.cleared);
    g.StoryFlags[31] = 1;
    for (int flag : {10, 11, 12, 16, 18, 23, 33}) g.StoryFlags[flag] = 5;
    g.GameState = StateEnding;
    const std::string base = std::string("story_ending_") + c.name;
    // A frame of every remembered scene and of a few roll pages.
    for (const std::string& n : c.scenes)
      if (n != "0" && n != "8") t.FrameAfter("ending scene " + n, 700, base + "_scene" + n + ".png");
    for (int page : {1, 3, 5, 6, 9, 15}) t.FrameAfter("roll page " + std::to_string(page), 3000, base + "_page" + std::to_string(page) + ".png");
    t.FrameAfter("the end", 0, base + "_end.png");

    const uint32_t ms = t.Run(EndingScene, 6 * 60000);

    EXPECT_LT(ms, 3u * 60000) << c.name;
    EXPECT_EQ(g.GameState, StateTitle) << c.name;
    EXPECT_EQ(t.Shown("ending scene "), c.scenes) << c.name;
    std::vector<std::string> pages;
    for (int p = 0; p <= 16; ++p) pages.push_back(std::to_string(p));
    EXPECT_EQ(t.Shown("roll page "), pages) << c.name;
    ASSERT_FALSE(t.waits.empty());
    EXPECT_EQ(t.waits.back(), "ending");  // after the key wait at THE END
    EXPECT_NE(std::find(t.waits.begin(), t.waits.end(), "the end"), t.waits.end());

    // The settings were written.
    const std::string opti = t.scratch.path() + "/opti.dat";
    ASSERT_TRUE(std::filesystem::exists(opti)) << c.name;
    EXPECT_EQ(std::filesystem::file_size(opti), 12u);

    EXPECT_EQ(g.StoryFlags[16], c.flag16) << c.name;
    EXPECT_EQ(g.StoryFlags[33], c.flag33) << c.name;
    for (int flag : {10, 11, 12, 18, 23}) EXPECT_EQ(g.StoryFlags[flag], 0) << c.name << " flag " << flag;
    if (c.mina && c.cleared) {
      EXPECT_EQ(g.StoryFlags[24], 0);
    }
    EXPECT_EQ(g.BgPictureOfMap[12], 3);
    EXPECT_EQ(g.DISPLAY.w, 473);
    EXPECT_EQ(g.DISPLAY.h, 417);
    EXPECT_FALSE(g.MESW.visible);
    EXPECT_FALSE(g.STWI.visible);

    // The ending music played and was stopped at the close.
    const auto& calls = t.platform.audio.calls;
    auto open13 = std::find_if(calls.begin(), calls.end(),
                               [](const std::string& s) { return s.find("bg13.mid") != std::string::npos; });
    ASSERT_NE(open13, calls.end());
    EXPECT_NE(std::find(open13, calls.end(), "stop"), calls.end());
  }
}

// While the cast walks across a page that has slid in, the page stays as it
// was drawn: two frames far apart differ only where the walkers are now or
// were then, so nobody leaves a trail behind.
TEST(StoryEnding, WalkersLeaveTheStillPageAsItWas) {
  EndingTest t("ending_walk");
  Game& g = t.game;
  g.StoryFlags[35] = 1;
  g.StoryFlags[31] = 1;  // she walks beside him
  g.StoryFlags[51] = 6;  // and the friend above them on page 7
  g.GameState = StateEnding;
  std::vector<std::vector<uint32_t>> frames;  // one per pass of page 7
  uint64_t seen = 0;
  auto base = t.platform.onPoll;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    base(p);
    if (g.Waiting.kind == WaitKind::Scene && g.Waiting.text == "roll page 7" && g.MSCREEN.version != seen) {
      frames.push_back(g.MSCREEN.px);
      seen = g.MSCREEN.version;
    }
  };
  t.Run(EndingScene, 6 * 60000);
  // The walkers start at x 473 and move 2 to the left each pass; together
  // they cover 72 columns from there.
  ASSERT_GE(frames.size(), 200u);
  const int w = g.MSCREEN.w;
  for (auto [early, late] : {std::pair{40, 150}, {60, 199}}) {
    const int x0 = 473 - 2 * early, x1 = 473 - 2 * late;
    int differing = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < frames[early].size(); ++i) {
      const int x = static_cast<int>(i) % w;
      if ((x >= x0 && x < x0 + 72) || (x >= x1 && x < x1 + 72)) continue;
      if (frames[early][i] != frames[late][i] && differing++ == 0) {
        firstX = x;
        firstY = static_cast<int>(i) / w;
      }
    }
    EXPECT_EQ(differing, 0) << "passes " << early << " and " << late << " differ away from the walkers, first at ("
                            << firstX << ", " << firstY << ")";
  }
}

TEST(StoryEnding, RollPagesNameTheCastInTheirPlaces) {
  test::TestGame t("roll");
  Game& g = t.game;
  g.HeroName = "カイ";

  auto texts = [&](int page) {
    std::vector<std::string> out;
    for (const RollText& r : RollPage(g, page)) out.push_back(r.text);
    return out;
  };
  EXPECT_EQ(texts(0), std::vector<std::string>{"ＣＡＳＴ"});
  EXPECT_EQ(texts(1), (std::vector<std::string>{"カイ", "ミナ"}));
  g.MinaFlag() = 1;
  EXPECT_EQ(texts(1), (std::vector<std::string>{"ミナ", "カイ"}));
  g.MinaFlag() = 0;
  EXPECT_EQ(texts(2), (std::vector<std::string>{"バンブレーガ", "デモニオ"}));
  EXPECT_EQ(texts(3), (std::vector<std::string>{"ライオネッド", "ドラゴネッド", "サキュバス", "デスナイト"}));
  EXPECT_EQ(texts(7), (std::vector<std::string>{"ウェイラ", "シャム", "アーク"}));
  EXPECT_EQ(texts(8), std::vector<std::string>{"ＳＴＡＦＦ"});
  EXPECT_EQ(texts(16), std::vector<std::string>{"ＴＨＥ　ＥＮＤ"});

  // Ordinary enemies: page 4 from enemy 1, page 5 from enemy 9 with the
  // last one replaced by enemy 17; each centred on x 250.
  const auto p4 = RollPage(g, 4), p5 = RollPage(g, 5);
  ASSERT_EQ(p4.size(), 8u);
  ASSERT_EQ(p5.size(), 8u);
  EXPECT_EQ(p4[0].text, "スライム");
  EXPECT_EQ(p4[0].x, 250 - 30);
  EXPECT_EQ(p4[7].text, "ウィングナイト");
  EXPECT_EQ(p4[7].x, 250 - 52);  // seven characters: 15 * 7 / 2 = 52
  EXPECT_EQ(p5[0].text, "ミステリーメイル");
  EXPECT_EQ(p5[6].text, "ドラゴン");
  EXPECT_EQ(p5[7].text, "ガードドア");

  // Headings and places of the staff pages; every page has its texts.
  struct Place { int page; const char* text; int y, x, size, colour; };
  const Place places[] = {
      {0, "ＣＡＳＴ", 149, 120, 80, 11},      {6, "ウォルゼン王", 20, 300, 25, 15},
      {6, "町・村の人々", 270, 300, 25, 15},  {8, "ＳＴＡＦＦ", 149, 100, 80, 11},
      {9, "ストーリー", 90, 300, 30, 11},     {10, "プログラム", 30, 300, 30, 11},
      {10, "グラフィック", 170, 300, 30, 11}, {11, "キャラクター", 30, 300, 30, 11},
      {11, "効果音", 170, 300, 30, 11},       {12, "音楽", 10, 300, 30, 11},
      {13, "音楽", 10, 300, 30, 11},          {14, "アドバイザー", 90, 300, 30, 11},
      {16, "ＴＨＥ　ＥＮＤ", 170, 20, 80, 14},
  };
  for (const Place& p : places) {
    bool found = false;
    for (const RollText& r : RollPage(g, p.page)) {
      if (r.text != p.text) continue;
      found = true;
      EXPECT_EQ(r.y, p.y) << p.text;
      EXPECT_EQ(r.x, p.x) << p.text;
      EXPECT_EQ(r.size, p.size) << p.text;
      EXPECT_EQ(r.colour, p.colour) << p.text;
    }
    EXPECT_TRUE(found) << p.page << " " << p.text;
  }
  const size_t counts[] = {1, 2, 2, 4, 8, 8, 6, 3, 1, 2, 4, 6, 7, 7, 2, 1, 1};
  for (int page = 0; page <= 16; ++page) EXPECT_EQ(RollPage(g, page).size(), counts[page]) << page;
  // Staff lines fit on the screen right of the view (size 30 and 20 lines).
  for (int page = 9; page <= 14; ++page)
    for (const RollText& r : RollPage(g, page))
      EXPECT_LE(r.x + r.size * static_cast<int>(Utf8ToU32(r.text).size()), 473 + r.size) << r.text;
  EXPECT_TRUE(RollPage(g, 17).empty());
}

}  // namespace
}  // namespace zv
