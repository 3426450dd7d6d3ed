// TEMPORARY stand-in; delete when menus/status_screen.cpp is written.
#include "menus/status_screen.h"

namespace zv {
void StatusScreen(Game&) {}
}  // namespace zv
