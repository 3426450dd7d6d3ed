#include <gtest/gtest.h>

#include "data/language.h"
#include "gfx/field_view.h"
#include "gfx/text.h"
#include "map/load_map.h"
#include "menus/field_menu.h"
#include "menus/inventory.h"
#include "menus/status_screen.h"
#include "state/choice_ids.h"
#include "test_menus_support.h"

namespace zv {
namespace {

using test::ClearInventory;
using test::MenuDriver;
using test::ReadyGame;
using test::TestGame;

// A game whose hero knows フルラ (7, 3 TP), フルラリオン (9, 7 TP) and ファライア (8).
void Healer(Game& g) {
  g.KnownTechniqueCount = 3;
  g.KnownTechniques[0] = 7;
  g.KnownTechniques[1] = 9;
  g.KnownTechniques[2] = 8;
  g.TechniqueCursor = 0;
  g.MaxHp = 300;
  g.Hp = 100;
}

TEST(FieldMenu, HealingTechniques) {
  struct Case {
    const char* what;
    int row, tp, hp, wantTp;
    bool healed;
    std::string refusal;
  };
  const Case cases[] = {
      {"exactly the cost", 0, 3, 100, 0, true, ""},
      {"the big one", 1, 10, 100, 3, true, ""},
      {"at full HP", 0, 5, 300, 2, true, ""},
      {"too little TP", 1, 6, 100, 6, false, "ＴＰが足りない。"},
      {"not a field technique", 2, 20, 100, 20, false, "今使っても意味がない。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t("cast");
    ReadyGame(t, 2);
    Game& g = t.game;
    Healer(g);
    g.Tp = static_cast<int16_t>(c.tp);
    g.Hp = static_cast<int16_t>(c.hp);
    std::vector<int> keys = {VK_DOWN, VK_Z};  // 特殊技
    for (int i = 0; i < c.row; ++i) keys.push_back(VK_DOWN);
    keys.push_back(VK_Z);
    MenuDriver d(t, keys);
    FieldMenu(g);
    EXPECT_EQ(g.Tp, c.wantTp);
    if (c.healed) {
      const int t7 = g.KnownTechniques[c.row];
      ASSERT_EQ(d.messages.size(), 2u);
      EXPECT_EQ(d.messages[0], "ルイディアは、B" + g.TechniqueNames[t7] + "Wを唱えた。");
      // The message tells the rolled amount even when HP was already full.
      const std::string& m = d.messages[1];
      ASSERT_EQ(m.rfind("ＨＰがB", 0), 0u);
      int amount = std::stoi(m.substr(std::string("ＨＰがB").size()));
      EXPECT_GE(amount, g.TechniqueData[t7][kTechLow]);
      EXPECT_LE(amount, g.TechniqueData[t7][kTechHigh]);
      EXPECT_EQ(g.Hp, std::min(300, c.hp + amount));
      EXPECT_EQ(m, "ＨＰがB" + Num(amount) + "W回復した。");
    } else {
      EXPECT_EQ(g.Hp, c.hp);
      EXPECT_EQ(d.messages, std::vector<std::string>{c.refusal});
    }
    EXPECT_EQ(d.Shown(choice::FieldCommands), 2);  // the menu closed after the command
  }
}

TEST(FieldMenu, ThePrincessCastsUnderHerOwnName) {
  TestGame t("castmina");
  ReadyGame(t, 2);
  Game& g = t.game;
  Healer(g);
  g.MinaFlag() = 1;
  g.Tp = 10;
  MenuDriver d(t, {VK_DOWN, VK_Z, VK_Z});
  FieldMenu(g);
  ASSERT_FALSE(d.messages.empty());
  EXPECT_EQ(d.messages[0], "ミナは、BフルラWを唱えた。");
}

TEST(FieldMenu, CancellingAnyListClosesTheWholeMenu) {
  struct Case { const char* what; std::vector<int> keys; int commandKeys; };
  const Case cases[] = {
      {"the command list", {VK_X}, 1},
      {"the technique list", {VK_DOWN, VK_Z, VK_X}, 2},
      {"the item list", {VK_DOWN, VK_DOWN, VK_Z, VK_X}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t("cancel");
    ReadyGame(t);
    Game& g = t.game;
    MenuDriver d(t, c.keys);
    FieldMenu(g);
    EXPECT_EQ(d.next, c.keys.size());
    EXPECT_EQ(d.Shown(choice::FieldCommands), c.commandKeys);  // the command list did not come back
    EXPECT_TRUE(d.messages.empty());
  }
}

TEST(FieldMenu, ItemsAreChosenAndUsed) {
  TestGame t("menuitem");
  ReadyGame(t);
  Game& g = t.game;
  g.Hp = 1;
  // 道具, the first item (ライフエール).
  MenuDriver d(t, {VK_DOWN, VK_DOWN, VK_Z, VK_Z});
  FieldMenu(g);
  EXPECT_EQ(g.InventoryCounts[13], 2);
  EXPECT_GT(g.Hp, 1);
  ASSERT_FALSE(d.messages.empty());
  EXPECT_EQ(d.messages[0], "ルイディアは、BライフエールWを使った。");
}

TEST(FieldMenu, NoItems) {
  TestGame t("noitems");
  ReadyGame(t);
  Game& g = t.game;
  ClearInventory(g);
  MenuDriver d(t, {VK_DOWN, VK_DOWN, VK_Z});
  FieldMenu(g);
  EXPECT_EQ(d.messages, std::vector<std::string>{"道具は、何も持っていません。"});
}

TEST(FieldMenu, SavingOnlyOnTheFieldOrAMagicCircle) {
  struct Case { int map; int circle; bool saveOpens; };
  const Case cases[] = {{0, 0, true}, {8, -1, true}, {2, 0, false}};
  for (const Case& c : cases) {
    TestGame t("save");
    ReadyGame(t);
    Game& g = t.game;
    g.MapNumber = static_cast<int16_t>(c.map);
    g.OnMagicCircle = static_cast<int16_t>(c.circle);
    std::vector<std::string> rows;
    MenuDriver d(t, {VK_UP, VK_UP, VK_Z});
    d.onLook = [&](Game& g) {
      if (g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::FieldCommands && g.Waiting.row == 3)
        rows.push_back(g.Waiting.text);
    };
    FieldMenu(g);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], c.saveOpens ? "セーブ" : "－－－－－－");
    // The dashed row closes silently; the real one opens the save screen,
    // which the driver answers with X.
    EXPECT_TRUE(d.messages.empty());
    EXPECT_EQ(d.Shown(choice::FieldCommands), 3);
  }
}

TEST(FieldMenu, ALoadThatLoadsNothingShowsTheCommandsAgain) {
  TestGame t("load");
  ReadyGame(t);
  Game& g = t.game;
  // ロード (the load screen is left without loading), then close.
  MenuDriver d(t, {VK_UP, VK_Z});
  FieldMenu(g);
  EXPECT_GE(d.Shown(choice::FieldCommands), 3);  // two keys, then the list again, closed with X
}

TEST(StatusScreen, SheetNameAndClearMarks) {
  // In English the name is centred on x=184 by its width (nameX 0).
  struct Case { std::string name; bool mina; int nameX; bool cleared; const char* language = "ja"; };
  const Case cases[] = {
      {"ルイディア", false, 147, false},
      {"ルイディア", true, 169, true},
      {"アイ", false, 169, false},
      {"Luidia", false, 0, false, "en"},
      {"Wmmmmmmmmm", false, 0, false, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t("status", true);
    ReadyGame(t);
    Game& g = t.game;
    std::string error;
    ASSERT_TRUE(SetLanguage(g, c.language, error)) << error;
    g.HeroName = c.name;
    g.MinaFlag() = c.mina ? 1 : 0;
    if (c.cleared) {
      g.StoryFlags[flag::ClearCount] = 1;
      g.StoryFlags[flag::ClearedWithMagic] = 1;
      g.StoryFlags[flag::QuickMode] = 1;
    }
    g.MapNumber = 0;
    LoadMap(g, 0);
    ComposeFieldView(g);
    Surface sheet;
    MenuDriver d(t);
    d.onLook = [&](Game& g) {
      if (g.Waiting.kind == WaitKind::Other && g.Waiting.text == "StatusScreen" && sheet.Empty()) {
        sheet = g.DISPLAY;
        if (c.cleared) t.platform.SaveFrame("zorvane-menus-status.png");
      }
    };
    StatusScreen(g);
    ASSERT_FALSE(sheet.Empty());
    // The name: the leftmost light cyan pixel of its line (sheet row 40 is
    // DISPLAY row 8, column x is x - 32).
    int left = 1000, right = -1;
    for (int y = 8; y < 24; ++y)
      for (int x = 0; x < 288; ++x)
        if (sheet.At(x, y) == QbColor(11)) left = std::min(left, x), right = std::max(right, x);
    if (c.nameX) {
      EXPECT_GE(left, c.nameX - 32);
      EXPECT_LE(left, c.nameX - 32 + 3);
    } else {
      EXPECT_NEAR((left + right) / 2, 184 - 32, 3) << "centred";
    }
    EXPECT_EQ(sheet.At(0, 0), QbColor(15));    // the frame
    EXPECT_EQ(sheet.At(10, 10), QbColor(1));   // on blue
    if (c.cleared) {
      ASSERT_EQ(d.messages.size(), 1u);
      EXPECT_EQ(d.messages[0],
                "ゲームモード:BサクサクモードW&剣術:B－－－－W&魔法:Bクリア済W&気功:B－－－－&WL");
    } else {
      EXPECT_TRUE(d.messages.empty());
    }
    // Afterwards the map is back.
    EXPECT_NE(g.DISPLAY.At(10, 10), QbColor(1));
  }
}

TEST(StatusScreen, AttackLineShowsWeaponPowerThenStrength) {
  TestGame t("statusattack", true);
  ReadyGame(t);
  Game& g = t.game;
  g.WeaponId = 1;  // power 10
  g.Strength = 5;
  Surface sheet;
  MenuDriver d(t);
  d.onLook = [&](Game& g) {
    if (g.Waiting.kind == WaitKind::Other && sheet.Empty()) sheet = g.DISPLAY;
  };
  StatusScreen(g);
  ASSERT_FALSE(sheet.Empty());
  // The same line drawn on its own must match the sheet's row.
  Surface want(352, 352);
  FillBox(want, 0, 0, 351, 351, QbColor(1));
  DrawText(g, want, "10 + 5", 15, 15, 182, 280);
  for (int y = 280; y < 296; ++y)
    for (int x = 182; x < 300; ++x) EXPECT_EQ(sheet.At(x - 32, y - 32), want.At(x, y)) << x << "," << y;
}

// The whole sheet, every row, against the same sheet drawn from its layout:
// labels at x 92 in light cyan, values at x 182 in white, rows 20 apart.
TEST(StatusScreen, EveryRowShowsItsOwnValue) {
  TestGame t("statusrows", true);
  ReadyGame(t);
  Game& g = t.game;
  // Every number different, so a row showing another row's value shows.
  g.HeroName = "ルイディア";
  g.Specialty = 3;
  g.Level = 23; g.Hp = 87; g.MaxHp = 96; g.Tp = 41; g.MaxTp = 55;
  g.Strength = 34; g.Defense = 29; g.Agility = 31;
  g.WeaponId = 4;   // アイスソード, power 33
  g.ArmorId = 10;   // ウィングガーダー, power 30
  Surface sheet;
  MenuDriver d(t);
  d.onLook = [&](Game& g) {
    if (g.Waiting.kind == WaitKind::Other && g.Waiting.text == "StatusScreen" && sheet.Empty()) sheet = g.DISPLAY;
  };
  StatusScreen(g);
  ASSERT_FALSE(sheet.Empty());

  Surface want(352, 352);
  FillBox(want, 0, 0, 320, 320, QbColor(1));
  DrawBox(want, 32, 32, 319, 319, QbColor(15));
  DrawText(g, want, "ルイディア", 15, 11, 147, 40);
  const std::pair<const char*, const char*> rows[] = {
      {"・特技", "気功"},           {"・レベル ", "23"},   {"・ＨＰ ", "87"},
      {"・最大ＨＰ ", "96"},        {"・ＴＰ ", "41"},     {"・最大ＴＰ ", "55"},
      {"・腕力 ", "34"},            {"・守備力 ", "29"},   {"・すばやさ ", "31"},
      {"・武器 ", "アイスソード"},  {"・防具 ", "ウィングガーダー"},
      {"・攻撃力 ", "33 + 34"},     {"・防御力 ", "30 + 29"},
  };
  int y = 60;
  for (const auto& [label, value] : rows) {
    DrawText(g, want, label, 15, 11, 92, y);
    DrawText(g, want, value, 15, 15, 182, y);
    y += 20;
  }
  // The sheet shows the square (32, 32)-(319, 319) of what was drawn.
  for (int y = 0; y < 288; ++y) {
    int wrong = 0, firstX = -1;
    for (int x = 0; x < 288; ++x)
      if (sheet.At(x, y) != want.At(x + 32, y + 32) && wrong++ == 0) firstX = x + 32;
    EXPECT_EQ(wrong, 0) << "sheet row y " << y + 32 << " (text row " << (y + 32 - 60) / 20 << "), first at x " << firstX;
  }
}

// The specialty row names each specialty; an unknown value counts as 剣術.
TEST(StatusScreen, SpecialtyNames) {
  TestGame t("statusspecialty", true);
  ReadyGame(t);
  Game& g = t.game;
  const std::pair<int, const char*> cases[] = {{1, "剣術"}, {2, "魔法"}, {3, "気功"}, {4, "？？"}, {0, "剣術"}, {9, "剣術"}};
  for (const auto& [specialty, name] : cases) {
    SCOPED_TRACE(specialty);
    g.Specialty = static_cast<int16_t>(specialty);
    Surface sheet;
    MenuDriver d(t);
    d.onLook = [&](Game& g) {
      if (g.Waiting.kind == WaitKind::Other && g.Waiting.text == "StatusScreen" && sheet.Empty()) sheet = g.DISPLAY;
    };
    StatusScreen(g);
    ASSERT_FALSE(sheet.Empty());
    Surface want(352, 352);
    FillBox(want, 0, 0, 320, 320, QbColor(1));
    DrawText(g, want, name, 15, 15, 182, 60);
    for (int y = 60; y < 78; ++y)
      for (int x = 182; x < 300; ++x) ASSERT_EQ(sheet.At(x - 32, y - 32), want.At(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace zv
