#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {
struct Game;
struct FrameSurface;

// Types a marked-up message into a window and waits for the player (or closes
// by itself at battle pace, or returns at once for the "K" and "L" endings).
void ShowMessage(Game& g, FrameSurface& s, const std::string& text);
// How far down the last page of `text` reaches when ShowMessage types it on a
// surface `width` pixels wide: the number of rows from the top of the page
// to just below the ink of its last line (lines wrap as they are typed).
int MessageInkBottom(Game& g, int width, const std::string& text);
// How a message in a Latin language lies in a window `width` pixels wide:
// its pages, each a list of its lines as they show (marks taken out, the
// blank that starts every line left out).
std::vector<std::vector<std::string>> LatinMessagePages(Game& g, int width, const std::string& text);
// Delay per character in milliseconds for the speed setting and the pace.
int MessageDelay(const Game& g);

}  // namespace zv
