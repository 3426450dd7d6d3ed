#include "data/choice_lists.h"

#include <algorithm>

#include "gfx/choose_menu.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "state/choice_ids.h"
#include "state/game.h"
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
  DrawLabelled(g, s, "消費ＴＰ", Num(g.TechniqueData[t][kTechCost]), x, 0);
  DrawHelpLine(g, s, g.TechniqueDescriptions[t], x, 20);
}

void GoodsPanel(Game& g, int row) {
  int item = g.MenuItemIds[row];
  if (item < 0 || item >= kItemRows) return;
  Surface& s = g.MESW.pic;
  Cls(g.MESW);
  const int x = LineIndent(g);
  const int end = DrawLabelled(g, s, "値段", Num(g.ItemData[item][kItemPrice]), x, 0);
  DrawLabelled(g, s, "所持数", Num(g.InventoryCounts[item]), std::max(x + 150, end + 2 * g.font.Advance(U' ', 15)), 0);
  DrawHelpLine(g, s, g.ItemDescriptions[item], x, 20);
}

}  // namespace

std::vector<std::string> MenuRows(Game& g, int id) {
  std::vector<std::string> rows;
  if (choice::IsGoods(id)) {
    std::vector<int16_t> list = ShopList(id);
    for (size_t i = 0; i < list.size() && i < 21; ++i) {
      g.MenuItemIds[i] = list[i];
      int item = list[i];
      rows.push_back(item >= 0 && item < kItemRows ? g.ItemNames[item] : "");
    }
    return rows;
  }
  if (choice::IsInn(id)) return {"泊まる  ", "やめる"};
  switch (id) {
    case choice::BuySell: return {"買う", "売る", "やめる"};
    case choice::Pay: return {"払う", "やめとく"};
    case choice::Quiz: return {"クイズに挑戦する", "また今度"};
    case choice::YesNo: return {"はい", "いいえ"};
    case choice::GamePace: return {"通常モード", "サクサクモード"};
    case choice::LoadHow:
      rows = {"このままロード", "最初から"};
      if (g.StoryFlags[flag::ClearedWithSword] == 1 && g.StoryFlags[flag::ClearedWithMagic] == 1 &&
          g.StoryFlags[flag::ClearedWithKi] == 1)
        rows.push_back("ミナで始める");
      return rows;
    case choice::WarpPlaces: {
      int n = g.StoryFlags[flag::WarpCount];
      for (int i = 0; i < n && flag::WarpDestination(i) <= flag::Last; ++i) {
        int code = g.StoryFlags[flag::WarpDestination(i)];
        rows.push_back(code >= 1 && code <= 5 ? kWarpNames[code] : "");
      }
      return rows;
    }
    case choice::EquipNow: return {"装備してもらう", "遠慮しとく"};
    case choice::Rest: return {"休む", "やめる"};
    case choice::FieldCommands:
      return {"ステータス", "特殊技", "道具",
              (g.MapNumber == 0 || g.OnMagicCircle == -1) ? "セーブ" : "－－－－－－", "ロード"};
    case choice::Techniques:
      for (int i = 0; i < g.KnownTechniqueCount && i < 21; ++i) {
        int t = g.KnownTechniques[i];
        rows.push_back(t >= 0 && t < kTechniqueRows ? g.TechniqueNames[t] : "");
      }
      return rows;
    case choice::MusicRoom: return {"次へ", "前へ", "やめる"};
    case choice::Bestiary: return {"次へ", "前へ", "背景変更", "やめる"};
    case choice::BattleCommands: return {"攻撃", "特殊技", "道具", "逃げる"};
    case choice::StatsDone: return {"はい", "やり直す"};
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
  if (id == choice::Techniques) g.TechniqueCursor = static_cast<int16_t>(picked.cursor);
  if (choice::IsGoods(id) && picked.row >= 0) g.LastMenuRow = static_cast<int16_t>(picked.row);
  return static_cast<int16_t>(picked.row);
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
