// The key-settings screen's side in the shell: its words in the language
// being played, the bindings read from "zorvane.ini" at start-up, and
// changes written back there.
#pragma once
#include "platform/bound_input.h"
#include "shell/shell.h"

namespace zv {
struct Game;

// The screen's words.
KeyScreenTexts KeyScreenWords(const Game& g);
// Ties `input` to the game: its words and face, the bindings the settings
// file gives once the start-up has read the settings (chained into
// `opt.settingsRead`), and every change kept in the file.
void ConnectKeySettings(Game& g, BoundInput& input, StartOptions& opt);

}  // namespace zv
