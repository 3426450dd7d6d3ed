// Handlers of the screens that are still being written. Each keeps the shape
// of the finished one: it runs, stores the next state and returns.
#include "game.h"
#include "shell/handlers.h"
#include "shell/shell.h"

namespace zv {

void TitleScreen(Game& g) { WaitMs(g, 20); }
void LogoScreen(Game& g) { g.GameState = StateTitle; }
void OpeningScene(Game& g) { g.GameState = StateField; }
void FinalVictoryScene(Game& g) { g.GameState = StateEnding; }
void AbductionScene(Game& g) { g.GameState = StateField; }
void RescueScene(Game& g) { g.GameState = StateField; }
void FinalDuelScene(Game& g) { g.GameState = StateField; }
void EndingScene(Game& g) { g.GameState = StateTitle; }
void CaptivityScene(Game& g) { g.GameState = StateField; }

}  // namespace zv
