/*
 * Picks the play language and applies a player's choice. Candidates turns one locale name into the
 * codes it asks for. LanguageFromEnvironment gathers those codes in order of preference and
 * returns the first one available. ChooseLanguage sets a language, redraws the panel and stores
 * the choice.
 */
#include "shell/language_choice.h"

#include <algorithm>

#include "data/language.h"
#include "gfx/status_panel.h"
#include "shell/settings_ini.h"
#include "state/game.h"

namespace zv {
namespace {

// "en_GB.UTF-8@euro" -> {"en_GB", "en"}; "C" and "POSIX" ask for nothing.
std::vector<std::string> Candidates(const std::string& locale) {
  // With no '.' or '@' the whole name is kept: "fr" gives just {"fr"}.
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return {};
  std::vector<std::string> out{base};
  const size_t u = base.find('_');
  // A name that starts with '_' gives no short code.
  if (u != std::string::npos && u > 0) out.push_back(base.substr(0, u));
  return out;
}

}  // namespace

std::string LanguageFromEnvironment(const std::vector<std::string>& available, const EnvLookup& getenv) {
  auto set = [&](const char* name) -> std::string {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
  };
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = set(name);
    if (!locale.empty()) break;
  }
  std::vector<std::string> asked;
  // When none of the three variables is set, fromLocale is empty as well, so LANGUAGE is skipped
  // just as for C.
  const std::vector<std::string> fromLocale = Candidates(locale);
  // LANGUAGE is a list of preferences, honoured unless the locale is C.
  if (!fromLocale.empty()) {
    const std::string list = set("LANGUAGE");
    size_t p = 0;
    // The <= makes an empty list or a trailing colon yield one empty item, which Candidates drops.
    // LANGUAGE="de:fr" with LANG="en_US.UTF-8" asks for de, fr, en_US, en.
    while (p <= list.size()) {
      size_t end = list.find(':', p);
      if (end == std::string::npos) end = list.size();
      for (const std::string& c : Candidates(list.substr(p, end - p))) asked.push_back(c);
      p = end + 1;
    }
  }
  for (const std::string& c : fromLocale) asked.push_back(c);
  for (const std::string& want : asked)
    if (std::find(available.begin(), available.end(), want) != available.end()) return want;
  return "ja";
}

bool ChooseLanguage(Game& g, const std::string& code) {
  std::string error;
  // On failure languageChosen keeps its old value and nothing is stored.
  if (!SetLanguage(g, code, error)) {
    TellOnce(g, error);
    return false;
  }
  g.languageChosen = true;
  DrawStatusPanel(g);
  RememberSettings(g);
  return true;
}

}  // namespace zv
