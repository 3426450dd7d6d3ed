// The two screens of a new game: the hero's name from a katakana grid, and
// the choice of his specialty.
#include "story/new_game_screens.h"

#include <string>

#include "audio/audio.h"
#include "base/font.h"
#include "data/new_game.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "map/load_map.h"
#include "menus/level_up.h"
#include "state/direction.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/text.h"
#include "story/story_screens.h"

namespace zv {

namespace {

// Five rows of twenty cells; column 20 of rows 1-4 holds the commands.
const char* const kGridRows[5] = {
    "アカサタナハマヤラワガザダバパァャ　！　",
    "イキシチニヒミ　リ　ギジヂビピィュ　？←",
    "ウクスツヌフムユルヲグズヅブプゥョ　＠→",
    "エケセテネヘメ　レ　ゲゼデベペェッ　：削",
    "オコソトノホモヨロンゴゾドボポォー　．終",
};
const char* const kBlank = "　";

// The whole-screen pictures use all of DISPLAY; once enlarged it stays so.
void EnlargeDisplay(Game& g) {
  if (g.DISPLAY.w != 473 || g.DISPLAY.h != 417) g.DISPLAY.Resize(473, 417);
}

struct NameSlots {
  std::string slot[5] = {kBlank, kBlank, kBlank, kBlank, kBlank};
  int cursor = 0;

  void Show(Game& g) const {
    FillBox(g.MSCREEN, 200, 120, 400, 165, QbColor(0));
    for (int i = 0; i < 5; ++i) DrawText(g, g.MSCREEN, slot[i], 15, 15, 200 + 15 * i, 125);
    FillBox(g.MSCREEN, 200 + 15 * cursor, 140, 213 + 15 * cursor, 142, QbColor(11));
  }
  std::string Joined() const {
    std::string name;
    for (const std::string& s : slot)
      if (s != kBlank) name += s;
    return name;
  }
};

void GridCursor(Game& g, int col, int row) {
  DrawBox(g.MSCREEN, 20 * col + 17, 17 * row + 180, 20 * col + 35, 17 * row + 195, QbColor(11));
}

// Takes the grid cursor away by putting back what its outline covered, from
// the picture the screen was revealed from: the letters reach into the top
// row and right column of their box, and a black box would eat into them.
void EraseGridCursor(Game& g, int col, int row) {
  const int x1 = 20 * col + 17, y1 = 17 * row + 180, x2 = 20 * col + 35, y2 = 17 * row + 195;
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  BitBlt(g.MSCREEN, x1, y1, w, 1, g.DISPLAY, x1, y1, Rop::SrcCopy);
  BitBlt(g.MSCREEN, x1, y2, w, 1, g.DISPLAY, x1, y2, Rop::SrcCopy);
  BitBlt(g.MSCREEN, x1, y1, 1, h, g.DISPLAY, x1, y1, Rop::SrcCopy);
  BitBlt(g.MSCREEN, x2, y1, 1, h, g.DISPLAY, x2, y1, Rop::SrcCopy);
}

}  // namespace

std::string NameGridCell(int col, int row) {
  if (col < 1 || col > 20 || row < 0 || row > 4) return "";
  std::u32string cells = Utf8ToU32(kGridRows[row]);
  return CharToUtf8(cells[static_cast<size_t>(col - 1)]);
}

void NameEntry(Game& g) {
  EnlargeDisplay(g);
  g.DISPLAY.Fill(0);
  DrawText(g, g.DISPLAY, Tr(g, "name-entry", "名前を入れて下さい。（５文字まで）"), 15, 15, 130, 50);
  for (int r = 0; r < 5; ++r)
    for (int c = 1; c <= 20; ++c) DrawText(g, g.DISPLAY, NameGridCell(c, r), 15, 15, 20 * c + 20, 17 * r + 180);
  NameSlots name;
  name.Show(g);
  ScreenTransition(g, 3);
  // The reveal covers the whole screen; the empty slots and their cursor bar
  // go back on top of it.
  name.Show(g);

  int col = 1, row = 0;
  for (;;) {
    int dc = 0, dr = 0;
    if (g.KeyFlags[key::Down] > 0) { dr = 1; g.KeyFlags[key::Down] = 0; }
    if (g.KeyFlags[key::Up] > 0) { dr = -1; g.KeyFlags[key::Up] = 0; }
    if (g.KeyFlags[key::Left] > 0) { dc = -1; g.KeyFlags[key::Left] = 0; }
    if (g.KeyFlags[key::Right] > 0) { dc = 1; g.KeyFlags[key::Right] = 0; }
    if (dc != 0 || dr != 0) {
      PlaySe(g, se::Cursor);
      EraseGridCursor(g, col, row);
      col += dc;
      row += dr;
      if (col < 1) col = 20;
      if (col > 20) col = 1;
      if (row < 0) row = 4;
      if (row > 4) row = 0;
    }
    GridCursor(g, col, row);
    if (g.KeyFlags[key::Confirm] == 1) {
      PlaySe(g, se::Confirm);
      g.KeyFlags[key::Confirm] = 0;
      const std::string cell = NameGridCell(col, row);
      // The bar under the name follows the name cursor at once.
      if (cell == "→") {
        if (name.cursor < 4) ++name.cursor;
        name.Show(g);
      } else if (cell == "←") {
        if (name.cursor > 0) --name.cursor;
        name.Show(g);
      } else if (cell == "削") {
        name.slot[name.cursor] = kBlank;
        if (name.cursor > 0) --name.cursor;
        name.Show(g);
      } else if (cell == kBlank) {
        // a blank cell does nothing
      } else if (cell == "終") {
        std::string joined = name.Joined();
        g.HeroName = joined.empty() ? Tr(g, "name.hero", "ルイディア") : joined;
        g.Waiting = {};
        ScreenTransition(g, 2);
        g.DISPLAY.Fill(0);
        return;
      } else {
        name.slot[name.cursor] = cell;
        if (name.cursor < 4) {
          ++name.cursor;
        } else {
          // The name is full: the cursor jumps onto "終".
          EraseGridCursor(g, col, row);
          col = 20;
          row = 4;
        }
        name.Show(g);
      }
    }
    // menuId carries the grid column (1-20), row the grid row.
    g.Waiting = {WaitKind::Other, "name entry", col, row};
    WaitMs(g, 10);
  }
}

void SpecialtyChoice(Game& g) {
  EnlargeDisplay(g);
  g.DISPLAY.Fill(0);
  Surface& d = g.DISPLAY;
  DrawText(g, d, Tr(g, "name-entry", "特技を選んで下さい"), 15, 15, 160, 80);
  DrawText(g, d, Tr(g, "name-entry", "剣術"), 15, 11, 30, 170);
  DrawText(g, d, Tr(g, "name-entry", "魔法"), 15, 11, 30, 185);
  DrawText(g, d, Tr(g, "name-entry", "気功"), 15, 11, 30, 200);
  DrawText(g, d, Tr(g, "name-entry", "剣の未知なる力を引きだす事ができる。"), 15, 15, 70, 170);
  DrawText(g, d, Tr(g, "name-entry", "攻撃と回復が使えるようになる。"), 15, 15, 70, 185);
  DrawText(g, d, Tr(g, "name-entry", "攻撃と補助系が使えるようになる。"), 15, 15, 70, 200);
  ScreenTransition(g, 3);
  int row = 0;
  for (;;) {
    int direction = 0;
    if (g.KeyFlags[key::Down] > 0) { direction = 1; g.KeyFlags[key::Down] = 0; }
    if (g.KeyFlags[key::Up] > 0) { direction = -1; g.KeyFlags[key::Up] = 0; }
    if (direction != 0) {
      PlaySe(g, se::Cursor);
      FillBox(g.MSCREEN, 0, 170, 23, 220, QbColor(0));
      row = (row + direction + 3) % 3;
    }
    DrawText(g, g.MSCREEN, "■", 15, 11, 8, 170 + 15 * row);
    if (g.KeyFlags[key::Confirm] == 1) {
      PlaySe(g, se::Confirm);
      g.KeyFlags[key::Confirm] = 0;
      g.Waiting = {};
      ScreenTransition(g, 2);
      g.Specialty = static_cast<int16_t>(row + 1);
      return;
    }
    g.Waiting = {WaitKind::Other, "specialty", -1, row};
    WaitMs(g, 10);
  }
}

// "最初から": a new hero in the castle, keeping the marks of cleared games.
void StartOver(Game& g) {
  ShowMessage(g, g.MESW, Tr(g, "name-entry", "最初から始めます。"));
  ShowFrameWindows(g, false);
  g.OnMagicCircle = 0;
  NameEntry(g);
  SpecialtyChoice(g);
  NewGame(g, 1);
  Cls(g.STWI);
  ShowFrameWindows(g, true);
  AllocateStatPoints(g, 6);
  LoadMap(g, 1);
  g.BgOffsetX = 0;
  g.BgOffsetY = 100;
  g.ViewX = 21;
  g.ViewY = 26;
  g.CameraMinX = 17;
  g.CameraMinY = 17;
  g.CameraMaxX = 25;
  g.CameraMaxY = 35;
  g.MapNumber = 1;
  g.HeroPxX = 128;
  g.HeroPxY = 160;
  g.HeroFacing = FacingRow(Direction::Up);
  g.HeroFrame = 0;
  DrawStatusPanel(g);
  BuildMapLayer(g, g.ViewX, g.ViewY);
}

// "ミナで始める": the princess's game, which opens in her cell.
void StartAsPrincess(Game& g) {
  ShowMessage(g, g.MESW, Tr(g, "name-entry", "ミナで始めます。"));
  ShowFrameWindows(g, false);
  g.OnMagicCircle = 0;
  NewGame(g, 2);
  Cls(g.STWI);
  ShowFrameWindows(g, true);
  ScreenTransition(g, 0);
  g.GameState = StateCaptivity;
  CaptivityScene(g);
  DrawStatusPanel(g);
  BuildMapLayer(g, g.ViewX, g.ViewY);
}

}  // namespace zv
