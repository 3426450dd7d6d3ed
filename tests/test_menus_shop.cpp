/*
 * Tests ShopMenu(g, town, kind): kind 0 sells equipment, kind 1 items and kind 2 is the inn. A
 * shop opens with the greeting and the BuySell choice, whose first row buys and second row sells,
 * and leaving it says the farewell. Buy lists have the menu id town + 5 × kind and inn lists 10 +
 * town, and the driver's lists vector logs the menu id of each key it reads, so the tests can
 * follow where every key went. After a purchase the goods list comes back on the same row, while a
 * new 買う starts at row 0. Selling pays half the price and refuses items that would pay 0.
 */
#include <gtest/gtest.h>

#include "gfx/field_view.h"
#include "map/load_map.h"
#include "menus/inventory.h"
#include "menus/shop.h"
#include "state/choice_ids.h"
#include "test_menus_support.h"

namespace zv {
namespace {

using test::ClearInventory;
using test::MenuDriver;
using test::ReadyGame;
using test::TestGame;

// Opening and closing lines shared by every shop case.
const std::string kGreeting = "いらっしゃいませ。K";
const std::string kFarewell = "またの、おこしをお待ちしております。";

TEST(ShopMenu, Buying) {
  struct Case {
    const char* what;
    int gold;
    int carried;  // of the first item of Besta's item shop (13, 8 G)
    int wantGold, wantCount;
    std::string line;
  };
  const Case cases[] = {
      {"exactly the price", 8, 0, 0, 1, "Bライフエール" "W" "ですね。ありがとうございます。"},
      {"more than enough", 30, 3, 22, 4, "Bライフエール" "W" "ですね。ありがとうございます。"},
      {"one short", 7, 0, 7, 0, "お金が足りませんが・・・・"},
      {"a full stack", 100, 99, 100, 99, "それ以上持てないようですが・・・"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t("buy");
    ReadyGame(t);
    Game& g = t.game;
    ClearInventory(g);
    if (c.carried > 0) AddItem(g, 13, static_cast<int16_t>(c.carried));
    g.Gold = static_cast<int16_t>(c.gold);
    // 買う, the first goods row, then cancel the goods list and leave.
    MenuDriver d(t, {VK_Z, VK_Z, VK_X, VK_X});
    ShopMenu(g, 2, 1);
    EXPECT_EQ(g.Gold, c.wantGold);
    EXPECT_EQ(g.InventoryCounts[13], c.wantCount);
    EXPECT_EQ(d.messages, (std::vector<std::string>{kGreeting, c.line, kFarewell}));
    // Keys went to BuySell, list 7 twice (buy and cancel), then BuySell to leave.
    EXPECT_EQ(d.lists, (std::vector<int>{choice::BuySell, 7, 7, choice::BuySell}));
  }
}

// One row of a buy list: the name shown, the item it gives, what it costs.
struct Goods {
  std::string name;
  int id, price;
  // Defaulted equality lets EXPECT_EQ compare whole vectors of rows.
  bool operator==(const Goods&) const = default;
};
// Lets gtest print a row readably when the vectors differ.
std::ostream& operator<<(std::ostream& o, const Goods& g) {
  return o << g.name << " (item " << g.id << ", " << g.price << " G)";
}

// Every shop's buy list, whole: each row bought in turn gives that item at its
// price, and the row after the last is the first again.
TEST(ShopMenu, EveryTownSellsItsWholeList) {
  struct Case { int town, kind; std::vector<Goods> goods; };
  const Case cases[] = {
      {2, 0, {{"鋼鉄の剣", 2, 74}, {"エアブレイド", 3, 130}, {"ヘヴィアーマー", 8, 60}}},
      {3, 0, {{"エアブレイド", 3, 130}, {"メタルガーダー", 9, 154}}},
      {4, 0, {{"アイスソード", 4, 210}, {"ウィングガーダー", 10, 240}}},
      {5, 0, {{"ラックソード", 27, 500}, {"ラックアーマー", 26, 600}, {"退魔の鎧", 29, 350}}},
      {2, 1, {{"ライフエール", 13, 8}, {"ラローマ", 14, 18}, {"テクエリアス", 16, 15}, {"天使の羽", 22, 15},
              {"毒消し草", 18, 10}, {"寝袋", 30, 30}}},
      {3, 1, {{"ラローマ", 14, 18}, {"テクエリアス", 16, 15}, {"天使の羽", 22, 15}, {"毒消し草", 18, 10},
              {"眠りの粉", 20, 10}, {"封印の玉", 19, 10}, {"寝袋", 30, 30}}},
      {4, 1, {{"ハイパーエール", 15, 35}, {"テクエリアップ", 17, 40}, {"天使の羽", 22, 15}, {"毒消し草", 18, 10},
              {"眠りの粉", 20, 10}, {"封印の玉", 19, 10}, {"寝袋", 30, 30}}},
      {5, 1, {{"天然水", 24, 230}, {"天使の翼", 25, 250}, {"フルエリアス", 23, 300}}},
  };
  TestGame t("shoplists");
  ReadyGame(t);
  Game& g = t.game;
  for (const Case& c : cases) {
    SCOPED_TRACE("town " + std::to_string(c.town) + " kind " + std::to_string(c.kind));
    ClearInventory(g);
    // Enough gold for every row, so each purchase succeeds and shows its price as a drop in gold.
    g.Gold = 9999;
    const int list = c.town + 5 * c.kind;
    std::vector<Goods> bought;
    // Counts and gold taken just before each purchase, to find afterwards which item rose by one
    // and by how much gold fell.
    int16_t counts[kItemRows];
    int16_t gold = 0;
    bool choseBuy = false, wrapped = false;
    MenuDriver d(t);
    // Decides each key from the current wait instead of a fixed list, since the number of rows
    // differs per shop.
    d.pickKey = [&](Game& g) -> int {
      const WaitInfo& w = g.Waiting;
      if (w.kind != WaitKind::Choice) return 0;
      if (w.menuId == choice::BuySell) {  // 買う once, then leave
        if (choseBuy) return VK_X;
        choseBuy = true;
        return VK_Z;
      }
      if (w.menuId == choice::EquipNow) return VK_X;  // no, thanks: the piece goes into the bag
      if (w.menuId != list) return 0;
      // Back from a purchase: what it gave and cost.
      if (static_cast<size_t>(w.row) + 1 == bought.size() && bought.back().id < 0) {
        Goods& b = bought.back();
        for (int id = 0; id < kItemRows; ++id)
          if (g.InventoryCounts[id] == counts[id] + 1) b.id = id;
        b.price = gold - g.Gold;
        return VK_DOWN;
      }
      // Cursor on a row other than the next unbought one means it wrapped to row 0 after the last
      // row, so cancel.
      if (wrapped || static_cast<size_t>(w.row) != bought.size()) {
        wrapped = true;
        return VK_X;
      }
      // Row text is the goods name; the id and price are filled in after the Z that buys it.
      bought.push_back({w.text, -1, 0});
      std::copy(g.InventoryCounts, g.InventoryCounts + kItemRows, counts);
      gold = g.Gold;
      return VK_Z;
    };
    ShopMenu(g, c.town, c.kind);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(bought, c.goods);
  }
}

TEST(ShopMenu, BuyingAgainStartsAtTheFirstRow) {
  TestGame t("buyrow");
  ReadyGame(t);
  Game& g = t.game;
  g.Gold = 1000;
  // Buy row 2 (テクエリアス), cancel, buy again at once: the first row (13).
  MenuDriver d(t, {VK_Z, VK_DOWN, VK_DOWN, VK_Z, VK_Z, VK_X, VK_Z, VK_Z, VK_X, VK_X});
  int before13 = g.InventoryCounts[13], before16 = g.InventoryCounts[16];
  ShopMenu(g, 2, 1);
  EXPECT_EQ(g.InventoryCounts[16], before16 + 2);  // the cursor stayed while buying
  EXPECT_EQ(g.InventoryCounts[13], before13 + 1);  // and started over on the next 買う
}

TEST(ShopMenu, AcceptingTheOfferEquipsTheNewWeapon) {
  TestGame t("equip");
  ReadyGame(t, 1);
  Game& g = t.game;
  g.Gold = 200;
  // 買う, 鋼鉄の剣, 装備してもらう, cancel goods, leave.
  MenuDriver d(t, {VK_Z, VK_Z, VK_Z, VK_X, VK_X});
  ShopMenu(g, 2, 0);
  EXPECT_EQ(g.WeaponId, 2);
  // Bought sword goes straight on rather than into the bag, and the first technique follows the
  // new weapon.
  EXPECT_EQ(g.InventoryCounts[2], 0);
  EXPECT_EQ(g.InventoryCounts[1], 1);  // the bronze sword went into the bag
  EXPECT_EQ(g.Gold, 200 - 74);
  EXPECT_EQ(g.KnownTechniques[0], 2);
  EXPECT_TRUE(d.Said("せっかく買ったのですから。装備してみてはいかがでしょう。K"));
  EXPECT_TRUE(d.Said("ルイディアは、B鋼鉄の剣Wを装備した。"));
}

TEST(ShopMenu, DecliningTheOfferKeepsThePieceInTheBag) {
  for (int answer : {VK_DOWN, VK_X}) {
    TestGame t("decline");
    ReadyGame(t, 1);
    Game& g = t.game;
    g.Gold = 200;
    // Row 2 of town 2's equipment list, item 8, bought from armour 7.
    std::vector<int> keys = {VK_Z, VK_DOWN, VK_DOWN, VK_Z};  // ヘヴィアーマー
    // Declined either with VK_DOWN and Z on the second row or with VK_X.
    keys.push_back(answer);
    if (answer == VK_DOWN) keys.push_back(VK_Z);
    keys.insert(keys.end(), {VK_X, VK_X});
    MenuDriver d(t, keys);
    ShopMenu(g, 2, 0);
    EXPECT_EQ(g.ArmorId, 7);
    EXPECT_EQ(g.InventoryCounts[8], 1);
    EXPECT_TRUE(d.Said("そうですか。仕方ありませんね。"));
  }
}

TEST(ShopMenu, SellingPaysHalfAndRefusesWhatIsWorthNothing) {
  struct Case { int price; int gold; int wantGold; int wantCount; std::string line; };
  const Case cases[] = {
      {75, 10, 47, 0, "Bライフエール" "W" "ですね。お引取り致します。"},
      {74, 0, 37, 0, "Bライフエール" "W" "ですね。お引取り致します。"},
      {30, 9990, 9999, 0, "Bライフエール" "W" "ですね。お引取り致します。"},  // never above 9999
      {1, 10, 10, 1, "申し訳ございません。これはお引取りできません。"},
      {0, 10, 10, 1, "申し訳ございません。これはお引取りできません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    TestGame t("sell");
    ReadyGame(t);
    Game& g = t.game;
    ClearInventory(g);
    AddItem(g, 13, 1);
    AddItem(g, 14, 1);
    g.ItemData[13][kItemPrice] = static_cast<int16_t>(c.price);
    g.Gold = static_cast<int16_t>(c.gold);
    // 売る, the first item, then cancel the list and leave.
    MenuDriver d(t, {VK_DOWN, VK_Z, VK_Z, VK_X, VK_X});
    ShopMenu(g, 3, 1);
    EXPECT_EQ(g.Gold, c.wantGold);
    EXPECT_EQ(g.InventoryCounts[13], c.wantCount);
    EXPECT_EQ(d.messages, (std::vector<std::string>{kGreeting, c.line, kFarewell}));
  }
}

TEST(ShopMenu, SellingTheLastItemGoesBackToTheFirstChoice) {
  TestGame t("selllast");
  ReadyGame(t);
  Game& g = t.game;
  ClearInventory(g);
  AddItem(g, 14, 1);
  // 売る, sell it; the list does not come back: the first choice does. Then 売る
  // with nothing left, and leave.
  MenuDriver d(t, {VK_DOWN, VK_Z, VK_Z, VK_DOWN, VK_Z, VK_X});
  ShopMenu(g, 3, 1);
  EXPECT_EQ(g.InventorySize, 0);
  EXPECT_EQ(g.Gold, 30 + 9);
  // Five of the six keys were read on BuySell; the key that sold the item is not logged as a list.
  EXPECT_EQ(d.lists, std::vector<int>(5, choice::BuySell));
  EXPECT_TRUE(d.Said("何も持ってないようですが・・・"));
}

TEST(ShopMenu, Inn) {
  struct Case { int town; int gold; std::vector<int> keys; int wantGold; bool slept; std::vector<std::string> lines; };
  const std::string farewell = "またのご利用をお待ちしています。";
  const Case cases[] = {
      {5, 12, {VK_Z}, 0, true,
       {"宿屋へようこそ。一晩B12ＧWです。K", "ごゆっくりとお休み下さい。", "sルイディアs&ＺＺＺＺＺｚｚｚｚｚｚ・・・・・・",
        farewell}},
      {5, 11, {VK_Z, VK_DOWN, VK_Z}, 11, false,
       {"宿屋へようこそ。一晩B12ＧWです。K", "お金が足りませんが・・・", farewell}},
      {2, 50, {VK_Z}, 47, true,
       {"宿屋へようこそ。一晩B3ＧWです。K", "ごゆっくりとお休み下さい。", "sルイディアs&ＺＺＺＺＺｚｚｚｚｚｚ・・・・・・",
        farewell}},
      {3, 50, {VK_X}, 50, false, {"宿屋へようこそ。一晩B6ＧWです。K", farewell}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.town);
    TestGame t("inn");
    ReadyGame(t);
    Game& g = t.game;
    g.MaxHp = 40;
    g.Hp = 3;
    g.MaxTp = 9;
    g.Tp = 0;
    g.Gold = static_cast<int16_t>(c.gold);
    g.MapBgm = 2;
    MenuDriver d(t, c.keys);
    ShopMenu(g, c.town, 2);
    EXPECT_EQ(g.Gold, c.wantGold);
    EXPECT_EQ(g.Hp, c.slept ? 40 : 3);
    EXPECT_EQ(g.Tp, c.slept ? 9 : 0);
    EXPECT_EQ(d.messages, c.lines);
    // Shown counts one showing of the inn list, 10 + town, for each key the case supplies.
    EXPECT_EQ(d.Shown(10 + c.town), static_cast<int>(c.keys.size()));  // every key went to the inn list
  }
}

TEST(InnSleep, RestoresEverythingAndStartsTheMapMusicAgain) {
  TestGame t("sleep");
  ReadyGame(t);
  Game& g = t.game;
  g.MaxHp = 40;
  g.Hp = 1;
  g.Tp = 0;
  g.MinaFlag() = 1;
  g.MapBgm = 2;
  MenuDriver d(t);
  InnSleep(g);
  EXPECT_EQ(g.Hp, 40);
  // MaxTp is left as ReadyGame set it, so only equality with it is checked.
  EXPECT_EQ(g.Tp, g.MaxTp);
  EXPECT_EQ(d.messages, std::vector<std::string>{"sミナs&ＺＺＺＺＺｚｚｚｚｚｚ・・・・・・"});
  const auto& calls = t.platform.audio.calls;
  ASSERT_FALSE(calls.empty());
  // Silence first, the map's piece opened and played afterwards.
  EXPECT_EQ(calls.front().rfind("close", 0), 0u) << calls.front();
  bool opened = false;
  for (const std::string& c : calls) opened = opened || c.find("bg03.mid") != std::string::npos;
  EXPECT_TRUE(opened);
  EXPECT_TRUE(t.platform.audio.playing);
}

TEST(ShopMenu, FrameOfTheWeaponShop) {
  TestGame t("shopframe", true);
  ReadyGame(t);
  Game& g = t.game;
  g.Gold = 500;
  g.MapNumber = 4;
  LoadMap(g, 5);
  ComposeFieldView(g);
  bool saved = false;
  MenuDriver d(t, {VK_Z, VK_DOWN, VK_X, VK_X});
  d.onLook = [&](Game& g) {
    // Weapon shop of town 5, list 5 + 5 × 0, saved once the cursor reaches row 1.
    if (g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == 5 && g.Waiting.row == 1 && !saved)
      saved = t.platform.SaveFrame("zorvane-menus-shop.png");
  };
  ShopMenu(g, 5, 0);
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace zv
