// Every character the game can show stays readable in bold at the small sizes
// of its windows: bold text is sharp (no grey edge pixels, so drawing a glyph
// again in the background colour erases it) and its strokes neither merge nor
// fill the counters of the regular glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "base/font.h"
#include "test_support.h"

namespace zv {
namespace {

// The characters inside the string and character literals of the game's
// sources: every message, caption, table entry, quiz question and the
// name-entry grid.
std::set<char32_t> CharactersTheGameShows() {
  std::set<char32_t> chars;
  const std::filesystem::path root(ZV_SOURCE_DIR);
  for (const char* dir : {"shell", "data", "gfx", "audio", "field", "battle", "menus", "story"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string src = ss.str();
      std::string literal;
      for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
          i = src.find('\n', i);
          if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
          i = src.find("*/", i + 2);
          if (i == std::string::npos) break;
          ++i;
        } else if (c == '"' || c == '\'') {
          // A string or a character literal (U'▼' is printed one by one).
          literal.clear();
          for (++i; i < src.size() && src[i] != c; ++i) {
            if (src[i] == '\\') ++i;  // escapes are never shown text in this game
            else literal += src[i];
          }
          for (char32_t ch : Utf8ToU32(literal))
            if (ch >= 0x20) chars.insert(ch);
        }
      }
    }
  }
  return chars;
}

struct Ink {
  int pixels = 0;
  int strokes = 0;  // separate pieces of ink (eight neighbours)
  int counters = 0;  // enclosed pieces of background (four neighbours)
  bool sharp = true;  // every pixel is either the background or the full text colour
};

Ink Analyse(const Surface& s, uint32_t colour) {
  Ink r;
  std::vector<int> seen(s.px.size(), 0);
  std::vector<std::pair<int, int>> stack;
  // Floods the piece at (x, y); returns whether it touches the surface edge.
  auto flood = [&](int x0, int y0, bool ink) {
    bool edge = false;
    seen[static_cast<size_t>(y0) * s.w + x0] = 1;
    stack.push_back({x0, y0});
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      if (x == 0 || y == 0 || x == s.w - 1 || y == s.h - 1) edge = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (!ink && dx != 0 && dy != 0) continue;
          const int nx = x + dx, ny = y + dy;
          if (!s.Inside(nx, ny) || seen[static_cast<size_t>(ny) * s.w + nx]) continue;
          if ((s.At(nx, ny) != 0) != ink) continue;
          seen[static_cast<size_t>(ny) * s.w + nx] = 1;
          stack.push_back({nx, ny});
        }
    }
    return edge;
  };
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const uint32_t p = s.At(x, y);
      if (p != 0 && p != colour) r.sharp = false;
      if (p != 0) ++r.pixels;
      if (seen[static_cast<size_t>(y) * s.w + x]) continue;
      if (p != 0) {
        flood(x, y, true);
        ++r.strokes;
      } else if (!flood(x, y, false)) {
        ++r.counters;
      }
    }
  return r;
}

Surface Render(Font& f, char32_t ch, int size) {
  Surface s(3 * size, 3 * size);
  s.Fill(0);
  f.DrawChar(s, ch, size, 0xFFFFFF, size / 2, size / 2);
  return s;
}

TEST(FontLegibility, BoldKeepsEveryStrokeAndCounterOfTheRegularGlyph) {
  test::TestGame t("font");
  Font& bold = t.game.font;
  ASSERT_TRUE(bold.IsOpen()) << "no Japanese Gothic face installed (fonts-ipafont-gothic)";
  Font regular;
  ASSERT_TRUE(regular.Open(bold.Path()));
  regular.SetStyle(/*bold=*/false, /*smooth=*/false);

  const std::set<char32_t> chars = CharactersTheGameShows();
  // The name-entry grid, the speaker mark-up and the page mark are among them.
  for (char32_t must : {U'あ', U'ヴ', U'！', U'毒', U'■', U'▼', U'ー'}) ASSERT_TRUE(chars.count(must)) << CharToUtf8(must);

  for (int size : {12, 13, 14, 15, 16, 20, 25}) {
    for (char32_t ch : chars) {
      const Surface b = Render(bold, ch, size), r = Render(regular, ch, size);
      const Ink ib = Analyse(b, 0xFFFFFF), ir = Analyse(r, 0xFFFFFF);
      const std::string what = CharToUtf8(ch) + " at " + std::to_string(size) + " px";
      EXPECT_TRUE(ib.sharp) << what << " has grey pixels";
      if (ir.pixels == 0) continue;
      EXPECT_GT(ib.pixels, ir.pixels) << what << " is not bolder than regular";
      EXPECT_EQ(ib.strokes, ir.strokes) << what << ": strokes merge in bold";
      EXPECT_GE(ib.counters, ir.counters) << what << ": a counter fills up in bold";
      // Bold covers the regular glyph: the same letter, only heavier.
      for (size_t i = 0; i < r.px.size(); ++i)
        if (r.px[i] != 0 && b.px[i] == 0) {
          ADD_FAILURE() << what << " loses a pixel of the regular glyph";
          break;
        }
    }
  }
}

// The Latin letters a translation shows (the pseudo-localisation check's
// accented ones among them), at every size the game draws text: each has
// ink, none is clipped (its ink starts no higher than the line it is drawn
// on and stays off the edges of a cell three times its size), and no two
// look the same.
TEST(FontLegibility, LatinLettersAreInkedWholeAndDistinct) {
  test::TestGame t("font3");
  Font& f = t.game.font;
  ASSERT_TRUE(f.IsOpen());
  std::u32string latin;
  for (char32_t c = U'A'; c <= U'Z'; ++c) latin += c;
  for (char32_t c = U'a'; c <= U'z'; ++c) latin += c;
  for (char32_t c = U'0'; c <= U'9'; ++c) latin += c;
  latin += U"áéíóúýöüñçÅÉÍÖÜÑÇÝ";
  latin += U".,:;!?'\"-()&/%~+*";
  // The sizes Latin text is drawn at in bold: smaller ones for long names
  // (never 13 px), the windows' 14 and 15 px, the screens' larger ones.
  for (int size : {12, 14, 15, 20, 25, 30, 50, 80}) {
    std::map<std::vector<uint32_t>, char32_t> seen;
    for (char32_t ch : latin) {
      const std::string what = CharToUtf8(ch) + " at " + std::to_string(size) + " px";
      const Surface s = Render(f, ch, size);
      const Ink ink = Analyse(s, 0xFFFFFF);
      EXPECT_GT(ink.pixels, 0) << what << " has no ink";
      EXPECT_TRUE(ink.sharp) << what << " has grey pixels";
      // Drawn at (size/2, size/2) in a 3*size cell.
      int left = s.w, right = -1, top = s.h, bottom = -1;
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
          if (s.At(x, y) != 0) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
      EXPECT_GT(left, 0) << what << " is cut on the left";
      EXPECT_LT(right, s.w - 1) << what << " is cut on the right";
      EXPECT_GE(top, size / 2) << what << " reaches above its line";
      EXPECT_LT(bottom, s.h - 1) << what << " is cut at the bottom";
      EXPECT_GT(f.Advance(ch, size), 0) << what;
      // Distinct glyphs look distinct. The capital I and the small l are
      // one stroke in this Gothic face, as in most sans-serif faces, and
      // read apart by the words around them; nothing else may look alike.
      auto [it, fresh] = seen.emplace(s.px, ch);
      const bool iOrL = (ch == U'l' && it->second == U'I') || (ch == U'I' && it->second == U'l');
      if (!fresh && !iOrL) ADD_FAILURE() << what << " looks the same as " << CharToUtf8(it->second);
    }
  }
}

// The cases a player reported: the dot of the full-width "！" at 15 px and the
// poison mark "毒" at 14 px in the status panel.
TEST(FontLegibility, ExclamationKeepsItsDotAndPoisonMarkItsCounters) {
  test::TestGame t("font2");
  ASSERT_TRUE(t.game.font.IsOpen());
  const Ink bang = Analyse(Render(t.game.font, U'！', 15), 0xFFFFFF);
  EXPECT_EQ(bang.strokes, 2);
  const Ink poison = Analyse(Render(t.game.font, U'毒', 14), 0xFFFFFF);
  EXPECT_GE(poison.counters, 2);
}

}  // namespace
}  // namespace zv
