// The battle routine: runs a whole fight and returns to its caller.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// enemyId 1..26, or -1 to choose by area; battleKind 0 for a random
// encounter, 1..99 for a story battle. Returns 0 fled, 1 won, 2 lost.
int16_t RunBattle(Game& g, int16_t enemyId, int16_t battleKind);

}  // namespace zv
