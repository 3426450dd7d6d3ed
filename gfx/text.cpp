#include "gfx/text.h"

#include <algorithm>

#include "base/font.h"
#include "state/game.h"

namespace zv {

void DrawText(Game& g, Surface& s, const std::string& text, int size, int colour, int x, int y) {
  g.font.Draw(s, text, size, QbColor(colour), x, y);
}

std::string Num(int n) { return std::to_string(n); }

int LineIndent(Game& g) { return g.font.Advance(U' ', 15); }

int FittingSize(Game& g, const std::string& text, int size, int room, int smallest) {
  while (size > smallest && g.font.TextWidth(text, size) > room) {
    --size;
    // At 13 px the face's acute accent on an i comes out as the i's dot.
    if (size == 13 && smallest < 13) size = 12;
  }
  return size;
}

std::vector<std::string> WrapWords(Game& g, const std::string& text, int size, int width) {
  std::vector<std::string> lines(1);
  if (g.font.TextWidth(text, size) <= width) {
    lines[0] = text;
    return lines;
  }
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    std::string& line = lines.back();
    if (line.empty()) {
      line = word;
    } else if (g.font.TextWidth(line + " " + word, size) <= width) {
      line += " " + word;
    } else {
      lines.push_back(word);
    }
    at = end + 1;
  }
  return lines;
}

// The frame pictures' border is three pixels wide; 12 px is the smallest
// size whose letters the legibility check keeps apart.
constexpr int kFrameBorder = 3, kSmallest = 12;

void DrawMenuRow(Game& g, Surface& m, const std::string& text, int colour, int row) {
  constexpr int kSize = 15, kCursorX = 5;
  int x = 25;
  // A row too long for its place starts a pixel after the cursor.
  if (g.font.TextWidth(text, kSize) > m.w - kFrameBorder - x)
    x = std::min(x, kCursorX + g.font.Advance(U'■', kSize) + 1);
  const int size = FittingSize(g, text, kSize, m.w - kFrameBorder - x, kSmallest);
  DrawText(g, m, text, size, colour, x, kSize * row + (kSize - size) / 2);
}

void DrawHelpLine(Game& g, Surface& s, const std::string& text, int x, int y) {
  for (const std::string& line : WrapWords(g, text, 15, s.w - kFrameBorder - x)) {
    DrawText(g, s, line, 15, 15, x, y);
    y += g.font.LineHeight(15);
  }
}

int DrawLabelled(Game& g, Surface& s, const std::string& label, const std::string& value, int x, int y) {
  const int width = g.font.TextWidth(label, 15);
  const int valueX = width < 70 ? x + 70 : x + width + g.font.Advance(U' ', 15);
  DrawText(g, s, label, 15, 11, x, y);
  DrawText(g, s, value, 15, 15, valueX, y);
  return valueX + g.font.TextWidth(value, 15);
}

}  // namespace zv
