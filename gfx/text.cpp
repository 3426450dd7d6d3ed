#include "gfx/text.h"

#include "state/game.h"

namespace zv {

void DrawText(Game& g, Surface& s, const std::string& text, int size, int colour, int x, int y) {
  g.font.Draw(s, text, size, QbColor(colour), x, y);
}

std::string Num(int n) { return std::to_string(n); }

int LineIndent(Game& g) { return g.font.Advance(U' ', 15); }

}  // namespace zv
