// The choice list: a column of rows in the menu window with a cursor that
// Up and Down move (wrapping at both ends), Z confirms and X cancels. It
// knows nothing of the game's lists: its caller hands it the rows, where the
// cursor starts and what to show beside them.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zv {
struct Game;

struct ChoiceList {
  std::vector<std::string> rows;
  // The row the cursor starts on; one outside the list starts on the first.
  int start = 0;
  // Drawn when the list opens and each time the cursor moves, with the
  // cursor's row (the message window is cleared when the list closes).
  std::function<void(Game&, int row)> panel;
  // Only a label: shown in g.Waiting.menuId while the list waits, so the
  // bots and tests can tell which list is open.
  int id = -1;
};

struct Choice {
  int row = -1;    // the confirmed row, or -1 when the list was cancelled
  int cursor = 0;  // where the cursor stood when the list closed
};

// Shows the list in the menu window until Z or X; both windows are cleared
// on the way out.
Choice ChooseFrom(Game& g, const ChoiceList& list);

}  // namespace zv
