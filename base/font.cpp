/*
 * Decodes UTF-8 text and draws it into a Surface with a FreeType face, caching metrics per size
 * and glyph bitmaps per character and size. Open finds or takes a font file and empties both
 * caches. GetSize and GetGlyph fill the caches on first use, and the measuring and drawing methods
 * read from them. Glyphs are rendered monochrome unless smooth is set, and bold monochrome glyphs
 * are thickened by OverdrawBold rather than by FreeType. Without a face, every measurement falls
 * back to fixed fractions of the size and glyphs have no pixels.
 */
#include "base/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zv {

// An invalid lead byte or a broken continuation yields one '?' and moves on a single byte, so
// decoding picks up again: a cut-off E3 81 at the end gives two '?'.
std::u32string Utf8ToU32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
    else if ((c >> 3) == 30) { cp = c & 0x07; extra = 3; }
    else { out.push_back(U'?'); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) { out.push_back(U'?'); ++i; continue; }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// The byte count follows the range of the code point; for example 0xE9 becomes C3 A9.
std::string CharToUtf8(char32_t c) {
  std::string o;
  if (c < 0x80) o += static_cast<char>(c);
  else if (c < 0x800) { o += static_cast<char>(0xC0 | (c >> 6)); o += static_cast<char>(0x80 | (c & 0x3F)); }
  else if (c < 0x10000) {
    o += static_cast<char>(0xE0 | (c >> 12));
    o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    o += static_cast<char>(0xF0 | (c >> 18));
    o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (c & 0x3F));
  }
  return o;
}

std::string U32ToUtf8(const std::u32string& s) {
  std::string o;
  for (char32_t c : s) o += CharToUtf8(c);
  return o;
}

Font::Font() = default;

Font::~Font() {
  // The face is released before the library it was made from.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

namespace {

// Bold by overdraw: every ink pixel is drawn again one pixel to its right, as
// bold screen fonts were made from their regular bitmaps. Two guards keep
// small glyphs readable: a one-pixel gap between strokes stays open (the
// counters of 目 or 毒 do not fill up), and an added pixel never touches a
// stroke it was not already joined to (the dot of ！ stays apart from its bar).
void OverdrawBold(int& w, int h, std::vector<uint8_t>& bits) {
  // The output is one column wider; that new column only receives added pixels, since ink() is
  // false for x == w.
  const int ow = w + 1;
  auto ink = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && bits[static_cast<size_t>(y) * w + x] != 0;
  };
  // Connected strokes of the regular bitmap (eight neighbours).
  std::vector<int> label(static_cast<size_t>(w) * h, -1);
  std::vector<std::pair<int, int>> stack;
  int next = 0;
  // A flood fill with an explicit stack gives every ink pixel the number of its connected stroke,
  // diagonal neighbours included.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!ink(x, y) || label[static_cast<size_t>(y) * w + x] >= 0) continue;
      label[static_cast<size_t>(y) * w + x] = next;
      stack.push_back({x, y});
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = cx + dx, ny = cy + dy;
            if (!ink(nx, ny) || label[static_cast<size_t>(ny) * w + nx] >= 0) continue;
            label[static_cast<size_t>(ny) * w + nx] = next;
            stack.push_back({nx, ny});
          }
        }
      }
      ++next;
    }
  }
  auto labelAt = [&](int x, int y) { return label[static_cast<size_t>(y) * w + x]; };
  std::vector<uint8_t> out(static_cast<size_t>(ow) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < ow; ++x) {
      if (ink(x, y)) {
        out[static_cast<size_t>(y) * ow + x] = 255;
        continue;
      }
      // A pixel is added only right of ink, and not when ink follows it as well: there it would
      // close a one-pixel gap between strokes.
      if (!ink(x - 1, y) || ink(x + 1, y)) continue;
      const int own = labelAt(x - 1, y);
      bool joins = false;
      // Any inked neighbour belonging to a stroke other than the one being widened blocks the
      // pixel.
      for (int dy = -1; dy <= 1 && !joins; ++dy)
        for (int dx = -1; dx <= 1 && !joins; ++dx)
          if (ink(x + dx, y + dy) && labelAt(x + dx, y + dy) != own) joins = true;
      if (!joins) out[static_cast<size_t>(y) * ow + x] = 255;
    }
  }
  // w is a reference, so the caller's glyph width grows with the bitmap.
  w = ow;
  bits = std::move(out);
}

}  // namespace

// Tries each candidate in turn and keeps the first match whose character set holds both kana
// tested. The match can be another face than the one named, so coverage is checked rather than the
// name.
static std::string FindGothic() {
  // Proportional faces first: the game's text was set in a proportional Gothic.
  const char* candidates[] = {"IPAPGothic:bold", "IPAPGothic", "Noto Sans CJK JP:bold",
                              "VL PGothic", "IPAGothic", "TakaoPGothic", "sans-serif:lang=ja"};
  std::string found;
  if (!FcInit()) return found;
  for (const char* name : candidates) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pat) continue;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
      FcChar8* file = nullptr;
      FcCharSet* cs = nullptr;
      bool hasKana = FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs &&
                     FcCharSetHasChar(cs, 0x3042) && FcCharSetHasChar(cs, 0x30A2);
      if (hasKana && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        found = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    if (!found.empty()) break;
  }
  return found;
}

// The new face is opened completely before anything is released, so a failed Open keeps the face
// already open.
bool Font::Open(const std::string& path) {
  std::string file = path.empty() ? FindGothic() : path;
  if (file.empty()) return false;
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face;
  if (FT_New_Face(lib, file.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    return false;
  }
  // Opened again: the face before goes, with everything measured on it.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
  glyphs_.clear();
  sizes_.clear();
  library_ = lib;
  face_ = face;
  path_ = file;
  return true;
}

const Font::SizeInfo& Font::GetSize(int size) {
  auto it = sizes_.find(size);
  if (it != sizes_.end()) return it->second;
  SizeInfo info;
  if (face_) {
    FT_Face face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, size);
    // Metrics are in 26.6 fixed point; adding 63 before the shift rounds up, so an ascender of 840
    // gives 14 px.
    info.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    int desc = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    info.lineHeight = info.ascent + desc;
    // A text line keeps some internal leading above its tallest glyphs, as
    // the character cells of the old window system did: at 15 px the ink
    // starts a couple of pixels below the point where the line is placed, so
    // text placed at the top of a framed window clears the frame's border.
    info.leading = (2 * size + 7) / 15;
  } else {
    // Without a face, 16 px gives an ascent of 14, a line of 16 and leading 0.
    info.ascent = size * 7 / 8;
    info.lineHeight = size;
  }
  return sizes_.emplace(size, info).first->second;
}

const Font::Glyph& Font::GetGlyph(char32_t ch, int size) {
  auto key = std::make_pair(ch, size);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (!face_) {
    // Fixed advances without a face: at 16 px, code points below 0x100 get 8 and all others 16.
    g.advance = ch < 0x100 ? size / 2 : size;
    return glyphs_.emplace(key, g).first->second;
  }
  FT_Face face = static_cast<FT_Face>(face_);
  FT_Set_Pixel_Sizes(face, 0, size);
  FT_UInt index = FT_Get_Char_Index(face, ch);
  // Embedded bitmaps are skipped, so every glyph is rendered from its outline at the exact size.
  FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | (smooth_ ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO);
  if (FT_Load_Glyph(face, index, flags) == 0) {
    FT_GlyphSlot slot = face->glyph;
    // Smooth bold text (not used by the game itself) widens the outline.
    if (bold_ && smooth_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Strength is in 1/64 px and at least one pixel: 28 px gives 128, two pixels.
      FT_Pos strength = std::max<FT_Pos>(64, size * 64 / 14);
      FT_Outline_Embolden(&slot->outline, strength);
      slot->advance.x += strength;
    }
    FT_Render_Glyph(slot, smooth_ ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_MONO);
    // Adding 32 rounds the 26.6 advance to the nearest pixel.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = static_cast<int>(slot->bitmap.width);
    g.h = static_cast<int>(slot->bitmap.rows);
    g.bits.resize(static_cast<size_t>(g.w) * g.h);
    for (int y = 0; y < g.h; ++y) {
      const uint8_t* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
      for (int x = 0; x < g.w; ++x) {
        // Monochrome rows pack eight pixels per byte, most significant bit first; each pixel
        // becomes coverage 0 or 255.
        uint8_t cover = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                            ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0)
                            : row[x];
        g.bits[static_cast<size_t>(y) * g.w + x] = cover;
      }
    }
    if (bold_ && !smooth_) {
      // Every character, the blank too, grows by the one pixel of overdraw.
      if (g.w > 0 && g.h > 0) OverdrawBold(g.w, g.h, g.bits);
      g.advance += 1;
    }
  } else {
    // A glyph that fails to load advances half the size and has no pixels.
    g.advance = size / 2;
  }
  return glyphs_.emplace(key, std::move(g)).first->second;
}

int Font::Advance(char32_t ch, int size) { return GetGlyph(ch, size).advance; }

int Font::TextWidth(const std::string& utf8, int size) {
  int w = 0;
  for (char32_t c : Utf8ToU32(utf8)) w += Advance(c, size);
  return w;
}

int Font::LineHeight(int size) { return GetSize(size).lineHeight; }

int Font::DrawChar(Surface& s, char32_t ch, int size, uint32_t color, int x, int y) {
  const SizeInfo& si = GetSize(size);
  const Glyph& g = GetGlyph(ch, size);
  // The baseline sits leading plus ascent rows below y, and the glyph's top bearing is measured up
  // from it.
  int ox = x + g.left, oy = y + si.leading + si.ascent - g.top;
  uint32_t changed = 0;
  for (int gy = 0; gy < g.h; ++gy) {
    for (int gx = 0; gx < g.w; ++gx) {
      unsigned a = g.bits[static_cast<size_t>(gy) * g.w + gx];
      int px = ox + gx, py = oy + gy;
      if (a == 0 || !s.Inside(px, py)) continue;
      uint32_t d = s.At(px, py), out = 0;
      // Full coverage writes the colour without blending, dropping its top byte.
      if (a == 255) {
        out = color & 0xFFFFFF;
      } else {
        // Partial coverage blends each of the three low channels: coverage 128 of colour 255 over
        // 0 gives 128.
        for (int sh = 0; sh <= 16; sh += 8) {
          unsigned dc = (d >> sh) & 255, cc = (color >> sh) & 255;
          out |= ((cc * a + dc * (255 - a)) / 255) << sh;
        }
      }
      // The XOR gathers any difference, so the surface is touched only when some pixel really
      // changed.
      changed |= d ^ out;
      s.At(px, py) = out;
    }
  }
  if (changed) s.Touch();
  return x + g.advance;
}

int Font::InkBottom(char32_t ch, int size) {
  const SizeInfo& si = GetSize(size);
  const Glyph& g = GetGlyph(ch, size);
  // A glyph without rows, such as a blank, reports 0.
  return g.h == 0 ? 0 : si.leading + si.ascent - g.top + g.h;
}

int Font::Draw(Surface& s, const std::string& utf8, int size, uint32_t color, int x, int y) {
  // Each character starts at the x returned for the one before it.
  for (char32_t c : Utf8ToU32(utf8)) x = DrawChar(s, c, size, color, x, y);
  return x;
}

}  // namespace zv
