#pragma once
#include <cstdint>

namespace zv {
struct Game;

// Uniform single-precision number in [0, 1) with 24 bits of resolution.
float Rnd(Game& g);
// Uniform whole number from lo to hi inclusive (lo <= hi).
int16_t RandomRange(Game& g, int lo, int hi);
// Seeds the one generator of the game.
void SeedRandom(Game& g, uint32_t seed);

}  // namespace zv
