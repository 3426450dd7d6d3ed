// The command menu opened with Z while walking: status, techniques, items,
// saving and loading.
#include "menus/field_menu.h"

#include "audio/audio.h"
#include "data/choice_lists.h"
#include "data/random.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "menus/inventory.h"
#include "menus/save_slots.h"
#include "menus/status_screen.h"
#include "state/game.h"
#include "state/text.h"

namespace zv {

namespace {

// The two healing techniques are the only ones that work outside a battle.
void CastOutsideBattle(Game& g) {
  int row = ChooseMenu(g, choice::Techniques);
  // The row indexes KnownTechniques, so it must be below KnownTechniqueCount; a negative row, as
  // the menu may return, leaves without spending anything.
  if (row < 0 || row >= g.KnownTechniqueCount || row > 20) return;
  int t = g.KnownTechniques[row];
  if (t != 7 && t != 9) {
    ShowMessage(g, g.MESW, Tr(g, "field-menu", "今使っても意味がない。"));
    return;
  }
  const int16_t* data = g.TechniqueData[t];
  // The cost is checked before anything is taken, so TP is only lowered by a cost it can pay.
  if (g.Tp < data[kTechCost]) {
    ShowMessage(g, g.MESW, Tr(g, "field-menu", "ＴＰが足りない。"));
    return;
  }
  g.Tp = static_cast<int16_t>(g.Tp - data[kTechCost]);
  DrawStatusPanel(g);
  std::string name = g.MinaFlag() != 0 ? Tr(g, "name.person", "ミナ") : g.HeroName;
  ShowMessage(g, g.MESW, Tr(g, "field-menu", "{hero}は、B{technique}Wを唱えた。", {{"hero", name}, {"technique", g.TechniqueNames[t]}}));
  // The healed amount is drawn between the technique's low and high values, and the message shows
  // it even when the clamp below heals less.
  int amount = RandomRange(g, data[kTechLow], data[kTechHigh]);
  PlaySe(g, se::Heal);
  ScreenTransition(g, 4);
  ShowMessage(g, g.MESW, Tr(g, "field-menu", "ＨＰがB{amount}W回復した。", {{"amount", Num(amount)}}));
  // The sum is taken in int and capped at MaxHp before narrowing to int16_t: for example, Hp 90 +
  // 25 with MaxHp 100 stores 100.
  int hp = g.Hp + amount;
  g.Hp = static_cast<int16_t>(hp > g.MaxHp ? g.MaxHp : hp);
  DrawStatusPanel(g);
}

}  // namespace

void FieldMenu(Game& g) {
  Cls(g.MENUW);
  for (;;) {
    int command = ChooseMenu(g, choice::FieldCommands);
    WaitMs(g, 100);
    bool again = false;
    switch (command) {
      case 0: StatusScreen(g); break;
      case 1: CastOutsideBattle(g); break;
      case 2:
        if (g.InventorySize <= 0) {
          ShowMessage(g, g.MESW, Tr(g, "field-menu", "道具は、何も持っていません。"));
        } else {
          int slot = ItemList(g, 0);
          if (slot >= 0) {
            PlaySe(g, se::Confirm);
            UseItem(g, slot);
          }
        }
        break;
      case 3:
        // Saving opens only on map 0 or while OnMagicCircle is -1; otherwise this command does
        // nothing.
        if (g.MapNumber == 0 || g.OnMagicCircle == -1) SaveLoadMenu(g, 0);
        break;
      case 4:
        // Nothing loaded: back to the command list.
        again = SaveLoadMenu(g, 1) != 1;
        break;
      default: break;
    }
    // Only the load command can repeat the loop; every other command, and any other choice, closes
    // the menu after one action.
    if (!again) break;
    WaitMs(g, 100);
  }
  WaitMs(g, 200);
}

}  // namespace zv
