// Services the field calls that live elsewhere and are still being written.
//
// TEMPORARY: RunBattle below is a minimal stand-in with its final signature
// so the field can be walked. It must be deleted here when its real module
// lands (battle/).
#include "audio/audio.h"
#include "battle/battle.h"
#include "field/field_view.h"
#include "game.h"
#include "gfx/message.h"
#include "shell/shell.h"

namespace zv {

// Stand-in: the fight is over at once and the field is left as a won battle
// leaves it: step count cleared, layer rebuilt, the map's music back.
int16_t RunBattle(Game& g, int16_t enemyId, int16_t battleKind) {
  g.StepCounter = 0;
  BuildMapLayer(g, g.ViewX, g.ViewY);
  if (g.MapBgm != 99) PlayBgm(g, g.MapBgm);
  return 1;
}

}  // namespace zv
