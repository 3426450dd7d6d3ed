// The settings file: six little-endian 16-bit integers.
#include <algorithm>
#include <cstdio>

#include "base/bytes.h"
#include "base/read_file.h"
#include "menus/save_slots.h"
#include "state/game.h"
#include "state/settings.h"

namespace zv {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // Only regular files, and none larger than any file the game writes.
  return ReadRegularFile(path, 16u << 20, bytes) == ReadStatus::Ok && bytes.size() <= (16u << 20);
}

int SaveSettingsFile(Game& g) {
  std::vector<uint8_t> b;
  for (int i = 0; i < setting::Count; ++i) {
    // Entries 4 and 5 are unused and always written as 0.
    uint16_t v = i < setting::kInUse ? static_cast<uint16_t>(g.Settings[i]) : 0;
    AppendLe16(b, v);
  }
  const std::string path = g.ConfigPath("opti.dat");
  std::string why;
  if (WriteFileAtomic(path, b, &why)) {
    g.settingsNotSaved.erase(path);
    return 1;
  }
  const std::string line = "the settings were not saved to " + path + ": " + why;
  std::fprintf(stderr, "zorvane: %s\n", line.c_str());
  g.settingsNotSaved[path] = line;
  return 0;
}

bool ParseSettingsBytes(const uint8_t* data, size_t size, int16_t settings[6]) {
  if (size < kSettingsFileBytes) return false;
  int16_t v[setting::Count];
  for (int i = 0; i < setting::Count; ++i) v[i] = static_cast<int16_t>(LoadLe16(data + 2 * i));
  // Values outside their menus would check no item or index past the menu
  // arrays; such a setting falls back to its default.
  for (int i = 0; i < setting::kInUse; ++i)
    settings[i] = (v[i] >= 0 && v[i] <= kSettingLimits[i]) ? v[i] : kSettingDefaults[i];
  // Whatever the unused entries 4 and 5 hold in the file stays out of the game.
  for (int i = setting::kInUse; i < setting::Count; ++i) settings[i] = 0;
  return true;
}

// All six values are read before any is used; a short, unreadable or odd
// file (a folder, a FIFO) leaves the settings as they were.
int LoadSettingsFile(Game& g) {
  std::vector<uint8_t> b;
  const std::string path = g.ConfigPath("opti.dat");
  ReadStatus st = ReadRegularFile(path, kSettingsFileBytes, b);
  if (st == ReadStatus::Missing) return 0;
  int16_t v[setting::Count];
  if (st != ReadStatus::Ok) {
    TellOnce(g, "the settings file " + path + " " + ReadStatusText(st) + "; the default settings are used");
  } else if (ParseSettingsBytes(b.data(), b.size(), v)) {
    std::copy(v, v + setting::Count, g.Settings);
  } else if (!b.empty()) {
    TellOnce(g, "the settings file " + path + " is damaged (" + std::to_string(b.size()) +
                    " bytes, not 12); the default settings are used");
  }
  return 0;
}

}  // namespace zv
