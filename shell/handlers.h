// The handler of each game state. The field step does one frame per call;
// the others loop inside and return after storing the next state.
#pragma once

namespace zv {
struct Game;

void FieldStep(Game& g);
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
