// The story flags by name. StoryFlags[] holds 251 small integers (0-250)
// that remember how far the story has gone; the save file keeps them in this
// order, so every name below is the index it has always had.
//
//   g.StoryFlags[flag::BeastFallen] != 0
//
// Most flags are 0 or 1. The ones that hold a count or a code say so, and
// the codes that mean something have names of their own further down.
#pragma once
#include <cstdint>

namespace zv::flag {

enum StoryFlag : int {
  // Non-zero while the princess is the one walking; Game::MinaFlag() reads it.
  Mina = 0,

  // Treasure chests: 1 once opened, so every later load shows them open.
  CaveChest1 = 1,            // the cave, (16, 2)
  CaveChest2 = 2,            // the cave, (18, 15)
  CaveChest3 = 3,            // the cave, (24, 12)
  CastleChest1 = 4,          // the castle's four chests in a row, (30, 1) ...
  CastleChest2 = 5,
  CastleChest3 = 6,
  CastleChest4 = 7,          // ... to (33, 1)
  RuinsChest1 = 8,           // the ruins, (5, 4)
  RuinsChest2 = 9,           // the ruins, (16, 40)
  RuinsChest3 = 10,          // the ruins' dragon hall, (31, 37)
  RuinsSwordChest = 11,      // the dragon hall's sword of the old hero, (40, 37)
  RuinsArmourChest = 12,     // and his armour, (22, 37)
  VillainsChestLeft = 13,    // the villain's castle, (38, 51)
  AngelFeatherChest = 14,    // (40, 51): closes again once the feathers are gone
  VillainsChestRight = 15,   // (42, 51)

  // The guardians. BeastFallen holds a code (see `beast` below); the others
  // are 1 once beaten, and a beaten guardian is not placed again.
  BeastFallen = 16,          // the blue-furred beast of the cave
  TalkingDoorBeaten = 17,    // the door of the villain's castle
  RuinsDragon1Beaten = 18,   // the three dragons of the ruins
  RuinsDragon2Beaten = 19,
  RuinsDragon3Beaten = 20,
  SuccubusBeaten = 21,       // the villain's castle, (22, 4)
  DeathKnightBeaten = 22,    // the villain's castle, (40, 4)
  VillainDuelWon = 23,       // the villain's first duel: he flees, a passage opens
  DragonetBeaten = 24,       // the guard of the princess's cell

  // What lasts from one game to the next: a new game keeps 25-28 and the
  // bestiary's marks.
  ClearedWithSword = 25,     // the ending reached with specialty 1
  ClearedWithMagic = 26,     // 2
  ClearedWithKi = 27,        // 3
  ClearCount = 28,           // how many heroes (or the princess) reached the ending
  EndingReached = 29,        // this game has reached the ending

  // Scenes played.
  CaptivitySeen = 30,        // the princess woke in the villain's cell
  PrincessRescued = 31,      // 1 once rescued; cleared by her own final victory
  ChiefsTale = 32,           // a code, see `chief`
  WayAcrossFrozen = 33,      // the ice rod has made the way across the ruins' water
  // The informant's topic offered or bought (see `informant`); in the
  // princess's game also 1 once she has spoken to the fallen prince.
  InformantTopic = 34,
  FinalVictoryReached = 35,
  ReunionPlayed = 36,
  EpiloguePlays = 37,        // 1 while the stranger sees the hero off

  // Drinks left in the bottle of 天然水 (item 24) and of 奇跡水 (item 28),
  // 2 or 3 a bottle. The first also carries TheDream below.
  NaturalWaterDrinks = 38,
  MiracleWaterDrinks = 39,

  // The warp list: how many destinations, then their codes in the order the
  // towns were registered (WarpDestination).
  WarpCount = 40,
  WarpListStart = 41,

  // The greeter of each town registers it once (TownRegistered).
  BestaRegistered = 46,
  WesternRegistered = 47,
  NevareisRegistered = 48,
  RyujonRegistered = 49,

  QuickMode = 50,            // the play mode, see `mode`
  Trials = 51,               // the stranger's trials, see `trials`
  InformantPaid = 55,        // the topic offered has been paid for
  InformantLastTopic = 56,   // the topic last told, 1..3

  // Not a story flag: the number the slot-machine effect of a battle has
  // just drawn, left here for the action that heals by it.
  SlotMachineNumber = 100,

  // The bestiary's marks: BestiaryMark(e) is 1 once enemy e was defeated.
  BestiaryBase = 199,
  Last = 250,
};

// How many there are: the length of StoryFlags[] and of the save's list.
constexpr int Count = Last + 1;

// The flag that marks enemy e (1..51) as defeated.
constexpr int BestiaryMark(int enemy) { return BestiaryBase + enemy; }
// The clear mark of a hero's specialty (1 sword, 2 magic, 3 ki).
constexpr int ClearedWith(int specialty) { return ClearedWithSword - 1 + specialty; }
// Row `row` (from 0) of the warp list.
constexpr int WarpDestination(int row) { return WarpListStart + row; }
// The registration of the town on map 2..5.
constexpr int TownRegistered(int map) { return BestaRegistered - 2 + map; }

// Codes held by the flags above.

// BeastFallen.
namespace beast {
constexpr int16_t Beaten = 1;         // he lies where he fell
constexpr int16_t PrincessTaken = 2;  // and the princess has been carried off
}  // namespace beast

// ChiefsTale: the village chief has told the villain's story.
namespace chief {
constexpr int16_t TaleTold = 2;
}  // namespace chief

// InformantTopic and InformantLastTopic.
namespace informant {
constexpr int16_t ForestWay = 1;      // the way through the lost forest
constexpr int16_t PrincessCell = 2;   // where the princess is held
constexpr int16_t Stranger = 3;       // the stranger of リュージョン
constexpr int16_t AllTold = 4;        // after the third
}  // namespace informant

// QuickMode: the row of the mode choice.
namespace mode {
constexpr int16_t Normal = 0;         // 通常モード
constexpr int16_t Quick = 1;          // サクサクモード: experience and gold doubled
}  // namespace mode

// Trials: 0 not begun, then each step of the stranger's three fights.
namespace trials {
constexpr int16_t Accepted = 1;
constexpr int16_t FirstBeastBeaten = 2;
constexpr int16_t FirstRewardGiven = 3;
constexpr int16_t SecondBeastBeaten = 4;
constexpr int16_t SecondRewardGiven = 5;
constexpr int16_t StrangerBeaten = 6;  // all done: the crystal is the hero's
}  // namespace trials

// NaturalWaterDrinks set to this when the princess walks out of the
// villain's castle believing she is home: the dream ending plays at the end
// of that field step.
constexpr int16_t TheDream = 55;

// The first warp destination every new game has: the castle.
constexpr int16_t CastleDestination = 1;

}  // namespace zv::flag
