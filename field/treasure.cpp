#include "field/treasure.h"

#include <string>

#include "gfx/message.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "menus/inventory.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

// What a chest gives: n of an item, or gold when item is 0.
struct Content {
  int item = 0, count = 0, gold = 0;
};
Content Item(int item, int n) { return {item, n, 0}; }
Content Gold(int gold) { return {0, 0, gold}; }

struct Chest {
  int map, x, y;
  int opened;                 // story flag that marks it opened; 0 for none
  Content normal, ruinsOpen, afterCave;
  enum Rule { Fixed, ByProgress, LateRuins, Princess } rule;
};

// ByProgress: the second content once both dragon-room chests of the ruins
// are open, else the third once the cave guardian is beaten, else the first.
// LateRuins: the second content once the last castle's dragonet is beaten.
// Princess: the second content while the princess is the one walking.
const Chest kChests[] = {
    {1, 30, 1, flag::CastleChest1, Item(13, 5), Item(24, 1), Item(14, 5), Chest::ByProgress},
    {1, 31, 1, flag::CastleChest2, Item(16, 3), Item(23, 1), Item(15, 3), Chest::ByProgress},
    {1, 32, 1, flag::CastleChest3, Item(22, 5), Item(23, 1), Item(30, 5), Chest::ByProgress},
    {1, 33, 1, flag::CastleChest4, Item(30, 3), Item(28, 1), Item(17, 3), Chest::ByProgress},
    {6, 16, 2, flag::CaveChest1, Item(14, 3), Item(23, 1), Item(15, 3), Chest::ByProgress},
    {6, 18, 15, flag::CaveChest2, Gold(35), Item(24, 1), Gold(100), Chest::ByProgress},
    {6, 24, 12, flag::CaveChest3, Item(16, 3), Item(23, 1), Item(17, 3), Chest::ByProgress},
    {9, 5, 4, flag::RuinsChest1, Gold(90), Item(23, 1), {}, Chest::LateRuins},
    {9, 16, 40, flag::RuinsChest2, Gold(70), Item(23, 1), {}, Chest::LateRuins},
    {9, 31, 37, flag::RuinsChest3, Item(23, 1), Item(28, 1), {}, Chest::LateRuins},
    {9, 40, 37, flag::RuinsSwordChest, Item(5, 1), {}, {}, Chest::Fixed},
    {9, 22, 37, flag::RuinsArmourChest, Item(11, 1), {}, {}, Chest::Fixed},
    {12, 38, 51, flag::VillainsChestLeft, Item(6, 1), Item(24, 1), {}, Chest::Princess},
    {12, 40, 51, flag::AngelFeatherChest, Item(22, 1), {}, {}, Chest::Fixed},
    {12, 42, 51, flag::VillainsChestRight, Item(12, 1), Item(23, 1), {}, Chest::Princess},
};

}  // namespace

void OpenChest(Game& g, int16_t map, int16_t x, int16_t y) {
  const int16_t* f = g.StoryFlags;
  const std::string name = g.MinaFlag() != 0 ? Tr(g, "name.person", "ミナ") : g.HeroName;
  Content c;
  int opened = 0;
  if (map == 8) {
    c = Item(13, 1);  // the grove's chests fill again on every visit
  } else {
    // The cave is one file entered from two sides: its chests are the same.
    int key = map == 7 ? 6 : map;
    const Chest* chest = nullptr;
    for (const Chest& ch : kChests)
      if (ch.map == key && ch.x == x && ch.y == y) chest = &ch;
    if (chest == nullptr) return;  // an unlisted chest is empty
    opened = chest->opened;
    c = chest->normal;
    switch (chest->rule) {
      case Chest::ByProgress:
        if (f[flag::RuinsSwordChest] != 0 && f[flag::RuinsArmourChest] != 0) c = chest->ruinsOpen;
        else if (f[flag::BeastFallen] != 0) c = chest->afterCave;
        break;
      case Chest::LateRuins:
        if (f[flag::DragonetBeaten] != 0) c = chest->ruinsOpen;
        break;
      case Chest::Princess:
        if (g.MinaFlag() != 0) c = chest->ruinsOpen;
        break;
      case Chest::Fixed:
        break;
    }
  }

  std::string text;
  if (c.item == 0) {
    int gold = g.Gold + c.gold;
    g.Gold = static_cast<int16_t>(gold > 9999 ? 9999 : gold);
    DrawStatusPanel(g);
    text = Tr(g, "treasure", "{hero}は、B{gold}WＧ手に入れた。", {{"hero", name}, {"gold", Num(c.gold)}});
  } else {
    const std::string& item = g.ItemNames[c.item];
    if (c.count == 1) text = Tr(g, "treasure", "{hero}は、B{item}Wを手に入れた。", {{"hero", name}, {"item", item}});
    else text = Tr(g, "treasure", "{hero}は、B{item}WをB{count}W個手に入れた。", {{"hero", name}, {"item", item}, {"count", Num(c.count)}});
    AddItem(g, static_cast<int16_t>(c.item), static_cast<int16_t>(c.count));
  }
  ShowMessage(g, g.MESW, text);
  if (opened != 0) g.StoryFlags[opened] = 1;
}

}  // namespace zv
