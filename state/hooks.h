// Calls that go up a floor: a lower floor calls these function pointers, the
// top of the program installs them once per game (InstallHooks), so no floor
// includes or links one above it.
#pragma once
#include <string>

namespace zv {
struct Game;
struct FrameSource;

// What the wait needs above itself.
struct LoopHooks {
  // A menu-bar command chosen in the window.
  void (*menuCommand)(Game&, int command) = nullptr;
  // A key the loop does not use itself (not a game key, not fast-forward):
  // the screenshot, full-screen and quit keys.
  void (*otherKey)(Game&, int key) = nullptr;
  // The window was closed or the program asked to stop. Does not return.
  void (*close)(Game&) = nullptr;
  // Once a second while the window timer runs (restarts finished music).
  void (*everySecond)(Game&) = nullptr;
  // The picture of the window as it must look now, presented at each pump.
  const FrameSource& (*frame)(Game&) = nullptr;
};

// What the load menu needs from the story when a loaded game has reached the
// ending: a new hero from the start, or the princess's game.
struct StoryHooks {
  void (*startOver)(Game&) = nullptr;
  void (*startAsPrincess)(Game&) = nullptr;
  // The player picked a language on the title screen: play in it and keep it.
  bool (*chooseLanguage)(Game&, const std::string& code) = nullptr;
};

}  // namespace zv
