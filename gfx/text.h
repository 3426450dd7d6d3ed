// Text on surfaces and the numbers joined into messages.
#pragma once
#include <string>
#include <vector>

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

// The size at which `text` fits in `room` pixels: `size` when it fits there
// (every Japanese text the game draws does), else the largest smaller one
// down to `smallest` (a long Latin name in a column made for Japanese),
// never 13 px, where an accented i looks like a plain one.
int FittingSize(Game& g, const std::string& text, int size, int room, int smallest);

// `text` broken between words into lines at most `width` pixels wide at
// `size`: one line when it fits (Japanese always does), more for a long
// Latin line. A word wider than a line is a line of its own.
std::vector<std::string> WrapWords(Game& g, const std::string& text, int size, int width);

// A row of a list in the menu window (choices, items, techniques): from
// x=25, at 15 px, or smaller for a row too long for the window.
void DrawMenuRow(Game& g, Surface& m, const std::string& text, int colour, int row);
// The help line under a list, in the message window from (x, y): a long
// Latin one goes on over a second line.
void DrawHelpLine(Game& g, Surface& s, const std::string& text, int x, int y);

// A label (cyan) and its number (white) on a list panel's first line: the
// number 70 px after the label's start, or a blank after a label that
// reaches so far.
// Returns the x just after the number.
int DrawLabelled(Game& g, Surface& s, const std::string& label, const std::string& value, int x, int y);

}  // namespace zv
