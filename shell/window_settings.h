// The window's settings as an older version kept them, in "window.ini"
// beside "opti.dat": the scale of the window and whether the game runs full
// screen. They now live in "zorvane.ini" (shell/settings_ini.h); this file is
// only read, until the new one has them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {
struct Game;

inline constexpr const char* kWindowSettingsFile = "window.ini";

struct WindowSettings {
  int scale = 0;        // 1-8; 0 when not recorded
  int fullscreen = -1;  // 1 full screen, 0 window, -1 when not recorded
  bool operator==(const WindowSettings&) const = default;
};

// Lines "scale=N" and "fullscreen=0|1"; anything else, or a value out of
// range, is left unrecorded.
WindowSettings ParseWindowSettings(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> WindowSettingsBytes(const WindowSettings& w);
// The file at `path`; a missing or unreadable one records nothing.
WindowSettings ReadWindowSettings(const std::string& path);

}  // namespace zv
