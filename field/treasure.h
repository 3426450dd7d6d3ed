// Treasure chests: what each one holds and the story flag that keeps it open.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// The chest on map cell (x, y) has just been opened (the cell already shows
// it open): hand out its content, say so, and remember it.
void OpenChest(Game& g, int16_t mapNumber, int16_t x, int16_t y);

}  // namespace zv
