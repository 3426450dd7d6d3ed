// The game's state as JSON, for bug reports and for comparing runs: party,
// inventory, techniques, story flags, map and position, settings.
#pragma once
#include <string>

namespace zv {
struct Game;

std::string GameStateJson(const Game& g);

}  // namespace zv
