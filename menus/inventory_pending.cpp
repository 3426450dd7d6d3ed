// TEMPORARY stand-ins; delete when the item list and item use are written.
#include "menus/inventory.h"

namespace zv {
int16_t ItemList(Game&, int) { return -1; }
void UseItem(Game&, int) {}
}  // namespace zv
