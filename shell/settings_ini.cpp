// "zorvane.ini": one table of keys, each with the values it may take, read
// line by line so that one bad line costs only itself.
#include "shell/settings_ini.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "base/read_file.h"
#include "base/safe_file.h"
#include "data/language.h"
#include "shell/window_settings.h"
#include "state/game.h"
#include "state/settings.h"

namespace zv {

namespace {

// Larger than any file the game writes by far; a larger one is no settings file.
constexpr size_t kMaxBytes = 64 * 1024;

// One key: either numbers lo..hi in steps of `step`, or words (a value is the
// index of its word).
struct Key {
  const char* name;
  int SettingsIni::*field;
  int lo, hi, step;
  std::vector<const char*> words;
};

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = {
      {"music_volume", &SettingsIni::musicVolume, 0, 100, 10, {}},
      {"effects_volume", &SettingsIni::effectsVolume, 0, 100, 10, {}},
      {"fast_forward", &SettingsIni::fastForwardToggle, 0, 1, 1, {"hold", "toggle"}},
      {"fast_forward_speed", &SettingsIni::fastForwardSpeed, 2, 8, 0, {}},  // step 0: powers of two
      {"scale", &SettingsIni::scale, 1, 8, 1, {}},
      {"fullscreen", &SettingsIni::fullscreen, 0, 1, 1, {}},
      {"pad_swap_confirm_cancel", &SettingsIni::padSwapConfirmCancel, 0, 1, 1, {}},
  };
  return keys;
}

// The actions as the file names them, after "key_" and "pad_".
constexpr const char* kActionNames[kActionCount] = {"up",          "down",       "left",           "right",
                                                    "confirm",     "cancel",     "fast_forward",   "screenshot",
                                                    "full_screen", "menu_bar"};

// A key entry takes a key's name, a pad entry a button's name or None; the
// way out is nobody's to take.
bool ParseBinding(bool pad, const std::string& text, int& out) {
  int code = 0;
  if (!ParseInputName(text, code)) return false;
  if (code == kNoInput ? !pad : (!Bindable(code) || IsPadCode(code) != pad)) return false;
  out = code;
  return true;
}

bool Allowed(const Key& k, int v) {
  if (v < k.lo || v > k.hi) return false;
  if (k.step == 0) return (v & (v - 1)) == 0;
  return (v - k.lo) % k.step == 0;
}

// The words a value of `k` may be, for a message: "hold or toggle", "0, 10, ... 100".
std::string Expected(const Key& k) {
  std::string out;
  std::vector<std::string> vals;
  if (!k.words.empty()) {
    for (const char* w : k.words) vals.push_back(w);
  } else {
    for (int v = k.lo; v <= k.hi; ++v)
      if (Allowed(k, v)) vals.push_back(std::to_string(v));
  }
  if (vals.size() > 4)
    return vals.front() + " to " + vals.back() + (k.step > 1 ? " in steps of " + std::to_string(k.step) : "");
  for (size_t i = 0; i < vals.size(); ++i) out += (i == 0 ? "" : i + 1 == vals.size() ? " or " : ", ") + vals[i];
  return out;
}

bool ParseValue(const Key& k, const std::string& text, int& out) {
  for (size_t i = 0; i < k.words.size(); ++i)
    if (text == k.words[i]) {
      out = static_cast<int>(i);
      return true;
    }
  if (!k.words.empty() || text.empty() || text.size() > 3) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (!Allowed(k, v)) return false;
  out = v;
  return true;
}

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// A line as a message may quote it: short, and nothing unprintable.
std::string Quoted(const std::string& line) {
  std::string q;
  for (char c : line.substr(0, 40)) q += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return "'" + q + (line.size() > 40 ? "...'" : "'");
}

}  // namespace

SettingsIni ParseSettingsIni(const std::vector<uint8_t>& bytes, const std::string& fileName,
                             std::vector<std::string>* problems) {
  SettingsIni s;
  const std::string text(bytes.begin(), bytes.end());
  auto bad = [&](int number, const std::string& what) {
    if (problems) problems->push_back(fileName + " line " + std::to_string(number) + ": " + what + "; the line is ignored");
  };
  size_t p = 0;
  for (int number = 1; p < text.size(); ++number) {
    size_t end = text.find('\n', p);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(std::string_view(text).substr(p, end - p));
    p = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      bad(number, Quoted(line) + " is not key=value");
      continue;
    }
    const std::string key = Trim(std::string_view(line).substr(0, eq));
    const std::string value = Trim(std::string_view(line).substr(eq + 1));
    if (key.rfind("key_", 0) == 0 || key.rfind("pad_", 0) == 0) {
      const bool pad = key[0] == 'p';
      int* column = pad ? s.pad : s.key;
      bool known = false;
      for (int i = 0; i < kActionCount && !known; ++i) {
        if (key.compare(4, std::string::npos, kActionNames[i]) != 0) continue;
        known = true;
        if (!ParseBinding(pad, value, column[i]))
          bad(number, key + " is " + Quoted(value) + ", not the name of a " +
                          (pad ? "pad button (PadA, PadB, ..., or None)" : "key (Z, Return, F12, Left, ...)") +
                          " that can be bound");
      }
      if (known) continue;
    }
    if (key == "language") {
      // Whether the game has the language is told at start-up, where the
      // data folder is known.
      if (LanguageCodeValid(value)) s.language = value;
      else bad(number, "language is " + Quoted(value) + ", not a language code such as ja or en");
      continue;
    }
    const Key* k = nullptr;
    for (const Key& each : Keys())
      if (key == each.name) k = &each;
    if (!k) {
      bad(number, "unknown key " + Quoted(key));
      continue;
    }
    int v = 0;
    if (!ParseValue(*k, value, v)) {
      bad(number, std::string(k->name) + " is " + Quoted(value) + ", not " + Expected(*k));
      continue;
    }
    s.*(k->field) = v;
  }
  return s;
}

std::vector<uint8_t> SettingsIniBytes(const SettingsIni& s) {
  std::string text = "# ZORVANE settings\n";
  for (const Key& k : Keys()) {
    const int v = s.*(k.field);
    if (!Allowed(k, v)) continue;  // nothing recorded
    text += std::string(k.name) + "=" + (k.words.empty() ? std::to_string(v) : k.words[static_cast<size_t>(v)]) + "\n";
  }
  if (LanguageCodeValid(s.language)) text += "language=" + s.language + "\n";
  for (int pad = 0; pad < 2; ++pad)
    for (int i = 0; i < kActionCount; ++i) {
      const int code = pad ? s.pad[i] : s.key[i];
      if (code < 0 || InputName(code).empty()) continue;
      text += std::string(pad ? "pad_" : "key_") + kActionNames[i] + "=" + InputName(code) + "\n";
    }
  return std::vector<uint8_t>(text.begin(), text.end());
}

namespace {

// The file as it is on disk, told or not.
SettingsIni ReadOwnFile(const std::string& path, bool tell) {
  std::vector<uint8_t> bytes;
  const ReadStatus st = ReadRegularFile(path, kMaxBytes, bytes);
  // One that is no regular file (a folder, say) is left alone: a change of
  // the settings then says it could not be saved.
  if (st != ReadStatus::Ok) return {};
  if (bytes.size() > kMaxBytes) {
    if (tell)
      std::fprintf(stderr, "zorvane: %s is too large to be a settings file; the settings start from their defaults\n",
                   path.c_str());
    return {};
  }
  std::vector<std::string> problems;
  SettingsIni s = ParseSettingsIni(bytes, kSettingsIniFile, tell ? &problems : nullptr);
  for (const std::string& line : problems) std::fprintf(stderr, "zorvane: %s\n", line.c_str());
  return s;
}

// What the game would write now.
SettingsIni FromGame(const Game& g) {
  SettingsIni s;
  s.scale = g.windowScale >= 1 && g.windowScale <= 8 ? g.windowScale : 0;
  s.fullscreen = g.Settings[setting::ScreenMode] == kScreenFull ? 1 : 0;
  s.musicVolume = g.musicVolume;
  s.effectsVolume = g.effectsVolume;
  s.fastForwardToggle = g.fastForwardToggle ? 1 : 0;
  s.fastForwardSpeed = g.fastForwardSpeed;
  if (g.languageChosen) s.language = g.language;
  return s;
}

}  // namespace

SettingsIni ReadSettingsIni(const std::string& path, const std::string& oldWindowPath, bool tell) {
  SettingsIni s = ReadOwnFile(path, tell);
  if (s.scale == 0 || s.fullscreen < 0) {
    // Moved here from the older file: read from it until this one has them.
    const WindowSettings old = ReadWindowSettings(oldWindowPath);
    if (s.scale == 0) s.scale = old.scale;
    if (s.fullscreen < 0) s.fullscreen = old.fullscreen;
  }
  return s;
}

SettingsIni ReadSettingsIni(const Game& g, bool tell) {
  return ReadSettingsIni(g.ConfigPath(kSettingsIniFile), g.ConfigPath(kWindowSettingsFile), tell);
}

bool WindowEntriesToMove(const Game& g) {
  const SettingsIni own = ReadOwnFile(g.ConfigPath(kSettingsIniFile), false);
  const WindowSettings old = ReadWindowSettings(g.ConfigPath(kWindowSettingsFile));
  return (own.scale == 0 && old.scale > 0) || (own.fullscreen < 0 && old.fullscreen >= 0);
}

void ApplySettingsIni(Game& g, const SettingsIni& s) {
  const ShellState defaults;
  g.musicVolume = s.musicVolume >= 0 ? s.musicVolume : defaults.musicVolume;
  g.effectsVolume = s.effectsVolume >= 0 ? s.effectsVolume : defaults.effectsVolume;
  g.fastForwardToggle = s.fastForwardToggle >= 0 ? s.fastForwardToggle == 1 : defaults.fastForwardToggle;
  g.fastForwardSpeed = s.fastForwardSpeed > 0 ? s.fastForwardSpeed : defaults.fastForwardSpeed;
  // The catalogue is read at start-up, once the command line had its say.
  if (!s.language.empty()) {
    g.language = s.language;
    g.languageChosen = true;
  }
}

Bindings BindingsFromIni(const SettingsIni& s) {
  Bindings b = DefaultBindings();
  // Twice: an entry that wanted a button another action still held the
  // first time round gets it once that action has taken its own.
  for (int round = 0; round < 2; ++round)
    for (int pad = 0; pad < 2; ++pad)
      for (int i = 0; i < kActionCount; ++i) {
        const int code = pad ? s.pad[i] : s.key[i];
        if (code < 0) continue;
        if (code == kNoInput) b.pad[i] = kNoInput;
        else Bind(b, static_cast<Action>(i), pad == 1, code);
      }
  b.padSwapConfirmCancel = s.padSwapConfirmCancel == 1;
  return b;
}

namespace {

// Writes `now` unless the file already says it.
void WriteSettings(Game& g, const SettingsIni& now) {
  const std::string path = g.ConfigPath(kSettingsIniFile);
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(path, kMaxBytes, bytes) == ReadStatus::Ok && bytes == SettingsIniBytes(now)) {
    g.settingsNotSaved.erase(path);
    return;
  }
  std::string why;
  if (WriteFileAtomic(path, SettingsIniBytes(now), &why)) {
    g.settingsNotSaved.erase(path);
    return;
  }
  const std::string line = "the settings were not saved: " + why;
  std::fprintf(stderr, "zorvane: %s\n", line.c_str());
  g.settingsNotSaved[path] = line;
}

// The bindings' entries of `from` put into `into`.
void TakeBindings(SettingsIni& into, const SettingsIni& from) {
  std::copy(std::begin(from.key), std::end(from.key), into.key);
  std::copy(std::begin(from.pad), std::end(from.pad), into.pad);
  into.padSwapConfirmCancel = from.padSwapConfirmCancel;
}

}  // namespace

void RememberSettings(Game& g) {
  // The bindings live below the game; the file's entries for them stay.
  SettingsIni now = FromGame(g);
  TakeBindings(now, ReadOwnFile(g.ConfigPath(kSettingsIniFile), false));
  WriteSettings(g, now);
}

void RememberBindings(Game& g, const Bindings& b) {
  SettingsIni now = FromGame(g), entries;
  // Only what differs from the defaults: the rest follow them.
  const Bindings defaults = DefaultBindings();
  for (int i = 0; i < kActionCount; ++i) {
    if (b.key[i] != defaults.key[i]) entries.key[i] = b.key[i];
    if (b.pad[i] != defaults.pad[i]) entries.pad[i] = b.pad[i];
  }
  if (b.padSwapConfirmCancel) entries.padSwapConfirmCancel = 1;
  TakeBindings(now, entries);
  WriteSettings(g, now);
}

}  // namespace zv
