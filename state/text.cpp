#include "state/text.h"

#include "state/game.h"

namespace zv {

std::string FillText(std::string_view text, std::initializer_list<TextValue> values) {
  std::string out;
  out.reserve(text.size() + 16);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      const size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view name = text.substr(i + 1, close - i - 1);
        const TextValue* hit = nullptr;
        for (const TextValue& v : values)
          if (v.name == name) hit = &v;
        if (hit) {
          out += hit->value;
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

bool Japanese(const Game& g) { return g.language == "ja" || g.catalogue.size() == 0; }

std::string Tr(const Game& g, std::string_view context, std::string_view ja) {
  // An empty text is the catalogue's header, never a translation.
  if (Japanese(g) || ja.empty()) return std::string(ja);
  return std::string(g.catalogue.Translate(context, ja));
}

std::string Tr(const Game& g, std::string_view context, std::string_view ja, std::initializer_list<TextValue> values) {
  if (Japanese(g) || ja.empty()) return FillText(ja, values);
  return FillText(g.catalogue.Translate(context, ja), values);
}

}  // namespace zv
