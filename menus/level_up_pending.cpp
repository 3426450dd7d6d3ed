// TEMPORARY stand-ins; delete when menus/level_up.cpp is written.
#include "menus/level_up.h"

namespace zv {
void GainLevel(Game&) {}
void AllocateStatPoints(Game&, int) {}
}  // namespace zv
