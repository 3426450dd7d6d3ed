// Names for the sound effects and the music pieces, by the numbers PlaySe
// and PlayBgm take. The numbers are the game's own: effect n plays
// "sNN.wav", and a map's music number is kept in the save file (MapBgm), so
// every name keeps its number.
#pragma once

namespace zv {

namespace se {
// Sound effects 1-28 ("s01.wav" ... "s28.wav"); any other number plays
// nothing.
enum Se : int {
  Flee = 1,            // the hero runs from a battle
  Cursor = 2,          // the cursor moves in a list, the title or the name grid
  Confirm = 3,         // a choice taken, the "K" message ending, the field menu opening
  HeroHurt = 4,        // the hero side is hurt; a wrong answer, red flashes, a commotion
  EnemyHit = 5,        // the enemy is hurt by the hero side
  BattleStart = 6,     // a battle begins (as the screen flashes)
  EnemyDefeated = 7,   // an enemy turns white and vanishes
  Lightning = 8,       // the bolt from the sky (サンディーン)
  Heal = 9,            // recovery in battle and on the field, the green glow
  Fire = 10,           // flames rising round the enemy (ファライア)
  PowerUp = 11,        // shields and boosts, a trainer's blessing, a right answer
  Drain = 12,          // life drawn out: the drain, a poisonous bite
  Boom = 13,           // a great spell, a tremor, the grid transitions
  Miss = 14,           // an attack dodged, a spell without effect
  Grind = 15,          // stone grinding and rapid blows: the rock, the bridge, ki, the reels
  SpareChime = 16,     // played by no routine of the game
  Slash = 17,          // a sword cut, the charge of a sword art, the blow of a scene's flash
  Dark = 18,           // dark energy: cursed force, a curse, balls of darkness
  Poison = 19,         // poison powder, breath or spell
  Seal = 20,           // techniques sealed
  Sleep = 21,          // sleep
  Warp = 22,           // a warp cell whisks the hero away
  Open = 23,           // a chest or a door opens, a warp cell unlocks
  Cancel = 24,         // a list left with X
  Gale = 25,           // the gale wave (疾風波)
  Ice = 26,            // ice and the icy blue flashes
  TakeOff = 27,        // taking flight: the warp wing, a flight in a scene
  Critical = 28,       // a critical hit, before the doubled blow
};
constexpr int kFirst = Flee;
constexpr int kLast = Critical;
}  // namespace se

namespace bgm {
// Music pieces by the number PlayBgm takes. The files do not follow the
// numbers (the music room's titles give yet another order); the table from
// number to file is BgmFile. Any number not named here means silence.
enum Bgm : int {
  Silence = 0,
  Title = 1,           // the title screen, and the overworld until the cave's beast falls
  TownAndCastle = 2,   // towns and castles
  CaveAndRuins = 3,    // the cave, the forest, the ruins, the grove
  Village = 4,         // the villages
  Battle = 6,          // an ordinary battle
  Victory = 7,         // a battle won
  Boss = 8,            // a boss battle
  Villain = 9,         // the villain (バンブレーガ): his scenes and his castle
  NightTerrace = 10,   // the castle's terrace by night, where the princess is taken
  FieldLate = 11,      // the overworld once the cave's beast has fallen: "bg02.mid" from position 15
  DarkSummon = 12,     // the battles with the demons (デモニオ)
  Ending = 13,         // the ending
  MidBoss = 14,        // the battles with the lesser bosses
  // Only as a map's music (MapBgm): the music is left as it is.
  Unchanged = 99,
};
}  // namespace bgm

}  // namespace zv
