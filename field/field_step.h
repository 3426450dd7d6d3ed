// Walking on a map: one frame per call of FieldStep (declared with the other
// state handlers), exits and warps.
#pragma once
#include <cstdint>

#include "shell/handlers.h"

namespace zv {
struct Game;

// The hero arrived on an exit cell (x, y) of map `mapNumber`: load the next
// map or move to the other end of a staircase or door.
void TakeExit(Game& g, int16_t mapNumber, int16_t x, int16_t y);
// The hero arrived on a warp cell: shrink, move, grow.
void WarpTile(Game& g, int16_t mapNumber, int16_t x, int16_t y);

}  // namespace zv
