// TEMPORARY stand-ins; delete when the name entry and specialty choice are written.
#include "story/new_game_screens.h"

namespace zv {
void NameEntry(Game&) {}
void SpecialtyChoice(Game&) {}
}  // namespace zv
