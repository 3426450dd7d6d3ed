/*
 * Finds, names and switches the language the game is played in. Every language other than Japanese
 * is a compiled catalogue in the data folder, while Japanese needs none. SetLanguage checks the
 * code, loads its catalogue into Game and then rebuilds every table through Tr, so names and help
 * lines follow the new catalogue.
 */
#include "data/language.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/catalogue.h"
#include "data/tables.h"
#include "state/game.h"
#include "state/text.h"

namespace zv {
namespace {

std::string CatalogueFile(const std::string& code) { return "locale/" + code + "/LC_MESSAGES/zorvane.mo"; }
std::string CataloguePath(const Game& g, const std::string& code) { return g.DataPath(CatalogueFile(code)); }

// The name a catalogue gives its own language: its translation of the
// Japanese name of Japanese, which a translator writes as the name of the
// language translated into.
constexpr const char* kOwnNameContext = "language";
constexpr const char* kJapaneseName = "日本語";

}  // namespace

bool LanguageCodeValid(const std::string& code) {
  // Accepts 2 to 15 ASCII letters with at most one underscore, which may not come first or last:
  // "pt_BR" passes, while "_en", "en_" and "../x" fail, so a code never holds a slash or dot when
  // it is joined into a path.
  if (code.size() < 2 || code.size() > 15) return false;
  int underscores = 0;
  for (char c : code) {
    if (c == '_') {
      ++underscores;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return underscores <= 1 && code.front() != '_' && code.back() != '_';
}

std::vector<std::string> AvailableLanguages(const std::string& dataDir) {
  std::vector<std::string> out;
  std::error_code ec;
  const std::filesystem::path dir(dataDir);
  // A missing locale folder sets ec and yields no entries, leaving the result as just "ja".
  for (const auto& entry : std::filesystem::directory_iterator(dir / "locale", ec)) {
    const std::string code = entry.path().filename().string();
    if (code == "ja" || !LanguageCodeValid(code)) continue;
    if (std::filesystem::is_regular_file(dir / CatalogueFile(code), ec)) out.push_back(code);
  }
  std::sort(out.begin(), out.end());
  out.insert(out.begin(), "ja");
  return out;
}

std::string LanguageName(const Game& g, const std::string& code) {
  if (code == "ja") return kJapaneseName;
  // The loaded catalogue is used directly for the current language; any other code loads its own,
  // and a catalogue that cannot be read, or has no translation of its own name, falls back to the
  // bare code.
  if (code == g.language && g.catalogue.size() > 0)
    return std::string(g.catalogue.Translate(kOwnNameContext, kJapaneseName));
  Catalogue c;
  std::string error;
  if (!c.Load(CataloguePath(g, code), error)) return code;
  const std::string_view name = c.Translate(kOwnNameContext, kJapaneseName);
  return name == kJapaneseName ? code : std::string(name);
}

bool SetLanguage(Game& g, const std::string& code, std::string& error) {
  if (!LanguageCodeValid(code)) {
    error = "no such language: '" + code + "'";
    return false;
  }
  if (code == "ja") {
    g.catalogue.Clear();
  } else {
    // The catalogue is loaded into a local first, so a failed load leaves g.catalogue and
    // g.language unchanged.
    Catalogue c;
    std::string why;
    if (!c.Load(CataloguePath(g, code), why)) {
      error = "the language '" + code + "' cannot be played: " + why;
      return false;
    }
    g.catalogue = std::move(c);
  }
  g.language = code;
  FillTables(g, [&g](std::string_view context, std::string_view ja) { return Tr(g, context, ja); });
  return true;
}

}  // namespace zv
