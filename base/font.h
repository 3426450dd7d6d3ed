// Bold proportional Japanese Gothic text, rendered with FreeType at exact
// pixel sizes. Glyphs are drawn without anti-aliasing, as the game's small
// window text always was, so drawing the same glyph twice in another colour
// covers the first one completely (the menu cursor relies on that). Bold is
// made from the regular bitmap by a one-pixel overdraw to the right, which
// keeps the strokes of small glyphs apart where a widened outline would
// merge them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/surface.h"

namespace zv {

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens the face; an explicit path wins, otherwise fontconfig is asked for a
  // proportional Japanese Gothic. Returns false when no face could be opened;
  // text is then measured with a fixed advance and not drawn.
  bool Open(const std::string& path = "");
  bool IsOpen() const { return face_ != nullptr; }
  // The window chrome (menu bar) uses regular weight with smooth edges.
  void SetStyle(bool bold, bool smooth) {
    bold_ = bold;
    smooth_ = smooth;
    glyphs_.clear();
  }
  const std::string& Path() const { return path_; }

  // Advance width in pixels of one character (a Unicode code point) at size px.
  int Advance(char32_t ch, int size);
  int TextWidth(const std::string& utf8, int size);
  // Height of one text line at size px (the line spacing of printed text).
  int LineHeight(int size);
  // Blank rows between the top of a line and the ink of its tallest glyphs.
  int Leading(int size) { return GetSize(size).leading; }
  // Rows from the top of a line to just below the ink of one character.
  int InkBottom(char32_t ch, int size);
  // Draws text with its top-left corner at (x, y); returns the x after it.
  int Draw(Surface& s, const std::string& utf8, int size, uint32_t color, int x, int y);
  int DrawChar(Surface& s, char32_t ch, int size, uint32_t color, int x, int y);

 private:
  struct Glyph {
    int advance = 0, left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> bits;  // coverage per pixel, 0-255
  };
  struct SizeInfo {
    int ascent = 0, lineHeight = 0;
    int leading = 0;  // blank rows above the tallest glyphs of a line
  };
  const Glyph& GetGlyph(char32_t ch, int size);
  const SizeInfo& GetSize(int size);

  void* library_ = nullptr;
  void* face_ = nullptr;
  std::string path_;
  bool bold_ = true, smooth_ = false;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
  std::map<int, SizeInfo> sizes_;
};

// UTF-8 helpers shared by the text routines.
std::u32string Utf8ToU32(const std::string& s);
std::string U32ToUtf8(const std::u32string& s);
std::string CharToUtf8(char32_t c);

}  // namespace zv
