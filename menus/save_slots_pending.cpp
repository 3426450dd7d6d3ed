// TEMPORARY stand-ins; delete when the save slots are written.
#include "menus/save_slots.h"

namespace zv {
void CopySaveRecord(Game&, int) {}
void MarkLastSlotCleared(Game&) {}
int SaveLoadMenu(Game&, int) { return -1; }
}  // namespace zv
