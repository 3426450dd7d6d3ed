// Whole battles and their ends: the enemy of an area, ambushes, fleeing,
// victory rewards, defeat, story battles and a fight played by keys.
#include <gtest/gtest.h>

#include <set>

#include "audio/audio.h"
#include "test_battle_support.h"

namespace zv {
namespace {

using test::BattleTest;
using test::Draw;
using test::SeedWhere;

// ---------------------------------------------------------------- whole fights

TEST(BattleFlow, AttackingUntilTheSlimeFallsWinsItsRewards) {
  BattleTest t("win");
  Game& g = t.game;
  g.Hp = 25;  // a little hurt already
  g.Gold = 40;
  g.Exp = 30;
  const int16_t result = RunBattle(g, 1, 0);
  EXPECT_EQ(result, 1);
  ASSERT_FALSE(t.commands.empty());
  for (int c : t.commands) EXPECT_EQ(c, 0) << "only attacks were chosen";
  EXPECT_TRUE(t.Said("BスライムWが現れた！！"));
  EXPECT_TRUE(t.Said("BルイディアWの攻撃！！"));
  EXPECT_TRUE(t.Said("BスライムWを倒した！！")) << t.Log();
  EXPECT_TRUE(t.Said("B 2Wの経験値を獲得！！ B 2W　Ｇ手に入れた！！")) << t.Log();
  EXPECT_EQ(g.Gold, 42);
  EXPECT_EQ(g.Exp, 28);
  EXPECT_EQ(g.StoryFlags[200], 1) << "the bestiary learns the slime";
  EXPECT_EQ(g.InBattle, 0);
  EXPECT_EQ(g.StepCounter, 0);
  EXPECT_EQ(g.GameState, StateField);
  // Whatever the slime did, the party's HP is the record's HP.
  EXPECT_EQ(g.Hp, g.Combatants[0].hp);
  EXPECT_GT(g.Hp, 0);
  EXPECT_LE(g.Hp, 25);
  EXPECT_EQ(g.Combatants[1].hp, -1) << "the beaten enemy is taken off the scene";
  EXPECT_TRUE(t.MusicOpened(BgmFile(6))) << "random encounter music";
  EXPECT_TRUE(t.MusicOpened(BgmFile(7))) << "victory music";
  EXPECT_TRUE(t.platform.audio.openFile.ends_with(BgmFile(2))) << "the map's music comes back";
  EXPECT_EQ(g.Waiting.kind, WaitKind::None);
}

// Sum of the numbers in the messages that start with `head` and end with `tail`.
int SumOf(const std::vector<std::string>& log, const std::string& head, const std::string& tail) {
  int sum = 0;
  for (const std::string& m : log)
    if (m.rfind(head, 0) == 0 && m.ends_with(tail)) sum += std::stoi(m.substr(head.size()));
  return sum;
}

TEST(BattleFlow, ALongerFightKeepsThePartyInStepWithTheRecords) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    BattleTest t("long");
    Game& g = t.game;
    t.Hero(200, 10, 20, 20, 10, 5);
    g.rng.seed(seed);
    const int16_t result = RunBattle(g, 6, 0);  // the skeleton
    ASSERT_EQ(result, 1) << t.Log();
    const int taken = SumOf(t.messages, "BルイディアWはB", "Wのダメージをうけた！！");
    const int dealt = SumOf(t.messages, "BスケルトンWにB", "Wのダメージを与えた！！");
    EXPECT_GE(dealt, 28) << t.Log();
    EXPECT_GT(t.commands.size(), 3u) << "several rounds";
    EXPECT_EQ(g.Hp, 200 - taken) << t.Log();
    EXPECT_EQ(g.Combatants[0].hp, g.Hp);
    EXPECT_EQ(g.Tp, 10);
    EXPECT_EQ(g.Exp, 500 - 9);
    EXPECT_EQ(g.Gold, 30 + 8);
    EXPECT_EQ(t.CountSaid("BスケルトンWを倒した！！"), 1);
  }
}

}  // namespace
}  // namespace zv
