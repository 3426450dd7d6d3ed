// The main loop, waiting, event pumping, the menu bar, screen modes, quitting.
#pragma once
#include <functional>
#include <string>

#include "loop/loop.h"

namespace zv {
struct Game;
struct FrameSource;

// Start-up options that the command line can give.
struct StartOptions {
  int forceScreenMode = -1;  // a ScreenSetting, or -1 as the settings say
  bool debugMenu = false;
  bool noAudio = false;
  int seed = -1;             // -1: seed from the clock
  int startMap = -1;         // development: start on a map instead of the logo
  std::string startFlags;    // development: "n=v,n=v" story flags
  int scale = 0;             // a window scale asked for at start: kept for the next
  std::string language;      // --lang: the language of this run only ("" = as chosen before)
  std::string environmentLanguage;  // what LANGUAGE, LC_ALL, ... ask for, when the player has not chosen
  // Called at start-up once the settings are read, before the screen mode is
  // applied (recordings note the settings there, replays put theirs in place).
  using Hook = std::function<void(Game&)>;
  Hook settingsRead;
};

// Runs the game until it quits; returns 0.
int GameMain(Game& g, const StartOptions& opt = {});
// The start-up steps before the main loop (split out so tests can run them).
void StartUp(Game& g, const StartOptions& opt);
// One pass of the main loop: handler, pump, frame padding.
void MainLoopPass(Game& g);
void RunStateHandler(Game& g);
// Installs the calls that go up a floor: the wait's (menu commands, the keys
// it does not use, closing, the one-second timer, the window's picture) and
// the load menu's (the choices for a game that has reached the ending).
void InstallHooks(Game& g);

void MenuCommand(Game& g, int command);
void ApplyScreenMode(Game& g, int mode);
void LoadSettings(Game& g);
// The menu bar's check marks (music, effects, message speed) as the settings say.
void CheckMarksFromSettings(Game& g);
// Full screen to window or back (F2 and the menu bar), remembered at once.
void SwitchScreenMode(Game& g);
[[noreturn]] void QuitWithSaving(Game& g);
[[noreturn]] void QuitWithoutSaving(Game& g);

// The picture of the whole client area (window or full screen).
void ComposeClient(const Game& g, struct Surface& out);
// The menu bar as it must look now.
FrameSource BuildFrameSource(Game& g);
// The same, kept in the game and rebuilt only when the menu bar changed.
const FrameSource& CurrentFrameSource(Game& g);

// Loads every picture from the data folder; a missing or wrong-sized file
// leaves a blank picture of the right size. Returns the number of failures.
int LoadPictures(Game& g);

}  // namespace zv
