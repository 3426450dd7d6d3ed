// Shops and the inn.
#pragma once

namespace zv {
struct Game;
// town: the map number 2-5; kind 0 weapons and armour, 1 items, 2 inn.
void ShopMenu(Game& g, int town, int kind);
// A night's rest: the inn, the sleeping bag and some events.
void InnSleep(Game& g);
}  // namespace zv
