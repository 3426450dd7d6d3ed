#include "data/random.h"

#include <cmath>

#include "state/game.h"

namespace zv {

float Rnd(Game& g) { return static_cast<float>(g.rng() >> 8) * (1.0f / 16777216.0f); }

int16_t RandomRange(Game& g, int lo, int hi) {
  float product = static_cast<float>(hi - lo + 1) * Rnd(g);
  int r = static_cast<int>(std::floor(product)) + lo;
  // Single-precision rounding of a wide range can land one past the top.
  return static_cast<int16_t>(r > hi ? hi : r);
}

void SeedRandom(Game& g, uint32_t seed) { g.rng.seed(seed); }

}  // namespace zv
