// The language the game is played in: Japanese, the game's own, or any
// language whose compiled catalogue lies in the data folder
// (locale/LL/LC_MESSAGES/zorvane.mo). A new language is a new catalogue.
#pragma once
#include <string>
#include <vector>

namespace zv {
struct Game;

// "ja" first, then every language with a catalogue in the data folder
// `dataDir`, in alphabetical order.
std::vector<std::string> AvailableLanguages(const std::string& dataDir);
// A language's name written in that language ("日本語", "English"), for
// the menus where a player who reads only that language looks for it.
std::string LanguageName(const Game& g, const std::string& code);
// Plays in `code` from now on: reads its catalogue and puts the tables'
// names and help lines in it. False with one line in `error`, and the
// language left as it was, when the game has no such catalogue or it cannot
// be read.
bool SetLanguage(Game& g, const std::string& code, std::string& error);
// Whether `code` looks like a language code ("en", "pt_BR"): letters and
// one underscore, no path.
bool LanguageCodeValid(const std::string& code);

}  // namespace zv
