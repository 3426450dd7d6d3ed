#pragma once
#include <cstdint>

namespace zv {
struct Game;
// Asks n timed true-or-false questions; returns the number answered right.
int16_t QuizGame(Game& g, int n);
}  // namespace zv
