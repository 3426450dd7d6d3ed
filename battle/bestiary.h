#pragma once

namespace zv {
struct Game;
// The monster house: every beaten enemy's picture and numbers.
void Bestiary(Game& g);
}  // namespace zv
