// Gaining a level and spending stat points.
#pragma once
#include <cstdint>

namespace zv {
struct Game;
// Runs once after a won battle when the experience needed reached 0.
void GainLevel(Game& g);
// The allocation screen; returns when every point has been spent and confirmed.
// While it waits for a key, Waiting is {Other, "AllocateStatPoints", 0, row}.
void AllocateStatPoints(Game& g, int points);

// Experience needed for the next level after reaching `level` (0 at 25).
int16_t ExpForLevel(int level);
// The technique learned on reaching `level` with `specialty`, or -1.
int TechniqueLearnedAt(int specialty, int level);
}  // namespace zv
