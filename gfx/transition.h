#pragma once

namespace zv {
struct Game;
// Plays one of the wipe, reveal and flash effects on the visible screen.
void ScreenTransition(Game& g, int mode);
}  // namespace zv
