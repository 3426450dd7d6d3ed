// The texts of the ending's cast and staff pages, for the ending and its tests.
#pragma once
#include <string>
#include <vector>

namespace zv {
struct Game;

struct RollText {
  std::string text;
  int y, x, size, colour;
  int left = 0;  // the page's pictures end left of here
  int centre = 0;  // a name centred on this x (0: none)
};

// The texts of roll page 0..16 (empty for other numbers).
std::vector<RollText> RollPage(const Game& g, int page);
// Where a roll text starts and its size: its own place and size; or, when
// a long name (a Latin one at 30 px) would run past the screen's right edge,
// further left but clear of the page's pictures, and smaller when even that
// is not enough.
struct RollSpot {
  int x, size;
};
RollSpot RollPlace(Game& g, const RollText& t);

}  // namespace zv
