// Battle records that other screens read while a battle runs.
#pragma once
#include <cstdint>
#include <string>

namespace zv {

struct Combatant {
  int16_t attack = 0, defense = 0, agility = 0;
  int16_t hp = 0, maxHp = 0, tp = 0, maxTp = 0;
  int16_t goldReward = 0, expReward = 0;
  std::string name;
  int16_t attackBoost = 0, defenseBoost = 0, agilityBoost = 0;
  int16_t actionsLeft = 0;
  int16_t poisonTurns = -1, sealTurns = -1, sleepTurns = -1;
};

struct BattleState {
  Combatant Combatants[3];
  int16_t InBattle = 0;  // -1 in a battle or the quiz; set through SetInBattle
  int16_t BattleBackground = 0;
  int16_t EnemyPicX = 0, EnemyPicY = 0, EnemyPicW = 0, EnemyPicH = 0;
  // The enemy picture the scene draws (the last one placed).
  int16_t SceneEnemy = 0;
};

}  // namespace zv
