// Frame surfaces: clearing them back to their frame.
#pragma once
#include <array>
#include <string>

#include "state/screen_state.h"

namespace zv {
struct Game;

// Clears a frame surface: everything printed on it goes, its frame shows again.
void Cls(FrameSurface& f);
// Shows or hides the three frame windows (status, menu, message) together.
void ShowFrameWindows(Game& g, bool visible);

}  // namespace zv
