// Which language a run plays in: the command line for one run, else the
// player's own choice kept in the settings file, else what the environment
// asks for as Linux programs read it, else Japanese.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zv {
struct Game;

// The first of `available` that the environment asks for, read as gettext
// reads it: the list in LANGUAGE (unless the locale is C or POSIX), then
// the first of LC_ALL, LC_MESSAGES and LANG that is set. "en_GB.UTF-8@x"
// asks for "en_GB", then "en". "ja" when nothing asked for is available.
using EnvLookup = std::function<const char*(const char* name)>;
std::string LanguageFromEnvironment(const std::vector<std::string>& available, const EnvLookup& getenv);

// Plays in `code` from now on, as the player chose it (the menu bar, the
// title screen): the status panel follows at once and the choice is kept.
// False, with the language unchanged, when it cannot be played.
bool ChooseLanguage(Game& g, const std::string& code);

}  // namespace zv
