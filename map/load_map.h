// Loading a map: the grid, the people on it, the entry point, the camera
// range, the background and the music.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {
struct Game;

// The map a map number loads: itself, or for a scene alias (20, 21, 22, 25)
// the ordinary map that the scene enters in its own way (0, 1, 1, 12).
int MapLoadedBy(int mapNumber);
// Loads map `mapNumber` (0..12, or a scene alias), entering it as that number
// says, and sets `mapNumber` to the map loaded (MapLoadedBy). Builds the first
// map layer; the caller composes and shows the frame.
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
// The map numbers LoadMap knows: 0..12 and the scene aliases.
bool MapNumberExists(int mapNumber);

// A map file is exactly 256 x 256 one-byte cells, rows top first.
constexpr size_t kMapFileBytes = 65536;
// Puts the bytes of a map file into tiles (resized to 256 x 256). Cells the
// bytes do not supply become 99, transparent scenery that blocks the hero, so
// a short file leaves a calm, playable map; bytes past the grid are ignored.
// True when the size was exact.
bool ParseMapBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& tiles);
// "is 1000 bytes long, not 65536" for the messages.
std::string MapSizeProblem(size_t size);

// What the game does when a data file is missing or wrong, for the messages.
std::string MapFileProblem(const std::string& path, const std::string& what);

}  // namespace zv
