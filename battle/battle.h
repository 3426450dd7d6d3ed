// The battle routine: runs a whole fight and returns to its caller.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// enemyId 1..26, or -1 to choose by area; battleKind 0 for a random
// encounter, 1..99 for a story battle. Returns 0 fled, 1 won, 2 lost.
// Between its messages and choice lists Waiting is {Other, "battle"}; the
// outer value comes back when the battle returns. A lost battle without the
// revive switch leaves GameState at the title; story battles 1, 8 and 10
// won leave it at the scene that follows.
int16_t RunBattle(Game& g, int16_t enemyId, int16_t battleKind);

}  // namespace zv
