/*
 * Turns a choice-list number into the captions shown for it and runs the menu through ChooseFrom.
 * MenuRows builds the rows from the current state, translating each caption through Tr, and for
 * goods lists it also fills g.MenuItemIds so that GoodsPanel can map a highlighted row back to its
 * item. ChooseMenu therefore builds the rows before any panel is drawn. Goods and technique lists
 * get a side panel and a starting row taken from Game, and the picked row or cursor is written
 * back there afterwards.
 */
#include "data/choice_lists.h"

#include <algorithm>

#include "gfx/choose_menu.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "state/choice_ids.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

// Index 0 is empty so that the warp codes 1 to 5 kept in the story flags index the table directly;
// MenuRows checks the range first.
const char* const kWarpNames[6] = {"", "ウォルゼン城", "ベスタ", "ウェスタン", "ネバレイス", "リュージョン"};

// Draws the TP cost and help line of the technique under the cursor; a row past
// KnownTechniqueCount or a technique number outside the table leaves the panel as it was.
void TechniquePanel(Game& g, int row) {
  if (row < 0 || row >= g.KnownTechniqueCount) return;
  int t = g.KnownTechniques[row];
  if (t < 0 || t >= kTechniqueRows) return;
  Surface& s = g.MESW.pic;
  Cls(g.MESW);
  const int x = LineIndent(g);
  DrawLabelled(g, s, Tr(g, "label", "消費ＴＰ"), Num(g.TechniqueData[t][kTechCost]), x, 0);
  DrawHelpLine(g, s, g.TechniqueDescriptions[t], x, 20);
}

// The row indexes MenuItemIds, which MenuRows filled for the same list. The owned count starts 150
// pixels past the line start or two spaces past the end of the price, whichever is further right.
void GoodsPanel(Game& g, int row) {
  int item = g.MenuItemIds[row];
  if (item < 0 || item >= kItemRows) return;
  Surface& s = g.MESW.pic;
  Cls(g.MESW);
  const int x = LineIndent(g);
  const int end = DrawLabelled(g, s, Tr(g, "label", "値段"), Num(g.ItemData[item][kItemPrice]), x, 0);
  DrawLabelled(g, s, Tr(g, "label", "所持数"), Num(g.InventoryCounts[item]),
               std::max(x + 150, end + 2 * g.font.Advance(U' ', 15)), 0);
  DrawHelpLine(g, s, g.ItemDescriptions[item], x, 20);
}

}  // namespace

std::vector<std::string> MenuRows(Game& g, int id) {
  std::vector<std::string> rows;
  if (choice::IsGoods(id)) {
    std::vector<int16_t> list = ShopList(id);
    // At most 21 goods rows are listed; an item number outside the table gives an empty caption
    // rather than being dropped, so the rows keep their positions.
    for (size_t i = 0; i < list.size() && i < 21; ++i) {
      g.MenuItemIds[i] = list[i];
      int item = list[i];
      rows.push_back(item >= 0 && item < kItemRows ? g.ItemNames[item] : "");
    }
    return rows;
  }
  if (choice::IsInn(id)) return {Tr(g, "choice", "泊まる  "), Tr(g, "choice", "やめる")};
  switch (id) {
    case choice::BuySell: return {Tr(g, "choice", "買う"), Tr(g, "choice", "売る"), Tr(g, "choice", "やめる")};
    case choice::Pay: return {Tr(g, "choice", "払う"), Tr(g, "choice", "やめとく")};
    case choice::Quiz: return {Tr(g, "choice", "クイズに挑戦する"), Tr(g, "choice", "また今度")};
    case choice::YesNo: return {Tr(g, "choice", "はい"), Tr(g, "choice", "いいえ")};
    case choice::GamePace: return {Tr(g, "choice", "通常モード"), Tr(g, "choice", "サクサクモード")};
    case choice::LoadHow:
      rows = {Tr(g, "choice", "このままロード"), Tr(g, "choice", "最初から")};
      // The third start is offered only when all three cleared-game flags hold exactly 1.
      if (g.StoryFlags[flag::ClearedWithSword] == 1 && g.StoryFlags[flag::ClearedWithMagic] == 1 &&
          g.StoryFlags[flag::ClearedWithKi] == 1)
        rows.push_back(Tr(g, "choice", "ミナで始める"));
      return rows;
    case choice::WarpPlaces: {
      int n = g.StoryFlags[flag::WarpCount];
      // Stops after WarpCount destinations, or earlier if the next destination's flag index would
      // pass the last flag; codes outside 1 to 5 give empty rows.
      for (int i = 0; i < n && flag::WarpDestination(i) <= flag::Last; ++i) {
        int code = g.StoryFlags[flag::WarpDestination(i)];
        rows.push_back(code >= 1 && code <= 5 ? Tr(g, "choice.warp", kWarpNames[code]) : "");
      }
      return rows;
    }
    case choice::EquipNow: return {Tr(g, "choice", "装備してもらう"), Tr(g, "choice", "遠慮しとく")};
    case choice::Rest: return {Tr(g, "choice", "休む"), Tr(g, "choice", "やめる")};
    case choice::FieldCommands:
      // The fourth row reads as save only on map 0 or while OnMagicCircle is -1; elsewhere a
      // dashed caption keeps the list at five rows.
      return {Tr(g, "choice", "ステータス"), Tr(g, "choice", "特殊技"), Tr(g, "choice", "道具"),
              (g.MapNumber == 0 || g.OnMagicCircle == -1) ? Tr(g, "choice", "セーブ") : Tr(g, "choice", "－－－－－－"), Tr(g, "choice", "ロード")};
    case choice::Techniques:
      for (int i = 0; i < g.KnownTechniqueCount && i < 21; ++i) {
        int t = g.KnownTechniques[i];
        rows.push_back(t >= 0 && t < kTechniqueRows ? g.TechniqueNames[t] : "");
      }
      return rows;
    case choice::MusicRoom: return {Tr(g, "choice", "次へ"), Tr(g, "choice", "前へ"), Tr(g, "choice", "やめる")};
    case choice::Bestiary: return {Tr(g, "choice", "次へ"), Tr(g, "choice", "前へ"), Tr(g, "choice", "背景変更"), Tr(g, "choice", "やめる")};
    case choice::BattleCommands: return {Tr(g, "choice", "攻撃"), Tr(g, "choice", "特殊技"), Tr(g, "choice", "道具"), Tr(g, "choice", "逃げる")};
    case choice::StatsDone: return {Tr(g, "choice", "はい"), Tr(g, "choice", "やり直す")};
    case choice::SaveSlots:
      for (int i = 1; i <= 9; ++i) rows.push_back("DATA " + Num(i));
      return rows;
    default: return rows;
  }
}

int16_t ChooseMenu(Game& g, int id) {
  ChoiceList list;
  list.id = id;
  list.rows = MenuRows(g, id);
  if (choice::IsGoods(id)) {
    // The goods lists share one remembered row: the last one bought or sold.
    list.start = g.LastMenuRow;
    list.panel = GoodsPanel;
  } else if (id == choice::Techniques) {
    // The technique list keeps its cursor, even when cancelled.
    list.start = g.TechniqueCursor;
    list.panel = TechniquePanel;
  }
  const Choice picked = ChooseFrom(g, list);
  // The technique cursor is stored whatever the outcome, but the goods row is remembered only when
  // a row was confirmed, as -1 means cancelled.
  if (id == choice::Techniques) g.TechniqueCursor = static_cast<int16_t>(picked.cursor);
  if (choice::IsGoods(id) && picked.row >= 0) g.LastMenuRow = static_cast<int16_t>(picked.row);
  return static_cast<int16_t>(picked.row);
}

// Numbers without a case here, such as 6, give an empty list, and MenuRows then shows no rows.
std::vector<int16_t> ShopList(int n) {
  switch (n) {
    case 2: return {2, 3, 8};
    case 3: return {3, 9};
    case 4: return {4, 10};
    case 5: return {27, 26, 29};
    case 7: return {13, 14, 16, 22, 18, 30};
    case 8: return {14, 16, 22, 18, 20, 19, 30};
    case 9: return {15, 17, 22, 18, 20, 19, 30};
    case 10: return {24, 25, 23};
    default: return {};
  }
}

}  // namespace zv
