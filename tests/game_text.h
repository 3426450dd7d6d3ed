// Recognising the game's lines in any language: a test or a bot asks
// whether a text it saw is a given catalogue entry as the language being
// played writes it. Header only, so the benchmarks that drive the bots can
// use it without the test framework.
#pragma once
#include <regex>
#include <string>
#include <string_view>

#include "state/game.h"
#include "state/text.h"

namespace zv::test {

// Whether `text` is the game's text `ja` (a catalogue entry in `context`) as
// it reads in the language being played, with anything in its placeholders;
// with `name`, the value found in that placeholder goes to `value`.
inline bool IsGameText(const Game& g, std::string_view context, std::string_view ja, const std::string& text,
                       std::string_view name = {}, std::string* value = nullptr) {
  const std::string shown = Tr(g, context, ja);
  std::string pattern;
  int group = 0, wanted = 0;
  for (size_t i = 0; i < shown.size();) {
    if (shown[i] == '{') {
      const size_t close = shown.find('}', i);
      if (close != std::string::npos) {
        ++group;
        if (!name.empty() && std::string_view(shown).substr(i + 1, close - i - 1) == name) wanted = group;
        pattern += "(.*)";
        i = close + 1;
        continue;
      }
    }
    const char c = shown[i++];
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return false;
  if (value && wanted) *value = m[wanted].str();
  return true;
}

}  // namespace zv::test
