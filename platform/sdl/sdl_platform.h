// The SDL2 back end: the real window with its menu bar, the keyboard, and
// audio (FluidSynth for MIDI music, SDL for WAVE effects, mixed together).
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

struct SDL_Window;

namespace zv {

// How pictures reach the window: SDL's accelerated renderer (a texture drawn
// by OpenGL or the like), or straight into the window's own pixel buffer,
// scaled by us, which is far cheaper when the only OpenGL is a software one.
enum class PresentPath { Auto, Software, Gpu };

struct SdlOptions {
  bool noAudio = false;
  std::string soundfont;  // explicit SoundFont; otherwise searched
  int scale = 0;          // window scale; 0 picks the largest integer that fits
  PresentPath present = PresentPath::Auto;
  // Shortest time between two presents in ms; -1 follows the display's refresh.
  int presentIntervalMs = -1;
};

// "auto", "software" or "gpu"; false for anything else.
bool ParsePresentPath(const std::string& name, PresentPath& out);

std::unique_ptr<Platform> CreateSdlPlatform(const SdlOptions& opt, std::string& error);
// The path the platform chose ("software" or "gpu"), for messages and benchmarks.
std::string PresentPathName(const Platform& p);
// Draws and shows a picture at once, whatever changed (for measuring presents).
void PresentNow(Platform& p, const FrameSource& frame);

// The window of a platform made by CreateSdlPlatform (null for any other).
SDL_Window* SdlWindowOf(Platform& p);

// Tells a problem at start-up in a small dialog of its own, for a game
// started from the desktop's menu, where nobody reads its error output.
// Does nothing without a display.
void ShowStartupProblem(const std::string& text, bool fatal);

// The SoundFont search order: option, SDL_SOUNDFONTS, the distribution's
// paths; only a regular file that can be read counts. "" when none does;
// `problem` then says so when SDL_SOUNDFONTS named files and none could be used.
std::string FindSoundFont(const std::string& option, std::string* problem = nullptr);

}  // namespace zv
