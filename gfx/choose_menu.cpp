/*
 * Runs a choice list in the menu window: it draws every row, then polls the key flags in a loop,
 * moving a ■ cursor that wraps at both ends and redrawing the caller's panel on each move, until
 * confirm or cancel. While it waits it records its state in g.Waiting, and restores the previous
 * value on exit.
 */
#include "gfx/choose_menu.h"

#include "audio/audio.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/keys.h"

namespace zv {

Choice ChooseFrom(Game& g, const ChoiceList& list) {
  WaitInfo saved = g.Waiting;
  const std::vector<std::string>& rows = list.rows;
  const int count = static_cast<int>(rows.size());
  int row = list.start;
  // A start outside the list, such as 5 in a three-row list, falls back to row 0.
  if (row < 0 || row >= count) row = 0;
  auto panel = [&] {
    if (list.panel) list.panel(g, row);
  };

  Surface& m = g.MENUW.pic;
  Cls(g.MENUW);
  for (int i = 0; i < count; ++i) DrawMenuRow(g, m, rows[i], 15, i);
  panel();

  int result = -1, sound = se::Cancel;
  for (;;) {
    int direction = 0;
    if (g.KeyFlags[key::Down] > 0) { direction = 1; g.KeyFlags[key::Down] = 0; }
    if (g.KeyFlags[key::Up] > 0) { direction = -1; g.KeyFlags[key::Up] = 0; }
    if (direction != 0) {
      PlaySe(g, se::Cursor);
      // The old row's ■ is repainted in colour 1 before the row changes.
      DrawText(g, m, "■", 15, 1, 5, 15 * row);
      row += direction;
      // Up from row 0 gives -1 and wraps to the last row; Down from the last row wraps to 0.
      if (row < 0) row = count - 1;
      if (row > count - 1) row = 0;
      panel();
    }
    DrawText(g, m, "■", 15, 11, 5, 15 * row);
    // Only a flag of exactly 1 confirms or cancels, and it is cleared so the same press is not
    // seen again after the list closes.
    if (g.KeyFlags[key::Confirm] == 1) {
      g.KeyFlags[key::Confirm] = 0;
      result = row;
      sound = se::Confirm;
      break;
    }
    if (g.KeyFlags[key::Cancel] == 1) {
      g.KeyFlags[key::Cancel] = 0;
      result = -1;
      sound = se::Cancel;
      break;
    }
    // Say what the list waits for, as it is now, before pumping events.
    g.Waiting = {WaitKind::Choice, count > 0 ? rows[row] : "", list.id, row};
    WaitMs(g, 10);
  }
  PlaySe(g, sound);
  Cls(g.MENUW);
  Cls(g.MESW);
  g.Waiting = saved;
  return {result, row};
}

}  // namespace zv
