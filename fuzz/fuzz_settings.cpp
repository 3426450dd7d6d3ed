// The settings file: any bytes give either "not a settings file" or six
// values whose menu settings lie inside their menus.
#include <cstdint>

#include "menus/save_slots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int16_t v[6] = {};
  if (!zv::ParseSettingsBytes(data, size, v)) {
    if (size >= zv::kSettingsFileBytes) __builtin_trap();
    return 0;
  }
  const int16_t limits[4] = {1, 1, 4, 1};
  for (int i = 0; i < 4; ++i)
    if (v[i] < 0 || v[i] > limits[i]) __builtin_trap();
  return 0;
}
