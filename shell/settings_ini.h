// The player's settings file, "zorvane.ini" beside "opti.dat": plain
// "key=value" lines for what "opti.dat" has no room for (its six integers
// stay as they are). The window's scale and screen mode, which an older
// version kept in "window.ini", live here too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_bindings.h"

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
  // The player's keys and pad buttons by action (key_confirm=Z,
  // pad_confirm=PadA, pad_screenshot=None, ...; key_up, key_down, key_left,
  // key_right, key_confirm, key_cancel, key_fast_forward, key_screenshot,
  // key_full_screen, key_menu_bar, and pad_ the same), -1 where it says nothing.
  int key[kActionCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int pad[kActionCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int padSwapConfirmCancel = -1;  // pad_swap_confirm_cancel=0|1
  // The language the player chose (language=ja, en, ...); "" where the
  // file says nothing, and the environment decides.
  std::string language;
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
// The bindings the file gives: the defaults with its entries put in one by
// one as the key-settings screen would (so even a file that gives one key
// to two actions leaves every action a key).
Bindings BindingsFromIni(const SettingsIni& s);
// Writes the game's current entries when they differ from what the file
// holds (the key bindings' entries stay as the file has them); a failure is
// told on stderr and kept for the end of the game.
void RememberSettings(Game& g);
// The same with the key bindings `b` (the ones that differ from the
// defaults) in place of the file's.
void RememberBindings(Game& g, const Bindings& b);

}  // namespace zv
