#include <gtest/gtest.h>

#include "data/choice_lists.h"
#include "gfx/choose_menu.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

int FlagOf(int key) {
  switch (key) {
    case VK_DOWN: return 2;
    case VK_UP: return 8;
    case VK_X: return 9;
    default: return 10;
  }
}

// Feeds one key per pump while a choice list waits, from a fixed script.
struct KeyScript {
  KeyScript(TestGame& t, std::vector<int> keys) : t(t), keys(std::move(keys)) {
    t.platform.onPoll = [this](HeadlessPlatform& p) {
      if (this->t.game.Waiting.kind != WaitKind::Choice || next >= this->keys.size()) return;
      // One key at a time: the next only after the list took the previous one.
      if (next > 0 && this->t.game.KeyFlags[FlagOf(this->keys[next - 1])] != 0) return;
      rows.push_back(this->t.game.Waiting.row);
      p.Push({EventType::KeyDown, this->keys[next]});
      ++next;
    };
  }
  TestGame& t;
  std::vector<int> keys;
  size_t next = 0;
  std::vector<int> rows;
};

TEST(ChooseMenu, CursorWrapsAtBothEnds) {
  struct Case { std::vector<int> keys; int want; };
  const Case cases[] = {
      {{VK_Z}, 0},
      {{VK_UP, VK_Z}, 3},                  // up from the first row goes to the last
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_Z}, 0},  // down from the last goes to the first
      {{VK_DOWN, VK_X}, -1},
  };
  for (const Case& c : cases) {
    TestGame t("menu");
    t.StartUp();
    KeyScript ks(t, c.keys);
    EXPECT_EQ(ChooseMenu(t.game, choice::BattleCommands), c.want);
  }
}

TEST(ChooseMenu, SoundsForCursorConfirmAndCancel) {
  TestGame t("sounds");
  t.StartUp();
  KeyScript ks(t, {VK_DOWN, VK_Z});
  ChooseMenu(t.game, choice::YesNo);
  std::vector<std::string> want = {"s02.wav", "s03.wav"};
  EXPECT_EQ(t.platform.audio.waves, want);
  t.platform.audio.waves.clear();
  KeyScript ks2(t, {VK_X});
  ChooseMenu(t.game, choice::YesNo);
  EXPECT_EQ(t.platform.audio.waves, std::vector<std::string>{"s24.wav"});
}

TEST(ChooseMenu, ShopListsRememberTheConfirmedRowButNotACancel) {
  TestGame t("shop");
  t.StartUp();
  { KeyScript ks(t, {VK_DOWN, VK_DOWN, VK_Z}); EXPECT_EQ(ChooseMenu(t.game, 7), 2); }
  EXPECT_EQ(t.game.LastMenuRow, 2);
  EXPECT_EQ(t.game.MenuItemIds[2], 16);
  { KeyScript ks(t, {VK_DOWN, VK_X}); EXPECT_EQ(ChooseMenu(t.game, 7), -1); }
  EXPECT_EQ(t.game.LastMenuRow, 2);
  // The next list starts on the remembered row...
  { KeyScript ks(t, {VK_Z}); EXPECT_EQ(ChooseMenu(t.game, 9), 2); }
  // ...unless it is shorter than that.
  t.game.LastMenuRow = 5;
  { KeyScript ks(t, {VK_Z}); EXPECT_EQ(ChooseMenu(t.game, 2), 0); }
}

TEST(ChooseMenu, TechniqueListKeepsItsCursorEvenOnCancel) {
  TestGame t("tech");
  t.StartUp();
  t.game.KnownTechniqueCount = 3;
  t.game.KnownTechniques[0] = 7;
  t.game.KnownTechniques[1] = 8;
  t.game.KnownTechniques[2] = 9;
  { KeyScript ks(t, {VK_DOWN, VK_X}); EXPECT_EQ(ChooseMenu(t.game, choice::Techniques), -1); }
  EXPECT_EQ(t.game.TechniqueCursor, 1);
  { KeyScript ks(t, {VK_DOWN, VK_Z}); EXPECT_EQ(ChooseMenu(t.game, choice::Techniques), 2); }
  EXPECT_EQ(t.game.TechniqueCursor, 2);
}

// The widget alone, with rows, a start row and a panel its caller hands it.
TEST(ChooseFrom, ShowsTheRowsItIsHandedAndCallsThePanelWhereTheCursorGoes) {
  struct Case { int start; std::vector<int> keys; std::vector<int> panelRows; Choice want; };
  const Case cases[] = {
      {2, {VK_DOWN, VK_X}, {2, 0}, {-1, 0}},       // a cancel still tells where the cursor stood
      {1, {VK_UP, VK_UP, VK_Z}, {1, 0, 2}, {2, 2}},
      {7, {VK_Z}, {0}, {0, 0}},                    // a start outside the list starts on the first row
  };
  for (const Case& c : cases) {
    TestGame t("widget");
    t.StartUp();
    std::vector<int> panelRows, labels;
    ChoiceList list{{"あ", "い", "う"}, c.start, [&](Game&, int row) { panelRows.push_back(row); }, 77};
    KeyScript ks(t, c.keys);
    t.platform.onPoll = [&, keys = t.platform.onPoll](HeadlessPlatform& p) {
      if (t.game.Waiting.kind == WaitKind::Choice) labels.push_back(t.game.Waiting.menuId);
      keys(p);
    };
    const Choice got = ChooseFrom(t.game, list);
    EXPECT_EQ(got.row, c.want.row) << c.start;
    EXPECT_EQ(got.cursor, c.want.cursor) << c.start;
    EXPECT_EQ(panelRows, c.panelRows) << c.start;
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), 77);
  }
}

TEST(ChooseMenu, RowsThatDependOnTheGame) {
  TestGame t("rows");
  t.StartUp();
  Game& g = t.game;
  g.MapNumber = 2;
  g.OnMagicCircle = 0;
  auto rows = MenuRows(g, choice::FieldCommands);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3], "－－－－－－");
  g.OnMagicCircle = -1;
  EXPECT_EQ(MenuRows(g, choice::FieldCommands)[3], "セーブ");
  EXPECT_EQ(MenuRows(g, choice::LoadHow).size(), 2u);
  g.StoryFlags[flag::ClearedWithSword] = g.StoryFlags[flag::ClearedWithMagic] = g.StoryFlags[flag::ClearedWithKi] = 1;
  EXPECT_EQ(MenuRows(g, choice::LoadHow).back(), "ミナで始める");
  g.StoryFlags[flag::WarpCount] = 3;
  g.StoryFlags[flag::WarpDestination(0)] = 1;
  g.StoryFlags[flag::WarpDestination(1)] = 4;
  g.StoryFlags[flag::WarpDestination(2)] = 5;
  EXPECT_EQ(MenuRows(g, choice::WarpPlaces),
            (std::vector<std::string>{"ウォルゼン城", "ネバレイス", "リュージョン"}));
  EXPECT_EQ(MenuRows(g, choice::InnFirst).front(), "泊まる  ");
  EXPECT_EQ(MenuRows(g, choice::SaveSlots).back(), "DATA 9");
  EXPECT_TRUE(MenuRows(g, 99).empty());
}

TEST(ChooseMenu, SidePanelsAndClearingOnReturn) {
  TestGame t("panel");
  t.StartUp();
  Surface seen;
  bool captured = false;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (t.game.Waiting.kind == WaitKind::Choice && !captured) {
      seen = t.game.MESW.pic;
      captured = true;
      p.Push({EventType::KeyDown, VK_Z});
    }
  };
  ChooseMenu(t.game, 7);
  ASSERT_TRUE(captured);
  // The goods panel prints its labels in light cyan on the message window.
  bool cyan = false;
  for (uint32_t px : seen.px) cyan |= px == QbColor(11);
  EXPECT_TRUE(cyan);
  EXPECT_EQ(t.game.MESW.pic.px, t.game.MESW.frame.px);
  EXPECT_EQ(t.game.MENUW.pic.px, t.game.MENUW.frame.px);
}

}  // namespace
}  // namespace zv
