// Text on surfaces and the numbers joined into messages.
#pragma once
#include <string>

#include "gfx/surface.h"

namespace zv {
struct Game;

// Prints one line of bold text with its top-left corner at (x, y) in a QB
// colour; the background stays as it is.
void DrawText(Game& g, Surface& s, const std::string& text, int size, int colour, int x, int y);

// A number as the game writes it: a blank before zero or a positive number,
// a minus sign before a negative one (25 -> " 25", -3 -> "-3").
std::string Num(int n);

}  // namespace zv
