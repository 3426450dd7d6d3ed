// Fixed game tables: items and equipment, enemies, techniques.
//
// Filled once at start-up by FillTables (data/tables.h) and read-only afterwards. Every
// number used elsewhere in the game to name an item, an enemy or a technique
// is a row index into these arrays; unused rows stay empty (name "" and all
// numbers 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// ---- sizes (rows are indexed from 0; row 0 is never a real entry) ----
inline constexpr int kItemRows = 51;       // item numbers 0-50
inline constexpr int kItemColumns = 4;
inline constexpr int kEnemyRows = 31;      // enemy numbers 0-30
inline constexpr int kEnemyColumns = 8;
inline constexpr int kTechniqueRows = 51;  // technique numbers 0-50
inline constexpr int kTechniqueColumns = 5;

// ---- ItemData columns ----
inline constexpr int kItemNo = 0;     // the item number itself
inline constexpr int kItemKind = 1;   // one of the kItemKind* values
inline constexpr int kItemPower = 2;  // attack / defence / base recovery amount
inline constexpr int kItemPrice = 3;  // gold; 0 = no shop sells it

// ---- item kinds (ItemData[n][kItemKind]) ----
inline constexpr int16_t kItemKindWeapon = 1;
inline constexpr int16_t kItemKindArmor = 2;
inline constexpr int16_t kItemKindRecovery = 4;     // HP or TP recovery
inline constexpr int16_t kItemKindWarp = 5;
inline constexpr int16_t kItemKindAntidote = 7;
inline constexpr int16_t kItemKindBattle = 8;       // usable only in battle
inline constexpr int16_t kItemKindWater = 10;       // drinking water
inline constexpr int16_t kItemKindSleepingBag = 15;
inline constexpr int16_t kItemKindIceRod = 20;
inline constexpr int16_t kItemKindCrystal = 25;

// ---- EnemyData columns ----
inline constexpr int kEnemyNo = 0;
inline constexpr int kEnemyHp = 1;       // HP at the start of a battle
inline constexpr int kEnemyTp = 2;       // TP at the start of a battle
inline constexpr int kEnemyAttack = 3;   // AP
inline constexpr int kEnemyDefense = 4;  // DP
inline constexpr int kEnemySpeed = 5;    // SP, set against the hero's agility
inline constexpr int kEnemyExp = 6;      // EP, experience given when beaten
inline constexpr int kEnemyGold = 7;     // GO, gold given when beaten

// ---- TechniqueData columns ----
inline constexpr int kTechNo = 0;
inline constexpr int kTechCost = 1;  // TP cost
inline constexpr int kTechLow = 2;   // lower bound of the effect amount
inline constexpr int kTechHigh = 3;  // upper bound of the effect amount
inline constexpr int kTechKind = 4;  // one of the kTechKind* values

// ---- technique kinds (TechniqueData[n][kTechKind]) ----
inline constexpr int16_t kTechKindDamage = 0;
inline constexpr int16_t kTechKindHeal = 1;
inline constexpr int16_t kTechKindRaiseStrength = 2;
inline constexpr int16_t kTechKindRaiseDefense = 3;
inline constexpr int16_t kTechKindRaiseAgility = 4;
inline constexpr int16_t kTechKindPoison = 6;
inline constexpr int16_t kTechKindSleep = 7;
inline constexpr int16_t kTechKindSeal = 8;
inline constexpr int16_t kTechKindHalveHp = 15;
inline constexpr int16_t kTechKindHalveHpTp = 16;
inline constexpr int16_t kTechKindCurse = 17;         // seal, sleep and poison
inline constexpr int16_t kTechKindCancelBoosts = 20;
inline constexpr int16_t kTechKindHalveTp = 23;
inline constexpr int16_t kTechKindDrainTp = 26;

struct GameTables {
  std::string ItemNames[kItemRows];
  int16_t ItemData[kItemRows][kItemColumns]{};
  std::string ItemDescriptions[kItemRows];

  std::string EnemyNames[kEnemyRows];
  int16_t EnemyData[kEnemyRows][kEnemyColumns]{};

  std::string TechniqueNames[kTechniqueRows];
  int16_t TechniqueData[kTechniqueRows][kTechniqueColumns]{};
  std::string TechniqueDescriptions[kTechniqueRows];

  // One row each. MM is the name; NO the row, stored in column 0 as well.
  // A NO outside the table is ignored.
  void SETITME(std::string_view MM, int NO, int16_t SYURUI, int16_t IRYO,
               int16_t NEDA);
  void SETENEMY(std::string_view MM, int NO, int16_t HP, int16_t TP,
                int16_t AP, int16_t DP, int16_t SP, int16_t EP, int16_t GO);
  void SETWAZA(std::string_view MM, int NO, int16_t STP, int16_t IRYOl,
               int16_t IRYOh, int16_t SYU);
};

}  // namespace zv
