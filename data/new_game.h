#pragma once

namespace zv {
struct Game;

// Starting values: mode 0 a new game, 1 a new game keeping the marks of
// cleared games, 2 the princess start.
void NewGame(Game& g, int mode);

}  // namespace zv
