// Gaining a level and spending stat points.
#pragma once

namespace zv {
struct Game;
// Runs once after a won battle when the experience needed reached 0.
void GainLevel(Game& g);
// The allocation screen; returns when every point has been spent and confirmed.
void AllocateStatPoints(Game& g, int points);
}  // namespace zv
