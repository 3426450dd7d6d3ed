// Handlers of the screens that are still being written. Each keeps the shape
// of the finished one: it runs, stores the next state and returns.
#include "game.h"
#include "shell/handlers.h"
#include "shell/shell.h"

namespace zv {

void TitleScreen(Game& g) { WaitMs(g, 20); }
void LogoScreen(Game& g) { g.GameState = StateTitle; }

}  // namespace zv
