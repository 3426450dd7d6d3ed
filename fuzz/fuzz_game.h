// One game on the headless platform, made once and shared by every input of
// a fuzz target (making a game per input would dominate the run).
#pragma once
#include "state/game.h"

namespace zv::fuzz {
Game& SharedGame();
}
