// Naming the hero and choosing the specialty for a new game.
#pragma once

namespace zv {
struct Game;
void NameEntry(Game& g);
void SpecialtyChoice(Game& g);
}  // namespace zv
