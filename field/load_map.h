// Loading a map: the grid, the people on it, the entry point, the camera
// range, the background and the music.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// Loads map `mapNumber` (0..12, or a scene alias 20, 21, 22, 25, which is
// rewritten to the map it loads). Builds the first map layer; the caller
// composes and shows the frame.
void LoadMap(Game& g, int16_t& mapNumber);
inline void LoadMap(Game& g, int mapNumber) {
  int16_t m = static_cast<int16_t>(mapNumber);
  LoadMap(g, m);
}
// Puts the people of one map on the object grid.
void PlacePeople(Game& g, int mapNumber);
// The lasting changes that story flags make to a freshly read map.
void ApplyMapChanges(Game& g, int mapNumber);
// The file a map number reads ("" for none).
const char* MapFileName(int mapNumber);

}  // namespace zv
