// Naming the hero and choosing the specialty for a new game.
#pragma once
#include <string>

namespace zv {
struct Game;
void NameEntry(Game& g);
void SpecialtyChoice(Game& g);
// The character in column col (1-20) of row (0-4) of the name grid.
std::string NameGridCell(const Game& g, int col, int row);
// The choices on loading a game that has reached the ending: a new hero in
// the castle keeping the marks of cleared games, or the princess's game.
void StartOver(Game& g);
void StartAsPrincess(Game& g);
}  // namespace zv
