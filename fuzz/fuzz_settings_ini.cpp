// The settings text file: any bytes give settings whose every entry is either
// unset or a value the game offers, and what is written of them reads back
// the same.
#include <cstdint>
#include <vector>

#include "shell/settings_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> problems;
  const zv::SettingsIni s = zv::ParseSettingsIni(std::vector<uint8_t>(data, data + size), "fuzz.ini", &problems);
  auto in = [](int v, std::initializer_list<int> ok) {
    for (int o : ok)
      if (v == o) return true;
    return false;
  };
  if (s.musicVolume != -1 && (s.musicVolume < 0 || s.musicVolume > 100 || s.musicVolume % 10)) __builtin_trap();
  if (s.effectsVolume != -1 && (s.effectsVolume < 0 || s.effectsVolume > 100 || s.effectsVolume % 10)) __builtin_trap();
  if (!in(s.fastForwardToggle, {-1, 0, 1}) || !in(s.fastForwardSpeed, {-1, 2, 4, 8})) __builtin_trap();
  if (s.scale < 0 || s.scale > 8 || !in(s.fullscreen, {-1, 0, 1})) __builtin_trap();
  if (!(zv::ParseSettingsIni(zv::SettingsIniBytes(s), "fuzz.ini") == s)) __builtin_trap();
  return 0;
}
