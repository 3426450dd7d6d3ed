// The turn machine of one battle: its local values and the steps that the
// battle routine, the action resolution and the enemy rules share.
#pragma once
#include <cstdint>
#include <string>

namespace zv {
struct Game;
struct Combatant;

// States of the battle machine.
enum class BattlePhase {
  TurnStart, HeroCommand, EnemyChoice, Action, Damage, AfterAction, RoundEnd,
  Victory, LevelGain, Defeat, Over,
};

// Values that live for one run of RunBattle.
struct BattleRun {
  int16_t enemyId = 0;     // the argument as the caller gave it (-1: by area)
  int16_t battleKind = 0;  // 0 random encounter, 1..99 story battle
  int16_t enemy = 0;       // the enemy table row actually fought
  int16_t actor = 0;       // 0 the hero side acts, 1 the enemy
  BattlePhase phase = BattlePhase::TurnStart;
  int16_t action = 0;      // technique id, 0 for a plain attack
  int16_t amount = 0;      // damage or healing being applied
  int16_t enemyCost = 0;   // TP the enemy pays for its choice
  int16_t strongHit = 0;   // the plain attack became a critical or fivefold hit
  int16_t bossCounter1 = 0, bossCounter2 = 0, bossCounter3 = 0;
  int16_t result = 0;      // 0 fled (or still running), 1 won, 2 lost
};

// The hero side's name: "ミナ" while the princess is played.
std::string HeroSideName(const Game& g);

// Start of a battle, split so each rule can be checked alone.
int16_t ChooseEnemyByArea(Game& g);
void FillCombatants(Game& g, BattleRun& b);
int16_t ChooseBattleBackground(const Game& g, const BattleRun& b);
// Draws the two ambush rolls; true when the enemy strikes first.
bool AmbushRoll(Game& g, const BattleRun& b);
// Gives combatant a 1 or 2 actions for its coming turn against 1 - a.
void CountActions(Game& g, int a);

// One pass of each state that stays in the machine.
void TurnStartStep(Game& g, BattleRun& b);
void HeroCommandStep(Game& g, BattleRun& b);
void EnemyChoiceStep(Game& g, BattleRun& b);
void ActionStep(Game& g, BattleRun& b);
void DamageStep(Game& g, BattleRun& b);
void AfterActionStep(Game& g, BattleRun& b);
void RoundEndStep(Game& g, BattleRun& b);
// The status counters of combatant n at a round end.
void StatusTick(Game& g, BattleRun& b, int n);

// The enemy's rule: sets action and enemyCost (does not pay).
void ChooseEnemyMove(Game& g, BattleRun& b);

// The ends of a battle; each runs on into the exit sequence.
void VictoryStep(Game& g, BattleRun& b);
void DefeatStep(Game& g, BattleRun& b);
void ExitSequence(Game& g, BattleRun& b);

}  // namespace zv
