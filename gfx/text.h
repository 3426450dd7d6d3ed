// Text on surfaces and the numbers joined into messages.
#pragma once
#include <string>

#include "base/surface.h"

namespace zv {
struct Game;

// Prints one line of bold text with its top-left corner at (x, y) in a QB
// colour; the background stays as it is.
void DrawText(Game& g, Surface& s, const std::string& text, int size, int colour, int x, int y);

// A number as the game writes it into messages and labels: its digits with a
// minus sign when negative and nothing in front otherwise (25 -> "25",
// -3 -> "-3"). Blanks around a number belong to the text next to it.
std::string Num(int n);

// How far the message window's printed lines start from its left edge (one
// blank, as every line of a message begins with one): the panels drawn in
// that window keep the same margin, clear of its border.
int LineIndent(Game& g);

}  // namespace zv
