// People and events: what happens when the hero walks into someone.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// The hero bumped into object `object` standing on map cell (x, y).
void TalkTo(Game& g, int16_t mapNumber, int16_t x, int16_t y, int16_t object);

}  // namespace zv
