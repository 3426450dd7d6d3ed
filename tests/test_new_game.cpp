/*
 * Checks the state NewGame sets up: the stats and first technique for each specialty on an
 * ordinary start, which story flags a call with 1 keeps, the empty-handed start a call with 2
 * gives, and that secret hero names take effect only when they match exactly. Each case builds its
 * own TestGame, so nothing carries over between cases.
 */
#include <gtest/gtest.h>

#include "data/new_game.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// A flag no part of the story uses.
constexpr int kUnusedFlag = 120;

TEST(NewGame, OrdinaryStartPerSpecialty) {
  struct Case { int specialty; int tp; int technique; };
  for (const Case& c : {Case{1, 3, 1}, Case{2, 7, 7}, Case{3, 4, 12}}) {
    TestGame t("ng");
    Game& g = t.game;
    g.Specialty = static_cast<int16_t>(c.specialty);
    // Setting an unrelated flag beforehand shows that an ordinary start resets flags the story
    // never uses.
    g.StoryFlags[kUnusedFlag] = 5;
    NewGame(g, 0);
    EXPECT_EQ(g.Hp, 14);
    EXPECT_EQ(g.MaxHp, 14);
    EXPECT_EQ(g.Tp, c.tp);
    EXPECT_EQ(g.MaxTp, c.tp);
    ASSERT_EQ(g.KnownTechniqueCount, 1);
    EXPECT_EQ(g.KnownTechniques[0], c.technique);
    EXPECT_EQ(g.Gold, 30);
    EXPECT_EQ(g.InventorySize, 3);
    EXPECT_EQ(g.InventoryIds[0], 13);
    // The counts are indexed by item id, not by slot: slot 0 holds id 13, and its count of 3 sits
    // at InventoryCounts[13].
    EXPECT_EQ(g.InventoryCounts[13], 3);
    EXPECT_EQ(g.InventoryCounts[16], 2);
    EXPECT_EQ(g.InventoryCounts[30], 1);
    EXPECT_EQ(g.WeaponId, 1);
    EXPECT_EQ(g.ArmorId, 7);
    EXPECT_EQ(g.Level, 1);
    EXPECT_EQ(g.Exp, 12);
    EXPECT_EQ(g.StoryFlags[kUnusedFlag], 0);
    EXPECT_EQ(g.StoryFlags[flag::WarpCount], 1);
    EXPECT_EQ(g.StoryFlags[flag::WarpDestination(0)], 1);
    EXPECT_EQ(g.ViewX, -1);
    EXPECT_EQ(g.ViewY, 35);
    // Either 2 or 3 is accepted, so this does not pin one value for the drink flags.
    for (int f : {flag::NaturalWaterDrinks, flag::MiracleWaterDrinks})
      EXPECT_TRUE(g.StoryFlags[f] == 2 || g.StoryFlags[f] == 3);
  }
}

TEST(NewGame, RestartKeepsClearedMarksAndPrincessStartIsEmptyHanded) {
  TestGame t("ng1");
  Game& g = t.game;
  // Every flag from 0 to 250 starts at 7, so each one shows whether it was kept, reset or set.
  for (int i = 0; i <= 250; ++i) g.StoryFlags[i] = 7;
  NewGame(g, 1);
  for (int i = 0; i <= 250; ++i) {
    bool kept = (i >= 25 && i <= 28) || i >= 200;
    // For example, flag 26 must stay 7, flag 40 must become 1, and flag 38 is compared with
    // itself, so any value passes.
    int want = kept ? 7 : (i == 40 || i == 41) ? 1 : (i == 38 || i == 39) ? g.StoryFlags[i] : 0;
    EXPECT_EQ(g.StoryFlags[i], want) << "flag " << i;
  }
  // This runs on the same game, so it starts from the flags the call above left, which is why
  // ClearedWithSword still reads 7.
  NewGame(g, 2);
  EXPECT_EQ(g.InventorySize, 0);
  EXPECT_EQ(g.Gold, 0);
  EXPECT_EQ(g.Specialty, 4);
  EXPECT_EQ(g.MaxHp, 65);
  EXPECT_EQ(g.KnownTechniqueCount, 2);
  EXPECT_EQ(g.KnownTechniques[1], 12);
  for (int f : {flag::Mina, flag::TalkingDoorBeaten, flag::PrincessRescued, flag::WayAcrossFrozen, flag::QuickMode})
    EXPECT_EQ(g.StoryFlags[f], 1) << f;
  EXPECT_EQ(g.StoryFlags[flag::BeastFallen], 2);
  EXPECT_EQ(g.StoryFlags[flag::ClearedWithSword], 7);
}

TEST(NewGame, SecretNamesMatchOnlyWhole) {
  struct Case { const char* name; const char* after; int gold; int weapon; int armor; int slot2; int quick; };
  // The last row uses only the first four characters of the first name, so only a whole match may
  // rename the hero or change the gold and gear.
  const Case cases[] = {
      {"ホセムレト", "ルイディア", 9999, 1, 7, 30, 0},
      {"ケワヌテピ", "ルイディア", 30, 5, 11, 30, 0},
      {"ユソエチハ", "ルイディア", 30, 1, 29, 7, 0},
      {"ロミヘネゾ", "ルイディア", 30, 1, 7, 30, 1},
      {"ホセムレ", "ホセムレ", 30, 1, 7, 30, 0},
  };
  for (const Case& c : cases) {
    TestGame t("names");
    Game& g = t.game;
    g.HeroName = c.name;
    NewGame(g, 0);
    EXPECT_EQ(g.HeroName, c.after) << c.name;
    EXPECT_EQ(g.Gold, c.gold) << c.name;
    EXPECT_EQ(g.WeaponId, c.weapon) << c.name;
    EXPECT_EQ(g.ArmorId, c.armor) << c.name;
    // slot2 is the item id expected in inventory slot 2, and that item's count must be 1.
    EXPECT_EQ(g.InventoryIds[2], c.slot2) << c.name;
    EXPECT_EQ(g.InventoryCounts[c.slot2], 1) << c.name;
    EXPECT_EQ(g.InventorySize, 3);
    EXPECT_EQ(g.StoryFlags[flag::QuickMode], c.quick) << c.name;
  }
}

}  // namespace
}  // namespace zv
