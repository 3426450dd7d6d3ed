// The settings file: six little-endian 16-bit integers.
#include <cstdio>
#include <fstream>

#include "game.h"
#include "menus/save_slots.h"

namespace zv {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

int SaveSettingsFile(Game& g) {
  std::vector<uint8_t> b;
  for (int i = 0; i < 6; ++i) {
    // Entries 4 and 5 are unused and always written as 0.
    uint16_t v = i < 4 ? static_cast<uint16_t>(g.Settings[i]) : 0;
    b.push_back(v & 255);
    b.push_back(v >> 8);
  }
  const std::string path = g.ConfigPath("opti.dat");
  std::string why;
  if (WriteFileAtomic(path, b, &why)) return 1;
  std::fprintf(stderr, "zorvane: the settings were not saved to %s: %s\n", path.c_str(), why.c_str());
  return 0;
}

// All six values are read before any is used; a short or unreadable file
// leaves the settings as they were.
int LoadSettingsFile(Game& g) {
  std::vector<uint8_t> b;
  if (!ReadWholeFile(g.ConfigPath("opti.dat"), b) || b.size() < 12) return 0;
  int16_t v[6];
  for (int i = 0; i < 6; ++i) v[i] = static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
  // Values outside their menus would check no item or index past the menu
  // arrays; such a setting falls back to its default.
  const int16_t defaults[4] = {0, 0, 2, 1};
  const int16_t limits[4] = {1, 1, 4, 1};
  for (int i = 0; i < 4; ++i) g.Settings[i] = (v[i] >= 0 && v[i] <= limits[i]) ? v[i] : defaults[i];
  // Whatever the unused entries 4 and 5 hold in the file stays out of the game.
  g.Settings[4] = 0;
  g.Settings[5] = 0;
  return 0;
}

}  // namespace zv
