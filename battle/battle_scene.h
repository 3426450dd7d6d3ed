// The battle scene: background, enemy picture, hit shakes, effect animations.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// Sets EnemyPicW/H to the size of enemy picture e and places it (EnemyPicX/Y).
void PlaceEnemyPicture(Game& g, int e);
// Background, enemy and outline into DISPLAY; the caller presents it.
void DrawBattleScene(Game& g);
// After a victory: the background with the beaten enemy's white silhouette.
void RedrawBattleScene(Game& g);
// The hit shake: target 0 shakes the whole scene, 1 only the enemy.
void ShakeBattleScene(Game& g, int target, int e);
// The animation of technique `effect` (a technique id) against enemy e;
// actor 0 when the hero side acts, 1 when the enemy does.
void PlayBattleEffect(Game& g, int effect, int e, int actor);

}  // namespace zv
