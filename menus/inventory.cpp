// The inventory: adding and removing, the scrolling item list, and what each
// kind of item does when it is used, in the field or in a battle.
#include "menus/inventory.h"

#include <algorithm>

#include "audio/audio.h"
#include "data/choice_lists.h"
#include "data/random.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "map/load_map.h"
#include "menus/shop.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

// Both the list's capacity and the bound on item ids in AddItem and RemoveItem, since
// InventoryCounts is indexed by item id, not by slot.
constexpr int kSlots = 52;
constexpr int kShownRows = 12;

// The number of used slots, never more than the list holds (a damaged save
// must not send a loop past the end).
int UsedSlots(const Game& g) { return std::clamp<int>(g.InventorySize, 0, kSlots); }

bool ValidItem(int id) { return id >= 0 && id < kItemRows; }

// Messages use the translated person name instead of HeroName whenever MinaFlag is nonzero.
std::string UserName(const Game& g) { return g.MinaFlag() != 0 ? Tr(g, "name.person", "ミナ") : g.HeroName; }

int16_t Clamp16(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

// The technique a sword specialist gets from the weapon in his hand.
int WeaponTechnique(int weapon) {
  // Weapons 1-6 teach the technique of the same number, 27 gives 17 and 32 gives 34; -1 leaves the
  // technique unchanged.
  switch (weapon) {
    case 1: case 2: case 3: case 4: case 5: case 6: return weapon;
    case 27: return 17;
    case 32: return 34;
    default: return -1;
  }
}

int Power(const Game& g, int id) { return ValidItem(id) ? g.ItemData[id][kItemPower] : 0; }

// Hp and Tp back within their maxima; in a battle the hero's record follows.
void CapAndCopyToBattle(Game& g) {
  if (g.Hp > g.MaxHp) g.Hp = g.MaxHp;
  if (g.Tp > g.MaxTp) g.Tp = g.MaxTp;
  // InBattle of -1 marks a battle; Combatants[0] is then the hero's battle record and would
  // otherwise keep the old values.
  if (g.InBattle == -1) {
    g.Combatants[0].hp = g.Hp;
    g.Combatants[0].tp = g.Tp;
  }
}

void Say(Game& g, const std::string& text) { ShowMessage(g, g.MESW, text); }

// ---- the item list ----

void InfoPane(Game& g, int mode, int slot) {
  Surface& s = g.MESW.pic;
  Cls(g.MESW);
  // The window is cleared first, so an empty or out-of-range slot leaves the pane blank.
  if (slot < 0 || slot >= UsedSlots(g)) return;
  int id = g.InventoryIds[slot];
  if (!ValidItem(id)) return;
  const int x = LineIndent(g);
  // Selling, the price comes first and the count 150 px on, or two blanks
  // after a longer price.
  int labelX = x;
  if (mode == 1) {
    // Half the list price in integer division; a price of 0 shows a label in place of "0 G".
    int price = g.ItemData[id][kItemPrice] / 2;
    const int end = DrawLabelled(g, s, Tr(g, "label", "売値"), price == 0 ? Tr(g, "label", "不可") : Num(price) + " G",
                                 x, 0);
    labelX = std::max(x + 150, end + 2 * g.font.Advance(U' ', 15));
  }
  DrawLabelled(g, s, Tr(g, "label", "所持数"), Num(g.InventoryCounts[id]), labelX, 0);
  DrawHelpLine(g, s, g.ItemDescriptions[id], x, 20);
}

void DrawList(Game& g, int mode, int row) {
  const int shown = std::min(kShownRows, UsedSlots(g));
  InfoPane(g, mode, g.ItemListTop + row);
  Surface& m = g.MENUW.pic;
  Cls(g.MENUW);
  for (int r = 0; r < shown; ++r) {
    int slot = g.ItemListTop + r;
    if (slot >= UsedSlots(g)) break;
    int id = g.InventoryIds[slot];
    DrawMenuRow(g, m, ValidItem(id) ? g.ItemNames[id] : "", 15, r);
  }
  WaitMs(g, 100);
}

// ---- item use, kind by kind ----

void UseLine(Game& g, int id) { Say(g, Tr(g, "item-use", "{hero}は、B{item}Wを使った。", {{"hero", UserName(g)}, {"item", g.ItemNames[id]}})); }

void Equip(Game& g, int id, int kind) {
  // A reference to the worn weapon or armour id, so the assignment below changes the gear itself.
  int16_t& worn = kind == kItemKindWeapon ? g.WeaponId : g.ArmorId;
  int16_t old = worn;
  worn = static_cast<int16_t>(id);
  Say(g, Tr(g, "item-use", "{hero}は、B{item}Wを装備した。", {{"hero", UserName(g)}, {"item", g.ItemNames[id]}}));
  // The new item is taken out before the old one goes back: if it was the last of its kind its
  // slot is freed, so a full list can still take the old item.
  RemoveItem(g, static_cast<int16_t>(id));
  // A hero who never wore anything has nothing to hand back.
  if (old > 0) AddItem(g, old, 1);
  if (kind == kItemKindWeapon && g.Specialty == 1) {
    int t = WeaponTechnique(id);
    if (t >= 0) g.KnownTechniques[0] = static_cast<int16_t>(t);
  }
  // In a battle, attack and defense are recomputed from the base stats plus the power of the gear
  // now worn.
  if (g.InBattle == -1) {
    g.Combatants[0].attack = static_cast<int16_t>(g.Strength + Power(g, g.WeaponId));
    g.Combatants[0].defense = static_cast<int16_t>(g.Defense + Power(g, g.ArmorId));
  }
}

void Restore(Game& g, int id) {
  UseLine(g, id);
  int amount = 0;
  bool tp = false;
  // Ids 13-15 restore HP and 16-17 restore TP by a random amount, e.g. id 14 draws RandomRange(43,
  // 48).
  switch (id) {
    case 13: amount = RandomRange(g, 23, 28); break;
    case 14: amount = RandomRange(g, 43, 48); break;
    case 15: amount = RandomRange(g, 88, 96); break;
    case 16: amount = RandomRange(g, 16, 22); tp = true; break;
    case 17: amount = RandomRange(g, 32, 38); tp = true; break;
    default: break;
  }
  if (id == 23) {
    Say(g, Tr(g, "item-use", "ＨＰとＴＰがB全回復Wした。"));
    g.Hp = g.MaxHp;
    g.Tp = g.MaxTp;
  } else if (amount > 0) {
    Say(g, (tp ? Tr(g, "item-use", "ＴＰがB{amount}W回復した。", {{"amount", Num(amount)}}) : Tr(g, "item-use", "ＨＰがB{amount}W回復した。", {{"amount", Num(amount)}})));
    int16_t& v = tp ? g.Tp : g.Hp;
    // Only kept within int16 here; e.g. Hp 40 + 45 = 85 is then cut to a MaxHp of 60 by
    // CapAndCopyToBattle.
    v = Clamp16(v + amount, -32768, 32767);
  }
  CapAndCopyToBattle(g);
  RemoveItem(g, static_cast<int16_t>(id));
  DrawStatusPanel(g);
}

void WarpTo(Game& g, int id, int map) {
  UseLine(g, id);
  // Id 25 is kept and can warp again; every other warp item is used up.
  if (id != 25) RemoveItem(g, static_cast<int16_t>(id));
  PlaySe(g, se::TakeOff);
  // Screen out, map loaded, screen back in, then the field is composed from the new map.
  ScreenTransition(g, 0);
  LoadMap(g, map);
  ScreenTransition(g, 1);
  ComposeFieldView(g);
}

void Warp(Game& g, int id) {
  // In a battle the warp only prints that nothing happened, and the item is kept.
  if (g.InBattle == -1) {
    UseLine(g, id);
    Say(g, Tr(g, "item-use", "しかし、何も起こらなかった・・・"));
    return;
  }
  // From map 6 upward the item goes straight to map 0, with no choice.
  if (g.MapNumber >= 6) {
    WarpTo(g, id, 0);
    return;
  }
  if (g.StoryFlags[flag::WarpCount] == 0) {
    Say(g, Tr(g, "item-use", "行ける所がありません。"));
    return;
  }
  Say(g, Tr(g, "item-use", "どこに、行きますか？K"));
  int row = ChooseMenu(g, choice::WarpPlaces);
  // Cancelling, or a row whose flag index would pass flag::Last, returns with the item kept.
  if (row < 0 || flag::WarpDestination(row) > flag::Last) return;
  int destination = g.StoryFlags[flag::WarpDestination(row)];
  // Only the five registered places are destinations.
  if (destination < 1 || destination > 5) return;
  WarpTo(g, id, destination);
}

void Antidote(Game& g, int id) {
  UseLine(g, id);
  Combatant& hero = g.Combatants[0];
  // Works only in a battle on a hero with at least one poison turn; otherwise the antidote is
  // kept.
  if (g.InBattle != -1 || hero.poisonTurns < 1) {
    Say(g, Tr(g, "item-use", "しかし、効果がなかった・・"));
    return;
  }
  Say(g, Tr(g, "item-use", "{hero}の身体から毒が消えた。", {{"hero", UserName(g)}}));
  hero.poisonTurns = -1;
  RemoveItem(g, static_cast<int16_t>(id));
  DrawStatusPanel(g);
}

void Drink(Game& g, int id) {
  Say(g, Tr(g, "item-use", "{hero}は、B{item}Wを飲んだ。", {{"hero", UserName(g)}, {"item", g.ItemNames[id]}}));
  // Id 28 restores the full maxima; other water restores 96-102 HP and 36-41 TP through
  // RandomRange.
  const bool miracle = id == 28;
  int hp = miracle ? g.MaxHp : RandomRange(g, 96, 102);
  Say(g, Tr(g, "item-use", "ＨＰがB{hp}W回復した。", {{"hp", Num(hp)}}));
  g.Hp = Clamp16(g.Hp + hp, -32768, 32767);
  int tp = miracle ? g.MaxTp : RandomRange(g, 36, 41);
  Say(g, Tr(g, "item-use", "ＴＰがB{tp}W回復した。", {{"tp", Num(tp)}}));
  g.Tp = Clamp16(g.Tp + tp, -32768, 32767);
  CapAndCopyToBattle(g);
  DrawStatusPanel(g);
  // A story flag per kind of water counts the drinks left; e.g. at 1 it drops to 0, the bottle is
  // removed and the counter is reset to 2 or 3 for the next one.
  int16_t& left = g.StoryFlags[miracle ? flag::MiracleWaterDrinks : flag::NaturalWaterDrinks];
  --left;
  if (left < 1) {
    Say(g, Tr(g, "item-use", "中の水がなくなってしまった。"));
    RemoveItem(g, static_cast<int16_t>(id));
    left = RandomRange(g, 2, 3);
  }
}

void SleepingBag(Game& g, int id) {
  UseLine(g, id);
  // Rest is allowed on map 0, or elsewhere when OnMagicCircle is -1; in a battle, or where rest is
  // not allowed, the bag is kept.
  const bool mayRest = g.MapNumber == 0 || g.OnMagicCircle == -1;
  if (g.InBattle == -1 || !mayRest) {
    Say(g, Tr(g, "item-use", "しかし、意味がなかった。"));
    return;
  }
  RemoveItem(g, static_cast<int16_t>(id));
  InnSleep(g);
}

// The ice rod freezes the water east of the ruins' ledge into a bridge,
// cell by cell through four stages of ice.
void IceRod(Game& g, int id) {
  UseLine(g, id);
  // The hero's tile, e.g. ViewX 0 and HeroPxX 64 give x = 0 + 1 + 2 = 3.
  const int x = g.ViewX + 1 + g.HeroPxX / 32;
  const int y = g.ViewY + 1 + g.HeroPxY / 32;
  if (g.InBattle == -1 || g.MapNumber != 9) {
    Say(g, Tr(g, "item-use", "しかし、何も起こらなかった。"));
    return;
  }
  // Only tile (3, 25) on map 9 works; anywhere else the rod is kept.
  if (x != 3 || y != 25) {
    Say(g, Tr(g, "item-use", "s{hero}s&ここじゃ、無いみたいだな。", {{"hero", UserName(g)}}));
    return;
  }
  CloseMidi(g);
  ScreenTransition(g, 6);
  // Cells x 4-11 of row 25 each pass through tiles 184-187 and end as tile 48: five 100 ms steps
  // per cell, about four seconds for the eight cells.
  for (int cx = 4; cx <= 11; ++cx) {
    for (int s = 0; s <= 4; ++s) {
      g.Tile(cx, 25) = static_cast<uint8_t>(s == 4 ? 48 : 184 + s);
      // The layer is rebuilt at each step so that the changed tile shows.
      BuildMapLayer(g, g.ViewX, g.ViewY);
      ComposeFieldView(g);
      if (s == 0 || s == 3) PlaySe(g, se::Grind);
      WaitMs(g, 100);
    }
  }
  RemoveItem(g, static_cast<int16_t>(id));
  g.StoryFlags[flag::WayAcrossFrozen] = 1;
  PlayBgm(g, bgm::CaveAndRuins);
}

}  // namespace

int16_t AddItem(Game& g, int16_t id, int16_t n) {
  // An id outside kSlots is refused with 3, because counts are indexed by id.
  if (id < 0 || id >= kSlots) return 3;
  const int used = UsedSlots(g);
  for (int s = 0; s < used; ++s) {
    if (g.InventoryIds[s] != id) continue;
    // A kind already listed only has its count raised, e.g. 97 + 5 is stored as 99 and returns 1.
    if (g.InventoryCounts[id] >= 99) return 3;
    int c = g.InventoryCounts[id] + n;
    g.InventoryCounts[id] = static_cast<int16_t>(c > 99 ? 99 : c);
    return 1;
  }
  if (used >= kSlots) return 3;
  // A new kind goes at the end, so slots keep the order in which items were first obtained.
  g.InventoryIds[used] = id;
  g.InventoryCounts[id] = static_cast<int16_t>(std::min<int>(n, 99));
  g.InventorySize = static_cast<int16_t>(used + 1);
  return 0;
}

void RemoveItem(Game& g, int16_t id) {
  if (id < 0 || id >= kSlots) return;
  // While some remain the slot stays; only the last one frees it.
  if (--g.InventoryCounts[id] > 0) return;
  // Not carried at all: nothing to take out of the list.
  if (g.InventoryCounts[id] < 0) {
    g.InventoryCounts[id] = 0;
    return;
  }
  const int used = UsedSlots(g);
  int slot = -1;
  for (int s = 0; s < used; ++s)
    if (g.InventoryIds[s] == id) slot = s;
  if (slot < 0) return;
  // Later slots move up and the freed end becomes -1, e.g. removing slot 2 of 5 moves slots 3-4 to
  // 2-3.
  for (int s = slot; s + 1 < used; ++s) g.InventoryIds[s] = g.InventoryIds[s + 1];
  g.InventoryIds[used - 1] = -1;
  g.InventorySize = static_cast<int16_t>(used - 1);
  // Keep the list's position in the same neighbourhood.
  if (g.ItemListTop > 0) --g.ItemListTop;
  else if (g.ItemListRow > 0) --g.ItemListRow;
}

int16_t ItemList(Game& g, int mode) {
  const int used = UsedSlots(g);
  // An empty inventory returns -1 at once, with nothing drawn.
  if (used == 0) return -1;
  WaitInfo saved = g.Waiting;
  // After a removal the cursor moves onto the new last item.
  if (g.ItemListTop + g.ItemListRow >= used) --g.ItemListRow;
  const int shown = std::min(kShownRows, used);
  // A position from a damaged save is pulled back into the list.
  g.ItemListTop = Clamp16(g.ItemListTop, 0, std::max(0, used - kShownRows));
  g.ItemListRow = Clamp16(g.ItemListRow, 0, shown - 1);
  int row = g.ItemListRow;

  DrawList(g, mode, row);
  Surface& m = g.MENUW.pic;
  int result = -1;
  for (;;) {
    int direction = 0;
    if (g.KeyFlags[key::Down] > 0) { direction = 1; g.KeyFlags[key::Down] = 0; }
    // Each read clears the flag; when both keys are set, Up wins.
    if (g.KeyFlags[key::Up] > 0) { direction = -1; g.KeyFlags[key::Up] = 0; }
    if (direction != 0) {
      PlaySe(g, se::Cursor);
      // The old cursor is redrawn in colour 1 before the row moves; the new one gets colour 11
      // below.
      DrawText(g, m, "■", 15, 1, 5, 15 * row);
      row += direction;
      if (used > kShownRows) {
        // One row of margin while more items lie beyond the edge.
        if (direction > 0 && row > 10 && g.ItemListTop < used - kShownRows) {
          ++g.ItemListTop;
          row = 10;
          DrawList(g, mode, row);
        } else if (direction < 0 && row < 1 && g.ItemListTop > 0) {
          --g.ItemListTop;
          row = 1;
          DrawList(g, mode, row);
        }
        row = std::clamp(row, 0, kShownRows - 1);
      } else {
        row = std::clamp(row, 0, shown - 1);
      }
      InfoPane(g, mode, g.ItemListTop + row);
    }
    DrawText(g, m, "■", 15, 11, 5, 15 * row);
    // Confirm and Cancel both store the row, so the next call reopens at the same place; the
    // result is a slot of the whole list.
    if (g.KeyFlags[key::Confirm] == 1) {
      g.KeyFlags[key::Confirm] = 0;
      g.ItemListRow = static_cast<int16_t>(row);
      result = g.ItemListTop + row;
      PlaySe(g, se::Confirm);
      break;
    }
    if (g.KeyFlags[key::Cancel] == 1) {
      g.KeyFlags[key::Cancel] = 0;
      g.ItemListRow = static_cast<int16_t>(row);
      result = -1;
      PlaySe(g, se::Cancel);
      break;
    }
    int id = g.InventoryIds[g.ItemListTop + row];
    // This is published each frame while the list waits.
    g.Waiting = {WaitKind::ItemList, ValidItem(id) ? g.ItemNames[id] : "", mode, row};
    WaitMs(g, 10);
  }
  Cls(g.MENUW);
  Cls(g.MESW);
  g.Waiting = saved;
  return static_cast<int16_t>(result);
}

void UseItem(Game& g, int slot) {
  if (slot < 0 || slot >= UsedSlots(g)) return;
  const int id = g.InventoryIds[slot];
  if (!ValidItem(id)) return;
  // The kind column of ItemData, not the id, chooses the behaviour.
  const int kind = g.ItemData[id][kItemKind];
  switch (kind) {
    case kItemKindWeapon:
    case kItemKindArmor: Equip(g, id, kind); break;
    case kItemKindRecovery: Restore(g, id); break;
    case kItemKindWarp: Warp(g, id); break;
    case kItemKindAntidote: Antidote(g, id); break;
    // Battle items and crystals only print a message here and are not used up.
    case kItemKindBattle:
      UseLine(g, id);
      Say(g, Tr(g, "item-use", "しかし、効果がなかった・・・"));
      break;
    case kItemKindWater: Drink(g, id); break;
    case kItemKindSleepingBag: SleepingBag(g, id); break;
    case kItemKindIceRod: IceRod(g, id); break;
    case kItemKindCrystal:
      UseLine(g, id);
      Say(g, Tr(g, "item-use", "しかし、何も起こらなかった。"));
      break;
    default: break;
  }
}

}  // namespace zv
