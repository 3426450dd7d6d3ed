// What each enemy chooses: the ordinary rules with their 60% gate, the
// costs they pay, a sealed enemy's plain attacks, and the bosses' phases.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "test_battle_support.h"

namespace zv {
namespace {

using test::BattleTest;
using Move = std::pair<int, int>;  // action, cost

// Bit values, so statuses combine with |: MovesOf tests each bit on its own, so Poisoned | Asleep
// sets both poison and sleep turns, and Fresh sets nothing.
enum HeroStatus { Fresh = 0, Poisoned = 1, Asleep = 2, Sealed = 4 };

// Every move the rule of enemy `e` gives over many draws.
std::set<Move> MovesOf(BattleTest& t, int e, int status, int enemyTp, int enemyHp = -1, int heroTp = 10) {
  // A set keeps each distinct (action, cost) pair once, so the result says which moves appear on
  // any of the 150 seeds, not how often.
  std::set<Move> seen;
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    // Resetting before every seed keeps TP spent or triggers used on one draw from leaking into
    // the next; Records then builds a fresh run for enemy e.
    t.Reset();
    Game& g = t.game;
    BattleRun b = t.Records(e);
    Combatant& h = g.Combatants[0];
    if (status & Poisoned) h.poisonTurns = 3;
    if (status & Asleep) h.sleepTurns = 2;
    if (status & Sealed) h.sealTurns = 2;
    h.tp = static_cast<int16_t>(heroTp);
    g.Combatants[1].tp = static_cast<int16_t>(enemyTp);
    // Only a non-negative enemyHp is written, so the default -1 leaves the enemy at the HP its
    // record starts with.
    if (enemyHp >= 0) g.Combatants[1].hp = static_cast<int16_t>(enemyHp);
    // Seeding after all setup makes the draws of the choice depend on the seed alone.
    g.rng.seed(seed);
    // Clearing action and cost first means any pair left in b was written by ChooseEnemyMove.
    b.action = 0;
    b.enemyCost = 0;
    ChooseEnemyMove(g, b);
    seen.insert({b.action, b.enemyCost});
  }
  return seen;
}

// Each case pins the exact moves for one status, enemy TP, enemy HP and hero TP. Enemy 4 with 3 TP
// may use {30, 3}, but with 2 TP or an asleep hero only attacks, so 3 TP is the least it needs.
// Enemy 19's second move switches on its HP: {22, 4} at 80, {31, 3} at 79 and 50, and both at 49.
TEST(BattleEnemy, OrdinaryEnemies) {
  struct Case {
    int enemy, status, tp, hp, heroTp;
    std::set<Move> want;
  };
  const Move A{0, 0};
  const Case cases[] = {
      {1, Fresh, 9, -1, 10, {A}}, {2, Fresh, 9, -1, 10, {A}}, {3, Fresh, 9, -1, 10, {A}},
      {6, Fresh, 9, -1, 10, {A}}, {27, Fresh, 9, -1, 10, {A}},
      {4, Fresh, 3, -1, 10, {A, {30, 3}}}, {4, Asleep, 3, -1, 10, {A}}, {4, Fresh, 2, -1, 10, {A}},
      {5, Fresh, 3, -1, 10, {A, {28, 3}}}, {5, Poisoned, 3, -1, 10, {A}},
      {7, Fresh, 3, -1, 10, {A, {28, 3}, {20, 3}}}, {7, Poisoned, 3, -1, 10, {A, {20, 3}}},
      {8, Fresh, 3, -1, 10, {A, {21, 3}}},
      {9, Fresh, 3, -1, 10, {A, {29, 3}}}, {9, Sealed, 3, -1, 10, {A}},
      {10, Fresh, 3, -1, 10, {A, {30, 3}}}, {10, Asleep, 3, -1, 10, {A}},
      {11, Fresh, 6, -1, 10, {A, {28, 3}, {30, 3}}}, {11, Poisoned, 6, -1, 10, {A, {30, 3}}},
      {11, Asleep, 6, -1, 10, {A, {28, 3}}}, {11, Poisoned | Asleep, 6, -1, 10, {A}},
      {12, Fresh, 6, -1, 10, {A, {22, 22}}},
      {13, Fresh, 6, -1, 10, {A, {29, 3}, {30, 3}}}, {13, Sealed, 6, -1, 10, {A, {30, 3}}},
      {13, Asleep, 6, -1, 10, {A, {29, 3}}}, {13, Sealed | Asleep, 6, -1, 10, {A}},
      {14, Fresh, 3, -1, 10, {A, {30, 3}}}, {14, Asleep, 3, -1, 10, {A}},
      {15, Fresh, 6, -1, 10, {A, {23, 3}}},
      {16, Fresh, 6, -1, 10, {A, {28, 3}}}, {16, Poisoned, 6, -1, 10, {A}},
      {17, Fresh, 6, -1, 2, {A, {33, 3}}}, {17, Fresh, 6, -1, 1, {A}},
      {18, Fresh, 6, 140, 10, {A, {30, 3}}}, {18, Asleep, 6, 140, 10, {A}},
      {19, Fresh, 6, 80, 10, {A, {22, 4}}}, {19, Fresh, 6, 79, 10, {A, {31, 3}}},
      {19, Fresh, 6, 50, 10, {A, {31, 3}}}, {19, Fresh, 6, 49, 10, {A, {31, 3}, {22, 4}}},
      {20, Fresh, 8, -1, 10, {A, {23, 3}, {28, 3}}}, {20, Poisoned, 8, -1, 10, {A, {23, 3}}},
      {21, Fresh, 12, 170, 10, {A, {25, 3}}}, {21, Fresh, 2, 170, 10, {A}},
  };
  // One fixture serves every case because MovesOf resets it before each draw.
  BattleTest t("rules");
  for (const Case& c : cases) {
    EXPECT_EQ(MovesOf(t, c.enemy, c.status, c.tp, c.hp, c.heroTp), c.want)
        << "enemy " << c.enemy << " hero status " << c.status << " tp " << c.tp << " hp " << c.hp;
  }
}

// Runs the EnemyChoice state once and returns the chosen move.
Move Choose(Game& g, BattleRun& b) {
  // Forcing the phase lets the step run alone; it must leave the phase at Action with actor 1, the
  // enemy, or the chosen move would never be carried out.
  b.phase = BattlePhase::EnemyChoice;
  EnemyChoiceStep(g, b);
  EXPECT_EQ(b.phase, BattlePhase::Action);
  EXPECT_EQ(b.actor, 1);
  return {b.action, b.enemyCost};
}

TEST(BattleEnemy, TheCostIsPaidAndTpNeverGoesBelowZero) {
  BattleTest t("cost");
  Game& g = t.game;
  // Enemy 12 starts with 6 TP and its only other move is {22, 22}.
  BattleRun b = t.Records(12);  // 6 TP, pays 22 for its dark slash
  int tries = 0;
  while (Choose(g, b).first != 22 && ++tries < 50) g.Combatants[1].tp = 6;
  ASSERT_LT(tries, 50);
  // 6 TP minus a cost of 22 would be -16, yet 0 is expected, so the payment stops at zero.
  EXPECT_EQ(g.Combatants[1].tp, 0);
  // Three round ends bring it back to the gate's 3 TP.
  for (int i = 0; i < 3; ++i) {
    // With 0, 1 and then 2 TP, twenty seeds each give only the attack, so nothing below 3 TP
    // unlocks the slash.
    for (uint32_t s = 1; s <= 20; ++s) {
      g.rng.seed(s);
      EXPECT_EQ(Choose(g, b).first, 0);
    }
    RoundEndStep(g, b);
  }
  // From 0, three round ends reaching 3 means each round end adds one TP here.
  EXPECT_EQ(g.Combatants[1].tp, 3);
  // A plain attack costs nothing.
  b = t.Records(1);
  g.Combatants[1].tp = 0;
  Choose(g, b);
  EXPECT_EQ(g.Combatants[1].tp, 0);
}

TEST(BattleEnemy, ASealedEnemyOnlyAttacksUntilTheSealWearsOff) {
  BattleTest t("sealed");
  Game& g = t.game;
  BattleRun b = t.Records(22);
  // At 100 HP every once-only trigger is due, so any of them firing would show up.
  g.Combatants[1].hp = 100;  // every once-only trigger is due
  g.Combatants[1].sealTurns = 2;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Choose(g, b), (Move{0, 0}));
  // The counter staying 0 shows that the sealed choices used up none of the boss's triggers.
  EXPECT_EQ(b.bossCounter1, 0);
  g.Combatants[1].sealTurns = -1;
  // Once sealTurns is no longer positive, the first due trigger fires at once.
  EXPECT_EQ(Choose(g, b), (Move{27, 1}));
}

TEST(BattleEnemy, TheFirstLastBossKnockedToOneHundred) {
  BattleTest t("boss22");
  Game& g = t.game;
  BattleRun b = t.Records(22);
  g.Combatants[1].hp = 100;
  // These five forced moves come before any free choice; the two {26, 1} are the first two
  // HP-halvings.
  const Move want[] = {{27, 1}, {43, 1}, {43, 1}, {26, 1}, {26, 1}};
  for (const Move& m : want) EXPECT_EQ(Choose(g, b), m);
  std::set<int> after;
  for (int i = 0; i < 60; ++i) {
    // TP is refilled before each choice so no choice is limited by what the one before it spent.
    g.Combatants[1].tp = 15;
    after.insert(Choose(g, b).first);
  }
  EXPECT_EQ(after, (std::set<int>{0, 39})) << "only its ordinary moves below 200 HP";
  // At 50 HP the third HP-halving comes.
  g.Combatants[1].hp = 50;
  EXPECT_EQ(Choose(g, b), (Move{26, 1}));
  // A boosted hero gets the eerie light.
  g.Combatants[0].defenseBoost = 10;
  std::set<int> boosted;
  for (int i = 0; i < 30; ++i) {
    g.Combatants[1].tp = 15;
    boosted.insert(Choose(g, b).first);
  }
  EXPECT_EQ(boosted, (std::set<int>{0, 32}));
}

TEST(BattleEnemy, TheGuardianCursesOnceInItsLastBand) {
  BattleTest t("boss23");
  Game& g = t.game;
  BattleRun b = t.Records(23);
  // At 420 HP the guardian's second move is 35 and at 150 HP it is 15.
  EXPECT_EQ(MovesOf(t, 23, Fresh, 14, 420), (std::set<Move>{{0, 0}, {35, 3}}));
  EXPECT_EQ(MovesOf(t, 23, Fresh, 14, 150), (std::set<Move>{{0, 0}, {15, 3}}));
  b = t.Records(23);
  g.Combatants[1].hp = 99;
  g.Combatants[1].tp = 0;  // the gate fails, the curse comes all the same
  EXPECT_EQ(Choose(g, b), (Move{27, 1}));
  // After the curse, the moves at 99 HP are the plain attack and 35 again.
  std::set<int> later;
  for (int i = 0; i < 40; ++i) {
    g.Combatants[1].tp = 14;
    later.insert(Choose(g, b).first);
  }
  EXPECT_EQ(later, (std::set<int>{0, 35}));
}

TEST(BattleEnemy, TheQueenMarksThriceAndHealsOnceBelowOneHundred) {
  BattleTest t("boss24");
  Game& g = t.game;
  BattleRun b = t.Records(24);
  // At 591 HP only the mark 13 is open; at 450 HP move 36 joins it.
  EXPECT_EQ(MovesOf(t, 24, Fresh, 22, 591), (std::set<Move>{{0, 0}, {13, 3}}));
  EXPECT_EQ(MovesOf(t, 24, Fresh, 22, 450), (std::set<Move>{{0, 0}, {13, 3}, {36, 3}}));
  b = t.Records(24);
  // At 150 HP two marks come first, each at cost 1.
  g.Combatants[1].hp = 150;
  EXPECT_EQ(Choose(g, b), (Move{37, 1}));
  EXPECT_EQ(Choose(g, b), (Move{37, 1}));
  for (int i = 0; i < 20; ++i) {
    g.Combatants[1].tp = 22;
    EXPECT_NE(Choose(g, b).first, 38) << "no healing above 99 HP";
  }
  g.Combatants[1].hp = 99;
  EXPECT_EQ(Choose(g, b), (Move{38, 1}));
  for (int i = 0; i < 20; ++i) {
    g.Combatants[1].tp = 22;
    EXPECT_NE(Choose(g, b).first, 38) << "it heals once";
  }
  g.Combatants[1].hp = 49;
  EXPECT_EQ(Choose(g, b), (Move{37, 1})) << "the third mark below 50";
}

TEST(BattleEnemy, TheArkHealsTwiceAtMostAndBurnsBelowOneHundredTwenty) {
  BattleTest t("boss25");
  Game& g = t.game;
  // Move 28 never appears against a poisoned hero, while 25 at 738 HP and 40 at 400 HP stay open.
  EXPECT_EQ(MovesOf(t, 25, Fresh, 38, 738), (std::set<Move>{{0, 0}, {28, 3}, {25, 3}}));
  EXPECT_EQ(MovesOf(t, 25, Poisoned, 38, 738), (std::set<Move>{{0, 0}, {25, 3}}));
  EXPECT_EQ(MovesOf(t, 25, Fresh, 38, 400), (std::set<Move>{{0, 0}, {28, 3}, {40, 3}}));
  EXPECT_EQ(MovesOf(t, 25, Poisoned, 38, 400), (std::set<Move>{{0, 0}, {40, 3}}));
  BattleRun b = t.Records(25);
  g.Combatants[1].hp = 100;
  // At 100 HP both heals come first, and after them only 0 and 41.
  EXPECT_EQ(Choose(g, b), (Move{38, 1}));
  EXPECT_EQ(Choose(g, b), (Move{38, 1}));
  std::set<int> after;
  for (int i = 0; i < 60; ++i) {
    g.Combatants[1].tp = 38;
    after.insert(Choose(g, b).first);
  }
  EXPECT_EQ(after, (std::set<int>{0, 41}));
  b = t.Records(25);
  g.Combatants[1].hp = 200;  // band C: one heal, then poison or 41
  EXPECT_EQ(Choose(g, b), (Move{38, 1}));
  std::set<int> bandC;
  for (int i = 0; i < 60; ++i) {
    g.Combatants[1].tp = 38;
    bandC.insert(Choose(g, b).first);
  }
  EXPECT_EQ(bandC, (std::set<int>{0, 28, 41}));
}

TEST(BattleEnemy, TheGreatDemonNeedsNoTp) {
  BattleTest t("boss26");
  Game& g = t.game;
  // With 0 TP at full HP against an unboosted hero, the demon only attacks.
  EXPECT_EQ(MovesOf(t, 26, Fresh, 0, 850), (std::set<Move>{{0, 0}})) << "full HP, unboosted hero";
  BattleRun b = t.Records(26);
  g.Combatants[1].tp = 0;
  g.Combatants[1].hp = 140;
  const Move want[] = {{27, 1}, {27, 1}, {37, 1}, {37, 1}, {37, 1}};
  for (const Move& m : want) {
    EXPECT_EQ(Choose(g, b), m);
    // These forced moves have cost 1, yet TP stays at 0.
    EXPECT_EQ(g.Combatants[1].tp, 0);
  }
  std::set<Move> after;
  for (int i = 0; i < 40; ++i) after.insert(Choose(g, b));
  // Move 42 carries a cost of 4 and still leaves TP at 0.
  EXPECT_EQ(after, (std::set<Move>{{0, 0}, {42, 4}}));
  EXPECT_EQ(g.Combatants[1].tp, 0);
  g.Combatants[1].hp = 99;
  EXPECT_EQ(Choose(g, b), (Move{37, 1})) << "the fourth mark below 100";

  // A boosted hero above 150 HP gets the eerie light.
  b = t.Records(26);
  g.Combatants[1].hp = 850;
  g.Combatants[0].attackBoost = 15;
  std::set<Move> boosted;
  for (int i = 0; i < 40; ++i) boosted.insert(Choose(g, b));
  EXPECT_EQ(boosted, (std::set<Move>{{0, 0}, {32, 1}}));
}

}  // namespace
}  // namespace zv
