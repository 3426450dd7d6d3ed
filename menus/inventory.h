// The shared inventory: item kinds in the order first obtained, a count each.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// Adds n of item id. Returns 0 when the kind got a new slot, 1 when its count
// rose (capped at 99), 3 when it was already at 99 and nothing changed.
int16_t AddItem(Game& g, int16_t id, int16_t n);
// Removes one of item id; the last one frees its slot.
void RemoveItem(Game& g, int16_t id);

}  // namespace zv
