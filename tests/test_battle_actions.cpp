// Battle arithmetic: plain attacks with their critical, fivefold and evaded
// hits, damage, techniques of every kind, the status counters at the round
// end, and the number of actions per turn.
#include <gtest/gtest.h>

#include <set>

#include "test_battle_support.h"

namespace zv {
namespace {

using test::Any;
using test::BattleTest;
using test::Exactly;
using test::Pin;
using test::Roll;
using test::SeedFor;

// ------------------------------------------------------------ plain attacks

struct AttackCase {
  // Label shown by SCOPED_TRACE; the label "boosts count" also triggers the stat override inside
  // the loop.
  const char* what;
  // 0 makes the hero attack the enemy and 1 the enemy attack the hero; the target is always the
  // other index.
  int actor;
  int attack, defense;         // attacker's attack, target's defence
  int targetSpeed, actorSpeed;
  // targetAsleep gives the target 2 sleep turns, heroAsleep gives combatant 0 the same, and
  // luckySword sets the weapon id to 27.
  bool targetAsleep, heroAsleep, luckySword;
  std::vector<Pin> draws;      // R(1,5), fivefold roll, critical roll, evade roll1, roll2
  int wantAmount;              // -1: the attack misses
  // Expected strongHit after the step: 1 for a critical or fivefold hit, otherwise 0, even though
  // the loop presets it to 1.
  int wantStrong;
  const char* wantMessage;     // said besides the attack line ("" for none)
};

// Each case follows one attack through ActionStep. Worked numbers: attack 30, defence 10 and a
// boost roll of 3 give 23. A critical doubles 20 - 10 + 2 to 24, and a fivefold hit makes it 60. A
// result below 1 is raised to 1, so a weak critical deals 2 and a weak fivefold hit deals 5.
TEST(BattleAttack, DamageCriticalFivefoldAndEvasion) {
  const AttackCase cases[] = {
      {"plain hit", 0, 30, 10, 5, 5, false, false, false,
       {Exactly(1, 5, 3), Roll(6, 100), Roll(8, 100), Any(1, 100), Any(1, 100)}, 23, 0, ""},
      {"boosts count", 0, 30, 10, 5, 5, false, false, false,
       {Exactly(1, 5, 1), Roll(6, 100), Roll(8, 100), Any(1, 100), Any(1, 100)}, 21, 0, ""},
      {"far too weak still deals 1", 0, 5, 50, 5, 5, false, false, false,
       {Exactly(1, 5, 5), Roll(6, 100), Roll(8, 100), Any(1, 100), Any(1, 100)}, 1, 0, ""},
      {"critical on a weak attack deals 2", 0, 5, 50, 5, 5, false, false, false,
       {Any(1, 5), Roll(6, 100), Roll(1, 7), Any(1, 100), Any(1, 100)}, 2, 1, "会心の一撃！！"},
      {"fivefold on a weak attack deals 5, never also critical", 0, 5, 50, 5, 5, false, false, true,
       {Any(1, 5), Roll(1, 5), Roll(1, 7), Any(1, 100), Any(1, 100)}, 5, 1, ""},
      {"fivefold needs the lucky sword", 0, 20, 10, 5, 5, false, false, false,
       {Exactly(1, 5, 2), Roll(1, 5), Roll(8, 100), Any(1, 100), Any(1, 100)}, 12, 0, ""},
      {"a fivefold hit is never evaded", 0, 20, 10, 250, 0, false, false, true,
       {Exactly(1, 5, 2), Roll(1, 5), Any(1, 100), Any(1, 100), Any(1, 100)}, 60, 1, ""},
      {"a critical hit is never evaded", 0, 20, 10, 250, 0, false, false, false,
       {Exactly(1, 5, 2), Roll(6, 100), Roll(1, 7), Any(1, 100), Any(1, 100)}, 24, 1, "会心の一撃！！"},
      {"speed 60 against 20 misses on a roll of 20", 0, 20, 10, 60, 20, false, false, false,
       {Any(1, 5), Roll(6, 100), Roll(8, 100), Exactly(1, 100, 20), Any(1, 100)}, -1, 0,
       "しかし、かわされてしまった！"},
      {"speed 60 against 20 hits on a roll of 21", 0, 20, 10, 60, 20, false, false, false,
       {Exactly(1, 5, 4), Roll(6, 100), Roll(8, 100), Exactly(1, 100, 21), Any(1, 100)}, 14, 0, ""},
      {"a sleeper cannot dodge", 0, 20, 10, 250, 0, true, false, false,
       {Exactly(1, 5, 4), Roll(6, 100), Roll(8, 100), Roll(1, 1), Any(1, 100)}, 14, 0, ""},
      {"the awake hero slips away on a low second roll", 1, 20, 10, 5, 5, false, false, false,
       {Any(1, 5), Roll(6, 100), Roll(8, 100), Any(1, 100), Roll(1, 5)}, -1, 0,
       "BルイディアWは攻撃をかわした！！"},
      {"the sleeping hero does not", 1, 20, 10, 5, 5, true, true, false,
       {Exactly(1, 5, 1), Roll(6, 100), Roll(8, 100), Any(1, 100), Roll(1, 5)}, 11, 0, ""},
      {"the enemy's critical is a painful blow", 1, 20, 10, 5, 5, false, false, false,
       {Exactly(1, 5, 1), Roll(6, 100), Roll(1, 7), Any(1, 100), Any(1, 100)}, 22, 1, "痛恨の一撃！！"},
      {"the enemy never strikes fivefold", 1, 20, 10, 5, 5, false, false, true,
       {Exactly(1, 5, 1), Roll(1, 5), Roll(8, 100), Roll(1, 100), Roll(6, 100)}, 11, 0, ""},
  };
  for (const AttackCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh BattleTest per case, so no message, sound or combatant state carries from one case
    // into the next.
    BattleTest t("attack");
    Game& g = t.game;
    BattleRun b = t.Records(1);
    Combatant& me = g.Combatants[c.actor];
    Combatant& target = g.Combatants[1 - c.actor];
    me.attack = static_cast<int16_t>(c.attack);
    target.defense = static_cast<int16_t>(c.defense);
    me.agility = static_cast<int16_t>(c.actorSpeed);
    target.agility = static_cast<int16_t>(c.targetSpeed);
    // This case puts boosts on both sides: (20 + 10) - (5 + 5) + 1 = 21, the same as 30 against 10
    // with a roll of 1, which shows the boosts are added in.
    if (std::string(c.what) == "boosts count") {
      me.attack = 20;
      me.attackBoost = 10;
      target.defense = 5;
      target.defenseBoost = 5;
    }
    if (c.targetAsleep) target.sleepTurns = 2;
    if (c.heroAsleep) g.Combatants[0].sleepTurns = 2;
    if (c.luckySword) g.WeaponId = 27;
    // Seeds the generator from the case's pins, so the scripted rolls decide each outcome in the
    // order the draws field lists.
    g.rng.seed(SeedFor(c.draws));
    b.actor = static_cast<int16_t>(c.actor);
    b.action = 0;
    b.strongHit = 1;  // left over from an earlier action: cleared by the step
    ActionStep(g, b);
    EXPECT_TRUE(t.Said("B" + me.name + "Wの攻撃！！")) << t.Log();
    // A miss leaves the step in AfterAction with the miss sound; a hit hands the amount on to the
    // Damage phase.
    if (c.wantAmount < 0) {
      EXPECT_EQ(b.phase, BattlePhase::AfterAction);
      EXPECT_TRUE(t.Played("s14.wav"));
    } else {
      EXPECT_EQ(b.phase, BattlePhase::Damage);
      EXPECT_EQ(b.amount, c.wantAmount);
    }
    EXPECT_EQ(b.strongHit, c.wantStrong);
    if (*c.wantMessage) { EXPECT_TRUE(t.Said(c.wantMessage)) << t.Log(); }
    // The critical sound and a critical or painful-blow line must come together, never one without
    // the other.
    EXPECT_EQ(t.Said("会心の一撃！！") || t.Said("痛恨の一撃！！"), t.Played("s28.wav"));
    // Cases whose expected message is not a critical line must not play that sound at all, which
    // catches a fivefold hit that also rolled a critical.
    if (std::string(c.wantMessage).find("一撃") == std::string::npos) { EXPECT_FALSE(t.Played("s28.wav")); }
  }
}

// ------------------------------------------------------------------ damage

TEST(BattleDamage, HpFallsToZeroAndThePartyFollows) {
  BattleTest t("damage");
  Game& g = t.game;
  BattleRun b = t.Records(1);
  // Both the party's Hp and the hero combatant's hp are set, because the checks below expect the
  // two to move together.
  g.Hp = g.Combatants[0].hp = 10;
  b.actor = 1;
  b.action = 0;
  // 25 against 10 HP: the hero is held at 0 rather than going negative.
  b.amount = 25;
  DamageStep(g, b);
  EXPECT_TRUE(t.Said("BルイディアWはB25Wのダメージをうけた！！")) << t.Log();
  EXPECT_EQ(g.Combatants[0].hp, 0);
  EXPECT_EQ(g.Hp, 0);
  EXPECT_TRUE(t.Played("s04.wav"));
  EXPECT_EQ(b.phase, BattlePhase::AfterAction);
  // AfterActionStep sees the hero at 0 and moves the battle to Defeat.
  AfterActionStep(g, b);
  EXPECT_EQ(b.phase, BattlePhase::Defeat);

  // The same run then checks the other direction: the hero hits the slime, 13 - 7 leaves 6, and a
  // different sound plays.
  b.actor = 0;
  b.amount = 7;
  b.phase = BattlePhase::Damage;
  DamageStep(g, b);
  EXPECT_TRUE(t.Said("BスライムWにB7Wのダメージを与えた！！"));
  EXPECT_EQ(g.Combatants[1].hp, 13 - 7);
  EXPECT_TRUE(t.Played("s05.wav"));
}

// Action 20 by enemy 7 is the bite. Its damage leaves the party's Hp and heals the enemy: 30 + 12
// = 42 is clamped to the maximum of 39, while the hero falls from 30 to 18.
TEST(BattleDamage, TheBiteDrainsIntoTheEnemy) {
  BattleTest t("drain");
  Game& g = t.game;
  BattleRun b = t.Records(7);
  g.Combatants[1].hp = 30;  // of 39
  b.actor = 1;
  b.action = 20;
  b.amount = 12;
  DamageStep(g, b);
  EXPECT_TRUE(t.Said("BルイディアWはB12W吸収された！！")) << t.Log();
  EXPECT_EQ(g.Hp, 30 - 12);
  EXPECT_EQ(g.Combatants[1].hp, 39) << "not above its maximum";
}

// -------------------------------------------------------------- techniques

// Runs technique `action` by `actor` once with seed `seed`.
BattleRun Use(BattleTest& t, int enemy, int actor, int action, uint32_t seed, int enemyId = -99) {
  // -99 is a sentinel that keeps the enemy id set by Records.
  BattleRun b = t.Records(enemy);
  if (enemyId != -99) b.enemyId = static_cast<int16_t>(enemyId);
  // Seeding before the step makes every draw inside ActionStep repeatable for the given seed.
  t.game.rng.seed(seed);
  b.actor = static_cast<int16_t>(actor);
  b.action = static_cast<int16_t>(action);
  ActionStep(t.game, b);
  return b;
}

// Sixty seeds per technique. Each amount must fall in [lo, hi], and the seen amounts must cover
// the whole range; for example, 18..23 needs six distinct values, so a narrower formula fails.
TEST(BattleTechniques, DamageAmountsComeFromTheTableRange) {
  struct Case { int action, lo, hi; const char* line; };
  const Case cases[] = {
      {8, 18, 23, "BルイディアWは、BファライアWを唱えた！！"},
      {2, 20, 25, "BルイディアWは、B十字斬Wを放った！！"},
      {14, 24, 28, "BルイディアWは、B気合弾Wを繰り出した！！"},
      {34, 97, 102, "BルイディアWは、BウィナードＶ２Wを振りかざした！！"},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    BattleTest t("dmgtech");
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      // Reset between seeds clears the log, so every check sees only this run's messages.
      t.Reset();
      BattleRun b = Use(t, 5, 0, c.action, seed);
      ASSERT_EQ(b.phase, BattlePhase::Damage);
      ASSERT_GE(b.amount, c.lo);
      ASSERT_LE(b.amount, c.hi);
      seen.insert(b.amount);
      // The announcement line does not depend on the seed, so it is checked once.
      if (seed == 1) { EXPECT_TRUE(t.Said(c.line)) << t.Log(); }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << "technique " << c.action;
  }
}

// Action 17 takes its damage straight from the slot-machine flag, so every seed yields 42. The
// bite, action 20 of enemy 7, rolls 10 to 15.
TEST(BattleTechniques, SlotSwordAndBiteHaveTheirOwnAmounts) {
  BattleTest t("slot"), u("bite");
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    t.Reset();
    u.Reset();
    t.game.StoryFlags[flag::SlotMachineNumber] = 42;  // the last number the reels stopped on
    BattleRun b = Use(t, 5, 0, 17, seed);
    EXPECT_EQ(b.amount, t.game.StoryFlags[flag::SlotMachineNumber]);
    EXPECT_TRUE(t.Said("BルイディアWは、BラックソードWを振りかざした！！"));
    BattleRun c = Use(u, 7, 1, 20, seed);
    EXPECT_GE(c.amount, 10);
    EXPECT_LE(c.amount, 15);
    EXPECT_TRUE(u.Said("BハーピーWは、噛みついてきた！！"));
  }
}

// The hero is at 30 of 50. A heal of 35 to 40 overshoots, so HP stops at 50, but the message
// reports the rolled amount rather than the 20 actually restored.
TEST(BattleTechniques, HealingStopsAtTheMaximumButSaysTheRoll) {
  BattleTest t("heal");
  Game& g = t.game;
  t.Hero(50, 10, 5, 5, 5, 3);
  g.Hp = 30;
  BattleRun b = t.Records(5);
  b.actor = 0;
  b.action = 7;  // フルラ 35..40
  ActionStep(g, b);
  EXPECT_GE(b.amount, 35);
  EXPECT_LE(b.amount, 40);
  EXPECT_TRUE(t.Said("BルイディアWはBフルラWを唱えた！！"));
  EXPECT_TRUE(t.Said("BルイディアWのＨＰがB" + Num(b.amount) + "W回復した。")) << t.Log();
  EXPECT_EQ(g.Combatants[0].hp, 50);
  EXPECT_EQ(g.Hp, 50);
  EXPECT_EQ(b.phase, BattlePhase::AfterAction);

  // The enemy's healing works on itself.
  BattleTest u("eheal");
  // Enemy 21 using action 38 heals itself. The check expects the full 40 plus the rolled amount,
  // so here the heal is not clamped.
  BattleRun e = u.Records(21);
  u.game.Combatants[1].hp = 40;
  e.actor = 1;
  e.action = 38;
  ActionStep(u.game, e);
  EXPECT_EQ(u.game.Combatants[1].hp, 40 + e.amount);
  EXPECT_EQ(u.game.Hp, 30) << "the hero is untouched";
}

// Pointers to members let one loop test all three boost fields. The first use raises a boost from
// 0 to the rolled amount; from 95, two further uses must both stop at 99.
TEST(BattleTechniques, BoostsRiseToNinetyNineAtMost) {
  struct Case { int action; int16_t Combatant::*boost; const char* stat; };
  const Case cases[] = {
      {15, &Combatant::attackBoost, "腕力"},
      {12, &Combatant::defenseBoost, "守備力"},
      {13, &Combatant::agilityBoost, "すばやさ"},
  };
  for (const Case& c : cases) {
    BattleTest t("boost");
    Game& g = t.game;
    BattleRun b = t.Records(5);
    b.actor = 0;
    b.action = static_cast<int16_t>(c.action);
    ActionStep(g, b);
    EXPECT_EQ(g.Combatants[0].*c.boost, b.amount);
    EXPECT_TRUE(t.Said("BルイディアWのB" + std::string(c.stat) + "WがB" + Num(b.amount) + "W上がった。")) << t.Log();
    // Starting at 95, the cap is checked after one use and again after a second.
    g.Combatants[0].*c.boost = 95;
    ActionStep(g, b);
    EXPECT_EQ(g.Combatants[0].*c.boost, 99);
    ActionStep(g, b);
    EXPECT_EQ(g.Combatants[0].*c.boost, 99);
  }
}

// Enemy 5's action 28 poisons the hero for 2 to 5 turns. A second use on the poisoned hero says it
// has no effect and leaves the counter alone. The same action from enemy 25 is announced as a
// spell and poisons for 99 turns.
TEST(BattleTechniques, PoisonTakesOnceAndTheBossPoisonLasts) {
  BattleTest t("poison");
  Game& g = t.game;
  BattleRun b = Use(t, 5, 1, 28, 7);
  EXPECT_TRUE(t.Said("BこうもりWは、噛みついてきた！！")) << t.Log();
  EXPECT_TRUE(t.Said("BルイディアWは、毒に侵された！！"));
  const int16_t turns = g.Combatants[0].poisonTurns;
  EXPECT_GE(turns, 2);
  EXPECT_LE(turns, 5);
  ActionStep(g, b);
  EXPECT_TRUE(t.Said("しかし、効果がなかった。"));
  EXPECT_EQ(g.Combatants[0].poisonTurns, turns);

  BattleTest u("poison25");
  Use(u, 25, 1, 28, 7);
  EXPECT_TRUE(u.Said("BアークWは、BベドナWを唱えた！！")) << u.Log();
  EXPECT_EQ(u.game.Combatants[0].poisonTurns, 99);
}

// Action 30 sets sleep and action 29 sets the seal. Over 100 seeds the success count must fall
// strictly between 40 and 80, around sixty percent.
TEST(BattleTechniques, SleepAndSealWorkOnSixtyPercentButNeverOnTheGreatFoes) {
  for (int action : {30, 29}) {
    int worked = 0;
    BattleTest t("sleep");
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      t.Reset();
      Game& g = t.game;
      BattleRun b = t.Records(5);
      g.Combatants[1].sleepTurns = g.Combatants[1].sealTurns = 3;  // replaced when it works
      g.rng.seed(seed);
      b.actor = 0;
      b.action = static_cast<int16_t>(action);
      ActionStep(g, b);
      // Reads whichever counter this action targets.
      int16_t turns = action == 30 ? g.Combatants[1].sleepTurns : g.Combatants[1].sealTurns;
      if (t.Said("しかし、効果がなかった。")) {
        EXPECT_EQ(turns, 3);
      } else {
        ++worked;
        if (action == 30) {
          EXPECT_TRUE(t.Said("BこうもりWは、眠ってしまった！！"));
          // On success, sleep lasts 1 to 3 turns and the seal 2 to 4.
          EXPECT_TRUE(turns >= 1 && turns <= 3);
        } else {
          EXPECT_TRUE(t.Said("BこうもりWの特殊技が封じられた！！"));
          EXPECT_TRUE(turns >= 2 && turns <= 4);
        }
      }
      if (seed == 1) {
        // Item 20 names the sleep item and item 19 the seal item that the hero is said to use.
        const std::string item = g.ItemNames[action == 30 ? 20 : 19];
        EXPECT_TRUE(t.Said("BルイディアWは、B" + item + "Wを使った。")) << t.Log();
      }
    }
    EXPECT_GT(worked, 40);
    EXPECT_LT(worked, 80);
    // Story battles against 21 and beyond: never.
    for (int foe = 21; foe <= 26; ++foe) {
      for (uint32_t seed = 1; seed <= 10; ++seed) {
        t.Reset();
        Use(t, foe, 0, action, seed, foe);
        EXPECT_EQ(t.game.Combatants[1].sleepTurns, -1);
        EXPECT_EQ(t.game.Combatants[1].sealTurns, -1);
      }
    }
  }
}

TEST(BattleTechniques, CursesOfHeroAndEnemy) {
  // The enemy's curse always works, with fixed counters.
  BattleTest t("curse");
  // Enemy 23's action 27 on seed 3 sets seal 7, sleep 1 and poison 10 on the hero.
  Use(t, 23, 1, 27, 3);
  EXPECT_TRUE(t.Said("BヘルガードWは、呪いの言葉を浴びせた。")) << t.Log();
  EXPECT_TRUE(t.Said("BルイディアWは、呪われた！！"));
  const Combatant& h = t.game.Combatants[0];
  EXPECT_EQ(h.sealTurns, 7);
  EXPECT_EQ(h.sleepTurns, 1);
  EXPECT_EQ(h.poisonTurns, 10);

  // The hero's curse never works on the last bosses, and on 60% elsewhere.
  BattleTest u("hcurse");
  // Enemies 22 and 26 resist the hero's curse, action 6, on every one of 20 seeds.
  for (int foe : {22, 26}) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      u.Reset();
      Use(u, foe, 0, 6, seed);
      EXPECT_TRUE(u.Said("しかし、効果がなかった。"));
      EXPECT_EQ(u.game.Combatants[1].poisonTurns, -1);
    }
  }
  int worked = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    u.Reset();
    Use(u, 9, 0, 6, seed);
    if (seed == 1) { EXPECT_TRUE(u.Said("BルイディアWは、" + u.game.ItemNames[6] + "を振りかざした。")) << u.Log(); }
    const Combatant& e = u.game.Combatants[1];
    // A failed curse leaves poison at -1; a working one sets all three counters within the checked
    // ranges.
    if (e.poisonTurns == -1) continue;
    ++worked;
    EXPECT_TRUE(e.sealTurns >= 2 && e.sealTurns <= 4);
    EXPECT_TRUE(e.sleepTurns >= 1 && e.sleepTurns <= 3);
    EXPECT_TRUE(e.poisonTurns >= 3 && e.poisonTurns <= 6);
  }
  // Between 45 and 75 successes out of 100 seeds.
  EXPECT_GT(worked, 45);
  EXPECT_LT(worked, 75);
}

TEST(BattleTechniques, MovesAgainstTheHerosHpTpAndBoosts) {
  {  // halving HP from 1 leaves 0 and loses the battle at once
    BattleTest t("halve");
    Game& g = t.game;
    // Hp 1 halves down to 0, and AfterActionStep then moves straight to Defeat.
    g.Hp = 1;
    BattleRun b = t.Records(22);
    g.Combatants[0].hp = 1;
    b.actor = 1;
    b.action = 26;
    ActionStep(g, b);
    EXPECT_TRUE(t.Said("BデモニオWは、BルイディアWの精気を吸い取った。")) << t.Log();
    EXPECT_TRUE(t.Said("BルイディアWのＨＰが半分になった。"));
    EXPECT_EQ(g.Hp, 0);
    EXPECT_EQ(g.Combatants[0].hp, 0);
    AfterActionStep(g, b);
    EXPECT_EQ(b.phase, BattlePhase::Defeat);
  }
  {  // the mark of death halves both
    BattleTest t("mark");
    Game& g = t.game;
    // Halving rounds down, 31 to 15 and 9 to 4, in both the party fields and the hero combatant.
    g.Hp = 31;
    g.Tp = 9;
    BattleRun b = t.Records(24);
    b.actor = 1;
    b.action = 37;
    ActionStep(g, b);
    EXPECT_TRUE(t.Said("ルイディアのＨＰとＴＰが半分になった。")) << t.Log();
    EXPECT_EQ(g.Hp, 15);
    EXPECT_EQ(g.Tp, 4);
    EXPECT_EQ(g.Combatants[0].hp, 15);
    EXPECT_EQ(g.Combatants[0].tp, 4);
  }
  {  // the eerie light takes the boosts
    BattleTest t("light");
    Game& g = t.game;
    BattleRun b = t.Records(22);
    Combatant& h = g.Combatants[0];
    h.attackBoost = 12;
    h.defenseBoost = 3;
    // All three boosts, including one at the 99 cap, must end at 0.
    h.agilityBoost = 99;
    b.actor = 1;
    b.action = 32;
    ActionStep(g, b);
    EXPECT_TRUE(t.Said("BルイディアWのBステ－タスが元に戻った。W")) << t.Log();
    EXPECT_EQ(h.attackBoost + h.defenseBoost + h.agilityBoost, 0);
  }
  {  // TP halved, then TP all gone
    BattleTest t("tp");
    Game& g = t.game;
    g.Tp = 9;
    BattleRun b = t.Records(15);
    b.actor = 1;
    b.action = 33;
    ActionStep(g, b);
    EXPECT_TRUE(t.Said("BルイディアWのBＴＰが半分Wになった。")) << t.Log();
    EXPECT_EQ(g.Tp, 4);
    EXPECT_EQ(g.Combatants[0].tp, 4);
    // The same run is reused, so action 43 starts from the halved TP of 4 and empties it.
    b.action = 43;
    ActionStep(g, b);
    EXPECT_TRUE(t.Said("BドラゴンWは、ルイディアのＴＰを吸い取った。")) << t.Log();
    EXPECT_TRUE(t.Said("BルイディアWのＴＰが全てなくなった。"));
    EXPECT_EQ(g.Tp, 0);
    EXPECT_EQ(g.Combatants[0].tp, 0);
  }
}

// ------------------------------------------------------- round-end ticking

TEST(BattleStatus, PoisonOfThreeHurtsTwiceAndIsCuredAtTheThird) {
  // A poison counter of 3 hurts at two round ends and cures at the third with no damage. Each loss
  // is 150 / 15 = 10 plus 0 to 2, so 10 to 12.
  BattleTest t("tick");
  Game& g = t.game;
  t.Hero(150, 10, 5, 5, 5, 3);
  BattleRun b = t.Records(1);
  g.Combatants[0].poisonTurns = 3;
  int hurt = 0;
  for (int round = 1; round <= 3; ++round) {
    const int before = g.Combatants[0].hp;
    StatusTick(g, b, 0);
    const int lost = before - g.Combatants[0].hp;
    if (round < 3) {
      EXPECT_GE(lost, 10);  // 150 / 15 + R(0, 2)
      EXPECT_LE(lost, 12);
      EXPECT_TRUE(t.Said("BルイディアWは、毒によってB" + Num(lost) + "Wのダメージをうけた！！")) << t.Log();
      ++hurt;
    } else {
      EXPECT_EQ(lost, 0);
    }
    // After every tick the party's Hp must equal the hero combatant's hp.
    EXPECT_EQ(g.Hp, g.Combatants[0].hp);
  }
  EXPECT_EQ(hurt, 2);
  EXPECT_TRUE(t.Said("BルイディアWの身体から毒が消えた! "));
  EXPECT_EQ(g.Combatants[0].poisonTurns, -1);
  // The tick does not change whose turn is recorded in the run.
  EXPECT_EQ(b.actor, 0);
}

// For the slime's 13 HP, forty seeds must show exactly the losses 1 and 2, each with the
// enemy-damage sound.
TEST(BattleStatus, SmallPoisonDamageIsOneOrTwo) {
  std::set<int> seen;
  BattleTest t("small");
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    t.Reset();
    Game& g = t.game;
    BattleRun b = t.Records(1);  // the slime: 13 HP
    g.Combatants[1].poisonTurns = 5;
    g.rng.seed(seed);
    StatusTick(g, b, 1);
    seen.insert(13 - g.Combatants[1].hp);
    EXPECT_TRUE(t.Played("s05.wav"));
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST(BattleStatus, CountersRunOutWithTheirMessages) {
  BattleTest t("counters");
  Game& g = t.game;
  BattleRun b = t.Records(1);
  Combatant& e = g.Combatants[1];
  e.sealTurns = 2;
  e.sleepTurns = 1;
  e.attackBoost = 5;
  e.defenseBoost = 99;
  // Poison 99 on 1000 HP keeps the enemy alive through five ticks while the counter drops.
  e.poisonTurns = 99;
  e.hp = e.maxHp = 1000;
  // Sleep 1 runs out on the first tick and becomes -1; seal 2 only drops to 1.
  StatusTick(g, b, 1);
  EXPECT_TRUE(t.Said("BスライムWは、目を覚ました！"));
  EXPECT_EQ(e.sleepTurns, -1);
  EXPECT_EQ(e.sealTurns, 1);
  StatusTick(g, b, 1);
  EXPECT_TRUE(t.Said("BスライムWの封印が解けた！"));
  EXPECT_EQ(e.sealTurns, -1);
  // Five ticks in all: attack boost 5 reaches 0 and defence 99 reaches 94, one point per tick.
  for (int i = 0; i < 3; ++i) StatusTick(g, b, 1);
  EXPECT_EQ(e.attackBoost, 0) << "a boost of 5 is gone after five round ends";
  EXPECT_EQ(e.defenseBoost, 94);
  EXPECT_EQ(e.poisonTurns, 94) << "a status of 99 outlasts any battle";
}

// A sleeping actor at turn start loses both remaining actions and goes to AfterAction, which moves
// on to RoundEnd with none left.
TEST(BattleStatus, ASleeperLosesItsTurn) {
  BattleTest t("sleeper");
  Game& g = t.game;
  BattleRun b = t.Records(1);
  g.Combatants[1].sleepTurns = 1;
  g.Combatants[1].actionsLeft = 2;
  b.actor = 1;
  TurnStartStep(g, b);
  EXPECT_TRUE(t.Said("BスライムWは、眠っている・・・"));
  EXPECT_EQ(g.Combatants[1].actionsLeft, 0);
  EXPECT_EQ(b.phase, BattlePhase::AfterAction);
  AfterActionStep(g, b);
  EXPECT_EQ(b.phase, BattlePhase::RoundEnd);
}

// Enemy 4's TP rises from 2 to its maximum of 3 at a round end, and a second round end keeps it at
// 3. Each round end hands the turn to the hero.
TEST(BattleStatus, RoundEndRestoresEnemyTpAndTestsTheHeroFirst) {
  BattleTest t("roundend");
  Game& g = t.game;
  BattleRun b = t.Records(4);  // 3 TP at most
  g.Combatants[1].tp = 2;
  b.actor = 1;
  RoundEndStep(g, b);
  EXPECT_EQ(g.Combatants[1].tp, 3);
  EXPECT_EQ(b.actor, 0);
  EXPECT_EQ(b.phase, BattlePhase::TurnStart);
  RoundEndStep(g, b);
  EXPECT_EQ(g.Combatants[1].tp, 3) << "not above its maximum";

  // Both fall to poison at the same round end: the battle is lost.
  g.Combatants[0].hp = g.Hp = 1;
  g.Combatants[1].hp = 1;
  g.Combatants[0].poisonTurns = g.Combatants[1].poisonTurns = 5;
  RoundEndStep(g, b);
  EXPECT_EQ(g.Combatants[0].hp, 0);
  EXPECT_EQ(g.Combatants[1].hp, 0);
  EXPECT_EQ(b.phase, BattlePhase::Defeat);
}

// ---------------------------------------------------------- actions a turn

TEST(BattleTurns, TwiceAsFastActsTwice) {
  struct Case { int me, myBoost, other, otherBoost, want; };
  // Worked cases: 40 against 20 acts twice, while 39 against 20 acts once. Boosts count on both
  // sides, so 30 + 10 against 20 acts twice and 40 against 15 + 6 acts once.
  const Case cases[] = {
      {40, 0, 20, 0, 2}, {39, 0, 20, 0, 1}, {20, 0, 20, 0, 1}, {5, 0, 60, 0, 1},
      {100, 0, 20, 0, 2}, {30, 10, 20, 0, 2}, {40, 0, 15, 6, 1},
  };
  BattleTest t("count");
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      t.Reset();
      Game& g = t.game;
      t.Records(1);
      g.Combatants[1].agility = static_cast<int16_t>(c.me);
      g.Combatants[1].agilityBoost = static_cast<int16_t>(c.myBoost);
      g.Combatants[0].agility = static_cast<int16_t>(c.other);
      g.Combatants[0].agilityBoost = static_cast<int16_t>(c.otherBoost);
      g.rng.seed(seed);
      // Copying the generator and comparing afterwards shows that CountActions draws from it even
      // when the count is already decided.
      std::mt19937 before = g.rng;
      CountActions(g, 1);
      EXPECT_EQ(g.Combatants[1].actionsLeft, c.want) << c.me << " against " << c.other;
      EXPECT_FALSE(g.rng == before) << "the draw is made in every case";
    }
  }
}

}  // namespace
}  // namespace zv
