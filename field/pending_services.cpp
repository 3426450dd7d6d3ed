// Services the field calls that live elsewhere and are still being written.
//
// TEMPORARY: TalkTo, RunBattle and FieldMenu below are minimal stand-ins with
// their final signatures so the field can be walked. Each must be deleted here
// when its real module lands (field/events.cpp, battle/, menus/field_menu.cpp).
// AddItem and RemoveItem are complete; they move to menus/inventory.cpp with
// the rest of the inventory.
#include "audio/audio.h"
#include "battle/battle.h"
#include "field/events.h"
#include "field/field_view.h"
#include "game.h"
#include "gfx/choose_menu.h"
#include "gfx/message.h"
#include "menus/field_menu.h"
#include "menus/inventory.h"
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

// Stand-in: shows the command list and closes whatever is chosen.
void FieldMenu(Game& g) {
  Cls(g.MENUW);
  ChooseMenu(g, 30);
  WaitMs(g, 100);
  WaitMs(g, 200);
}

int16_t AddItem(Game& g, int16_t id, int16_t n) {
  if (id < 0 || id > 51) return 3;
  for (int s = 0; s < g.InventorySize; ++s) {
    if (g.InventoryIds[s] != id) continue;
    if (g.InventoryCounts[id] >= 99) return 3;
    int c = g.InventoryCounts[id] + n;
    g.InventoryCounts[id] = static_cast<int16_t>(c > 99 ? 99 : c);
    return 1;
  }
  if (g.InventorySize >= 52) return 3;
  g.InventoryIds[g.InventorySize] = id;
  g.InventoryCounts[id] = n;
  ++g.InventorySize;
  return 0;
}

void RemoveItem(Game& g, int16_t id) {
  if (id < 0 || id > 51) return;
  if (--g.InventoryCounts[id] > 0) return;
  // Not carried at all: nothing to take out of the list.
  if (g.InventoryCounts[id] < 0) {
    g.InventoryCounts[id] = 0;
    return;
  }
  int slot = -1;
  for (int s = 0; s < g.InventorySize; ++s)
    if (g.InventoryIds[s] == id) slot = s;
  if (slot < 0) return;
  for (int s = slot; s + 1 < g.InventorySize; ++s) g.InventoryIds[s] = g.InventoryIds[s + 1];
  g.InventoryIds[g.InventorySize - 1] = -1;
  --g.InventorySize;
  if (g.ItemListTop > 0) --g.ItemListTop;
  else if (g.ItemListRow > 0) --g.ItemListRow;
}

}  // namespace zv
