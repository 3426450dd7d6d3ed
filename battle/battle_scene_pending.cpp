// TEMPORARY stand-ins for the battle scene, so battles run before it lands.
// Delete this file when battle/battle_scene.cpp is written.
#include "battle/battle_scene.h"
#include "game.h"

namespace zv {
void PlaceEnemyPicture(Game& g, int e) {
  if (e < 1 || e > 26) return;
  g.EnemyPicW = static_cast<int16_t>(g.EN[e].w);
  g.EnemyPicH = static_cast<int16_t>(g.EN[e].h);
  g.EnemyPicX = static_cast<int16_t>((288 - g.EnemyPicW) / 2);
  g.EnemyPicY = static_cast<int16_t>(280 - g.EnemyPicH);
}
void DrawBattleScene(Game&) {}
void RedrawBattleScene(Game&) {}
void ShakeBattleScene(Game&, int, int) {}
void PlayBattleEffect(Game&, int, int, int) {}
}  // namespace zv
