// Walking on a map: one frame per call of FieldStep, exits and warps.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// The field state: one frame of walking, talking and meeting.
void FieldStep(Game& g);

// The hero arrived on an exit cell (x, y) of map `mapNumber`: load the next
// map or move to the other end of a staircase or door.
void TakeExit(Game& g, int16_t mapNumber, int16_t x, int16_t y);
// The hero arrived on a warp cell: shrink, move, grow.
void WarpTile(Game& g, int16_t mapNumber, int16_t x, int16_t y);

}  // namespace zv
