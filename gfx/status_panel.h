#pragma once

namespace zv {
struct Game;
// Redraws the status window with the hero's current values.
void DrawStatusPanel(Game& g);
}  // namespace zv
