#pragma once

namespace zv {
struct Game;
// The hero's full status, opened from the field command menu.
void StatusScreen(Game& g);
}  // namespace zv
