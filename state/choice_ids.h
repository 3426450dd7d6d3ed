// Names for the game's choice lists, by the number ChooseMenu takes. The
// rows of each list are in data/choice_lists.cpp; a number not named here
// gives an empty list.
#pragma once

namespace zv {
namespace choice {

enum List : int {
  // Shop goods: the list number is the goods list of ShopList (town + 5 ×
  // kind), each row an item with its price shown beside the list.
  GoodsFirst = 2,
  GoodsLast = 10,
  // The inns, one list for each town (first town first): "泊まる  ", "やめる".
  InnFirst = 11,
  InnLast = 15,
  BuySell = 16,         // "買う", "売る", "やめる": a shop's counter
  Pay = 17,             // "払う", "やめとく": a trainer's or an informant's price
  Quiz = 18,            // "クイズに挑戦する", "また今度"
  YesNo = 19,           // "はい", "いいえ"
  GamePace = 21,        // "通常モード", "サクサクモード": the quick mode's offer
  LoadHow = 22,         // "このままロード", "最初から" (and "ミナで始める"): a cleared save
  WarpPlaces = 25,      // the places the warp items have been told of
  EquipNow = 28,        // "装備してもらう", "遠慮しとく": a weapon or armour just bought
  Rest = 29,            // "休む", "やめる": a rest in the castle
  FieldCommands = 30,   // the field command menu: status, techniques, items, save, load
  Techniques = 31,      // the known techniques, with cost and description beside them
  MusicRoom = 32,       // "次へ", "前へ", "やめる"
  Bestiary = 33,        // "次へ", "前へ", "背景変更", "やめる"
  BattleCommands = 35,  // "攻撃", "特殊技", "道具", "逃げる"
  StatsDone = 37,       // "はい", "やり直す": the points of a level-up as spent
  SaveSlots = 40,       // "DATA 1" ... "DATA 9"
};

constexpr bool IsGoods(int id) { return id >= GoodsFirst && id <= GoodsLast; }
constexpr bool IsInn(int id) { return id >= InnFirst && id <= InnLast; }

}  // namespace choice
}  // namespace zv
