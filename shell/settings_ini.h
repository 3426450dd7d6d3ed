// The player's settings file, "zorvane.ini" beside "opti.dat": plain
// "key=value" lines for what "opti.dat" has no room for (its six integers
// stay as they are). The window's scale and screen mode, which an older
// version kept in "window.ini", live here too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {
struct Game;

inline constexpr const char* kSettingsIniFile = "zorvane.ini";

// What the file holds; -1 (0 for the scale) where it says nothing.
struct SettingsIni {
  int scale = 0;              // scale=1..8
  int fullscreen = -1;        // fullscreen=0|1
  int musicVolume = -1;       // music_volume=0..100 in steps of 10
  int effectsVolume = -1;     // effects_volume=0..100 in steps of 10
  int fastForwardToggle = -1; // fast_forward=hold|toggle (0|1)
  int fastForwardSpeed = -1;  // fast_forward_speed=2|4|8
  bool operator==(const SettingsIni&) const = default;
};

// Reads the text of a settings file. Blank lines and lines starting with '#'
// are skipped; any other line that is not a known key with a value in range
// is left out, and `problems` gets one line for it naming `fileName`, the
// line number and what is wrong. The lines that are good are all kept.
SettingsIni ParseSettingsIni(const std::vector<uint8_t>& bytes, const std::string& fileName,
                             std::vector<std::string>* problems = nullptr);
// The file's text for `s`: only the entries that say something.
std::vector<uint8_t> SettingsIniBytes(const SettingsIni& s);

// The settings file at `path`, with the window's entries it lacks taken from
// an older version's "window.ini" at `oldWindowPath`. With `tell`, every bad
// line is told on stderr ("zorvane: zorvane.ini line 3: ...").
SettingsIni ReadSettingsIni(const std::string& path, const std::string& oldWindowPath, bool tell);
SettingsIni ReadSettingsIni(const Game& g, bool tell);
// True when the window's entries are still only in the older file, so the
// start writes them into the new one.
bool WindowEntriesToMove(const Game& g);

// The game's volumes and fast-forward as the file (or its defaults) says.
void ApplySettingsIni(Game& g, const SettingsIni& s);
// Writes the game's current entries when they differ from what the file
// holds; a failure is told on stderr and kept for the end of the game.
void RememberSettings(Game& g);

}  // namespace zv
