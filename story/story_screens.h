// The story's game states: the logo, the title and the scenes. Each loops
// inside and returns after storing the next state.
#pragma once

namespace zv {
struct Game;

void TitleScreen(Game& g);
void LogoScreen(Game& g);
void OpeningScene(Game& g);
void FinalVictoryScene(Game& g);
void AbductionScene(Game& g);
void RescueScene(Game& g);
void FinalDuelScene(Game& g);
void EndingScene(Game& g);
void CaptivityScene(Game& g);

}  // namespace zv
