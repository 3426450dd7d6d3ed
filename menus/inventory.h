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
// The item list: returns the chosen slot or -1. mode 0 plain, 1 the shop's
// selling list. Not called with an empty inventory. While it waits for a key,
// Waiting is {ItemList, name under the cursor, mode, cursor row}.
int16_t ItemList(Game& g, int mode);
// Uses the item in inventory slot `slot` (in or out of battle).
void UseItem(Game& g, int slot);

}  // namespace zv
