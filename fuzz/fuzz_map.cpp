// Map files: any bytes give a full 256 x 256 grid, and the people and the
// lasting changes of every map then go onto it.
#include <cstdint>

#include "fuzz/fuzz_game.h"
#include "map/load_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  Game& g = fuzz::SharedGame();
  const bool exact = ParseMapBytes(data, size, g.TileMap);
  if (exact != (size == kMapFileBytes) || g.TileMap.size() != kMapFileBytes) __builtin_trap();
  if (size > 0 && g.TileMap[0] != data[0]) __builtin_trap();
  if (size < kMapFileBytes && g.TileMap[kMapFileBytes - 1] != 99) __builtin_trap();
  // Story flags from the input decide which changes apply.
  const int map = size > 0 ? data[size - 1] % 13 : 0;
  for (int i = 0; i < 40; ++i) g.StoryFlags[i] = size > static_cast<size_t>(i) ? data[i] & 3 : 0;
  PlacePeople(g, map);
  ApplyMapChanges(g, map);
  return 0;
}
