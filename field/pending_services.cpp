// Services the field calls that live elsewhere and are still being written.
//
// TEMPORARY: TalkTo and RunBattle below are minimal stand-ins with their
// final signatures so the field can be walked. Each must be deleted here when
// its real module lands (field/events.cpp, battle/).
#include "audio/audio.h"
#include "battle/battle.h"
#include "field/events.h"
#include "field/field_view.h"
#include "game.h"
#include "gfx/message.h"
#include "shell/shell.h"

namespace zv {

// Stand-in: the person turns to the hero, town folk pass the time of day,
// and the person turns back.
void TalkTo(Game& g, int16_t mapNumber, int16_t x, int16_t y, int16_t object) {
  if (object < 1 || object > 30) return;
  MapObject& o = g.ObjectTable[object];
  int t = g.Tile(x, y);
  bool counter = t == 138 || t == 139;
  if (!counter && !(mapNumber == 12 && object == 10)) {
    if (g.MoveDX == -1) o.facing = 3;
    else if (g.MoveDX == 1) o.facing = 2;
    else if (g.MoveDY == -1) o.facing = 0;
    else if (g.MoveDY == 1) o.facing = 1;
  }
  auto redraw = [&] {
    if (g.GameState != StateTitle) {
      BuildMapLayer(g, g.ViewX, g.ViewY);
      ComposeFieldView(g);
    }
  };
  redraw();
  if (mapNumber >= 2 && mapNumber <= 5) ShowMessage(g, g.MESW, "ええ天気じゃの～");
  o.facing = o.homeFacing;
  redraw();
}

// Stand-in: the fight is over at once and the field is left as a won battle
// leaves it: step count cleared, layer rebuilt, the map's music back.
int16_t RunBattle(Game& g, int16_t enemyId, int16_t battleKind) {
  g.StepCounter = 0;
  BuildMapLayer(g, g.ViewX, g.ViewY);
  if (g.MapBgm != 99) PlayBgm(g, g.MapBgm);
  return 1;
}

}  // namespace zv
