// Filling the fixed game tables.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "state/tables.h"

namespace zv {

// A text of the tables in the language being played: (context, Japanese).
using TableTranslator = std::function<std::string(std::string_view context, std::string_view ja)>;

// Empties the tables, then fills every row and description of the game, its
// names and help lines passed through `tr` when one is given (else Japanese).
void FillTables(GameTables& t, const TableTranslator& tr = {});

}  // namespace zv
