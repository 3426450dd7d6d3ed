// Filling the fixed game tables.
#pragma once
#include "state/tables.h"

namespace zv {

// Empties the tables, then fills every row and description of the game.
void FillTables(GameTables& t);

}  // namespace zv
