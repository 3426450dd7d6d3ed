// The texts of the ending's cast and staff pages, for the ending and its tests.
#pragma once
#include <string>
#include <vector>

namespace zv {
struct Game;

struct RollText {
  std::string text;
  int y, x, size, colour;
};

// The texts of roll page 0..16 (empty for other numbers).
std::vector<RollText> RollPage(const Game& g, int page);
// Where a roll text starts: at its place, or further left when a long name
// (a Latin one at 30 px) would run past the screen's right edge.
int RollX(Game& g, const RollText& t);

}  // namespace zv
