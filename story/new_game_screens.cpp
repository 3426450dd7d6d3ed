// The two screens of a new game: the hero's name from a katakana grid, and
// the choice of his specialty.
#include "story/new_game_screens.h"

#include <algorithm>
#include <string>
#include <vector>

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

// Five rows of twenty cells; column 20 of rows 1-4 holds the commands. A
// language gives its own rows (the commands stay where they are).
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

// The name being entered: five full-width characters, or ten Latin letters
// (the save slot keeps either in the same ten bytes).
struct NameSlots {
  explicit NameSlots(const Game& g)
      : count(Japanese(g) ? 5 : 10), pitch(Japanese(g) ? 15 : 13), slot(static_cast<size_t>(count), kBlank) {}
  int count, pitch;
  std::vector<std::string> slot;
  int cursor = 0;

  void Show(Game& g) const {
    FillBox(g.MSCREEN, 200, 120, 400, 165, QbColor(0));
    for (int i = 0; i < count; ++i) DrawText(g, g.MSCREEN, slot[static_cast<size_t>(i)], 15, 15, 200 + pitch * i, 125);
    FillBox(g.MSCREEN, 200 + pitch * cursor, 140, 200 + pitch * cursor + pitch - 2, 142, QbColor(11));
  }
  std::string Joined() const {
    std::string name;
    for (const std::string& s : slot)
      if (s != kBlank) name += s;
    return name;
  }
};

// The commands of the grid's last column, by their row.
enum class GridCommand { None, Left, Right, Delete, End };
GridCommand CommandAt(int col, int row) {
  if (col != 20) return GridCommand::None;
  switch (row) {
    case 1: return GridCommand::Left;
    case 2: return GridCommand::Right;
    case 3: return GridCommand::Delete;
    case 4: return GridCommand::End;
    default: return GridCommand::None;
  }
}

// What a cell shows: its character, or for the delete and end commands in a
// Latin language a short word ("Del", "End") that runs on to the right.
std::string CellLabel(const Game& g, int col, int row) {
  const std::string cell = NameGridCell(g, col, row);
  if (Japanese(g)) return cell;
  switch (CommandAt(col, row)) {
    case GridCommand::Delete: return Tr(g, "name-entry", "削");
    case GridCommand::End: return Tr(g, "name-entry", "終");
    default: return cell;
  }
}

// The right edge of a cell's box: one character wide, or its word's width.
int CellRight(Game& g, int col, int row) {
  const int x1 = 20 * col + 17, one = 20 * col + 35;
  if (Japanese(g) || CommandAt(col, row) < GridCommand::Delete) return one;
  return std::min(g.MSCREEN.w - 2, std::max(one, x1 + 4 + g.font.TextWidth(CellLabel(g, col, row), 15)));
}

void GridCursor(Game& g, int col, int row) {
  DrawBox(g.MSCREEN, 20 * col + 17, 17 * row + 180, CellRight(g, col, row), 17 * row + 195, QbColor(11));
}

// Takes the grid cursor away by putting back what its outline covered, from
// the picture the screen was revealed from: the letters reach into the top
// row and right column of their box, and a black box would eat into them.
void EraseGridCursor(Game& g, int col, int row) {
  const int x1 = 20 * col + 17, y1 = 17 * row + 180, x2 = CellRight(g, col, row), y2 = 17 * row + 195;
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  BitBlt(g.MSCREEN, x1, y1, w, 1, g.DISPLAY, x1, y1, Rop::SrcCopy);
  BitBlt(g.MSCREEN, x1, y2, w, 1, g.DISPLAY, x1, y2, Rop::SrcCopy);
  BitBlt(g.MSCREEN, x1, y1, 1, h, g.DISPLAY, x1, y1, Rop::SrcCopy);
  BitBlt(g.MSCREEN, x2, y1, 1, h, g.DISPLAY, x2, y1, Rop::SrcCopy);
}

}  // namespace

std::string NameGridCell(const Game& g, int col, int row) {
  if (col < 1 || col > 20 || row < 0 || row > 4) return "";
  std::u32string cells = Utf8ToU32(Tr(g, "name-entry.grid", kGridRows[row]));
  // A translated row that lost cells shows blanks there.
  if (cells.size() < 20) cells.resize(20, U'　');
  return CharToUtf8(cells[static_cast<size_t>(col - 1)]);
}

void NameEntry(Game& g) {
  EnlargeDisplay(g);
  g.DISPLAY.Fill(0);
  const std::string prompt = Tr(g, "name-entry", "名前を入れて下さい。（５文字まで）");
  // Centred on the line the Japanese prompt starts at.
  const int promptX = Japanese(g) ? 130 : std::max(8, (g.DISPLAY.w - g.font.TextWidth(prompt, 15)) / 2);
  DrawText(g, g.DISPLAY, prompt, 15, 15, promptX, 50);
  for (int r = 0; r < 5; ++r)
    for (int c = 1; c <= 20; ++c) DrawText(g, g.DISPLAY, CellLabel(g, c, r), 15, 15, 20 * c + 20, 17 * r + 180);
  NameSlots name(g);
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
      const std::string cell = NameGridCell(g, col, row);
      const GridCommand command = CommandAt(col, row);
      const int last = name.count - 1;
      // The bar under the name follows the name cursor at once.
      if (command == GridCommand::Right) {
        if (name.cursor < last) ++name.cursor;
        name.Show(g);
      } else if (command == GridCommand::Left) {
        if (name.cursor > 0) --name.cursor;
        name.Show(g);
      } else if (command == GridCommand::Delete) {
        name.slot[static_cast<size_t>(name.cursor)] = kBlank;
        if (name.cursor > 0) --name.cursor;
        name.Show(g);
      } else if (cell == kBlank) {
        // a blank cell does nothing
      } else if (command == GridCommand::End) {
        std::string joined = name.Joined();
        g.HeroName = joined.empty() ? Tr(g, "name.hero", "ルイディア") : joined;
        g.Waiting = {};
        ScreenTransition(g, 2);
        g.DISPLAY.Fill(0);
        return;
      } else {
        name.slot[static_cast<size_t>(name.cursor)] = cell;
        if (name.cursor < last) {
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
  const std::string names[3] = {Tr(g, "name-entry", "剣術"), Tr(g, "name-entry", "魔法"), Tr(g, "name-entry", "気功")};
  const std::string about[3] = {Tr(g, "name-entry", "剣の未知なる力を引きだす事ができる。"),
                                Tr(g, "name-entry", "攻撃と回復が使えるようになる。"),
                                Tr(g, "name-entry", "攻撃と補助系が使えるようになる。")};
  // What each specialty does starts at x=70, or a blank after the widest
  // name when a language's names are longer than that leaves room for, and
  // wraps between words 8 px from the screen's edge; a specialty whose text
  // takes two lines pushes the ones below it down.
  int aboutX = 70;
  for (const std::string& name : names) aboutX = std::max(aboutX, 30 + g.font.TextWidth(name, 15) + g.font.Advance(U' ', 15));
  int rowY[3];
  for (int i = 0, y = 170; i < 3; ++i) {
    rowY[i] = y;
    DrawText(g, d, names[i], 15, 11, 30, y);
    for (const std::string& line : WrapWords(g, about[i], 15, d.w - 8 - aboutX)) {
      DrawText(g, d, line, 15, 15, aboutX, y);
      y += 15;
    }
  }
  ScreenTransition(g, 3);
  int row = 0;
  for (;;) {
    int direction = 0;
    if (g.KeyFlags[key::Down] > 0) { direction = 1; g.KeyFlags[key::Down] = 0; }
    if (g.KeyFlags[key::Up] > 0) { direction = -1; g.KeyFlags[key::Up] = 0; }
    if (direction != 0) {
      PlaySe(g, se::Cursor);
      FillBox(g.MSCREEN, 0, 170, 23, rowY[2] + 20, QbColor(0));
      row = (row + direction + 3) % 3;
    }
    DrawText(g, g.MSCREEN, "■", 15, 11, 8, rowY[row]);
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
