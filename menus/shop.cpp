// The weapon-and-armour shops, the item shops and the inns of the towns.
#include "menus/shop.h"

#include <algorithm>

#include "audio/audio.h"
#include "data/choice_lists.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "menus/inventory.h"
#include "state/game.h"
#include "state/text.h"

namespace zv {

namespace {

void Say(Game& g, const std::string& text) { ShowMessage(g, g.MESW, text); }

int Price(const Game& g, int id) { return id >= 0 && id < kItemRows ? g.ItemData[id][kItemPrice] : 0; }

// One purchase from the goods list `list`; returns false when the list was
// cancelled.
bool BuyOne(Game& g, int list) {
  int row = ChooseMenu(g, list);
  // A negative row (cancel) or a row past the 21 goods ends the buying loop, so MenuItemIds is
  // read only within those rows.
  if (row < 0 || row > 20) return false;
  const int16_t id = g.MenuItemIds[row];
  // A row whose id is not a real item buys nothing but keeps the list open.
  if (id < 1 || id >= kItemRows) return true;
  const int price = Price(g, id);
  if (g.Gold < price) {
    Say(g, Tr(g, "shop", "お金が足りませんが・・・・"));
    return true;
  }
  // A result of 3 from AddItem is treated as no room. No gold has been taken yet, so a refused
  // purchase costs nothing.
  if (AddItem(g, id, 1) == 3) {
    Say(g, Tr(g, "shop", "それ以上持てないようですが・・・"));
    return true;
  }
  Say(g, Tr(g, "shop", "B{item}Wですね。ありがとうございます。", {{"item", g.ItemNames[id]}}));
  g.Gold = static_cast<int16_t>(g.Gold - price);
  DrawStatusPanel(g);
  const int kind = g.ItemData[id][kItemKind];
  if (kind != kItemKindWeapon && kind != kItemKindArmor) return true;
  Say(g, Tr(g, "shop", "せっかく買ったのですから。装備してみてはいかがでしょう。K"));
  if (ChooseMenu(g, choice::EquipNow) == 0) {
    // The first inventory slot holding the new id is the one equipped. The loop also stops at 52
    // slots.
    for (int s = 0; s < g.InventorySize && s < 52; ++s) {
      if (g.InventoryIds[s] == id) {
        UseItem(g, s);
        break;
      }
    }
  } else {
    Say(g, Tr(g, "shop", "そうですか。仕方ありませんね。"));
  }
  return true;
}

// One sale; returns false when the list was cancelled or nothing is left.
bool SellOne(Game& g) {
  int slot = ItemList(g, 1);
  if (slot < 0 || slot >= g.InventorySize) return false;
  const int16_t id = g.InventoryIds[slot];
  // Half the price, rounded down: a price of 7 gives 3, and a price of 1 gives 0, which is refused
  // below.
  const int half = Price(g, id) / 2;
  if (half < 1) {  // also any number outside the item table
    Say(g, Tr(g, "shop", "申し訳ございません。これはお引取りできません。"));
    return true;
  }
  Say(g, Tr(g, "shop", "B{item}Wですね。お引取り致します。", {{"item", g.ItemNames[id]}}));
  // Gold is capped at 9999: with 9990 gold, a sale worth 15 leaves 9999.
  g.Gold = static_cast<int16_t>(std::min(9999, g.Gold + half));
  RemoveItem(g, id);
  DrawStatusPanel(g);
  // An empty inventory ends the sale loop without showing the list again.
  return g.InventorySize > 0;
}

void Shop(Game& g, int town, int kind) {
  // Each town and kind has its own goods list: for example, town 3 with kind 1 (items) gives list
  // 3 + 5 = 8.
  const int list = town + 5 * kind;
  g.LastMenuRow = 0;
  Say(g, Tr(g, "shop", "いらっしゃいませ。K"));
  int step = 0;
  for (;;) {
    switch (step) {
      case 0: {
        int row = ChooseMenu(g, choice::BuySell);
        // Cancel (a negative row) goes to the farewell. Row 0 buys and row 1 sells. Any later row
        // also reaches the farewell through the default case.
        step = row < 0 ? 3 : row + 1;
        break;
      }
      case 1:
        g.LastMenuRow = 0;
        // A town without goods has nothing to show.
        if (!ShopList(list).empty()) {
          // Buys repeat until the goods list is cancelled; after that the buy/sell menu shows
          // again.
          while (BuyOne(g, list)) {
          }
        }
        step = 0;
        break;
      case 2:
        if (g.InventorySize <= 0) {
          Say(g, Tr(g, "shop", "何も持ってないようですが・・・"));
        } else {
          // Sales repeat until the list is cancelled or the inventory runs out.
          while (SellOne(g)) {
          }
        }
        step = 0;
        break;
      default:
        Say(g, Tr(g, "shop", "またの、おこしをお待ちしております。"));
        return;
    }
    WaitMs(g, 100);
  }
}

void Inn(Game& g, int town) {
  // A night costs 3 gold per town past the first: town 2 costs 3, town 5 costs 12.
  const int price = 3 * (town - 1);
  // The clamp keeps a town number outside 2-5 on one of the inn lists.
  const int list = std::clamp(choice::InnFirst + town - 1, int{choice::InnFirst}, int{choice::InnLast});
  Say(g, Tr(g, "shop", "宿屋へようこそ。一晩B{price}ＧWです。K", {{"price", Num(price)}}));
  for (;;) {
    int row = ChooseMenu(g, list);
    // Row 0 stays the night. Any other row, or cancel, leaves. Too little gold shows the menu
    // again.
    if (row == 0) {
      if (g.Gold >= price) {
        g.Gold = static_cast<int16_t>(g.Gold - price);
        DrawStatusPanel(g);
        Say(g, Tr(g, "shop", "ごゆっくりとお休み下さい。"));
        InnSleep(g);
        break;
      }
      Say(g, Tr(g, "shop", "お金が足りませんが・・・"));
    } else {
      break;
    }
    WaitMs(g, 100);
  }
  Say(g, Tr(g, "shop", "またのご利用をお待ちしています。"));
}

}  // namespace

void ShopMenu(Game& g, int town, int kind) {
  if (kind == 2) Inn(g, town);
  else if (kind == 0 || kind == 1) Shop(g, town, kind);
}

void InnSleep(Game& g) {
  ScreenTransition(g, 0);
  CloseMidi(g);
  // The sleeper is named "ミナ" when MinaFlag is set, and otherwise by the hero's name.
  std::string name = g.MinaFlag() != 0 ? Tr(g, "name.person", "ミナ") : g.HeroName;
  Say(g, Tr(g, "shop", "s{hero}s&ＺＺＺＺＺｚｚｚｚｚｚ・・・・・・", {{"hero", name}}));
  // Resting fills HP and TP to their maximums. The field view and the map's music are restored
  // after the screen comes back.
  g.Hp = g.MaxHp;
  g.Tp = g.MaxTp;
  DrawStatusPanel(g);
  ScreenTransition(g, 1);
  ComposeFieldView(g);
  PlayBgm(g, g.MapBgm);
}

}  // namespace zv
