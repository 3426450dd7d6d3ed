#pragma once
#include <string>
#include <string_view>

namespace zv {
struct Game;

// Whether `name` is the secret name `ja` (ヌケ, ホセムレト, ...): typed on the
// Japanese grid, or on the grid of the language being played as its
// catalogue spells it.
bool IsSecretName(const Game& g, const std::string& name, std::string_view ja);

// Starting values: mode 0 a new game, 1 a new game keeping the marks of
// cleared games, 2 the princess start.
void NewGame(Game& g, int mode);

}  // namespace zv
