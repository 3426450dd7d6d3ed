#include "data/choice_lists.h"

#include "gfx/screen.h"
#include "state/game.h"
#include "gfx/choose_menu.h"
#include "gfx/text.h"
#include "state/story_flags.h"

namespace zv {

namespace {

const char* const kWarpNames[6] = {"", "ウォルゼン城", "ベスタ", "ウェスタン", "ネバレイス", "リュージョン"};

void TechniquePanel(Game& g, int row) {
  if (row < 0 || row >= g.KnownTechniqueCount) return;
  int t = g.KnownTechniques[row];
  if (t < 0 || t >= kTechniqueRows) return;
  Surface& s = g.MESW.pic;
  Cls(g.MESW);
  const int x = LineIndent(g);
  DrawText(g, s, "消費ＴＰ", 15, 11, x, 0);
  DrawText(g, s, Num(g.TechniqueData[t][kTechCost]), 15, 15, x + 70, 0);
  DrawText(g, s, g.TechniqueDescriptions[t], 15, 15, x, 20);
}

void GoodsPanel(Game& g, int row) {
  int item = g.MenuItemIds[row];
  if (item < 0 || item >= kItemRows) return;
  Surface& s = g.MESW.pic;
  Cls(g.MESW);
  const int x = LineIndent(g);
  DrawText(g, s, "値段", 15, 11, x, 0);
  DrawText(g, s, "所持数", 15, 11, x + 150, 0);
  DrawText(g, s, Num(g.ItemData[item][kItemPrice]), 15, 15, x + 70, 0);
  DrawText(g, s, Num(g.InventoryCounts[item]), 15, 15, x + 220, 0);
  DrawText(g, s, g.ItemDescriptions[item], 15, 15, x, 20);
}

}  // namespace

std::vector<std::string> MenuRows(Game& g, int id) {
  std::vector<std::string> rows;
  if (id >= 2 && id <= 10) {
    std::vector<int16_t> list = ShopList(id);
    for (size_t i = 0; i < list.size() && i < 21; ++i) {
      g.MenuItemIds[i] = list[i];
      int item = list[i];
      rows.push_back(item >= 0 && item < kItemRows ? g.ItemNames[item] : "");
    }
    return rows;
  }
  switch (id) {
    case 11: case 12: case 13: case 14: case 15: return {"泊まる  ", "やめる"};
    case 16: return {"買う", "売る", "やめる"};
    case 17: return {"払う", "やめとく"};
    case 18: return {"クイズに挑戦する", "また今度"};
    case 19: return {"はい", "いいえ"};
    case 21: return {"通常モード", "サクサクモード"};
    case 22:
      rows = {"このままロード", "最初から"};
      if (g.StoryFlags[flag::ClearedWithSword] == 1 && g.StoryFlags[flag::ClearedWithMagic] == 1 &&
          g.StoryFlags[flag::ClearedWithKi] == 1)
        rows.push_back("ミナで始める");
      return rows;
    case 25: {
      int n = g.StoryFlags[flag::WarpCount];
      for (int i = 0; i < n && flag::WarpDestination(i) <= flag::Last; ++i) {
        int code = g.StoryFlags[flag::WarpDestination(i)];
        rows.push_back(code >= 1 && code <= 5 ? kWarpNames[code] : "");
      }
      return rows;
    }
    case 28: return {"装備してもらう", "遠慮しとく"};
    case 29: return {"休む", "やめる"};
    case 30:
      return {"ステータス", "特殊技", "道具",
              (g.MapNumber == 0 || g.OnMagicCircle == -1) ? "セーブ" : "－－－－－－", "ロード"};
    case 31:
      for (int i = 0; i < g.KnownTechniqueCount && i < 21; ++i) {
        int t = g.KnownTechniques[i];
        rows.push_back(t >= 0 && t < kTechniqueRows ? g.TechniqueNames[t] : "");
      }
      return rows;
    case 32: return {"次へ", "前へ", "やめる"};
    case 33: return {"次へ", "前へ", "背景変更", "やめる"};
    case 35: return {"攻撃", "特殊技", "道具", "逃げる"};
    case 37: return {"はい", "やり直す"};
    case 40:
      for (int i = 1; i <= 9; ++i) rows.push_back("DATA " + Num(i));
      return rows;
    default: return rows;
  }
}

int16_t ChooseMenu(Game& g, int id) {
  ChoiceList list;
  list.id = id;
  list.rows = MenuRows(g, id);
  if (id >= 2 && id <= 10) {
    // The goods lists share one remembered row: the last one bought or sold.
    list.start = g.LastMenuRow;
    list.panel = GoodsPanel;
  } else if (id == 31) {
    // The technique list keeps its cursor, even when cancelled.
    list.start = g.TechniqueCursor;
    list.panel = TechniquePanel;
  }
  const Choice choice = ChooseFrom(g, list);
  if (id == 31) g.TechniqueCursor = static_cast<int16_t>(choice.cursor);
  if (id >= 2 && id <= 10 && choice.row >= 0) g.LastMenuRow = static_cast<int16_t>(choice.row);
  return static_cast<int16_t>(choice.row);
}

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
