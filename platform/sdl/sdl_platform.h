// The SDL2 back end: the real window with its menu bar, the keyboard, and
// audio (FluidSynth for MIDI music, SDL for WAVE effects, mixed together).
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

struct SDL_Window;

namespace zv {

struct SdlOptions {
  bool noAudio = false;
  std::string soundfont;  // explicit SoundFont; otherwise searched
  int scale = 0;          // window scale; 0 picks the largest integer that fits
};

std::unique_ptr<Platform> CreateSdlPlatform(const SdlOptions& opt, std::string& error);

// The window of a platform made by CreateSdlPlatform (null for any other).
SDL_Window* SdlWindowOf(Platform& p);

// The SoundFont search order: option, SDL_SOUNDFONTS, the distribution's paths.
std::string FindSoundFont(const std::string& option);

}  // namespace zv
