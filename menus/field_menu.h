// The command menu opened with Z while walking.
#pragma once

namespace zv {
struct Game;

void FieldMenu(Game& g);

}  // namespace zv
