// TEMPORARY stand-in; delete when battle/bestiary.cpp is written.
#include "battle/bestiary.h"

namespace zv {
void Bestiary(Game&) {}
}  // namespace zv
