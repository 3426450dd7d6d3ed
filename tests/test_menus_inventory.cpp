/*
 * Tests inventory handling and the menus built on it. Carried kinds sit in the slot array
 * InventoryIds, whose first InventorySize entries are filled, while InventoryCounts holds a count
 * per item id. AddItem and RemoveItem keep the two in step. ItemList scrolls through the slots
 * using ItemListTop and ItemListRow and returns the chosen slot. MenuDriver feeds scripted keys,
 * and its onLook hook sees Game.Waiting and the screens while a menu waits, so pictures can be
 * compared pixel by pixel with ones drawn directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/choice_lists.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "menus/inventory.h"
#include "test_menus_support.h"

namespace zv {
namespace {

using test::ClearInventory;
using test::MenuDriver;
using test::ReadyGame;
using test::TestGame;

// Ids of the filled slots in order, used to check that slot order survives adds and removes.
std::vector<int> Slots(const Game& g) {
  std::vector<int> v;
  for (int s = 0; s < g.InventorySize; ++s) v.push_back(g.InventoryIds[s]);
  return v;
}

// Result codes as the cases show them: 0 opens a new slot, 1 adds to a carried kind, and 3 changes
// nothing. For example, 97 + 5 stops at 99 and still returns 1, with the surplus of 3 lost.
TEST(AddItem, NewKindsGetSlotsAtTheEndAndStacksStopAt99) {
  struct Case { int start; int add; int result; int count; };
  const Case cases[] = {
      {0, 3, 0, 3},    // not carried: a new slot
      {4, 2, 1, 6},
      {97, 5, 1, 99},  // the surplus is lost
      {98, 1, 1, 99},
      {99, 1, 3, 99},  // full stack: nothing changes
  };
  for (const Case& c : cases) {
    TestGame t("add");
    Game& g = t.game;
    ClearInventory(g);
    AddItem(g, 13, 1);
    AddItem(g, 14, 1);
    if (c.start > 0) AddItem(g, 16, static_cast<int16_t>(c.start));
    EXPECT_EQ(AddItem(g, 16, static_cast<int16_t>(c.add)), c.result) << c.start << "+" << c.add;
    EXPECT_EQ(g.InventoryCounts[16], c.count);
    // Adding to a kind already carried never moves or duplicates its slot.
    EXPECT_EQ(Slots(g), (std::vector<int>{13, 14, 16}));
  }
}

// Ids -1 and 52 are refused with 3 and take no slot.
TEST(AddItem, ItemNumbersOutsideTheListAreRefused) {
  TestGame t("addbad");
  Game& g = t.game;
  ClearInventory(g);
  EXPECT_EQ(AddItem(g, -1, 1), 3);
  EXPECT_EQ(AddItem(g, 52, 1), 3);
  EXPECT_EQ(g.InventorySize, 0);
}

// Removing takes one from the count; only at zero does the slot go, with later slots shifting down
// and the vacated slot set to -1.
TEST(RemoveItem, LastOfAKindClosesTheGap) {
  TestGame t("remove");
  Game& g = t.game;
  ClearInventory(g);
  AddItem(g, 13, 2);
  AddItem(g, 16, 1);
  AddItem(g, 30, 1);
  RemoveItem(g, 13);  // one of two: the slot stays
  EXPECT_EQ(Slots(g), (std::vector<int>{13, 16, 30}));
  EXPECT_EQ(g.InventoryCounts[13], 1);
  RemoveItem(g, 13);
  EXPECT_EQ(Slots(g), (std::vector<int>{16, 30}));
  EXPECT_EQ(g.InventorySize, 2);
  EXPECT_EQ(g.InventoryIds[2], -1);
  EXPECT_EQ(g.InventoryCounts[13], 0);
}

// Fourteen kinds, and id 4 sits in slot 3. With top 2 the shorter list scrolls up one, so the
// cursor keeps row 5 on screen. With the cursor on the removed slot (row 3), the cursor steps up
// to row 2.
TEST(RemoveItem, KeepsTheListPositionValid) {
  struct Case { int top, row, wantTop, wantRow; };
  const Case cases[] = {{2, 5, 1, 5}, {0, 3, 0, 2}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    TestGame t("removepos");
    Game& g = t.game;
    ClearInventory(g);
    for (int id = 1; id <= 14; ++id) AddItem(g, static_cast<int16_t>(id), 1);
    g.ItemListTop = static_cast<int16_t>(c.top);
    g.ItemListRow = static_cast<int16_t>(c.row);
    RemoveItem(g, 4);
    EXPECT_EQ(g.ItemListTop, c.wantTop);
    EXPECT_EQ(g.ItemListRow, c.wantRow);
  }
}

// Id 20 is not carried and 99 is past the list, so both leave the counts and slots as they were.
TEST(RemoveItem, AKindNotCarriedChangesNothing) {
  TestGame t("removenone");
  Game& g = t.game;
  ClearInventory(g);
  AddItem(g, 13, 1);
  RemoveItem(g, 20);
  RemoveItem(g, 99);
  EXPECT_EQ(g.InventoryCounts[20], 0);
  EXPECT_EQ(Slots(g), (std::vector<int>{13}));
}

// 13 or 5 different items in the list.
void FillList(Game& g, int kinds) {
  ClearInventory(g);
  // Kind id gets a count of id, so every slot shows a different count.
  for (int id = 1; id <= kinds; ++id) AddItem(g, static_cast<int16_t>(id), static_cast<int16_t>(id));
}

// Twelve rows are visible, and the cursor keeps one row of margin before scrolling. The result is
// top + row. For example, top 0 row 10 plus down gives top 1 row 10, slot 11. With 13 kinds, top
// can reach only 1, so the cursor may then go on to row 11. Cancel returns -1 but keeps the moved
// place.
TEST(ItemList, ScrollsWithOneRowOfMarginAndStopsAtTheEnds) {
  struct Case {
    const char* what;
    int kinds, top, row;
    std::vector<int> keys;
    int result, wantTop, wantRow;
  };
  const Case cases[] = {
      {"down at row 10 scrolls", 13, 0, 10, {VK_DOWN, VK_Z}, 11, 1, 10},
      {"at the end down reaches row 11", 13, 0, 10, {VK_DOWN, VK_DOWN, VK_Z}, 12, 1, 11},
      {"and then stops", 13, 0, 10, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_Z}, 12, 1, 11},
      {"up at row 1 scrolls back", 13, 1, 1, {VK_UP, VK_Z}, 1, 0, 1},
      {"up at the top reaches row 0", 13, 1, 1, {VK_UP, VK_UP, VK_Z}, 0, 0, 0},
      {"no wrap at the top", 5, 0, 0, {VK_UP, VK_Z}, 0, 0, 0},
      {"no wrap at the bottom", 5, 0, 3, {VK_DOWN, VK_DOWN, VK_Z}, 4, 0, 4},
      {"cancel keeps the place", 5, 0, 1, {VK_DOWN, VK_X}, -1, 0, 2},
  };
  for (const Case& c : cases) {
    TestGame t("list");
    ReadyGame(t);
    Game& g = t.game;
    FillList(g, c.kinds);
    g.ItemListTop = static_cast<int16_t>(c.top);
    g.ItemListRow = static_cast<int16_t>(c.row);
    MenuDriver d(t, c.keys);
    EXPECT_EQ(ItemList(g, 0), c.result) << c.what;
    EXPECT_EQ(g.ItemListTop, c.wantTop) << c.what;
    EXPECT_EQ(g.ItemListRow, c.wantRow) << c.what;
  }
}

// Moving plays s02, choosing plays s03 and cancelling plays s24.
TEST(ItemList, SoundsOfMovingChoosingAndCancelling) {
  TestGame t("listsound");
  ReadyGame(t);
  Game& g = t.game;
  FillList(g, 3);
  {
    MenuDriver d(t, {VK_DOWN, VK_Z});
    ItemList(g, 0);
  }
  EXPECT_EQ(t.platform.audio.waves, (std::vector<std::string>{"s02.wav", "s03.wav"}));
  t.platform.audio.waves.clear();
  MenuDriver d(t, {VK_X});
  ItemList(g, 0);
  EXPECT_EQ(t.platform.audio.waves, std::vector<std::string>{"s24.wav"});
}

// Using the only antidote in slot 2 removes the slot. The saved row then points past the list and
// must land on slot 1, the new last item.
TEST(ItemList, AfterTheLastItemIsUsedTheCursorIsOnTheNewLastItem) {
  TestGame t("listlast");
  ReadyGame(t);
  Game& g = t.game;
  ClearInventory(g);
  AddItem(g, 13, 1);
  AddItem(g, 14, 1);
  AddItem(g, 18, 1);
  g.Hp = 1;
  {
    MenuDriver d(t, {VK_DOWN, VK_DOWN, VK_Z});
    int slot = ItemList(g, 0);
    ASSERT_EQ(slot, 2);
    SetInBattle(g, true);  // the antidote works only on a poisoned hero in battle
    g.Combatants[0].poisonTurns = 3;
    UseItem(g, slot);
    SetInBattle(g, false);
  }
  EXPECT_EQ(g.InventorySize, 2);
  std::vector<std::string> seen;
  MenuDriver d(t, {VK_Z});
  EXPECT_EQ(ItemList(g, 0), 1);
}

// A top of 300 and a row of -7 are pulled into range before the list is shown, so the chosen slot
// is one of the four.
TEST(ItemList, APositionFromADamagedSaveIsPulledIntoTheList) {
  TestGame t("listbad");
  ReadyGame(t);
  Game& g = t.game;
  FillList(g, 4);
  g.ItemListTop = 300;
  g.ItemListRow = -7;
  MenuDriver d(t, {VK_Z});
  int slot = ItemList(g, 0);
  EXPECT_GE(slot, 0);
  EXPECT_LT(slot, 4);
}

// The info pane as it must look, drawn the same way on a clean window.
Surface ExpectedPane(Game& g, int mode, int id) {
  // In mode 1 the count moves 150 to the right to make room for the sell price. That price is half
  // ItemPrice, rounded down, and it shows 不可 when it comes to 0.
  FrameSurface f = g.MESW;
  Cls(f);
  const int in = LineIndent(g);
  int x = in + (mode == 1 ? 150 : 0);
  DrawText(g, f.pic, "所持数", 15, 11, x, 0);
  DrawText(g, f.pic, Num(g.InventoryCounts[id]), 15, 15, x + 70, 0);
  if (mode == 1) {
    int price = g.ItemData[id][kItemPrice] / 2;
    DrawText(g, f.pic, "売値", 15, 11, in, 0);
    DrawText(g, f.pic, price == 0 ? "不可" : Num(price) + " G", 15, 15, in + 70, 0);
  }
  DrawText(g, f.pic, g.ItemDescriptions[id], 15, 15, in, 20);
  return f.pic;
}

TEST(ItemList, ThePaneShowsCountSellPriceAndDescription) {
  struct Case { int mode; int price; const char* sell; };
  // Price 75 sells for 37 G. Prices 1 and 0 both halve to 0 and show 不可.
  const Case cases[] = {{0, 8, nullptr}, {1, 75, "37 G"}, {1, 1, "不可"}, {1, 0, "不可"}};
  for (const Case& c : cases) {
    TestGame t("pane");
    ReadyGame(t);
    Game& g = t.game;
    ClearInventory(g);
    AddItem(g, 13, 7);
    g.ItemData[13][kItemPrice] = static_cast<int16_t>(c.price);
    Surface seen;
    MenuDriver d(t, {VK_Z});
    d.onLook = [&](Game& g) {
      if (g.Waiting.kind == WaitKind::ItemList && seen.Empty()) seen = g.MESW.pic;
    };
    ItemList(g, c.mode);
    Surface want = ExpectedPane(g, c.mode, 13);
    EXPECT_TRUE(seen.px == want.px) << "mode " << c.mode << " price " << c.price;
    if (c.sell) {
      // The sell text really is what the test expects.
      FrameSurface f = g.MESW;
      // Redrawn with literal strings, so an error in ExpectedPane's own arithmetic cannot hide one
      // in the real pane.
      Cls(f);
      const int in = LineIndent(g);
      DrawText(g, f.pic, "所持数", 15, 11, in + 150, 0);
      DrawText(g, f.pic, "7", 15, 15, in + 220, 0);
      DrawText(g, f.pic, "売値", 15, 11, in, 0);
      DrawText(g, f.pic, c.sell, 15, 15, in + 70, 0);
      DrawText(g, f.pic, g.ItemDescriptions[13], 15, 15, in, 20);
      EXPECT_TRUE(seen.px == f.pic.px) << c.sell;
    }
  }
}

// Every panel drawn in the message window beside a list keeps its text off
// the window's border: the border and the column inside it stay as the
// frame picture has them.
TEST(SidePanels, KeepClearOfTheWindowBorder) {
  struct Case {
    const char* what;
    std::function<void(Game&)> open;
  };
  const Case cases[] = {
      {"techniques", [](Game& g) {
         g.KnownTechniqueCount = 1;
         g.KnownTechniques[0] = 1;
         ChooseMenu(g, choice::Techniques);
       }},
      {"goods", [](Game& g) { ChooseMenu(g, choice::GoodsFirst); }},
      {"items", [](Game& g) { ItemList(g, 0); }},
      {"selling", [](Game& g) { ItemList(g, 1); }},
  };
  for (const Case& c : cases) {
    TestGame t("panel", true);
    ReadyGame(t);
    Game& g = t.game;
    ClearInventory(g);
    AddItem(g, 13, 7);
    Surface seen;
    MenuDriver d(t, {VK_X});
    d.onLook = [&](Game& g) {
      if ((g.Waiting.kind == WaitKind::ItemList || g.Waiting.kind == WaitKind::Choice) && seen.Empty())
        seen = g.MESW.pic;
    };
    c.open(g);
    ASSERT_FALSE(seen.Empty()) << c.what;
    // The panel must differ from the bare frame; otherwise the border check below would pass
    // trivially.
    EXPECT_NE(seen.px, g.MESW.frame.px) << c.what << ": nothing was drawn";
    int touched = 0;
    // Columns 0 to 3 of every row are the border and the column inside it, and must match the
    // frame picture exactly.
    for (int y = 0; y < seen.h; ++y)
      for (int x = 0; x < 4; ++x) touched += seen.At(x, y) != g.MESW.frame.At(x, y);
    EXPECT_EQ(touched, 0) << c.what;
  }
}

TEST(ItemList, FrameOfAScrolledList) {
  TestGame t("listframe", true);
  ReadyGame(t);
  Game& g = t.game;
  ClearInventory(g);
  // Sixteen kinds, so at top 2 the list is scrolled.
  for (int id = 1; id <= 16; ++id) AddItem(g, static_cast<int16_t>(id), static_cast<int16_t>(id));
  g.ItemListTop = 2;
  g.ItemListRow = 4;
  bool saved = false;
  MenuDriver d(t, {VK_DOWN, VK_Z});
  d.onLook = [&](Game& g) {
    // Saves a picture once the cursor has moved to row 5, the row the down key reaches.
    if (g.Waiting.kind == WaitKind::ItemList && g.Waiting.row == 5 && !saved) {
      saved = t.platform.SaveFrame("zorvane-menus-item-list.png");
    }
  };
  // Slot 7 is top 2 plus row 5.
  EXPECT_EQ(ItemList(g, 0), 7);
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace zv
