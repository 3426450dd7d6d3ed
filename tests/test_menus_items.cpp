/*
 * Tests UseItem by building a game with TestGame and ReadyGame, stocking the bag and then letting
 * a MenuDriver answer every prompt while it records messages, list ids and the frames it looks at.
 * Most cases go through RunCase, which fixes HP at 50 of 200 and TP at 10 of 80. It puts a filler
 * item 31 in slot 0 and two of the tested item in slot 1, uses slot 1, checks how many are left
 * and then runs the case's own check. The other tests build their own game to follow water
 * bottles, ice-rod tile stages, out-of-range slots and saved screenshots of the ice bridge.
 * Messages are compared as whole strings, so a change of wording or order fails them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gfx/field_view.h"
#include "gfx/text.h"
#include "map/load_map.h"
#include "menus/inventory.h"
#include "state/choice_ids.h"
#include "test_menus_support.h"

namespace zv {
namespace {

using test::ClearInventory;
using test::MenuDriver;
using test::ReadyGame;
using test::TestGame;

// Name that opens messages while the princess flag is 0; MessagesNameThePrincessWhileSheIsPlayed
// shows it changing when MinaFlag is 1.
const std::string kHero = "ルイディア";

// Builds the first message of most uses from the item's name in g.ItemNames, so the test follows
// the game's own name table rather than spelling each name out.
std::string UseLine(const Game& g, int id) { return kHero + "は、B" + g.ItemNames[id] + "Wを使った。"; }

// True if the wave was played at any time during the test; order and repeats are ignored.
bool Played(const TestGame& t, const std::string& wave) {
  for (const std::string& w : t.platform.audio.waves)
    if (w == wave) return true;
  return false;
}

// One use of one item: where, with what set up, the keys for any list, and
// what must hold afterwards (count = how many of the item are left).
struct UseCase {
  // Label passed to SCOPED_TRACE, so a failure inside a loop of cases names its case.
  const char* what;
  int id;
  // When set, RunCase calls SetInBattle and copies Hp and Tp into Combatants[0] before the setup
  // runs.
  bool inBattle;
  // Written to g.MapNumber before the use; the warp, sleeping-bag and ice-rod cases choose their
  // branch through it.
  int map;
  // Runs after all defaults, so it can override them; in battle it also runs after the copy into
  // Combatants[0], so an Hp it sets is not mirrored there.
  std::function<void(Game&)> setup;
  // Keys the MenuDriver feeds in order to any list; empty where no list should appear.
  std::vector<int> keys;
  // Expected InventoryCounts for the item afterwards: 2 means the use did not consume it, 1 means
  // one was used up.
  int count;
  // Extra assertions run last, after the count check; may be null.
  std::function<void(Game&, MenuDriver&, TestGame&)> check;
};

void RunCase(const UseCase& c) {
  SCOPED_TRACE(c.what);
  TestGame t("use");
  ReadyGame(t);
  Game& g = t.game;
  ClearInventory(g);
  // Default inventory is dropped so the slot numbers and counts below are exactly what RunCase
  // adds.
  AddItem(g, 31, 1);  // something before the item, so it is not in slot 0
  // Two copies, so a consuming use still leaves the item listed in slot 1 and the count check can
  // tell 2 (kept) from 1 (used).
  AddItem(g, static_cast<int16_t>(c.id), 2);
  g.MaxHp = 200;
  g.Hp = 50;
  g.MaxTp = 80;
  g.Tp = 10;
  g.MapNumber = static_cast<int16_t>(c.map);
  if (c.inBattle) {
    SetInBattle(g, true);
    g.Combatants[0].hp = g.Hp;
    g.Combatants[0].tp = g.Tp;
  }
  if (c.setup) c.setup(g);
  // Created before UseItem so that it is there to answer any choice the item opens.
  MenuDriver d(t, c.keys);
  // Slot 1 is the tested item because the filler occupies slot 0.
  UseItem(g, 1);
  EXPECT_EQ(g.InventoryCounts[c.id], c.count);
  if (c.check) c.check(g, d, t);
}

// Checks that the messages were exactly these, in order.
void SaidExactly(const MenuDriver& d, const std::vector<std::string>& want) { EXPECT_EQ(d.messages, want); }

TEST(UseItem, Recovery) {
  // id, whether the item restores TP instead of HP, and the inclusive bounds of the rolled amount.
  struct Range { int id; bool tp; int lo, hi; };
  const Range ranges[] = {{13, false, 23, 28}, {14, false, 43, 48}, {15, false, 88, 96},
                          {16, true, 16, 22},  {17, true, 32, 38}};
  for (const Range& r : ranges) {
    for (bool battle : {false, true}) {
      RunCase({"restore", r.id, battle, 1, nullptr, {}, 1, [&](Game& g, MenuDriver& d, TestGame&) {
                 // Gain is read back from the starting 50 HP or 10 TP; e.g. item 15 rolling 90
                 // leaves Hp 140 and must say ＨＰがB90W回復した。. The highest bounds, 96 HP and 22 TP,
                 // stay below the 150 and 70 of headroom, so no cap hides the roll.
                 int amount = r.tp ? g.Tp - 10 : g.Hp - 50;
                 EXPECT_GE(amount, r.lo);
                 EXPECT_LE(amount, r.hi);
                 SaidExactly(d, {UseLine(g, r.id), std::string(r.tp ? "ＴＰがB" : "ＨＰがB") + Num(amount) + "W回復した。"});
                 // In battle the combatant must follow the hero's values; outside battle it is
                 // expected to remain 0.
                 if (battle) {
                   EXPECT_EQ(g.Combatants[0].hp, g.Hp);
                   EXPECT_EQ(g.Combatants[0].tp, g.Tp);
                 } else {
                   EXPECT_EQ(g.Combatants[0].hp, 0);
                 }
               }});
    }
  }
}

TEST(UseItem, RecoveryStopsAtTheMaximumButTellsTheRolledAmount) {
  // Hp 195 under a cap of 200 gains only 5, yet the message must report the rolled amount (88 to
  // 96 by the Recovery ranges), hence the EXPECT_NE against 5.
  RunCase({"capped", 15, false, 1, [](Game& g) { g.Hp = 195; }, {}, 1, [](Game& g, MenuDriver& d, TestGame&) {
             EXPECT_EQ(g.Hp, 200);
             ASSERT_EQ(d.messages.size(), 2u);
             EXPECT_NE(d.messages[1], "ＨＰがB5W回復した。");
           }});
  // Item 23 in battle fills HP and TP to their maxima, and combatant 0 follows.
  RunCase({"full recovery", 23, true, 1, nullptr, {}, 1, [](Game& g, MenuDriver& d, TestGame&) {
             EXPECT_EQ(g.Hp, 200);
             EXPECT_EQ(g.Tp, 80);
             EXPECT_EQ(g.Combatants[0].hp, 200);
             SaidExactly(d, {UseLine(g, 23), "ＨＰとＴＰがB全回復Wした。"});
           }});
}

TEST(UseItem, Warp) {
  // Three warp destinations in list order: rows 0, 1 and 2 lead to maps 1, 3 and 2.
  auto destinations = [](Game& g) {
    g.StoryFlags[flag::WarpCount] = 3;
    g.StoryFlags[flag::WarpDestination(0)] = 1;
    g.StoryFlags[flag::WarpDestination(1)] = 3;
    g.StoryFlags[flag::WarpDestination(2)] = 2;
  };
  const UseCase cases[] = {
      {"in battle nothing happens", 22, true, 0, destinations, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) {
         // In battle the item is kept (count 2) and nothing moves.
         SaidExactly(d, {UseLine(g, 22), "しかし、何も起こらなかった・・・"});
       }},
      {"no destinations", 22, false, 2, [](Game& g) { g.StoryFlags[flag::WarpCount] = 0; }, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) {
         // With WarpCount 0 only this line appears: no use line, no list, the item kept and the
         // map unchanged.
         SaidExactly(d, {"行ける所がありません。"});
         EXPECT_EQ(g.MapNumber, 2);
       }},
      {"choosing a town", 22, false, 2, destinations, {VK_DOWN, VK_Z}, 1,
       [](Game& g, MenuDriver& d, TestGame& t) {
         // VK_DOWN then VK_Z picks row 1, map 3; the prompt comes before the use line, one item is
         // spent and s27.wav plays.
         SaidExactly(d, {"どこに、行きますか？K", UseLine(g, 22)});
         EXPECT_EQ(d.Shown(choice::WarpPlaces), 2);
         EXPECT_EQ(g.MapNumber, 3);
         // Only presence is checked, not when the wave played.
         EXPECT_TRUE(Played(t, "s27.wav"));
       }},
      {"the wings are kept", 25, false, 0, destinations, {VK_UP, VK_Z}, 2,
       [](Game& g, MenuDriver&, TestGame&) { EXPECT_EQ(g.MapNumber, 2); }},
      {"cancelling the destination", 22, false, 1, destinations, {VK_X}, 2,
       [](Game& g, MenuDriver& d, TestGame&) {
         // VK_X cancels: only the prompt, map 1 kept and no item spent.
         SaidExactly(d, {"どこに、行きますか？K"});
         EXPECT_EQ(g.MapNumber, 1);
       }},
      {"from a cave straight to the field", 22, false, 7, destinations, {}, 1,
       [](Game& g, MenuDriver& d, TestGame&) {
         // From map 7 no list is shown (zero showings) and the hero goes straight to map 0,
         // spending one item.
         SaidExactly(d, {UseLine(g, 22)});
         EXPECT_EQ(d.Shown(choice::WarpPlaces), 0);
         EXPECT_EQ(g.MapNumber, 0);
       }},
  };
  for (const UseCase& c : cases) RunCase(c);
}

TEST(UseItem, AntidoteAndBattleItems) {
  const UseCase cases[] = {
      {"antidote outside battle", 18, false, 0, nullptr, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) { SaidExactly(d, {UseLine(g, 18), "しかし、効果がなかった・・"}); }},
      {"antidote, not poisoned", 18, true, 0, [](Game& g) { g.Combatants[0].poisonTurns = 0; }, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) { SaidExactly(d, {UseLine(g, 18), "しかし、効果がなかった・・"}); }},
      {"antidote cures", 18, true, 0, [](Game& g) { g.Combatants[0].poisonTurns = 2; }, {}, 1,
       [](Game& g, MenuDriver& d, TestGame&) {
         SaidExactly(d, {UseLine(g, 18), kHero + "の身体から毒が消えた。"});
         EXPECT_EQ(g.Combatants[0].poisonTurns, -1);
       }},
      {"seal ball outside battle", 19, false, 0, nullptr, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) { SaidExactly(d, {UseLine(g, 19), "しかし、効果がなかった・・・"}); }},
      {"sleep powder", 20, false, 0, nullptr, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) { SaidExactly(d, {UseLine(g, 20), "しかし、効果がなかった・・・"}); }},
      {"crystal", 33, false, 0, nullptr, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) { SaidExactly(d, {UseLine(g, 33), "しかし、何も起こらなかった。"}); }},
  };
  for (const UseCase& c : cases) RunCase(c);
}

TEST(UseItem, WaterLastsTwoOrThreeDrinks) {
  TestGame t("water");
  ReadyGame(t);
  Game& g = t.game;
  ClearInventory(g);
  // No filler here, so the water sits in slot 0.
  AddItem(g, 24, 1);
  // Drinks left in the current bottle; each use lowers it and the item stays until it runs out.
  g.StoryFlags[flag::NaturalWaterDrinks] = 2;
  // High maxima from 1 HP and 1 TP leave room for every roll, so the gains below are uncapped.
  g.MaxHp = 500;
  g.MaxTp = 200;
  g.Hp = 1;
  g.Tp = 1;
  MenuDriver d(t);
  UseItem(g, 0);
  int hp = g.Hp - 1, tp = g.Tp - 1;
  EXPECT_GE(hp, 96);
  EXPECT_LE(hp, 102);
  EXPECT_GE(tp, 36);
  EXPECT_LE(tp, 41);
  EXPECT_EQ(d.messages, (std::vector<std::string>{kHero + "は、B天然水Wを飲んだ。", "ＨＰがB" + Num(hp) + "W回復した。",
                                                  "ＴＰがB" + Num(tp) + "W回復した。"}));
  // 2 drinks became 1 and the bottle stays in the bag.
  EXPECT_EQ(g.StoryFlags[flag::NaturalWaterDrinks], 1);
  EXPECT_EQ(g.InventoryCounts[24], 1);
  d.messages.clear();
  UseItem(g, 0);
  // Second drink empties the bottle: the count drops to 0 and, being the only item, the bag is
  // empty.
  EXPECT_EQ(g.InventoryCounts[24], 0);
  EXPECT_EQ(g.InventorySize, 0);
  EXPECT_EQ(d.messages.back(), "中の水がなくなってしまった。");
  EXPECT_GE(g.StoryFlags[flag::NaturalWaterDrinks], 2);  // the next bottle
  EXPECT_LE(g.StoryFlags[flag::NaturalWaterDrinks], 3);
}

TEST(UseItem, MiracleWaterRefillsInBattle) {
  // Item 28 with three drinks left in battle fills both values, and the message reports the maxima
  // 200 and 80, not the 150 and 70 gained; the counter drops to 2 and the item stays (count 2).
  RunCase({"miracle water", 28, true, 0, [](Game& g) { g.StoryFlags[flag::MiracleWaterDrinks] = 3; }, {}, 2,
           [](Game& g, MenuDriver& d, TestGame&) {
             EXPECT_EQ(d.messages, (std::vector<std::string>{kHero + "は、B奇跡水Wを飲んだ。", "ＨＰがB200W回復した。",
                                                             "ＴＰがB80W回復した。"}));
             EXPECT_EQ(g.Hp, 200);
             EXPECT_EQ(g.Combatants[0].tp, 80);
             EXPECT_EQ(g.StoryFlags[flag::MiracleWaterDrinks], 2);
           }});
}

TEST(UseItem, SleepingBagOnlyOnTheFieldOrAMagicCircle) {
  const UseCase cases[] = {
      {"in battle", 30, true, 0, nullptr, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) { SaidExactly(d, {UseLine(g, 30), "しかし、意味がなかった。"}); }},
      {"in a town", 30, false, 2, nullptr, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) {
         SaidExactly(d, {UseLine(g, 30), "しかし、意味がなかった。"});
         EXPECT_EQ(g.Hp, 50);
       }},
      {"on a magic circle", 30, false, 8, [](Game& g) { g.OnMagicCircle = -1; }, {}, 1,
       [](Game& g, MenuDriver&, TestGame&) { EXPECT_EQ(g.Hp, 200); }},
      {"on the field", 30, false, 0, [](Game& g) { g.MapBgm = 1; }, {}, 1,
       [](Game& g, MenuDriver& d, TestGame& t) {
         // On map 0 the hero sleeps, HP and TP fill, and with MapBgm 1 the file opened afterwards
         // must name bg01.mid.
         SaidExactly(d, {UseLine(g, 30), "s" + kHero + "s&ＺＺＺＺＺｚｚｚｚｚｚ・・・・・・"});
         EXPECT_EQ(g.Hp, 200);
         EXPECT_EQ(g.Tp, 80);
         EXPECT_EQ(t.platform.audio.openFile.find("bg01.mid") != std::string::npos, true);
       }},
  };
  for (const UseCase& c : cases) RunCase(c);
}

// Puts the hero on map cell (x, y).
void StandOn(Game& g, int x, int y) {
  g.ViewX = static_cast<int16_t>(x - 5);
  g.ViewY = static_cast<int16_t>(y - 5);
  g.HeroPxX = g.HeroPxY = 128;
}

TEST(UseItem, IceRod) {
  const UseCase cases[] = {
      {"in battle", 21, true, 9, [](Game& g) { StandOn(g, 3, 25); }, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) { SaidExactly(d, {UseLine(g, 21), "しかし、何も起こらなかった。"}); }},
      {"another map", 21, false, 3, [](Game& g) { StandOn(g, 3, 25); }, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) { SaidExactly(d, {UseLine(g, 21), "しかし、何も起こらなかった。"}); }},
      {"the wrong place", 21, false, 9, [](Game& g) { StandOn(g, 4, 25); }, {}, 2,
       [](Game& g, MenuDriver& d, TestGame&) {
         // One cell off, the hero remarks, the flag stays 0 and the rod is kept.
         SaidExactly(d, {UseLine(g, 21), "s" + kHero + "s&ここじゃ、無いみたいだな。"});
         EXPECT_EQ(g.StoryFlags[flag::WayAcrossFrozen], 0);
       }},
      {"the ledge", 21, false, 9, [](Game& g) { StandOn(g, 3, 25); }, {}, 1,
       [](Game& g, MenuDriver& d, TestGame& t) {
         SaidExactly(d, {UseLine(g, 21)});
         // The eight cells from x 4 to 11 of row 25 become tile 48, while the neighbours at 3 and
         // 12 stay 0.
         for (int x = 4; x <= 11; ++x) EXPECT_EQ(g.Tile(x, 25), 48) << x;
         EXPECT_EQ(g.Tile(12, 25), 0);
         EXPECT_EQ(g.Tile(3, 25), 0);
         EXPECT_EQ(g.StoryFlags[flag::WayAcrossFrozen], 1);
         EXPECT_NE(t.platform.audio.openFile.find("bg10.mid"), std::string::npos);
         int cracks = 0;
         for (const std::string& w : t.platform.audio.waves) cracks += w == "s15.wav";
         // Eight cells changed, so 16 plays of s15.wav.
         EXPECT_EQ(cracks, 16);  // two per cell
       }},
  };
  for (const UseCase& c : cases) RunCase(c);
}

TEST(UseItem, IceRodTurnsEachCellThroughFourStagesOfIce) {
  TestGame t("iceframes");
  ReadyGame(t);
  Game& g = t.game;
  ClearInventory(g);
  AddItem(g, 21, 1);
  g.MapNumber = 9;
  StandOn(g, 3, 25);
  std::vector<int> stages;
  MenuDriver d(t);
  // Runs each time the driver looks at the game and records tile (4, 25) only when it changes, so
  // the vector lists the distinct stages in order.
  d.onLook = [&](Game& g) {
    int v = g.Tile(4, 25);
    if (stages.empty() || stages.back() != v) stages.push_back(v);
  };
  UseItem(g, 0);
  // Plain ground, four ice stages from 184 to 187, then the finished tile 48.
  EXPECT_EQ(stages, (std::vector<int>{0, 184, 185, 186, 187, 48}));
}

TEST(UseItem, Equipment) {
  const UseCase cases[] = {
      {"a sword for the swordsman", 3, false, 0, [](Game& g) { g.Specialty = 1; }, {}, 1,
       [](Game& g, MenuDriver& d, TestGame&) {
         EXPECT_EQ(g.WeaponId, 3);
         EXPECT_EQ(g.InventoryCounts[1], 1);  // the old sword is back in the bag
         EXPECT_EQ(g.InventoryIds[2], 1);
         EXPECT_EQ(g.KnownTechniques[0], 3);
         ASSERT_EQ(d.messages.size(), 1u);
         EXPECT_EQ(d.messages[0], kHero + "は、BエアブレイドWを装備した。");
       }},
      {"the luck sword teaches its own art", 27, false, 0, [](Game& g) { g.Specialty = 1; }, {}, 1,
       [](Game& g, MenuDriver&, TestGame&) { EXPECT_EQ(g.KnownTechniques[0], 17); }},
      {"a magician keeps his spells", 32, false, 0, [](Game& g) { g.Specialty = 2; g.KnownTechniques[0] = 7; }, {}, 1,
       [](Game& g, MenuDriver&, TestGame&) {
         EXPECT_EQ(g.WeaponId, 32);
         EXPECT_EQ(g.KnownTechniques[0], 7);
       }},
      {"armour", 9, false, 0, nullptr, {}, 1,
       [](Game& g, MenuDriver&, TestGame&) {
         EXPECT_EQ(g.ArmorId, 9);
         EXPECT_EQ(g.WeaponId, 1);
         EXPECT_EQ(g.InventoryCounts[7], 1);
       }},
      {"in battle the hero's record follows", 4, true, 0,
       [](Game& g) { g.Strength = 5; g.Defense = 6; }, {}, 1,
       [](Game& g, MenuDriver&, TestGame&) {
         EXPECT_EQ(g.Combatants[0].attack, 5 + 33);
         EXPECT_EQ(g.Combatants[0].defense, 6 + 8);
       }},
  };
  for (const UseCase& c : cases) RunCase(c);
}

TEST(UseItem, MessagesNameThePrincessWhileSheIsPlayed) {
  // With MinaFlag 1 the use line begins with ミナ instead of kHero.
  RunCase({"princess", 33, false, 0, [](Game& g) { g.MinaFlag() = 1; }, {}, 2,
           [](Game& g, MenuDriver& d, TestGame&) {
             ASSERT_FALSE(d.messages.empty());
             EXPECT_EQ(d.messages[0], "ミナは、B解放の水晶Wを使った。");
           }});
}

TEST(UseItem, SlotsOutsideTheListDoNothing) {
  TestGame t("usebad");
  ReadyGame(t);
  Game& g = t.game;
  int16_t before = g.InventorySize;
  // Slot -1, the first slot past the end and a far slot all return without changing the bag.
  UseItem(g, -1);
  UseItem(g, g.InventorySize);
  UseItem(g, 400);
  EXPECT_EQ(g.InventorySize, before);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(UseItem, FrameOfTheIceBridgeInTheRuins) {
  // Graphics are on for this TestGame so frames can be saved; map 9 is loaded coming from map 8.
  TestGame t("iceview", true);
  ReadyGame(t);
  Game& g = t.game;
  g.MapNumber = 8;
  LoadMap(g, 9);
  ClearInventory(g);
  AddItem(g, 21, 1);
  StandOn(g, 3, 25);
  // Clamping to the camera bounds can move the view, so the hero's pixel position is recomputed to
  // keep him on cell (3, 25); StandOn's fixed 128 would no longer match.
  g.ViewX = std::clamp<int16_t>(g.ViewX, g.CameraMinX, g.CameraMaxX);
  g.ViewY = std::clamp<int16_t>(g.ViewY, g.CameraMinY, g.CameraMaxY);
  g.HeroPxX = static_cast<int16_t>(32 * (3 - g.ViewX - 1));
  g.HeroPxY = static_cast<int16_t>(32 * (25 - g.ViewY - 1));
  BuildMapLayer(g, g.ViewX, g.ViewY);
  ComposeFieldView(g);
  bool half = false;
  MenuDriver d(t);
  d.onLook = [&](Game& g) {
    // Saves a frame the first time tile (7, 25) reaches stage 186, halfway along the bridge; the
    // flag stays false if that never happens.
    if (!half && g.Tile(7, 25) == 186) half = t.platform.SaveFrame("zorvane-menus-ice-half.png");
  };
  UseItem(g, 0);
  EXPECT_TRUE(half);
  t.platform.SaveFrame("zorvane-menus-ice-done.png");
  // Rightmost bridge cell finished.
  EXPECT_EQ(g.Tile(11, 25), 48);
}

}  // namespace
}  // namespace zv
