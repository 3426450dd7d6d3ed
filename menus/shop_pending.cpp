// TEMPORARY stand-ins; delete when menus/shop.cpp is written.
#include "menus/shop.h"

namespace zv {
void ShopMenu(Game&, int, int) {}
void InnSleep(Game&) {}
}  // namespace zv
