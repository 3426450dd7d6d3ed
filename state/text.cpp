/*
 * Turns a Japanese text into what the player reads. Tr picks the text: the original when Japanese
 * is played or the text is empty, else the catalogue's entry. It then hands the text to Fill,
 * which puts each `{name}` value in its place. In Japanese, the values of name placeholders first
 * pass through LiteralInMessage, so mark-up letters in a typed name print as letters. Japanese
 * also counts as played when the catalogue is empty.
 */
#include "state/text.h"

#include <vector>

#include "state/game.h"

namespace zv {

namespace {

std::string Fill(std::string_view text, const TextValue* first, const TextValue* last) {
  std::string out;
  out.reserve(text.size() + 16);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      const size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view name = text.substr(i + 1, close - i - 1);
        const TextValue* hit = nullptr;
        // With the same name given twice, the later value wins, since the loop goes on after a
        // hit.
        for (const TextValue* v = first; v != last; ++v)
          if (v->name == name) hit = v;
        if (hit) {
          out += hit->value;
          i = close + 1;
          continue;
        }
      }
    }
    // A brace with no `}` or no matching value is copied alone, and scanning resumes just after
    // it. So "{a{hero}" with hero "Bill" gives "{aBill".
    out += text[i++];
  }
  return out;
}

bool HoldsAName(std::string_view placeholder) {
  for (std::string_view n : {"hero", "actor", "target", "who", "initial"})
    if (placeholder == n) return true;
  return false;
}

}  // namespace

std::string FillText(std::string_view text, std::initializer_list<TextValue> values) {
  return Fill(text, values.begin(), values.end());
}

std::string LiteralInMessage(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (std::string_view("BWsKL&@").find(c) == std::string_view::npos) {
      out += c;
      continue;
    }
    // kLiteralBase + c, written in UTF-8 (three bytes).
    const char32_t cp = kLiteralBase + static_cast<unsigned char>(c);
    // The code point stays below 0x10000, so three bytes are enough. For example, 'B' (0x42)
    // becomes U+E042, written EE 81 82.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

bool Japanese(const Game& g) { return g.language == "ja" || g.catalogue.size() == 0; }

std::string Mark(const Game& g, char letter) {
  return Japanese(g) ? std::string(1, letter) : std::string("<") + letter + ">";
}

std::string Tr(const Game& g, std::string_view context, std::string_view ja) {
  // An empty text is the catalogue's header, never a translation.
  if (Japanese(g) || ja.empty()) return std::string(ja);
  return std::string(g.catalogue.Translate(context, ja));
}

std::string Tr(const Game& g, std::string_view context, std::string_view ja, std::initializer_list<TextValue> values) {
  if (Japanese(g)) {
    bool names = false;
    for (const TextValue& v : values) names |= HoldsAName(v.name);
    // The values are copied only when a name must be rewritten.
    if (!names) return FillText(ja, values);
    std::vector<TextValue> kept(values);
    for (TextValue& v : kept)
      if (HoldsAName(v.name)) v.value = LiteralInMessage(v.value);
    return Fill(ja, kept.data(), kept.data() + kept.size());
  }
  // An empty text skips the catalogue, whose empty key is its header.
  if (ja.empty()) return FillText(ja, values);
  return FillText(g.catalogue.Translate(context, ja), values);
}

}  // namespace zv
