// The battle scene: enemy placement, drawing, the hit shake and the effect
// animations. Frames are saved as battle_*.png for looking at (only when
// asked for, into the build tree).
#include <gtest/gtest.h>

#include <set>

#include "battle/battle_scene.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// The scene as the player sees it between effects: background, enemy,
// outline, shown at (8, 8).
Surface StillScene(Game& g) {
  DrawBattleScene(g);
  Surface s(473, 387);
  BitBlt(s, 8, 8, 288, 288, g.DISPLAY, 0, 0, Rop::SrcCopy);
  return s;
}

[[maybe_unused]] int NonBlack(const Surface& s, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += s.Point(x, y) != 0;
  return n;
}

int Differing(const Surface& a, const Surface& b) {
  int n = 0;
  for (size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) n += a.px[i] != b.px[i];
  return n;
}

std::string Frame(const std::string& name) { return "battle_" + name + ".png"; }

TEST(BattleScene, PlacementStandsCentresOrLowersEachEnemy) {
  TestGame t("scene-place");
  t.StartUp();  // blank pictures of the right sizes are enough here
  struct Case { int e, x, y, w, h; };
  const Case cases[] = {
      {1, 69, 136, 150, 144},   // on the ground line 280
      {4, 44, 73, 200, 207},
      {3, 94, 94, 100, 101},    // fliers hang in the middle: 144 - 101/2 = 94
      {5, 69, 111, 150, 67},
      {8, 19, 19, 250, 250},
      {11, 54, 39, 180, 210},
      {18, 49, 9, 190, 270},
      {14, 37, -5, 215, 275},   // the raging tree stands a little higher
      {22, -6, 6, 300, 284},    // the demon lords stand lower
      {26, -6, 6, 300, 284},
      {17, 5, 10, 279, 270},    // odd width: 144 - 139
      {21, 64, 16, 160, 264},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    PlaceEnemyPicture(t.game, c.e);
    EXPECT_EQ(t.game.EnemyPicX, c.x);
    EXPECT_EQ(t.game.EnemyPicY, c.y);
    EXPECT_EQ(t.game.EnemyPicW, c.w);
    EXPECT_EQ(t.game.EnemyPicH, c.h);
  }
  // Rows outside the table leave the rectangle alone.
  PlaceEnemyPicture(t.game, 0);
  PlaceEnemyPicture(t.game, 27);
  PlaceEnemyPicture(t.game, -1);
  EXPECT_EQ(t.game.EnemyPicX, 64);
  EXPECT_EQ(t.game.SceneEnemy, 21);
}

TEST(BattleScene, SceneShowsBackgroundEnemyAndOutlineOnly) {
  TestGame t("scene-draw", true);
  t.StartUp();
  Game& g = t.game;
  struct Case { int e, bg; };
  const Case cases[] = {{1, 0}, {2, 2}, {6, 1}, {7, 0}, {9, 4}, {12, 4}, {15, 3}, {16, 2}, {19, 3}, {26, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    g.BattleBackground = static_cast<int16_t>(c.bg);
    PlaceEnemyPicture(g, c.e);
    g.MSCREEN.Fill(0x123456);
    DrawBattleScene(g);
    EXPECT_EQ(g.MSCREEN.At(100, 100), 0x123456u);  // the caller presents it
    EXPECT_EQ(g.DISPLAY.At(0, 0), QbColor(15));
    EXPECT_EQ(g.DISPLAY.At(287, 150), QbColor(15));
    EXPECT_EQ(g.DISPLAY.At(150, 287), QbColor(15));
    // A corner away from the enemy is the background.
    if (g.EnemyPicX > 4) {
      EXPECT_EQ(g.DISPLAY.At(2, 2), g.HAI[c.bg].At(2, 2));
    }
    // The enemy's middle differs from the bare background.
    int cx = g.EnemyPicX + g.EnemyPicW / 2, cy = g.EnemyPicY + g.EnemyPicH / 2;
    int diff = 0;
    for (int d = -10; d <= 10; ++d) diff += g.DISPLAY.At(cx + d, cy) != g.HAI[c.bg].At(cx + d, cy);
    EXPECT_GT(diff, 10);
    g.MSCREEN = StillScene(g);
    t.platform.Present(t.BuildFrame());
    t.platform.SaveFrame(Frame("enemy" + std::to_string(c.e)));
  }
}

TEST(BattleScene, VictoryRedrawShowsSilhouetteThenNothing) {
  TestGame t("scene-victory", true);
  t.StartUp();
  Game& g = t.game;
  g.BattleBackground = 0;
  PlaceEnemyPicture(g, 4);
  int cx = g.EnemyPicX + g.EnemyPicW / 2, cy = g.EnemyPicY + g.EnemyPicH / 2;
  g.Combatants[1].hp = 0;
  RedrawBattleScene(g);
  EXPECT_EQ(g.MSCREEN.At(8 + cx, 8 + cy), 0xFFFFFFu);  // white shape
  EXPECT_EQ(g.MSCREEN.At(300, 200), 0u);
  g.Combatants[1].hp = -1;
  RedrawBattleScene(g);
  EXPECT_EQ(g.MSCREEN.At(8 + cx, 8 + cy), g.HAI[0].At(cx, cy));
  EXPECT_EQ(g.MSCREEN.At(8, 100), QbColor(15));
}

// Watches the shake frame by frame: where the enemy is and whether the
// background moved up by 5.
struct ShakeWatch {
  std::set<int> enemyYs;
  int lifted = 0, level = 0;
};

ShakeWatch Shake(TestGame& t, int target) {
  Game& g = t.game;
  ShakeWatch w;
  t.platform.onPoll = [&](HeadlessPlatform&) {
    w.enemyYs.insert(g.EnemyPicY);
    // Column 3 is background for enemy 1; compare it with HAI rows.
    bool up = true, flat = true;
    for (int y = 10; y < 60; ++y) {
      up &= g.MSCREEN.At(8 + 3, 8 + y) == g.HAI[0].At(3, y + 5);
      flat &= g.MSCREEN.At(8 + 3, 8 + y) == g.HAI[0].At(3, y);
    }
    w.lifted += up && !flat;
    w.level += flat && !up;
  };
  uint32_t start = t.platform.Millis();
  ShakeBattleScene(g, target, 1);
  uint32_t took = t.platform.Millis() - start;
  t.platform.onPoll = nullptr;
  EXPECT_GE(took, 600u);
  EXPECT_LE(took, 640u);
  return w;
}

TEST(BattleScene, ShakeMovesTheWholeSceneOrOnlyTheEnemy) {
  TestGame t("scene-shake", true);
  t.StartUp();
  Game& g = t.game;
  g.BattleBackground = 0;
  PlaceEnemyPicture(g, 1);
  const int16_t y = g.EnemyPicY;

  ShakeWatch hero = Shake(t, 0);
  EXPECT_EQ(hero.enemyYs, (std::set<int>{y - 5, y}));
  EXPECT_GT(hero.lifted, 0);  // the background jumps together with the enemy
  EXPECT_GT(hero.level, 0);
  EXPECT_EQ(g.EnemyPicY, y);

  ShakeWatch enemy = Shake(t, 1);
  EXPECT_EQ(enemy.enemyYs, (std::set<int>{y - 5, y}));
  EXPECT_EQ(enemy.lifted, 0);  // only the enemy bobs
  EXPECT_EQ(g.EnemyPicY, y);
  EXPECT_EQ(Differing(g.MSCREEN, StillScene(g)), 0);
}

}  // namespace
}  // namespace zv
