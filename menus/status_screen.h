#pragma once

namespace zv {
struct Game;
// The hero's full status, opened from the field command menu. While it waits
// for Z or X, Waiting is {Other, "StatusScreen"}.
void StatusScreen(Game& g);
}  // namespace zv
