// How each enemy picks its move. Every enemy has a rule of its own; the
// bosses watch their HP and keep counters so that their big moves come at
// set points and only a set number of times.
#include "battle/battle_machine.h"
#include "data/random.h"
#include "state/game.h"

namespace zv {

namespace {

int R(Game& g, int lo, int hi) { return RandomRange(g, lo, hi); }

// Bundles what one enemy rule reads and writes: the battle's values, the enemy (Combatants[1]) as
// `me` and the hero side (Combatants[0]) as `hero`.
struct Chooser {
  Game& g;
  BattleRun& b;
  const Combatant& me;
  const Combatant& hero;

  // The usual test before a special move: a 60% roll, and 3 TP to spend.
  bool Gate() {
    // The roll is drawn even when the TP test fails, so every call to Gate moves the random
    // sequence on.
    const int roll = R(g, 1, 100);
    return roll <= 60 && me.tp >= 3;
  }
  // Records the choice only; the enemy's TP is not touched here.
  void Use(int move, int cost) {
    b.action = static_cast<int16_t>(move);
    b.enemyCost = static_cast<int16_t>(cost);
  }
  void Attack() { Use(0, 0); }
  bool HeroPoisoned() const { return hero.poisonTurns >= 1; }
  bool HeroAsleep() const { return hero.sleepTurns >= 1; }
  bool HeroSealed() const { return hero.sealTurns >= 1; }
  // The Not tests look for exactly -1, and the plain tests for 1 or more, so a counter of 0 passes
  // neither.
  bool HeroNotPoisoned() const { return hero.poisonTurns == -1; }
  bool HeroNotAsleep() const { return hero.sleepTurns == -1; }
  bool HeroNotSealed() const { return hero.sealTurns == -1; }
  bool HeroBoosted() const {
    return hero.attackBoost >= 10 || hero.defenseBoost >= 10 || hero.agilityBoost >= 10;
  }
};

// Band A is hp 80 or more, B is 50..79, C is below 50.
void Boss19(Chooser& c, int hp) {
  const char band = hp >= 80 ? 'A' : hp >= 50 ? 'B' : 'C';
  if (!c.Gate()) return;
  // The 0..1 draw is made in every band, but only band C keeps it: A always ends on 22 at cost 4,
  // B on 31 at cost 3.
  int r = R(c.g, 0, 1);
  if (band == 'A') r = 1;
  if (band == 'B') r = 0;
  if (r == 0) c.Use(31, 3);
  else c.Use(22, 4);
}

// The counters make one-time moves, tried in this order. 27 comes once at hp 110 or less. 43 comes
// at most twice, below 341 and again at 200 or less. 26 comes at most three times. At hp 300, 43
// fires first; on the next turn neither count test holds, so Gate decides.
void Boss22(Chooser& c, BattleRun& b, int hp) {
  if (b.bossCounter1 == 0 && hp <= 110) {
    b.bossCounter1 = 1;
    c.Use(27, 1);
  } else if ((b.bossCounter2 == 0 && hp < 341) || (b.bossCounter2 <= 1 && hp <= 200)) {
    ++b.bossCounter2;
    c.Use(43, 1);
  } else if ((b.bossCounter3 == 0 && hp < 281) || (b.bossCounter3 <= 1 && hp < 151) ||
             (b.bossCounter3 <= 2 && hp <= 50)) {
    ++b.bossCounter3;
    c.Use(26, 1);
  } else if (c.Gate()) {
    if (c.HeroBoosted()) c.Use(32, 1);
    else if (hp >= 200) c.Attack();
    else c.Use(39, 3);
  }
}

void Boss23(Chooser& c, BattleRun& b, int hp) {
  const char band = hp >= 270 ? 'A' : hp >= 100 ? 'B' : 'C';
  if (c.Gate()) {
    if (band == 'B') c.Use(15, 3);
    else c.Use(35, 3);
  }
  // This check runs after the Gate choice, so the first turn in band C replaces whatever Gate
  // picked with 27.
  if (b.bossCounter1 == 0 && band == 'C') {
    b.bossCounter1 = 1;
    c.Use(27, 1);
  }
}

void Boss24(Chooser& c, BattleRun& b, int hp) {
  const char band = hp >= 470 ? 'A' : hp >= 280 ? 'B' : hp >= 100 ? 'C' : 'D';
  if (hp <= 99 && b.bossCounter1 == 0) {
    b.bossCounter1 = 1;
    c.Use(38, 1);
  } else if ((hp < 400 && b.bossCounter2 == 0) || (hp < 200 && b.bossCounter2 <= 1) ||
             (hp < 50 && b.bossCounter2 <= 2)) {
    ++b.bossCounter2;
    c.Use(37, 1);
  } else if (c.Gate()) {
    int r = R(c.g, 0, 1);
    if (band == 'A') r = 0;
    if (band == 'C' || band == 'D') r = 1;
    c.Use(r == 0 ? 13 : 36, 3);
  }
}

// Worked through the remapping below, r gives one move per band: A 25, B 40, C and D 41. Only in
// bands A to C, when the draw is 0 and the hero's poison counter is below 1, does poison cloud 28
// come instead.
void Boss25(Chooser& c, BattleRun& b, int hp) {
  const char band = hp >= 550 ? 'A' : hp >= 270 ? 'B' : hp >= 120 ? 'C' : 'D';
  const bool lowBand = band == 'C' || band == 'D';
  // 38 fires once on falling below 270 and a second time below 120. A first fall straight under
  // 120 still allows two uses.
  if ((hp < 270 && b.bossCounter1 == 0) || (hp < 120 && b.bossCounter1 <= 1)) {
    ++b.bossCounter1;
    c.Use(38, 1);
    return;
  }
  if (!c.Gate()) return;
  int r = R(c.g, 0, 3);
  if (r == 0 && band == 'D') r = 3;
  if (r == 0 && c.HeroPoisoned()) r = band == 'A' ? 1 : band == 'B' ? 2 : 3;
  if (r == 3) {
    if (band == 'A') r = 1;
    if (band == 'B') r = 2;
  }
  if (r == 2) {
    if (band == 'A') r = 1;
    if (lowBand) r = 3;
  }
  if (r == 1) {
    if (band == 'B') r = 2;
    if (lowBand) r = 3;
  }
  static const int kMoves[4] = {28, 25, 40, 41};
  c.Use(kMoves[r], 3);
}

// 27 comes at most twice and 37 at most four times, each time at a lower HP mark.
void Boss26(Chooser& c, BattleRun& b, int hp) {
  if ((b.bossCounter1 == 0 && hp < 551) || (b.bossCounter1 == 1 && hp <= 150)) {
    ++b.bossCounter1;
    c.Use(27, 1);
  } else if ((hp < 700 && b.bossCounter2 == 0) || (hp < 500 && b.bossCounter2 <= 1) ||
             (hp < 300 && b.bossCounter2 <= 2) || (hp < 100 && b.bossCounter2 <= 3)) {
    ++b.bossCounter2;
    c.Use(37, 1);
  } else if (R(c.g, 1, 100) <= 60) {
    const bool weakHero = c.hero.attackBoost < 10 && c.hero.defenseBoost < 10 && c.hero.agilityBoost < 10;
    if (hp < 150 || weakHero) {
      if (hp < 450) c.Use(42, 4);
      else c.Attack();
    } else {
      c.Use(32, 1);
    }
  }
}

}  // namespace

void ChooseEnemyMove(Game& g, BattleRun& b) {
  // When no rule calls Use, action and enemyCost keep the values they held before this call.
  Chooser c{g, b, g.Combatants[1], g.Combatants[0]};
  const int hp = c.me.hp;
  switch (b.enemy) {
    case 4:
    case 10:
    case 14:
      if (c.Gate() && c.HeroNotAsleep()) c.Use(30, 3);
      break;
    case 5:
      if (c.Gate() && c.HeroNotPoisoned()) c.Use(28, 3);
      break;
    case 7:
      if (c.Gate()) {
        int move = R(g, 0, 1) == 1 ? 28 : 20;
        if (move == 28 && c.HeroPoisoned()) move = 20;
        c.Use(move, 3);
      }
      break;
    case 8:
      if (c.Gate()) c.Use(21, 3);
      break;
    case 9:
      if (c.Gate() && c.HeroNotSealed()) c.Use(29, 3);
      break;
    case 11:
      if (c.Gate()) {
        int move = R(g, 0, 1) == 0 ? 28 : 30;
        if (move == 28 && c.HeroPoisoned()) move = 30;
        // The move drawn is remapped to avoid a status the hero already has. If sleep is drawn
        // while the hero sleeps, the enemy attacks plainly.
        if (move == 30 && c.HeroAsleep()) c.Attack();
        else c.Use(move, 3);
      }
      break;
    case 12:
      if (c.Gate()) c.Use(22, 22);
      break;
    case 13:
      if (c.Gate()) {
        int move = R(g, 0, 1) == 1 ? 29 : 30;
        if (move == 29 && c.HeroSealed()) move = 30;
        if (move == 30 && c.HeroAsleep()) c.Attack();
        else c.Use(move, 3);
      }
      break;
    case 15:
      if (c.Gate()) c.Use(23, 3);
      break;
    case 16:
      // Here the test is any negative counter, not exactly -1 as in HeroNotPoisoned.
      if (c.Gate() && c.hero.poisonTurns < 0) c.Use(28, 3);
      break;
    case 17:
      // The TP drain is offered only when the hero side has at least 2 TP to take.
      if (c.Gate() && c.hero.tp >= 2) c.Use(33, 3);
      break;
    case 18:
      // Once per battle, at hp 69 or less, the move is forced without any Gate roll or TP test.
      if (hp <= 69 && b.bossCounter1 == 0) {
        b.bossCounter1 = 1;
        c.Use(43, 3);
      } else if (c.Gate()) {
        // Its second choice is a plain attack, never the bite.
        if (R(g, 0, 1) == 0 && !c.HeroAsleep()) c.Use(30, 3);
        else c.Attack();
      }
      break;
    case 19: Boss19(c, hp); break;
    case 20:
      if (c.Gate()) {
        int move = R(g, 0, 1) == 1 ? 23 : 28;
        if (move == 28 && c.HeroPoisoned()) move = 23;
        c.Use(move, 3);
      }
      break;
    case 21:
      if (hp <= 69 && b.bossCounter1 == 0) {
        b.bossCounter1 = 1;
        c.Use(38, 3);
      } else if (c.Gate()) {
        c.Use(25, 3);
      }
      break;
    case 22: Boss22(c, b, hp); break;
    case 23: Boss23(c, b, hp); break;
    case 24: Boss24(c, b, hp); break;
    case 25: Boss25(c, b, hp); break;
    case 26: Boss26(c, b, hp); break;
    default:
      break;  // 1, 2, 3, 6 and rows without a rule only attack
  }
}

}  // namespace zv
