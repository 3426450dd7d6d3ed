// The effect animations of the techniques: how long each runs, that it
// draws, which sounds it plays, and that the scene is whole again after it.
// A frame of each is saved as battle_fx<id>_<actor>.png for looking at (only
// when asked for, into the build tree).
#include <gtest/gtest.h>

#include <set>

#include "battle/battle_scene.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// Draws the scene into DISPLAY and copies its 288 by 288 pixels to (8, 8) of a 473 by 387 surface.
// That is where MSCREEN holds the battle picture, so whole frames can be compared with it.
Surface StillScene(Game& g) {
  DrawBattleScene(g);
  Surface s(473, 387);
  BitBlt(s, 8, 8, 288, 288, g.DISPLAY, 0, 0, Rop::SrcCopy);
  return s;
}

// Counts differing pixels only inside the scene square, x and y from 8 to 295. Changes elsewhere
// on the screen do not count.
int SceneDiff(const Surface& a, const Surface& b) {
  int n = 0;
  for (int y = 8; y < 296; ++y)
    for (int x = 8; x < 296; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// Counts non-zero pixels in the same 288 by 288 square, which holds 82944 pixels. The test's floor
// of 20000 therefore catches frames that are mostly black.
int SceneNonBlack(const Surface& s) {
  int n = 0;
  for (int y = 8; y < 296; ++y)
    for (int x = 8; x < 296; ++x) n += s.At(x, y) != 0;
  return n;
}

// What one run of an effect looked like from outside.
struct EffectRun {
  uint32_t ms = 0;
  int maxDiff = 0;          // most pixels of a frame that differ from the still scene
  // Starts far above any possible count so that the first sample always replaces it through
  // std::min.
  int minNonBlack = 1 << 30;
  std::set<int> enemyYs;
  std::set<int> backColours;
  bool windowFlashed = false;  // the window background below the screen was not black
  std::vector<std::string> waves;
};

struct Watcher {
  explicit Watcher(TestGame& t) : t(t) { t.game.BattleBackground = 0; }

  // Puts the still scene in MSCREEN, then samples frames through onPoll while PlayBattleEffect
  // runs. Afterwards it checks that the scene and window colour came back. A frame is saved once
  // the effect has run saveAt milliseconds.
  EffectRun Play(int effect, int e, int actor, const std::string& frameName, uint32_t saveAt) {
    Game& g = t.game;
    PlaceEnemyPicture(g, e);
    Surface still = StillScene(g);
    g.MSCREEN = still;
    t.platform.audio.waves.clear();
    EffectRun r;
    uint32_t start = t.platform.Millis(), lastSample = start;
    bool saved = false;
    t.platform.onPoll = [&](HeadlessPlatform& p) {
      uint32_t now = p.Millis() - start;
      // The enemy's position and the window colour are recorded on every poll, before the 9 ms
      // throttle below, so a bob or flash lasting one poll is not missed.
      r.enemyYs.insert(g.EnemyPicY);
      r.backColours.insert(g.WindowBackColour);
      // The full-scene scans and the screen capture run at most once per 9 ms of platform time.
      if (p.Millis() - lastSample < 9) return;
      lastSample = p.Millis();
      r.maxDiff = std::max(r.maxDiff, SceneDiff(g.MSCREEN, still));
      r.minNonBlack = std::min(r.minNonBlack, SceneNonBlack(g.MSCREEN));
      Surface client = p.Capture();
      // Point (20, 400) of the captured client area lies below the scene square, on the window
      // background.
      if (client.Point(20, 400) != 0) r.windowFlashed = true;
      // saved takes SaveFrame's result, so a failed save is tried again on later polls. An empty
      // name never saves.
      if (!saved && now >= saveAt && !frameName.empty()) saved = p.SaveFrame("battle_fx" + frameName + ".png");
    };
    PlayBattleEffect(g, effect, e, actor);
    t.platform.onPoll = nullptr;
    r.ms = t.platform.Millis() - start;
    // Keeps only the file name after the last slash. With no slash, find_last_of gives npos, and
    // npos + 1 wraps to 0, so the whole string is kept.
    for (const std::string& w : t.platform.audio.waves) r.waves.push_back(w.substr(w.find_last_of('/') + 1));

    // Everything is as before the effect.
    PlaceEnemyPicture(g, e);
    // The enemy is placed again from the table before the effect's result is checked. The position
    // and MSCREEN must then match a fresh still scene, and the window colour must be back at 0.
    int16_t x = g.EnemyPicX, y = g.EnemyPicY;
    EXPECT_EQ(SceneDiff(g.MSCREEN, StillScene(g)), 0);
    EXPECT_EQ(g.EnemyPicX, x);
    EXPECT_EQ(g.EnemyPicY, y);
    EXPECT_EQ(g.WindowBackColour, 0);
    return r;
  }
  TestGame& t;
};

// Formats a sound number the way Play keeps wave names, e.g. 9 gives "s09.wav".
std::string Se(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "s%02d.wav", n);
  return b;
}

TEST(BattleEffects, EveryEffectRunsItsTimeDrawsAndPlaysItsSound) {
  TestGame t("effects", true);
  t.StartUp();
  Watcher w(t);
  struct Case {
    int effect, e, actor;
    uint32_t ms;   // the sum of the waits
    int waits;     // how many waits (each may run a millisecond over)
    int se, seCount;
  };
  // Each row holds effect, enemy, actor, summed waits in ms, number of waits, sound number and
  // times played. For example, effect 14 plays s15.wav sixteen times across 16 waits totalling 800
  // ms.
  const Case cases[] = {
      {1, 1, 0, 400, 2, 17, 1},      {2, 1, 0, 400, 2, 17, 1},       {3, 1, 0, 630, 21, 25, 1},
      {4, 1, 0, 1300, 26, 26, 1},    {5, 1, 0, 300, 2, 17, 1},       {6, 1, 0, 1240, 31, 18, 1},
      {7, 1, 0, 880, 22, 9, 1},      {7, 1, 1, 880, 22, 9, 1},       {8, 1, 0, 1100, 11, 10, 1},
      {9, 1, 0, 880, 22, 9, 1},      {10, 1, 0, 300, 3, 8, 1},       {11, 1, 0, 3530, 111, 13, 1},
      {12, 1, 0, 880, 22, 11, 1},    {13, 1, 1, 880, 22, 11, 1},     {14, 1, 0, 800, 16, 15, 16},
      {15, 1, 0, 880, 22, 11, 1},    {16, 1, 0, 1550, 31, 15, 31},   {17, 1, 0, 5050, 101, 15, 71},
      {20, 1, 1, 550, 11, 12, 1},    {21, 1, 0, 400, 2, 17, 1},      {22, 1, 0, 400, 2, 17, 1},
      {23, 1, 1, 1600, 16, 13, 1},   {24, 1, 0, 880, 22, 11, 1},     {25, 1, 0, 3530, 111, 13, 1},
      {26, 1, 1, 1080, 36, 18, 1},   {27, 1, 0, 1050, 21, 18, 1},    {28, 20, 1, 1100, 11, 19, 1},
      {28, 1, 0, 1100, 11, 19, 1},   {28, 5, 1, 550, 11, 12, 1},     {28, 11, 1, 550, 11, 12, 1},
      {28, 16, 1, 550, 11, 12, 1},   {29, 1, 0, 1240, 31, 20, 1},    {29, 19, 1, 620, 31, 20, 1},
      {30, 1, 0, 1050, 21, 21, 1},   {30, 5, 0, 1050, 21, 21, 1},    {30, 1, 1, 1050, 21, 21, 1},
      {31, 1, 0, 880, 22, 11, 1},    {32, 1, 0, 880, 22, 9, 1},      {33, 18, 1, 1300, 26, 18, 1},
      {34, 1, 0, 2005, 89, 17, 26},  {35, 1, 0, 400, 2, 17, 1},      {36, 1, 1, 400, 2, 17, 1},
      {37, 1, 0, 1050, 21, 18, 1},   {38, 1, 1, 880, 22, 9, 1},      {39, 1, 0, 420, 84, 13, 1},
      {40, 1, 1, 1300, 26, 26, 1},   {41, 1, 1, 420, 84, 13, 1},     {42, 1, 0, 3530, 111, 13, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect) + " enemy " + std::to_string(c.e) + " actor " +
                 std::to_string(c.actor));
    std::string name = std::to_string(c.effect) + "_" + std::to_string(c.e) + "_" + std::to_string(c.actor);
    // The frame is saved at two fifths of the nominal time, e.g. 400 * 2 / 5 = 160 ms.
    EffectRun r = w.Play(c.effect, c.e, c.actor, name, c.ms * 2 / 5);
    EXPECT_GE(r.ms, c.ms);
    // Allows two milliseconds per wait plus 10. For effect 11 that is 3530 + 222 + 10 = 3762 ms at
    // most.
    EXPECT_LE(r.ms, c.ms + 2 * c.waits + 10);
    EXPECT_GT(r.maxDiff, 2000) << "the effect must show on the scene";
    EXPECT_GT(r.minNonBlack, 20000) << "a frame came out (nearly) black";
    // ASSERT ends the whole test at the first case with the wrong count, before the file names are
    // compared.
    ASSERT_EQ(static_cast<int>(r.waves.size()), c.seCount);
    for (const std::string& wave : r.waves) EXPECT_EQ(wave, Se(c.se));
  }
}

TEST(BattleEffects, TechniquesWithoutAnimationOnlyRedrawTheScene) {
  TestGame t("effects-none", true);
  t.StartUp();
  Watcher w(t);
  // These ids have no animation. They must return within 2 ms and play nothing.
  for (int effect : {0, 18, 19, 43, 50, -3}) {
    SCOPED_TRACE(effect);
    EffectRun r = w.Play(effect, 3, 0, "", 0);
    EXPECT_LE(r.ms, 2u);
    EXPECT_TRUE(r.waves.empty());
  }
}

TEST(BattleEffects, OutOfRangeEnemyOrBackgroundDrawsWhatItCan) {
  TestGame t("effects-range", true);
  t.StartUp();
  Game& g = t.game;
  PlaceEnemyPicture(g, 3);
  g.BattleBackground = 99;  // no such picture: the scene stays black
  PlayBattleEffect(g, 34, 0, 0);
  // Enemy 31 lies past the rows the placement table covers.
  PlayBattleEffect(g, 11, 31, 0);
  ShakeBattleScene(g, 0, -4);
  DrawBattleScene(g);
  EXPECT_EQ(g.DISPLAY.At(5, 5), 0u);
  EXPECT_EQ(g.DISPLAY.At(0, 0), QbColor(15));
  g.BattleBackground = -1;
  RedrawBattleScene(g);
  EXPECT_EQ(g.MSCREEN.At(8, 8), QbColor(15));
}

TEST(BattleEffects, IceShardsMakeTheEnemyBobOnlyWhenTheHeroCastsThem) {
  TestGame t("effects-ice", true);
  t.StartUp();
  Watcher w(t);
  PlaceEnemyPicture(t.game, 2);
  const int y = t.game.EnemyPicY;
  // The enemy bobs up by 5 only when effect 4 is played with actor 0. Effect 40 and effect 4 with
  // actor 1 leave it where it stands.
  EXPECT_EQ(w.Play(4, 2, 0, "", 0).enemyYs, (std::set<int>{y - 5, y}));
  EXPECT_EQ(w.Play(40, 2, 1, "", 0).enemyYs, (std::set<int>{y}));
  EXPECT_EQ(w.Play(4, 2, 1, "", 0).enemyYs, (std::set<int>{y}));
}

TEST(BattleEffects, SlotAlwaysStopsOnADamageFrom1To99) {
  TestGame t("effects-slot", true);
  t.StartUp();
  Watcher w(t);
  std::set<int> results;
  for (uint32_t seed : {1u, 2u, 3u, 77u}) {
    t.game.rng.seed(seed);
    // Reset to 0 before each run, so a value left from the previous seed cannot satisfy the 1 to
    // 99 check.
    t.game.StoryFlags[flag::SlotMachineNumber] = 0;
    w.Play(17, 7, 0, seed == 1 ? "17_slot" : "", 4000);
    int n = t.game.StoryFlags[flag::SlotMachineNumber];
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 99);
    results.insert(n);
  }
  // More than one distinct result across the four seeds shows that the stop depends on the
  // generator.
  EXPECT_GT(results.size(), 1u);
}

TEST(BattleEffects, FullSceneEffectsFlashTheWindowBackground) {
  TestGame t("effects-window", true);
  t.StartUp();
  Watcher w(t);
  EffectRun red = w.Play(25, 1, 0, "", 0);
  // 0 is in each set because sampling starts before the flash and ends after the colour is reset.
  // 12 and 9 are the flash colours.
  EXPECT_EQ(red.backColours, (std::set<int>{0, 12}));
  EXPECT_TRUE(red.windowFlashed);
  EffectRun blue = w.Play(42, 1, 0, "", 0);
  EXPECT_EQ(blue.backColours, (std::set<int>{0, 9}));
  // The light storm over the enemy keeps the window black.
  EffectRun storm = w.Play(11, 1, 0, "", 0);
  EXPECT_EQ(storm.backColours, (std::set<int>{0}));
  EXPECT_FALSE(storm.windowFlashed);
}

}  // namespace
}  // namespace zv
