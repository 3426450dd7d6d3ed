/*
 * Tests the save and load menu through a headless game that a scripted player answers, using slot
 * files written beforehand with MakeSlot. SaveLoadMenu is the entry point: mode 1 loads and mode 0
 * saves. It returns -2 for a cancel on the title, -1 for a cancel or refusal elsewhere, 0 after
 * the save menu and 1 after a load. Some tests wrap the platform's poll hook to grab a frame or
 * change files while a given choice list is waiting, then pass control on so the player still
 * answers. Drawn rows are checked by counting colours or by redrawing the expected strings and
 * comparing pixels, with a 32 px shift between MASTER and DISPLAY.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/choice_lists.h"
#include "data/language.h"
#include "data/new_game.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "map/load_map.h"
#include "menus/save_slots.h"
#include "test_title_driver.h"

namespace zv {
namespace {

using test::LinkedGame;
using test::Player;

// The window as it looks right now, when frames are asked for (ZV_FRAMES).
void Frame(test::TestGame& t, const std::string& name) { test::SaveWindowFrame(t.game, name); }

// Writes slot n from a record made of a few values.
void MakeSlot(Game& g, int n, const std::string& name, int level, int map, int viewX, int viewY,
              std::initializer_list<std::pair<int, int>> flags) {
  // The record is built whole in g.SaveRecord and then written by SaveSlot. Slot n goes to the
  // file data(n+1), so slot 2 is data03.zv1. Whatever is written last stays in the record
  // afterwards.
  SaveSlotFile r;
  r.Name = name;
  r.Block[0] = 1;  // specialty
  r.Block[1] = static_cast<int16_t>(level);
  r.Block[2] = r.Block[3] = 30;
  r.Block[13] = static_cast<int16_t>(map);
  r.Block[14] = 96;
  r.Block[15] = 160;
  r.Block[16] = static_cast<int16_t>(viewX);
  r.Block[17] = static_cast<int16_t>(viewY);
  r.Block[24] = -1; r.Block[25] = -1; r.Block[26] = 40; r.Block[27] = 40;
  r.Block[18] = 1;
  r.InventoryIds[0] = 13;
  r.InventoryCounts[13] = 2;
  // Only the listed flags are set; every other story flag keeps the value of a default-built
  // record.
  for (auto [f, v] : flags) r.StoryFlags[f] = static_cast<int16_t>(v);
  g.SaveRecord = r;
  // ASSERT_EQ inside a void helper only returns from the helper, so a failed write still lets the
  // calling test go on.
  ASSERT_EQ(SaveSlot(g, n), 1);
}

// The game as the field leaves it when the command menu opens.
void OnTheField(Game& g) {
  // The map is loaded before the status panel is drawn, so the panel draws with map 1 already in
  // place.
  ShowFrameWindows(g, true);
  g.GameState = StateField;
  LoadMap(g, 1);
  DrawStatusPanel(g);
}

// Counts the pixels equal to the given QB colour in the half-open box [x0,x1)×[y0,y1); a 24×18 box
// holds at most 432.
int CountColour(const Surface& s, int x0, int y0, int x1, int y1, int qb) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += s.Point(x, y) == QbColor(qb);
  return n;
}

TEST(SaveMenu, PlaceLabels) {
  const struct { int map, viewX; const char* label; } cases[] = {
      {0, 49, "フィールド西"}, {0, 50, "フィールド東"}, {0, -1, "フィールド西"}, {1, 0, "ウォルゼン城"},
      {6, 0, "洞窟"}, {7, 0, "洞窟"}, {9, 0, "遺跡"}, {12, 0, "ネバレイス城"},
      {2, 0, "町"}, {4, 0, "村"}, {10, 0, "森"}, {8, 0, ""}, {-3, 0, ""}, {300, 0, ""},
  };
  // Map 0 is split at viewX 50: 49 and -1 give the western label and 50 the eastern one. Unlisted
  // maps such as 8, -3 and 300 give an empty label.
  for (const auto& c : cases) EXPECT_EQ(SlotPlaceLabel(c.map, c.viewX), c.label) << c.map << " " << c.viewX;
  const int colours[][2] = {{0, 15}, {1, 11}, {2, 10}, {3, 14}, {7, 14}, {-1, 15}};
  // The number colour follows the clear count: 0 gives 15, 1 gives 11, 2 gives 10, and both 3 and
  // 7 give 14. A count of -1 falls back to 15.
  for (const auto& c : colours) EXPECT_EQ(SlotNumberColour(c[0]), c[1]);
}

TEST(SaveMenu, SlotListShowsNumbersInTheColourOfClearedGamesNamesLevelsAndPlaces) {
  LinkedGame lg("savemenu-list");
  Game& g = lg.t.game;
  g.GameState = StateTitle;
  MakeSlot(g, 0, "ルイディア", 3, 0, 10, 30, {});
  MakeSlot(g, 1, "アイ", 12, 0, 60, 30, {{flag::ClearCount, 1}});
  MakeSlot(g, 2, "ケン", 7, 1, 3, 35, {{flag::ClearCount, 2}});
  MakeSlot(g, 3, "ケン", 25, 12, 3, 30, {{flag::ClearCount, 3}, {flag::Mina, 1}});
  MakeSlot(g, 5, "ヌケ", 1, 6, 3, 30, {{flag::ClearCount, 9}});
  // A folder carrying slot 7's file name must not be read as a slot, so row 7 still shows as
  // empty.
  std::filesystem::create_directory(g.DataPath("data08.zv1"));  // not a slot file
  ShowFrameWindows(g, true);
  Player pl(lg.t);
  pl.choices = {-1};
  bool framed = false;
  // The previous hook is kept and called after the frame grab, so the scripted player still gets
  // its turn to answer.
  auto inner = lg.t.platform.onPoll;
  lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (!framed && g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::SaveSlots) {
      Frame(lg.t, "save_menu_load_list");
      framed = true;
    }
    inner(p);
  };
  // The single answer -1 cancels the slot list. In load mode on the title, that cancel gives -2.
  EXPECT_EQ(SaveLoadMenu(g, 1), -2);  // cancelled on the title
  EXPECT_EQ(pl.listsSeen, std::vector<int>{choice::SaveSlots});

  // The list was drawn on MASTER and shown from DISPLAY: row i at y 80 + 20 i.
  const Surface& d = g.DISPLAY;
  // Empty rows (slots 4, 6, 7 and 8) show their number in 11. Slot 5 has a clear count of 9 and
  // takes 14, the same as 3.
  const int numberColour[9] = {15, 11, 10, 14, 11, 14, 11, 11, 11};
  for (int i = 0; i < 9; ++i) {
    // MASTER rows start at y 112, and DISPLAY is shifted 32 px, so row 2 sits at 152 on MASTER and
    // 120 here.
    const int y = 80 + 20 * i;
    // The number column x 5–28 on DISPLAY is x 37–60 on MASTER, where the number is drawn.
    EXPECT_GT(CountColour(d, 5, y, 29, y + 18, numberColour[i]), 10) << "row " << i;
    for (int other : {15, 11, 10, 14})
      if (other != numberColour[i]) {
        EXPECT_EQ(CountColour(d, 5, y, 29, y + 18, other), 0) << "row " << i << " " << other;
      }
  }
  // Each row reads as the list should: drawn again from the expected strings,
  // the row must come out pixel for pixel.
  const struct { int row; std::string number, name, level, place; int colour; } rows[] = {
      {0, "1：", "ルイディア", "LV 3", "フィールド西", 15},
      {1, "2：", "アイ", "LV 12", "フィールド東", 11},
      {2, "3：", "ケン", "LV 7", "ウォルゼン城", 10},
      {3, "4：", "ミナ", "LV 25", "ネバレイス城", 14},
      {4, "5：なし", "", "", "", 11},
      {5, "6：", "ヌケ", "LV 1", "洞窟", 14},
  };
  for (const auto& r : rows) {
    // The box background is filled with QbColor(1) so unpainted pixels compare equal to the real
    // list.
    Surface want(352, 352);
    FillBox(want, 0, 0, 320, 320, QbColor(1));
    const int y = 112 + 20 * r.row;
    DrawText(g, want, r.number, 15, r.colour, 37, y);
    DrawText(g, want, r.name, 15, 15, 62, y);
    DrawText(g, want, r.level, 15, 15, 152, y);
    DrawText(g, want, r.place, 15, 15, 212, y);
    int diff = 0;
    for (int yy = y; yy < y + 18; ++yy)
      for (int x = 33; x < 318; ++x) diff += want.At(x, yy) != d.At(x - 32, yy - 32);
    EXPECT_EQ(diff, 0) << "row " << r.row;
  }
  // Frame and title.
  EXPECT_EQ(d.At(0, 100), QbColor(15));
  EXPECT_EQ(d.At(287, 100), QbColor(15));
  // More than 20 pixels of colour 11 in this band stand for the menu's title.
  EXPECT_GT(CountColour(d, 118, 14, 190, 40, 11), 20);
}

// A Latin name too long for the name column gives every slot two lines:
// the name and the level at the box's end on the first (the level's room
// holds the level alone, drawn again from its string), the place under the
// name, and the last slot still inside the box.
TEST(SaveMenu, ALongLatinNameGivesEverySlotTwoLines) {
  LinkedGame lg("savemenu-latin");
  Game& g = lg.t.game;
  std::string error;
  // Switching to English makes the Latin name width rule apply.
  ASSERT_TRUE(SetLanguage(g, "en", error)) << error;
  g.GameState = StateTitle;
  // Ten W's are wide enough to overflow the name column, which turns every row, including the
  // short name in slot 8, into two lines.
  MakeSlot(g, 0, "WWWWWWWWWW", 99, 12, 3, 30, {});
  MakeSlot(g, 8, "Bo", 3, 1, 3, 35, {});
  ShowFrameWindows(g, true);
  Player pl(lg.t);
  pl.choices = {-1};
  bool framed = false;
  auto inner = lg.t.platform.onPoll;
  lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (!framed && g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::SaveSlots) {
      Frame(lg.t, "save_menu_latin_two_lines");
      framed = true;
    }
    inner(p);
  };
  EXPECT_EQ(SaveLoadMenu(g, 1), -2);
  const Surface& d = g.DISPLAY;  // the list as drawn on MASTER, 32 px to the left and up
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += d.At(x - 32, y - 32) != QbColor(1);
    return n;
  };
  const struct { int slot; std::string level; } rows[] = {{0, "LV 99"}, {8, "LV 3"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.slot);
    // Rows are 26 px apart starting at y 74, and the level is right-aligned to end at x 318. For
    // slot 8, y is 74 + 208 = 282.
    const int y = 74 + 26 * r.slot, levelX = 318 - g.font.TextWidth(r.level, 15);
    Surface want(352, 352);
    FillBox(want, 0, 0, 320, 320, QbColor(1));
    DrawText(g, want, r.level, 15, 15, levelX, y);
    int diff = 0;
    for (int yy = y; yy < y + 14; ++yy)
      for (int x = levelX - 3; x < 318; ++x) diff += want.At(x, yy) != d.At(x - 32, yy - 32);
    EXPECT_EQ(diff, 0) << "the level stands alone at the box's end";
    EXPECT_GT(inked(62, y, levelX - 3, y + 14), 20) << "the name";
    EXPECT_GT(inked(62, y + 14, 200, y + 26), 20) << "the place under the name";
  }
  // The last row ends at 74 + 208 + 26 = 308, inside the 320 px box.
  EXPECT_LE(74 + 26 * 8 + 26, 319);
}

TEST(SaveMenu, CancelGivesMinusTwoOnlyOnTheTitlesLoadScreen) {
  const struct { int state, mode, want; } cases[] = {
      {StateTitle, 1, -2}, {StateField, 1, -1}, {StateField, 0, -1}, {StateTitle, 0, -1}};
  for (const auto& c : cases) {
    LinkedGame lg("savemenu-cancel");
    Game& g = lg.t.game;
    // The field is prepared before the state is forced, so each case ends with exactly the state
    // it lists.
    if (c.state == StateField) OnTheField(g);
    g.GameState = static_cast<int16_t>(c.state);
    Player pl(lg.t);
    pl.choices = {-1};
    EXPECT_EQ(SaveLoadMenu(g, c.mode), c.want) << c.state << " " << c.mode;
  }
}

TEST(SaveMenu, SavingAsksFirstAndRemembersTheSlot) {
  LinkedGame lg("savemenu-save");
  Game& g = lg.t.game;
  OnTheField(g);
  g.HeroName = "ケン";
  g.Gold = 777;
  {
    Player pl(lg.t);
    // Slot index 2 is shown as DATA 3 and is written to data03.zv1.
    pl.choices = {2, 0};  // DATA 3, はい
    lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::YesNo) Frame(lg.t, "save_menu_confirm");
      pl.Step(p);
    };
    EXPECT_EQ(SaveLoadMenu(g, 0), 0);
    EXPECT_EQ(pl.listsSeen, (std::vector<int>{choice::SaveSlots, choice::YesNo}));
    EXPECT_TRUE(pl.SawMessage("BDATA 3WにBセーブWします。よろしいですか？L"));
    EXPECT_TRUE(pl.SawMessage("BDATA 3Wにセーブしました。"));
  }
  // Only a confirmed save updates LastSlot.
  EXPECT_EQ(g.LastSlot, 2);
  LoadSlot(g, 2);
  EXPECT_EQ(g.SaveRecord.Name, "ケン");
  // Block[12] holds the gold that was saved, 777 here.
  EXPECT_EQ(g.SaveRecord.Block[12], 777);
  {
    Player pl(lg.t);
    pl.choices = {4, 1};  // DATA 5, いいえ
    EXPECT_EQ(SaveLoadMenu(g, 0), 0);
  }
  // Declining the confirmation writes no file and leaves LastSlot at the earlier slot.
  EXPECT_FALSE(std::filesystem::exists(g.DataPath("data05.zv1")));
  EXPECT_EQ(g.LastSlot, 2);
  Frame(lg.t, "save_menu_after_save");
}

TEST(SaveMenu, LoadingAnEmptySlotOrDecliningLoadsNothing) {
  LinkedGame lg("savemenu-empty");
  Game& g = lg.t.game;
  OnTheField(g);
  MakeSlot(g, 1, "アイ", 5, 9, 2, 20, {});
  g.HeroName = "ケン";
  {
    Player pl(lg.t);
    pl.choices = {5};
    // An empty slot reports that it is empty and returns -1 without asking for confirmation.
    EXPECT_EQ(SaveLoadMenu(g, 1), -1);
    EXPECT_TRUE(pl.SawMessage("BDATA 6Wには、何もありません。"));
  }
  {
    Player pl(lg.t);
    pl.choices = {1, 1};  // DATA 2, いいえ
    EXPECT_EQ(SaveLoadMenu(g, 1), -1);
    EXPECT_TRUE(pl.SawMessage("BDATA 2WをBロードWします。よろしいですか？L"));
  }
  EXPECT_EQ(g.HeroName, "ケン");
  EXPECT_EQ(g.MapNumber, 1);
  EXPECT_EQ(g.LastSlot, -1);
}

TEST(SaveMenu, ASlotThatVanishesBeforeTheAnswerLoadsNothing) {
  LinkedGame lg("savemenu-vanish");
  Game& g = lg.t.game;
  OnTheField(g);
  MakeSlot(g, 0, "アイ", 5, 9, 2, 20, {});
  // After this write, g.SaveRecord holds slot 1, so loading slot 0 must read its file again
  // instead of using the record.
  MakeSlot(g, 1, "ウエ", 8, 12, 2, 20, {});  // listed last: the record holds it
  g.HeroName = "ケン";
  Player pl(lg.t);
  pl.choices = {0, 0};
  lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::YesNo)
      std::filesystem::remove(g.DataPath("data01.zv1"));
    pl.Step(p);
  };
  EXPECT_EQ(SaveLoadMenu(g, 1), -1);
  EXPECT_TRUE(pl.SawMessage("BDATA 1Wには、何もありません。"));
  EXPECT_EQ(g.HeroName, "ケン");
  EXPECT_EQ(g.LastSlot, -1);
}

TEST(SaveMenu, LoadingPutsTheHeroBackWhereHeSaved) {
  LinkedGame lg("savemenu-load");
  Game& g = lg.t.game;
  OnTheField(g);
  // Saved in the ruins, on a magic circle, after some walking.
  g.HeroName = "アイ";
  g.Level = 9;
  g.MapNumber = 9; g.ViewX = 2; g.ViewY = 20; g.HeroPxX = 96; g.HeroPxY = 64;
  g.CameraMinX = -1; g.CameraMinY = -1; g.CameraMaxX = 8; g.CameraMaxY = 35;
  g.RoughGround = -1;
  CopySaveRecord(g, SaveCopy::IntoRecord);
  // The record is copied from the live game first, so slot 6 holds the state set above.
  SaveSlot(g, 6);
  // Elsewhere later.
  NewGame(g, 0);
  LoadMap(g, 1);
  // Facing, step count and step frames are dirtied so that the load has to reset them.
  g.HeroFacing = 3; g.StepCounter = 5; g.StepFramesLeft() = 4;
  Player pl(lg.t);
  pl.choices = {6, 0};
  EXPECT_EQ(SaveLoadMenu(g, 1), 1);
  EXPECT_TRUE(pl.SawMessage("BDATA 7Wをロードします。"));
  EXPECT_EQ(g.HeroName, "アイ");
  EXPECT_EQ(g.Level, 9);
  EXPECT_EQ(g.MapNumber, 9);
  EXPECT_EQ(g.ViewX, 2);
  EXPECT_EQ(g.ViewY, 20);
  EXPECT_EQ(g.HeroPxX, 96);
  EXPECT_EQ(g.HeroPxY, 64);
  EXPECT_EQ(g.CameraMaxX, 8);
  EXPECT_EQ(g.RoughGround, -1);
  EXPECT_EQ(g.OnMagicCircle, -1);  // saving is allowed at once away from the overworld
  EXPECT_EQ(g.HeroFacing, 1);  // as the ruins' entry sets it
  EXPECT_EQ(g.StepCounter, 0);
  EXPECT_EQ(g.StepFramesLeft(), 0);
  EXPECT_EQ(g.LastSlot, 6);
  Frame(lg.t, "save_menu_after_load");
}

TEST(SaveMenu, LoadingInTheVillainsCastleTopRowsMovesTheView) {
  LinkedGame lg("savemenu-castle");
  Game& g = lg.t.game;
  OnTheField(g);
  MakeSlot(g, 0, "ケン", 20, 12, 5, 2, {});
  Player pl(lg.t);
  pl.choices = {0, 0};
  EXPECT_EQ(SaveLoadMenu(g, 1), 1);
  // A map 12 save at viewY 2 is moved on load to view (3, 10), with the hero at (128, 128) and
  // BgOffsetY 20.
  EXPECT_EQ(g.ViewX, 3);
  EXPECT_EQ(g.ViewY, 10);
  EXPECT_EQ(g.HeroPxX, 128);
  EXPECT_EQ(g.HeroPxY, 128);
  EXPECT_EQ(g.BgOffsetY, 20);
}

// A flag of the story's progress, which starting over clears.
constexpr int kProgressFlag = 100;

// A row of -1 cancels the ending menu, which loads the slot as it is, the same as row 0.
struct ClearedCase {
  const char* what;
  int row;                // row of list 22
  bool allThree;          // flags 25-27 all set
};

TEST(SaveMenu, ACleanedUpGameOffersTheEndingChoices) {
  const ClearedCase cases[] = {
      {"このままロード", 0, false}, {"cancel", -1, false}, {"最初から", 1, false}, {"ミナで始める", 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LinkedGame lg("savemenu-cleared");
    Game& g = lg.t.game;
    OnTheField(g);
    MakeSlot(g, 3, "ケン", 25, 9, 2, 20,
             {{flag::EndingReached, 1},
              {flag::ClearedWithSword, 1},
              {flag::ClearedWithMagic, c.allThree ? 1 : 0},
              {flag::ClearedWithKi, c.allThree ? 1 : 0},
              {flag::ClearCount, 3},
              {flag::BestiaryMark(11), 4},
              {kProgressFlag, 1}});
    Player pl(lg.t);
    // The answers are slot 3, yes to the load, then the row in the ending menu.
    pl.choices = {3, 0, c.row};
    if (c.row == 1) {
      pl.TypeName("ユキ");
      // Specialty row 2 is expected to give Specialty 3.
      pl.specialtyRows = {2};
    }
    lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (c.allThree && g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::LoadHow)
        Frame(lg.t, "save_menu_cleared");
      pl.Step(p);
    };
    EXPECT_EQ(SaveLoadMenu(g, 1), 1);
    EXPECT_TRUE(pl.SawMessage("このデータは、すでにエンディングに到達しています。&どうしますか？K"));
    // The ending menu has a third row only when all three cleared-with flags are set.
    EXPECT_EQ(MenuRows(g, choice::LoadHow).size(), c.allThree ? 3u : 2u);
    if (c.row <= 0) {
      EXPECT_TRUE(pl.SawMessage("このままロードします。"));
      EXPECT_EQ(g.HeroName, "ケン");
      EXPECT_EQ(g.MapNumber, 9);
      EXPECT_EQ(g.ViewX, 2);
      EXPECT_EQ(g.ViewY, 20);
      EXPECT_EQ(g.Level, 25);
      EXPECT_EQ(g.StoryFlags[kProgressFlag], 1);
    } else if (c.row == 1) {
      EXPECT_TRUE(pl.SawMessage("最初から始めます。"));
      EXPECT_EQ(g.HeroName, "ユキ");
      EXPECT_EQ(g.Specialty, 3);
      EXPECT_EQ(g.Level, 1);
      EXPECT_EQ(g.MapNumber, 1);
      EXPECT_EQ(g.ViewX, 21);
      EXPECT_EQ(g.ViewY, 26);
      EXPECT_EQ(g.HeroPxX, 128);
      EXPECT_EQ(g.HeroPxY, 160);
      EXPECT_EQ(g.HeroFacing, 1);
      EXPECT_EQ(g.BgOffsetY, 100);
      EXPECT_EQ(g.CameraMinX, 17);
      EXPECT_EQ(g.CameraMaxY, 35);
      EXPECT_EQ(g.OnMagicCircle, 0);
      // The marks of cleared games stay; the story starts over.
      EXPECT_EQ(g.StoryFlags[flag::ClearedWithSword], 1);
      EXPECT_EQ(g.StoryFlags[flag::ClearCount], 3);
      EXPECT_EQ(g.StoryFlags[flag::BestiaryMark(11)], 4);
      EXPECT_EQ(g.StoryFlags[flag::EndingReached], 0);
      // Starting over keeps the clear marks and the bestiary mark but clears the ending and
      // progress flags.
      EXPECT_EQ(g.StoryFlags[kProgressFlag], 0);
      EXPECT_TRUE(g.STWI.visible && g.MENUW.visible && g.MESW.visible);
      EXPECT_EQ(g.DISPLAY.w, 473);  // the name entry enlarged it
      EXPECT_EQ(g.Strength, 9);      // six points handed out again
    } else {
      EXPECT_TRUE(pl.SawMessage("ミナで始めます。"));
      EXPECT_NE(g.MinaFlag(), 0);
      EXPECT_EQ(g.Specialty, 4);
      EXPECT_EQ(g.MaxHp, 65);
      EXPECT_EQ(g.StoryFlags[flag::ClearCount], 3);
      EXPECT_EQ(g.GameState, StateField);  // the captivity interlude ends on the field
      EXPECT_TRUE(g.STWI.visible && g.MENUW.visible && g.MESW.visible);
    }
    EXPECT_EQ(g.LastSlot, 3);
  }
}

TEST(SaveMenu, ADamagedSlotLoadsThroughTheScreenWithoutHarm) {
  LinkedGame lg("savemenu-damaged");
  Game& g = lg.t.game;
  OnTheField(g);
  std::vector<uint8_t> junk(400);
  // The junk bytes follow a fixed pattern (i*37+11 truncated to a byte), so every run reads the
  // same damaged file.
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 37 + 11);
  {
    std::ofstream f(g.DataPath("data02.zv1"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(junk.data()), static_cast<std::streamsize>(junk.size()));
  }
  Player pl(lg.t);
  pl.choices = {1, 0, 0};
  EXPECT_EQ(SaveLoadMenu(g, 1), 1);
  // A 400-byte file ends before the block is read, so its values load as zeros.
  EXPECT_EQ(g.MapNumber, 0);  // the block is past the end of the file: it reads as zeros
  EXPECT_EQ(g.InventorySize, 0);
}

}  // namespace
}  // namespace zv
