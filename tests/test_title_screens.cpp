#include <gtest/gtest.h>

#include <cstdlib>

#include "data/language.h"
#include "data/new_game.h"
#include "gfx/screen.h"
#include "menus/save_slots.h"
#include "shell/handlers.h"
#include "state/choice_ids.h"
#include "state/text.h"
#include "story/new_game_screens.h"
#include "test_title_driver.h"

namespace zv {
namespace {

using test::LinkedGame;
using test::Player;
using test::TestGame;

// The window as it looks right now, when frames are asked for (ZV_FRAMES).
void Frame(test::TestGame& t, const std::string& name) { test::SaveWindowFrame(t.game, name); }

// The picture a form A copy of one hero cell leaves on black.
Surface HeroCellOnBlack(const Game& g, int col, int row) {
  Surface s(32, 32);
  BitBlt(s, 0, 0, 32, 32, g.PLM[20], 32 * col, 32 * row, Rop::SrcAnd);
  BitBlt(s, 0, 0, 32, 32, g.PL[20], 32 * col, 32 * row, Rop::SrcInvert);
  return s;
}

bool SameArea(const Surface& a, int ax, int ay, const Surface& b, int bx, int by, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a.Point(ax + x, ay + y) != b.Point(bx + x, by + y)) return false;
  return true;
}

// ---- logo ------------------------------------------------------------------

TEST(Logo, HeroWalksInWithTheLogoThenTheTitleFollows) {
  LinkedGame lg("logo-walk");
  Game& g = lg.t.game;
  std::vector<int> frames;
  std::vector<int> xs;
  bool walkShot = false;
  lg.t.platform.onPoll = [&](HeadlessPlatform&) {
    if (g.GameState != StateLogo) return;
    if (xs.empty() || xs.back() != g.HeroPxX) {
      xs.push_back(g.HeroPxX);
      frames.push_back(g.HeroFrame);
    }
    if (!walkShot && g.HeroPxX == 253) {
      Frame(lg.t, "logo_walk");
      walkShot = true;
    }
  };
  const uint32_t start = lg.t.platform.Millis();
  LogoScreen(g);
  const uint32_t took = lg.t.platform.Millis() - start;
  // 60 steps of 20 ms, then the still picture for 0.7 s.
  EXPECT_GE(took, 1900u);
  EXPECT_LE(took, 2150u);
  EXPECT_EQ(g.GameState, StateTitle);
  EXPECT_EQ(g.HeroPxX, 0);
  EXPECT_EQ(g.HeroPxY, 0);
  EXPECT_EQ(g.HeroFrame, 0);
  ASSERT_GE(xs.size(), 13u);
  EXPECT_EQ(xs[0], 463);
  EXPECT_EQ(xs[1], 456);
  const std::vector<int> cycle = {1, 1, 0, 0, 0, 2, 2, 2, 0, 0, 0, 1, 1};
  EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 13), cycle);
  EXPECT_EQ(xs.back(), 50);  // the last step lands below 54: the final picture
  // The final picture: logo at (85, 170), the hero facing us just left of it.
  EXPECT_TRUE(SameArea(g.MSCREEN, 85, 170, g.LOGOO, 0, 0, 310, 65));
  EXPECT_TRUE(SameArea(g.MSCREEN, 50, 190, HeroCellOnBlack(g, 0, 0), 0, 0, 32, 32));
  Frame(lg.t, "logo_final");
}

TEST(Logo, ZSkipsToTheFinalPicture) {
  for (int key : {VK_Z, VK_X}) {
    LinkedGame lg("logo-skip");
    Game& g = lg.t.game;
    const uint32_t start = lg.t.platform.Millis();
    lg.t.platform.KeyAt(start + 300, key, true);
    LogoScreen(g);
    const uint32_t took = lg.t.platform.Millis() - start;
    EXPECT_LT(took, 1100u);
    EXPECT_GT(took, 1000u);
    EXPECT_EQ(g.KeyFlags[key::Confirm] + g.KeyFlags[key::Cancel], 0);  // the press was used up
    EXPECT_TRUE(SameArea(g.MSCREEN, 85, 170, g.LOGOO, 0, 0, 310, 65));
    EXPECT_TRUE(SameArea(g.MSCREEN, 53, 190, HeroCellOnBlack(g, 0, 0), 0, 0, 32, 32));
    EXPECT_EQ(g.GameState, StateTitle);
  }
}

// ---- title -----------------------------------------------------------------

int Opens(const TestGame& t, const std::string& file) {
  int n = 0;
  for (const auto& c : t.platform.audio.calls) n += c.rfind("open ", 0) == 0 && c.ends_with(file);
  return n;
}

TEST(Title, SetUpDrawsTheTitleResetsTheMapBackgroundsAndPlaysItsMusic) {
  LinkedGame lg("title-setup");
  Game& g = lg.t.game;
  for (auto& b : g.BgPictureOfMap) b = 9;
  g.LastSlot = 4;
  ShowFrameWindows(g, true);
  Player pl(lg.t);
  bool checked = false;
  lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (!checked && g.Waiting.text == "title") {
      checked = true;
      Frame(lg.t, "title");
      const int16_t want[13] = {0, 1, 0, 0, 1, 1, 0, 1, 6, 2, 6, 6, 3};
      for (int i = 0; i <= 12; ++i) EXPECT_EQ(g.BgPictureOfMap[i], want[i]) << i;
      EXPECT_EQ(g.LastSlot, -1);
      EXPECT_FALSE(g.STWI.visible || g.MENUW.visible || g.MESW.visible);
      EXPECT_EQ(Opens(lg.t, "bg01.mid"), 1);
      // The picture fully unfolded: 512 x 177 shown at 450 x 177 from (8, 53).
      Surface ref(473, 387);
      StretchBlt(ref, 8, 53, 450, 177, g.HAI[8], 0, 0, 512, 177, Rop::SrcCopy);
      EXPECT_TRUE(SameArea(g.MSCREEN, 8, 53, ref, 8, 53, 370, 115));
      // White texts with their light blue shadows, and the cursor on ＳＴＡＲＴ.
      int white = 0, blue = 0, cyan = 0;
      for (int y = 250; y < 310; ++y)
        for (int x = 170; x < 400; ++x) {
          white += g.MSCREEN.At(x, y) == QbColor(15);
          blue += g.MSCREEN.At(x, y) == QbColor(9);
        }
      for (int y = 250; y < 280; ++y)
        for (int x = 140; x < 168; ++x) cyan += g.MSCREEN.At(x, y) == QbColor(11);
      EXPECT_GT(white, 200);
      EXPECT_GT(blue, 50);
      EXPECT_GT(cyan, 100);
      pl.titleRows = {0};
      pl.TypeName("ケン");
      pl.specialtyRows = {0};
    }
    pl.Step(p);
  };
  g.GameState = StateTitle;  // as the main loop runs it
  TitleScreen(g);
  EXPECT_TRUE(checked);
}

TEST(Title, CursorWrapsOverTheTwoRows) {
  LinkedGame lg("title-cursor");
  Game& g = lg.t.game;
  Player pl(lg.t);
  const std::vector<int> keys = {VK_UP, VK_DOWN, VK_DOWN, VK_UP, VK_UP};
  std::vector<int> rows;
  size_t next = 0;
  lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.Waiting.text == "title" && next <= keys.size() && !test::KeysPending(g)) {
      if (next > 0 && rows.size() < next) rows.push_back(g.Waiting.row);
      if (next < keys.size()) {
        p.Push({EventType::KeyDown, keys[next]});
        ++next;
        return;
      }
      ++next;
      pl.titleRows = {0};
      pl.TypeName("ア");
      pl.specialtyRows = {0};
    }
    pl.Step(p);
  };
  g.GameState = StateTitle;  // as the main loop runs it
  TitleScreen(g);
  EXPECT_EQ(rows, (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(g.GameState, StateOpening);
  int moves = 0;
  for (const auto& w : lg.t.platform.audio.waves) moves += w == "s02.wav";
  EXPECT_GE(moves, 5);
}

TEST(Title, StartNamesTheHeroChoosesHisSpecialtyAndGoesToTheOpening) {
  // In English the secret names are typed as the catalogue spells them on
  // the Latin grid, and the plain name they leave is the English one.
  const struct { const char* language; std::string typed, name; int specialty; int16_t gold, weapon; } cases[] = {
      {"ja", "ケン", "ケン", 1, 30, 1},
      {"ja", "ホセムレト", "ルイディア", 2, 9999, 1},
      {"ja", "ケワヌテピ", "ルイディア", 3, 30, 5},
      {"ja", "ホセムレ", "ホセムレ", 1, 30, 1},  // only the whole name counts
      {"en", "Bob", "Bob", 1, 30, 1},
      {"en", "Hosemureto", "Luidia", 2, 9999, 1},
      {"en", "Kewanutepi", "Luidia", 3, 30, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LinkedGame lg("title-start");
    Game& g = lg.t.game;
    std::string error;
    ASSERT_TRUE(SetLanguage(g, c.language, error)) << error;
    Player pl(lg.t);
    pl.titleRows = {0};
    pl.TypeName(c.typed);
    pl.specialtyRows = {c.specialty - 1};
    g.GameState = StateTitle;  // as the main loop runs it
    TitleScreen(g);
    EXPECT_EQ(g.GameState, StateOpening);
    EXPECT_EQ(g.HeroName, c.name);
    EXPECT_EQ(g.Specialty, c.specialty);
    EXPECT_EQ(g.Gold, c.gold);
    EXPECT_EQ(g.WeaponId, c.weapon);
    EXPECT_EQ(g.Level, 1);
    EXPECT_TRUE(g.STWI.visible && g.MENUW.visible && g.MESW.visible);
    EXPECT_EQ(g.Strength, 9);  // the six points of a new hero, all into 腕力
    EXPECT_EQ(pl.screens, (std::vector<std::string>{"title", "name entry", "specialty", "AllocateStatPoints"}));
  }
}

TEST(Title, TheSecretNameStartsThePrincessesGame) {
  const struct { const char* language; const char* typed; const char* name; } cases[] = {
      {"ja", "ヌケ", "ルイディア"},
      {"en", "Nuke", "Luidia"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LinkedGame lg("title-secret");
    Game& g = lg.t.game;
    std::string error;
    ASSERT_TRUE(SetLanguage(g, c.language, error)) << error;
    Player pl(lg.t);
    pl.titleRows = {0};
    pl.TypeName(c.typed);
    g.GameState = StateTitle;  // as the main loop runs it
    TitleScreen(g);
    EXPECT_EQ(g.HeroName, c.name);
    EXPECT_NE(g.MinaFlag(), 0);
    EXPECT_EQ(g.Specialty, 4);
    EXPECT_EQ(g.MaxHp, 65);
    EXPECT_EQ(g.GameState, StateField);  // left so by the captivity interlude
    EXPECT_TRUE(g.STWI.visible && g.MENUW.visible && g.MESW.visible);
    for (const auto& s : pl.screens) {
      EXPECT_NE(s, "specialty");
      EXPECT_NE(s, "AllocateStatPoints");
    }
  }
}

TEST(Title, ContinueLoadsAndCancelBringsTheWholeTitleBack) {
  LinkedGame lg("title-continue");
  Game& g = lg.t.game;
  g.HeroName = "アイ";
  g.Level = 7;
  g.MapNumber = 1;
  g.ViewX = 3; g.ViewY = 35; g.HeroPxX = 128; g.HeroPxY = 256;
  g.CameraMinX = -1; g.CameraMinY = -1; g.CameraMaxX = 7; g.CameraMaxY = 35;
  CopySaveRecord(g, SaveCopy::IntoRecord);
  SaveSlot(g, 1);
  g.HeroName = "ルイディア";
  g.Level = 1;
  Player pl(lg.t);
  pl.titleRows = {1, 1};
  // Cancel the list, then an empty slot (the list opens again), then slot 2.
  pl.choices = {-1, 4, 1, 0};
  g.GameState = StateTitle;  // as the main loop runs it
  TitleScreen(g);
  EXPECT_EQ(pl.listsSeen, (std::vector<int>{choice::SaveSlots, choice::SaveSlots, choice::SaveSlots, choice::YesNo}));
  EXPECT_TRUE(pl.SawMessage("Wには、何もありません。"));
  EXPECT_EQ(Opens(lg.t, "bg01.mid"), 2);  // the title was set up twice
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(g.HeroName, "アイ");
  EXPECT_EQ(g.Level, 7);
  EXPECT_EQ(g.MapNumber, 1);
  EXPECT_EQ(g.LastSlot, 1);
  EXPECT_TRUE(g.STWI.visible);
  EXPECT_NE(g.STWI.pic.px, g.STWI.frame.px);  // the status panel was drawn
  Frame(lg.t, "title_after_continue");
}

// ---- name entry and specialty ------------------------------------------------

TEST(NameEntry, GridHasTwentyColumnsWithTheCommandsAtTheEnd) {
  TestGame t("grid");
  const Game& g = t.game;
  EXPECT_EQ(NameGridCell(g, 1, 0), "ア");
  EXPECT_EQ(NameGridCell(g, 20, 1), "←");
  EXPECT_EQ(NameGridCell(g, 20, 2), "→");
  EXPECT_EQ(NameGridCell(g, 20, 3), "削");
  EXPECT_EQ(NameGridCell(g, 20, 4), "終");
  EXPECT_EQ(NameGridCell(g, 17, 4), "ー");
  EXPECT_EQ(NameGridCell(g, 8, 1), "　");
  EXPECT_EQ(NameGridCell(g, 0, 0), "");
  EXPECT_EQ(NameGridCell(g, 21, 0), "");
}

TEST(NameEntry, TypingNames) {
  const struct { std::vector<std::string> cells; std::string name; } cases[] = {
      {{"終"}, "ルイディア"},
      {{"ア", "イ", "ウ", "エ", "オ", ""}, "アイウエオ"},  // the cursor jumped onto 終
      {{"ア", "イ", "ウ", "エ", "オ", "カ", "終"}, "アイウエカ"},  // no sixth character
      {{"ア", "イ", "削", "ウ", "終"}, "アウ"},    // 削 on an empty slot moves left
      {{"ア", "→", "イ", "終"}, "アイ"},          // empty slots are skipped
      {{"ア", "イ", "←", "←", "ウ", "終"}, "ウイ"},
      {{"→", "→", "→", "→", "→", "→", "ア", ""}, "ア"},  // → stops at the fifth slot
      {{"　", "ー", "終"}, "ー"},                 // a blank cell does nothing
      {{"ア", "削", "削", "終"}, "ルイディア"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t("name-entry");
    t.StartUp();
    Player pl(t);
    for (const auto& cell : c.cells) pl.cells.push_back(cell);
    NameEntry(t.game);
    EXPECT_EQ(t.game.HeroName, c.name);
    EXPECT_TRUE(pl.cells.empty());
    EXPECT_EQ(t.game.DISPLAY.w, 473);
    EXPECT_EQ(t.game.DISPLAY.h, 417);
  }
}

// In English the grid is Latin, a name has up to ten letters, and the
// default name is Latin too; the saved name keeps its ten bytes.
TEST(NameEntry, TypingLatinNames) {
  const struct { std::vector<std::string> cells; std::string name; } cases[] = {
      {{"終"}, "Luidia"},
      {{"B", "o", "b", "終"}, "Bob"},
      {{"A", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", ""}, "Abcdefghik"},  // no eleventh letter
      {{"B", "o", "削", "x", "終"}, "Bx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir files("name-latin-files");
    TestGame t("name-latin", true);
    t.game.saveDir = t.game.configDir = files.path();
    t.StartUp(StartOptions{.language = "en"});
    ASSERT_EQ(t.game.language, "en");
    Player pl(t);
    for (const auto& cell : c.cells) pl.cells.push_back(cell);
    bool shot = false;
    t.platform.onPoll = [&](HeadlessPlatform& p) {
      // The grid with the name typed, the cursor on its way to End.
      if (!shot && pl.cells.size() == 1 && t.game.Waiting.text == "name entry") {
        Frame(t, "name_entry_en_" + c.name);
        shot = true;
      }
      pl.Step(p);
    };
    NameEntry(t.game);
    EXPECT_EQ(t.game.HeroName, c.name);
    EXPECT_TRUE(pl.cells.empty());
    // Saved and read back whole.
    SaveSlotFile r;
    r.Name = t.game.HeroName;
    const std::vector<uint8_t> bytes = SlotFileBytes(r);
    EXPECT_EQ(ParseSlotBytes(bytes.data(), bytes.size()).Name, c.name);
  }
}

TEST(NameEntry, CursorWrapsAroundTheGrid) {
  TestGame t("name-wrap");
  t.StartUp();
  Game& g = t.game;
  Player pl(t);
  const std::vector<int> keys = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
  std::vector<std::pair<int, int>> seen;
  size_t next = 0;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.Waiting.text == "name entry" && next <= keys.size() && !test::KeysPending(g)) {
      if (next > 0 && seen.size() < next) seen.push_back({g.Waiting.menuId, g.Waiting.row});
      if (next < keys.size()) {
        p.Push({EventType::KeyDown, keys[next++]});
        return;
      }
      ++next;
      pl.cells = {"終"};
    }
    pl.Step(p);
  };
  NameEntry(g);
  const std::vector<std::pair<int, int>> want = {{20, 0}, {20, 4}, {1, 4}, {1, 0}};
  EXPECT_EQ(seen, want);
}

TEST(NameEntry, ScreenShowsTheGridTheNameAndBothCursors) {
  LinkedGame lg("name-look");
  Game& g = lg.t.game;
  Player pl(lg.t);
  pl.cells = {"ケ", "ン"};
  bool looked = false;
  lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (!looked && pl.cells.empty() && g.Waiting.text == "name entry" && !test::KeysPending(g)) {
      looked = true;
      Frame(lg.t, "name_entry");
      // The name cursor bar under the third slot, the grid cursor around ン.
      for (int x = 230; x <= 243; ++x) EXPECT_EQ(g.MSCREEN.At(x, 141), QbColor(11)) << x;
      EXPECT_EQ(g.MSCREEN.At(215, 141), QbColor(0));
      EXPECT_EQ(g.MSCREEN.At(20 * 10 + 17, 17 * 4 + 185), QbColor(11));
      EXPECT_EQ(g.MSCREEN.At(20 * 10 + 35, 17 * 4 + 185), QbColor(11));
      pl.cells = {"終"};
    }
    pl.Step(p);
  };
  NameEntry(g);
  EXPECT_TRUE(looked);
  EXPECT_EQ(g.HeroName, "ケン");
}

// The grid cursor crosses every cell, row by row and back up, and then
// jumps from the fifth letter onto 終: wherever it has been, the letters are
// whole again, pixel for pixel as the grid was drawn.
TEST(NameEntry, TheCursorLeavesTheLettersItPassedWhole) {
  TestGame t("name-trail");
  t.StartUp();
  Game& g = t.game;
  Player pl(t);
  std::vector<int> keys;
  for (int r = 0; r < 5; ++r) {
    keys.insert(keys.end(), 20, VK_RIGHT);  // round the row and back to column 1
    keys.push_back(VK_DOWN);
  }
  keys.insert(keys.end(), {VK_UP, VK_LEFT, VK_UP, VK_LEFT});
  size_t next = 0;
  int looked = 0;
  // Everything of the grid but the cursor's own outline shows the grid's picture.
  auto lettersWhole = [&](const char* when) {
    const int col = g.Waiting.menuId, row = g.Waiting.row;
    const int x1 = 20 * col + 17, y1 = 17 * row + 180, x2 = 20 * col + 35, y2 = 17 * row + 195;
    int spoilt = 0;
    for (int y = 170; y < 275; ++y)
      for (int x = 30; x < 450; ++x) {
        const bool outline = ((x == x1 || x == x2) && y >= y1 && y <= y2) ||
                             ((y == y1 || y == y2) && x >= x1 && x <= x2);
        if (!outline && g.MSCREEN.At(x, y) != g.DISPLAY.At(x, y)) ++spoilt;
      }
    EXPECT_EQ(spoilt, 0) << when << ": pixels of the grid differ from its picture, cursor at column " << col
                         << ", row " << row;
    ++looked;
  };
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.Waiting.text == "name entry" && !test::KeysPending(g) && pl.cells.empty()) {
      if (next < keys.size()) {
        p.Push({EventType::KeyDown, keys[next++]});
        return;
      }
      if (next == keys.size()) {
        ++next;
        lettersWhole("after crossing the grid");
        pl.cells = {"ヤ", "ラ", "ゼ", "ア", "ア"};
      } else if (next == keys.size() + 1) {
        ++next;
        EXPECT_EQ(g.Waiting.menuId, 20) << "the fifth letter moves the cursor onto 終";
        lettersWhole("after the jump onto 終");
        Frame(t, "name_entry_trail");
        pl.cells = {"終"};
      }
    }
    pl.Step(p);
  };
  NameEntry(g);
  EXPECT_EQ(looked, 2);
  EXPECT_EQ(g.HeroName, "ヤラゼアア");
}

TEST(NameEntry, TheEmptyNameShowsItsCursorBarFromTheStart) {
  TestGame t("name-start");
  t.StartUp();
  Game& g = t.game;
  Player pl(t);
  bool looked = false;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (!looked && g.Waiting.text == "name entry") {
      looked = true;
      EXPECT_EQ(g.MSCREEN.At(205, 141), QbColor(11));
      pl.cells = {"終"};
    }
    pl.Step(p);
  };
  NameEntry(g);
  EXPECT_TRUE(looked);
}

// In every language each specialty's name stands clear of what it does:
// on each row the name's ink (cyan) ends before the text's (white) begins.
TEST(SpecialtyChoice, RowsWrapAndGiveTheSpecialty) {
  const struct { int row; int specialty; } cases[] = {{0, 1}, {1, 2}, {2, 3}};
  for (const char* language : {"ja", "en"})
    for (const auto& c : cases) {
      SCOPED_TRACE(language);
      LinkedGame lg("specialty");
      Game& g = lg.t.game;
      std::string error;
      ASSERT_TRUE(SetLanguage(g, language, error)) << error;
      Player pl(lg.t);
      pl.specialtyRows = {c.row};  // the player presses up: 0 -> 2 -> 1
      bool shot = false;
      lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
        if (!shot && c.row == 2 && g.Waiting.text == "specialty" && g.Waiting.row == 2) {
          shot = true;
          Frame(lg.t, std::string("specialty") + (Japanese(g) ? "" : "_en"));
          for (int row = 0; row < 3; ++row) {
            int nameEnds = -1, aboutStarts = g.DISPLAY.w;
            for (int y = 170 + 15 * row; y < 185 + 15 * row; ++y)
              for (int x = 24; x < g.DISPLAY.w; ++x) {
                if (g.DISPLAY.At(x, y) == QbColor(11)) nameEnds = std::max(nameEnds, x);
                if (g.DISPLAY.At(x, y) == QbColor(15)) aboutStarts = std::min(aboutStarts, x);
              }
            EXPECT_GT(nameEnds, 24) << "row " << row;
            EXPECT_LT(nameEnds, aboutStarts) << "row " << row << ": the name runs into its text";
          }
        }
        pl.Step(p);
      };
      g.Specialty = 0;
      SpecialtyChoice(g);
      EXPECT_EQ(g.Specialty, c.specialty);
    }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// The whole road through the main loop: logo, title, ＣＯＮＴＩＮＵＥ, the field.
TEST(Title, MainLoopGoesFromTheLogoThroughTheTitleOntoTheLoadedField) {
  LinkedGame lg("title-mainloop");
  Game& g = lg.t.game;
  g.HeroName = "ミナト";
  g.MapNumber = 1;
  g.ViewX = 3; g.ViewY = 35; g.HeroPxX = 128; g.HeroPxY = 256;
  g.CameraMinX = -1; g.CameraMinY = -1; g.CameraMaxX = 7; g.CameraMaxY = 35;
  CopySaveRecord(g, SaveCopy::IntoRecord);
  SaveSlot(g, 0);
  NewGame(g, 0);
  g.GameState = StateLogo;
  Player pl(lg.t);
  pl.titleRows = {1};
  pl.choices = {0, 0};
  int fieldPasses = 0;
  for (int pass = 0; pass < 2000 && fieldPasses < 5; ++pass) {
    MainLoopPass(g);
    if (g.GameState == StateField) ++fieldPasses;
  }
  EXPECT_EQ(fieldPasses, 5);
  EXPECT_EQ(g.HeroName, "ミナト");
  EXPECT_EQ(g.MapNumber, 1);
  Frame(lg.t, "field_after_continue");
}

}  // namespace
}  // namespace zv
