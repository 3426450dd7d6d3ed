// The ending played headless: its remembered scenes, the roll pages, the
// key wait at THE END, the settings file and the way back to the title.
// Frames asked for with ZV_FRAMES are named story_ending_*.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/font.h"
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
    g.StoryFlags[flag::FinalVictoryReached] = static_cast<int16_t>(c.cleared);
    g.StoryFlags[flag::PrincessRescued] = 1;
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

    EXPECT_EQ(g.StoryFlags[flag::BeastFallen], c.flag16) << c.name;
    EXPECT_EQ(g.StoryFlags[flag::WayAcrossFrozen], c.flag33) << c.name;
    for (int flag : {10, 11, 12, 18, 23}) EXPECT_EQ(g.StoryFlags[flag], 0) << c.name << " flag " << flag;
    if (c.mina && c.cleared) {
      EXPECT_EQ(g.StoryFlags[flag::DragonetBeaten], 0);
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
  g.StoryFlags[flag::FinalVictoryReached] = 1;
  g.StoryFlags[flag::PrincessRescued] = 1;  // she walks beside him
  g.StoryFlags[flag::Trials] = 6;  // and the friend above them on page 7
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

// ---- The remembered scenes as the player sees them ----------------------

struct Ending {
  const char* name;
  bool mina;
  int cleared;  // story flag 35
  int rescued;  // story flag 31
};
const Ending kEndings[] = {
    {"hero_rescued", false, 1, 1},  // the hero's game, the princess brought home by him
    {"hero_alone", false, 1, 0},    // the hero's game, she got home without him
    {"princess", true, 1, 0},       // her own game, cleared
    {"dream", true, 0, 0},          // her game ending in the dream
};

using Picture = std::vector<uint32_t>;
// Scene number -> the picture of the scene, in the order shown.
using ScenePictures = std::vector<std::pair<int, Picture>>;

// Plays an ending up to its roll and keeps each remembered scene as the
// screen shows it once it has been brought in (the 288 x 288 square at
// (96, 46), within the hold of 40 passes).
const ScenePictures& PicturesOf(const Ending& e) {
  static std::map<std::string, ScenePictures> cache;
  auto found = cache.find(e.name);
  if (found != cache.end()) return found->second;
  EndingTest t(std::string("ending_pictures_") + e.name);
  Game& g = t.game;
  if (e.mina) NewGame(g, 2);
  g.HeroName = "ルイディア";
  g.StoryFlags[flag::FinalVictoryReached] = static_cast<int16_t>(e.cleared);
  g.StoryFlags[flag::PrincessRescued] = static_cast<int16_t>(e.rescued);
  g.GameState = StateEnding;
  ScenePictures& out = cache[e.name];
  std::string taken;
  auto inner = t.platform.onPoll;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    inner(p);
    const std::string& now = g.Waiting.text;
    if (now.rfind("roll page", 0) == 0) p.SetDeadline(p.Millis());  // the scenes are over
    if (now.rfind("ending scene ", 0) != 0 || now == taken || p.Millis() - t.waitSince < 700) return;
    taken = now;
    const int scene = std::stoi(now.substr(13));
    if (scene == 0 || scene == 8 || scene == 15) return;
    Picture pic;
    Surface shot(288, 288);
    for (int y = 0; y < 288; ++y)
      for (int x = 0; x < 288; ++x) {
        const uint32_t c = g.MSCREEN.px[static_cast<size_t>(y + 46) * g.MSCREEN.w + x + 96] & 0xFFFFFF;
        pic.push_back(c);
        shot.px[static_cast<size_t>(y) * 288 + x] = c;
      }
    out.push_back({scene, pic});
    test::SaveFrame(std::string("story_ending_ref_") + e.name + "_scene" + std::to_string(scene) + ".png", shot);
  };
  t.platform.SetDeadline(t.platform.Millis() + 10 * 60000);
  try {
    EndingScene(g);
  } catch (const QuitGame&) {
  }
  return out;
}

uint64_t Fingerprint(const Picture& pic) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits, over the colour bytes
  for (uint32_t c : pic)
    for (int shift : {16, 8, 0}) {
      h ^= (c >> shift) & 0xFF;
      h *= 1099511628211ull;
    }
  return h;
}

// Every remembered scene of an ending is a picture of its own: no two of its
// list look alike (a scene standing in for another shows the player the same
// moment twice).
TEST(StoryEnding, NoTwoRememberedScenesOfAnEndingAreTheSamePicture) {
  for (const Ending& e : kEndings) {
    const ScenePictures& pics = PicturesOf(e);
    EXPECT_GE(pics.size(), 12u) << e.name;
    for (size_t i = 0; i < pics.size(); ++i) {
      size_t lit = 0;
      for (uint32_t c : pics[i].second) lit += c != 0;
      EXPECT_GT(lit, pics[i].second.size() / 4) << e.name << ": scene " << pics[i].first << " is mostly black";
      for (size_t j = 0; j < i; ++j)
        EXPECT_NE(pics[i].second, pics[j].second)
            << e.name << ": scenes " << pics[j].first << " and " << pics[i].first << " show the same picture";
    }
  }
}

// Every remembered scene of every ending against its reference: a fingerprint
// of the picture the game made, kept in tests/fixtures/ending_scenes.txt after
// the picture was looked at. A scene changed on purpose is looked at again
// (ZV_FRAMES=1 writes story_ending_ref_*.png) and its reference refreshed on
// purpose: ZV_UPDATE_REFERENCES=1 rewrites the file from what the game shows.
TEST(StoryEnding, RememberedScenesMatchTheirReferences) {
  const std::string file = std::string(ZV_SOURCE_DIR) + "/tests/fixtures/ending_scenes.txt";
  std::map<std::string, std::string> shown;  // "ending scene" -> fingerprint
  for (const Ending& e : kEndings)
    for (const auto& [scene, pic] : PicturesOf(e)) {
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fingerprint(pic)));
      shown[std::string(e.name) + " " + std::to_string(scene)] = hex;
    }
  const char* update = std::getenv("ZV_UPDATE_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(file);
    out << "# The remembered scenes of every ending: ending, scene number, fingerprint of\n"
           "# the picture (FNV-1a of its colours). Written by the game with\n"
           "# ZV_UPDATE_REFERENCES=1 after the pictures were looked at; see README.\n";
    for (const auto& [key, hex] : shown) out << key << " " << hex << "\n";
    ASSERT_TRUE(out.good()) << "could not write " << file;
    std::printf("references refreshed in %s\n", file.c_str());
    return;
  }
  std::ifstream in(file);
  ASSERT_TRUE(in.good()) << file << " is missing; make it with ZV_UPDATE_REFERENCES=1 after looking at the scenes";
  std::map<std::string, std::string> kept;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string ending, scene, hex;
    ASSERT_TRUE(static_cast<bool>(words >> ending >> scene >> hex)) << "malformed line: " << line;
    kept[ending + " " + scene] = hex;
  }
  for (const auto& [key, hex] : shown) {
    auto it = kept.find(key);
    if (it == kept.end()) {
      ADD_FAILURE() << "no reference for " << key;
    } else {
      EXPECT_EQ(hex, it->second) << key << ": the picture is not its reference. Look at story_ending_ref_*.png "
                                 << "(ZV_FRAMES=1); if the change is meant, refresh with ZV_UPDATE_REFERENCES=1";
    }
  }
  for (const auto& [key, hex] : kept) EXPECT_TRUE(shown.count(key)) << "a reference for " << key << ", which is no longer shown";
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
