// The window settings file: "scale=N" and "fullscreen=0|1", one per line.
#include "shell/window_settings.h"

#include <cstdio>
#include <cstdlib>

#include "base/safe_file.h"
#include "menus/save_slots.h"
#include "state/game.h"
#include "state/settings.h"

namespace zv {

namespace {

// Accepts one to three decimal digits with no sign or spaces, so v stays at most 999. On any
// failure `out` keeps its value.
bool Number(const std::string& s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// Lines are split at '\n' with a trailing '\r' dropped, and each is cut at its first '='. Keys and
// values are not trimmed, so "scale = 2" is ignored. Lines without '=', such as the heading, are
// skipped, and a later valid line overrides an earlier one.
WindowSettings ParseWindowSettings(const std::vector<uint8_t>& bytes) {
  WindowSettings w;
  std::string text(bytes.begin(), bytes.end());
  size_t p = 0;
  while (p < text.size()) {
    size_t end = text.find('\n', p);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(p, end - p);
    // When the last line has no newline, p moves past the end and the loop stops.
    p = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "scale") Number(value, 1, 8, w.scale);
    else if (key == "fullscreen") Number(value, 0, 1, w.fullscreen);
  }
  return w;
}

std::vector<uint8_t> WindowSettingsBytes(const WindowSettings& w) {
  std::string text = "# ZORVANE window settings\n";
  if (w.scale > 0) text += "scale=" + std::to_string(w.scale) + "\n";
  if (w.fullscreen >= 0) text += "fullscreen=" + std::to_string(w.fullscreen) + "\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

WindowSettings ReadWindowSettings(const std::string& path) {
  std::vector<uint8_t> bytes;
  // A file over 4096 bytes is treated like a missing one: nothing recorded.
  if (!ReadWholeFile(path, bytes) || bytes.size() > 4096) return {};
  return ParseWindowSettings(bytes);
}

// Writes only when the file does not already parse to the current values. A scale outside 1..8 is
// recorded as 0 and so left out of the file. A failure is kept in settingsNotSaved under the path,
// and a later success or a match clears it.
void RememberWindow(Game& g) {
  WindowSettings now;
  now.scale = g.windowScale >= 1 && g.windowScale <= 8 ? g.windowScale : 0;
  now.fullscreen = g.Settings[setting::ScreenMode] == kScreenFull ? 1 : 0;
  const std::string path = g.ConfigPath(kWindowSettingsFile);
  if (ReadWindowSettings(path) == now) {
    g.settingsNotSaved.erase(path);
    return;
  }
  std::string why;
  if (WriteFileAtomic(path, WindowSettingsBytes(now), &why)) {
    g.settingsNotSaved.erase(path);
    return;
  }
  const std::string line = "the window settings were not saved: " + why;
  std::fprintf(stderr, "zorvane: %s\n", line.c_str());
  g.settingsNotSaved[path] = line;
}

}  // namespace zv
