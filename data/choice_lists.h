// The game's choice lists by number: their rows (some depend on the story,
// the warp list, where the party stands or what it knows), the panels shown
// beside the technique and goods lists, and the rows they remember.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "state/choice_ids.h"

namespace zv {
struct Game;

// Shows choice list `id` (a choice::List, or a goods or inn list number) in
// the menu window; returns the confirmed row or -1.
int16_t ChooseMenu(Game& g, int id);
// The captions of list `id` as they are now (empty for unknown ids).
std::vector<std::string> MenuRows(Game& g, int id);

// The item numbers of shop goods list n (choice::GoodsFirst to GoodsLast).
std::vector<int16_t> ShopList(int n);

}  // namespace zv
