/*
 * Tests levelling up: ExpForLevel gives the experience needed to reach each level, GainLevel
 * raises Level and the maxima by amounts that depend on Specialty, sets Exp to the next threshold
 * and may teach a technique, and for the hero it opens the stat allocation screen.
 * AllocateStatPoints moves a cursor over three stats, gives a point per Z and writes the stats
 * only after はい on the StatsDone question. A MenuDriver built without keys answers every prompt
 * with the defaults the tests rely on, putting all points into 腕力 and then confirming.
 */
#include <gtest/gtest.h>

#include "gfx/text.h"
#include "menus/level_up.h"
#include "state/choice_ids.h"
#include "test_menus_support.h"

namespace zv {
namespace {

using test::MenuDriver;
using test::ReadyGame;
using test::TestGame;

TEST(GainLevel, ExperienceNeededForTheNextLevel) {
  // Pairs of level and the experience it needs; level 25 needs 0, which is the Exp the cap test
  // expects at the last level.
  const std::pair<int, int> table[] = {{2, 24},  {3, 36},  {19, 228}, {20, 252}, {21, 276},
                                       {22, 300}, {23, 324}, {24, 348}, {25, 0}};
  for (auto [level, exp] : table) EXPECT_EQ(ExpForLevel(level), exp) << level;
}

TEST(GainLevel, GainsBySpecialty) {
  struct Case {
    int specialty;
    // MinaFlag value: the princess gets no allocation screen and one point in each stat.
    bool mina;
    int from;  // level before
    // Gains in MaxHp and MaxTp, and the points handed to the allocation screen.
    int hp, tp, points;
    // Technique id added as the second known technique, or -1 for none.
    int technique;  // learned, or -1
  };
  const Case cases[] = {
      {1, false, 9, 12, 4, 4, -1},   // sword arts, level 10
      {1, false, 10, 8, 4, 3, -1},   // level 11
      {1, false, 19, 12, 4, 4, -1},  // level 20: a five-level with four points
      {1, false, 14, 12, 4, 3, -1},  // level 15
      {2, false, 3, 7, 3, 3, 8},     // magic, level 4 learns ファライア
      {2, false, 4, 7, 6, 3, -1},    // level 5: the five-level TP
      {2, false, 15, 7, 3, 3, 11},
      {3, false, 2, 8, 2, 3, 13},    // ki, level 3
      {3, false, 4, 8, 2, 4, -1},    // level 5
      {3, false, 9, 8, 2, 5, -1},    // level 10
      {3, false, 19, 8, 2, 5, -1},   // level 20
      {3, false, 24, 8, 2, 4, -1},   // level 25
      {3, false, 11, 8, 2, 3, 16},
      {4, true, 8, 5, 2, 0, 15},     // the princess learns 9 -> 15, no screen
      {4, true, 3, 5, 2, 0, 8},
      {0, false, 4, 12, 4, 3, -1},   // specialty 0 counts as sword arts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "specialty " << c.specialty << " from " << c.from);
    TestGame t("level");
    ReadyGame(t);
    Game& g = t.game;
    g.Specialty = static_cast<int16_t>(c.specialty);
    g.MinaFlag() = c.mina ? 1 : 0;
    g.Level = static_cast<int16_t>(c.from);
    g.MaxHp = 100;
    g.Hp = 50;
    g.MaxTp = 40;
    g.Tp = 5;
    // All three start at 10, so with the default keys every point shows up as a rise in Strength
    // alone.
    g.Strength = g.Defense = g.Agility = 10;
    g.Exp = 0;
    // One known technique, so a learned one must land at index 1 and make the count 2.
    g.KnownTechniqueCount = 1;
    g.KnownTechniques[0] = 7;
    // Every point into 腕力 with Z, then はい.
    MenuDriver d(t);
    GainLevel(g);
    EXPECT_EQ(g.Level, c.from + 1);
    EXPECT_EQ(g.MaxHp, 100 + c.hp);
    EXPECT_EQ(g.MaxTp, 40 + c.tp);
    EXPECT_EQ(g.Hp, 50);  // the current values are not raised
    EXPECT_EQ(g.Tp, 5);
    // Exp is set to the threshold of the new level, not reset or carried over.
    EXPECT_EQ(g.Exp, ExpForLevel(c.from + 1));
    if (c.mina) {
      EXPECT_EQ(g.Strength, 11);
      EXPECT_EQ(g.Defense, 11);
      EXPECT_EQ(g.Agility, 11);
      // Shown counting StatsDone zero times means the allocation screen never opened for her.
      EXPECT_EQ(d.Shown(choice::StatsDone), 0);
    } else {
      EXPECT_EQ(g.Strength, 10 + c.points);
      EXPECT_EQ(g.Defense, 10);
      EXPECT_EQ(d.Shown(choice::StatsDone), 1);
    }
    std::string name = c.mina ? "ミナ" : "ルイディア";
    ASSERT_FALSE(d.messages.empty());
    EXPECT_EQ(d.messages[0], "B" + name + "WのレベルがB" + Num(c.from + 1) + "Wになった！！");
    if (c.technique >= 0) {
      EXPECT_EQ(g.KnownTechniqueCount, 2);
      EXPECT_EQ(g.KnownTechniques[1], c.technique);
      EXPECT_TRUE(d.Said("B" + name + "WはB" + g.TechniqueNames[c.technique] + "Wを覚えた。"));
    } else {
      EXPECT_EQ(g.KnownTechniqueCount, 1);
    }
  }
}

TEST(GainLevel, MaximaStopAt999AndLevel25IsTheLast) {
  TestGame t("levelcap");
  ReadyGame(t);
  Game& g = t.game;
  g.Specialty = 1;
  g.Level = 24;
  // 995 plus 12 and 998 plus 4 both stop at 999.
  g.MaxHp = 995;
  g.MaxTp = 998;
  MenuDriver d(t);
  GainLevel(g);
  EXPECT_EQ(g.Level, 25);
  EXPECT_EQ(g.MaxHp, 999);
  EXPECT_EQ(g.MaxTp, 999);
  // Level 25 needs 0 experience, and a second call leaves the level at 25.
  EXPECT_EQ(g.Exp, 0);
  GainLevel(g);
  EXPECT_EQ(g.Level, 25);
}

TEST(AllocateStatPoints, KeysSpreadThePointsAndTheResultIsStoredOnYes) {
  TestGame t("alloc");
  ReadyGame(t);
  Game& g = t.game;
  g.Strength = 3;
  g.Defense = 4;
  g.Agility = 5;
  // 腕力, down to 守備力 twice, up over the top to すばやさ twice, then はい.
  MenuDriver d(t, {VK_Z, VK_DOWN, VK_Z, VK_Z, VK_UP, VK_UP, VK_Z, VK_Z, VK_DOWN, VK_Z, VK_Z});
  // Six points by the keys: Z on row 0 (Strength +1), down and two Z on row 1 (Defense +2), up to
  // row 0 and up again to row 2, two Z (Agility +2), down wraps to row 0 and Z spends the sixth
  // point on Strength, then Z answers はい.
  AllocateStatPoints(g, 6);
  EXPECT_EQ(g.Strength, 3 + 1 + 1);
  EXPECT_EQ(g.Defense, 4 + 2);
  EXPECT_EQ(g.Agility, 5 + 2);
  EXPECT_EQ(d.messages, (std::vector<std::string>{"各ステータスの増加を行ってください。K", "これで、いいですか。K"}));
}

TEST(AllocateStatPoints, NothingChangesBeforeYesAndARedoStartsOver) {
  TestGame t("redo");
  ReadyGame(t);
  Game& g = t.game;
  g.Strength = 3;
  g.Defense = 3;
  g.Agility = 3;
  int seenStrength = -1;
  // Three Z put all points on Strength, down and Z answer いいえ; then down twice to row 2, three Z
  // on Agility and Z for はい.
  MenuDriver d(t, {VK_Z, VK_Z, VK_Z, VK_DOWN, VK_Z, VK_DOWN, VK_DOWN, VK_Z, VK_Z, VK_Z, VK_Z});
  d.onLook = [&](Game& g) {
    // Captures Strength while the StatsDone question waits, before any answer.
    if (g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::StatsDone) seenStrength = g.Strength;
  };
  AllocateStatPoints(g, 3);
  // Three points were placed but not yet written, and the redo threw them away.
  EXPECT_EQ(seenStrength, 3);  // still the old value while asking
  EXPECT_EQ(g.Strength, 3);
  EXPECT_EQ(g.Defense, 3);
  EXPECT_EQ(g.Agility, 6);
  EXPECT_EQ(d.messages, (std::vector<std::string>{"各ステータスの増加を行ってください。K", "これで、いいですか。K",
                                                  "各ステータスの増加を行ってください。K", "これで、いいですか。K"}));
}

TEST(AllocateStatPoints, StatsStopAt99) {
  TestGame t("alloc99");
  ReadyGame(t);
  Game& g = t.game;
  g.Strength = 98;
  MenuDriver d(t);
  // 98 plus five points stops at 99.
  AllocateStatPoints(g, 5);
  EXPECT_EQ(g.Strength, 99);
}

TEST(AllocateStatPoints, ScreenShowsLabelsValuesAndCursor) {
  TestGame t("allocframe", true);
  ReadyGame(t);
  Game& g = t.game;
  g.Strength = 3;
  g.Defense = 4;
  g.Agility = 5;
  bool saved = false;
  Surface screen;
  // Z on row 0, down, Z on row 1, down to row 2; the rest spend the last points and confirm.
  MenuDriver d(t, {VK_Z, VK_DOWN, VK_Z, VK_DOWN, VK_Z, VK_Z, VK_Z, VK_Z, VK_Z});
  d.onLook = [&](Game& g) {
    // After two points, the cursor on すばやさ.
    if (!saved && g.Waiting.kind == WaitKind::Other && g.Waiting.row == 2) {
      saved = t.platform.SaveFrame("zorvane-menus-allocation.png");
      screen = g.MSCREEN;
    }
  };
  AllocateStatPoints(g, 6);
  ASSERT_TRUE(saved);
  // True if any pixel in the box from (x0, y0) up to but excluding (x1, y1) has the given QbColor.
  auto any = [&](int x0, int y0, int x1, int y1, int colour) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (screen.At(x, y) == QbColor(colour)) return true;
    return false;
  };
  EXPECT_TRUE(any(108, 110, 160, 130, 11));   // 腕力 label
  EXPECT_TRUE(any(200, 110, 240, 130, 15));   // its value
  EXPECT_TRUE(any(200, 230, 240, 250, 15));   // points left
  EXPECT_TRUE(any(70, 170, 90, 190, 11));     // cursor on row 2
  EXPECT_FALSE(any(70, 110, 90, 130, 11));    // erased from row 0
  EXPECT_TRUE(any(8, 8, 296, 9, 15));         // the white frame
}

}  // namespace
}  // namespace zv
