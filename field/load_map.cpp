#include "field/load_map.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "field/field_view.h"
#include "game.h"
#include "gfx/message.h"
#include "gfx/transition.h"
#include "shell/data_files.h"
#include "shell/read_file.h"

namespace zv {

const char* MapFileName(int mapNumber) {
  switch (mapNumber) {
    case 0: case 20: return "field.map";
    case 1: case 21: case 22: return "siro.map";
    case 2: case 3: case 4: case 5: return "town.map";
    case 6: case 7: return "cave.map";
    case 8: return "mori.map";  // the Spring Grove is a glade of the forest file
    case 9: return "cave2.map";
    case 10: case 11: return "mori.map";
    case 12: case 25: return "siro2.map";
    default: return "";
  }
}

bool MapNumberExists(int mapNumber) {
  return mapNumber >= -32768 && mapNumber <= 32767 && MapFileName(mapNumber)[0] != '\0';
}

bool ParseMapBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& tiles) {
  tiles.assign(kMapFileBytes, static_cast<uint8_t>(99));
  const size_t n = size < kMapFileBytes ? size : kMapFileBytes;
  if (n > 0) std::copy(data, data + n, tiles.begin());
  return size == kMapFileBytes;
}

std::string MapSizeProblem(size_t size) {
  if (size == 0) return "is empty";
  if (size > kMapFileBytes) return "is longer than " + std::to_string(kMapFileBytes) + " bytes";
  return "is " + std::to_string(size) + " bytes long, not " + std::to_string(kMapFileBytes);
}

namespace {

// Reads a whole map file into TileMap. A missing or wrong file is named once
// and leaves what the parser makes of it (blocking, transparent scenery where
// it has no bytes), so a broken install stays playable and calm.
void ReadMapFile(Game& g, const char* name) {
  std::vector<uint8_t> bytes;
  if (name[0] != '\0') {
    const std::string path = g.DataPath(name);
    ReadStatus st = ReadRegularFile(path, kMapFileBytes, bytes);
    if (st != ReadStatus::Ok) TellOnce(g, MapFileProblem(path, ReadStatusText(st)));
    else if (bytes.size() != kMapFileBytes) TellOnce(g, MapFileProblem(path, MapSizeProblem(bytes.size())));
  }
  ParseMapBytes(bytes.data(), bytes.size(), g.TileMap);
}

bool PrincessSceneReady(const Game& g) { return g.StoryFlags[35] != 0 && g.StoryFlags[0] != 0; }

bool Holds(const Game& g, int item) { return g.InventoryCounts[item] > 0; }

}  // namespace

namespace {

// One person put on a map while `when` holds for the story as it stands:
// object number, sprite sheet, map cell and facing, as PlaceObject takes them.
struct Person {
  bool (*when)(const Game& g);
  int16_t object, sheet, x, y, facing;
};

// The stages the people come and go with.
bool Always(const Game&) { return true; }
bool HeroPlays(const Game& g) { return g.MinaFlag() == 0; }
bool PrincessPlays(const Game& g) { return g.MinaFlag() != 0; }
// The cave's beast (story flag 16) stands in his lair, or has fallen.
bool BeforeTheBeastFalls(const Game& g) { return g.StoryFlags[16] == 0; }
bool AfterTheBeastFalls(const Game& g) { return g.StoryFlags[16] != 0; }
// After the beast: the princess brought home (flag 31), or walking herself.
bool ThePrincessIsHome(const Game& g) { return AfterTheBeastFalls(g) && g.StoryFlags[31] != 0; }
bool ThePrincessWalksHome(const Game& g) { return AfterTheBeastFalls(g) && PrincessPlays(g); }
// The hero's game after a cleared one (flag 28 counts the clears).
bool TheHeroPlaysAgain(const Game& g) { return g.StoryFlags[28] > 0 && HeroPlays(g); }
// A guardian stands until his story flag marks him beaten.
template <int kBeatenFlag>
bool Unbeaten(const Game& g) { return g.StoryFlags[kBeatenFlag] == 0; }
// In リュージョン the princess finds the prince lying hurt: on her walk, and
// in her ending's scene of it.
bool ThePrinceLiesInRyujon(const Game& g) {
  return PrincessPlays(g) &&
         (g.GameState == StateField || (g.StoryFlags[35] == 1 && g.GameState == StateEnding));
}
bool ThePrinceIsNotThere(const Game& g) { return !ThePrinceLiesInRyujon(g); }

// Map 1, the castle.
constexpr Person kCastle[] = {
    {BeforeTheBeastFalls, 1, 8, 8, 5, 1},    {BeforeTheBeastFalls, 2, 5, 6, 20, 0},
    {BeforeTheBeastFalls, 3, 5, 10, 20, 0},  {BeforeTheBeastFalls, 6, 5, 20, 4, 1},
    {BeforeTheBeastFalls, 7, 5, 30, 5, 2},   {BeforeTheBeastFalls, 15, 5, 24, 35, 0},
    {BeforeTheBeastFalls, 16, 5, 28, 35, 0}, {BeforeTheBeastFalls, 8, 5, 21, 10, 0},
    {BeforeTheBeastFalls, 20, 7, 25, 29, 0}, {BeforeTheBeastFalls, 4, 5, 6, 31, 0},
    {BeforeTheBeastFalls, 5, 5, 10, 31, 0},
    {AfterTheBeastFalls, 9, 5, 30, 8, 4},    {AfterTheBeastFalls, 10, 5, 33, 8, 4},
    {AfterTheBeastFalls, 11, 5, 19, 14, 4},  {AfterTheBeastFalls, 12, 5, 22, 14, 4},
    {AfterTheBeastFalls, 13, 5, 30, 14, 4},  {AfterTheBeastFalls, 14, 5, 33, 14, 4},
    {AfterTheBeastFalls, 15, 5, 19, 8, 4},   {AfterTheBeastFalls, 16, 5, 22, 8, 4},
    {AfterTheBeastFalls, 8, 5, 22, 22, 3},   {AfterTheBeastFalls, 20, 7, 24, 22, 1},
    {ThePrincessIsHome, 1, 8, 28, 22, 4},
    {ThePrincessWalksHome, 21, 20, 29, 22, 2},
    {TheHeroPlaysAgain, 22, 14, 4, 41, 0},
    {Always, 23, 21, 10, 45, 0},
};

// Every town and village shares the rooms of rows 36-44: the two
// shopkeepers and the innkeeper stand behind their counters.
constexpr Person kShopsAndInn[] = {
    {Always, 1, 6, 4, 41, 0}, {Always, 2, 6, 13, 41, 0}, {Always, 3, 6, 24, 40, 0},
};

// Map 2, ベスタ.
constexpr Person kBesta[] = {
    {Always, 4, 1, 4, 40, 0},  {Always, 5, 2, 13, 40, 0}, {Always, 6, 2, 24, 39, 0},
    {Always, 7, 1, 6, 16, 0},  {Always, 8, 3, 9, 6, 0},   {Always, 9, 2, 5, 6, 0},
    {Always, 10, 1, 12, 6, 0}, {Always, 11, 4, 10, 11, 0}, {Always, 15, 14, 31, 40, 0},
};

// Map 3, ウェスタン.
constexpr Person kWestern[] = {
    {Always, 4, 25, 4, 40, 3},  {Always, 5, 2, 13, 40, 0},   {Always, 6, 2, 24, 39, 0},
    {Always, 7, 2, 20, 6, 0},   {Always, 8, 14, 34, 3, 0},   {Always, 9, 3, 29, 2, 1},
    {Always, 10, 27, 33, 6, 0}, {Always, 11, 4, 22, 10, 0},
    {HeroPlays, 12, 23, 34, 15, 0}, {PrincessPlays, 12, 17, 34, 15, 0},
    {Always, 15, 14, 31, 40, 0},
};

// Map 4, ネバレイス.
constexpr Person kNevareis[] = {
    {Always, 4, 4, 4, 40, 0},   {Always, 5, 4, 13, 40, 0},  {Always, 6, 25, 24, 39, 2},
    {Always, 7, 4, 24, 34, 0},  {Always, 8, 4, 30, 22, 3},  {Always, 9, 4, 25, 28, 0},
    {Always, 10, 1, 33, 28, 0}, {Always, 11, 2, 21, 26, 0}, {Always, 12, 26, 31, 39, 0},
};

// Map 5, リュージョン.
constexpr Person kRyujon[] = {
    {Always, 4, 14, 4, 40, 0},   {Always, 5, 25, 13, 40, 1},  {Always, 6, 25, 24, 39, 0},
    {Always, 7, 24, 3, 30, 0},   {Always, 9, 14, 13, 22, 0},  {Always, 10, 14, 12, 34, 1},
    {Always, 11, 14, 14, 34, 1}, {Always, 12, 14, 16, 34, 1}, {Always, 13, 14, 2, 22, 0},
    {Always, 14, 14, 4, 22, 0},  {Always, 15, 14, 31, 40, 0}, {Always, 20, 21, 5, 24, 0},
    {ThePrinceLiesInRyujon, 17, 13, 11, 24, 3}, {ThePrinceLiesInRyujon, 18, 23, 12, 24, 2},
    {ThePrinceIsNotThere, 16, 17, 11, 24, 0},
};

// Maps 6 and 7, the cave: the beast faces down until he falls, then lies
// facing up where he fell.
constexpr Person kCave[] = {
    {BeforeTheBeastFalls, 1, 10, 3, 7, 0},
    {AfterTheBeastFalls, 1, 10, 3, 7, 1},
};

// Map 9, the ruins: three guardians.
constexpr Person kRuins[] = {
    {Unbeaten<18>, 1, 11, 22, 38, 0},
    {Unbeaten<19>, 2, 11, 31, 38, 0},
    {Unbeaten<20>, 3, 11, 40, 38, 0},
};

// Maps 10 and 11, the forest.
constexpr Person kForest[] = {
    {Always, 1, 6, 40, 10, 0},
    {HeroPlays, 2, 13, 3, 24, 0},
    {HeroPlays, 3, 13, 39, 18, 0},
};

// Map 12, the villain's castle: its guardians, and in the princess's game
// the fallen prince (posed after the table).
constexpr Person kVillainsCastle[] = {
    {Always, 1, 9, 8, 4, 0},
    {Unbeaten<23>, 2, 9, 4, 48, 0},
    {Unbeaten<17>, 4, 12, 13, 47, 0},
    {Unbeaten<21>, 5, 15, 22, 4, 0},
    {Unbeaten<22>, 6, 16, 40, 4, 0},
    {Unbeaten<24>, 7, 19, 31, 5, 0},
    {PrincessPlays, 10, 20, 2, 50, 0},
};

// The people of each map in the order they are placed; the overworld and
// the Spring Grove have nobody.
struct MapPeople {
  int map;
  std::span<const Person> shared, own;
};
constexpr MapPeople kPeopleOfMaps[] = {
    {1, {}, kCastle},
    {2, kShopsAndInn, kBesta},
    {3, kShopsAndInn, kWestern},
    {4, kShopsAndInn, kNevareis},
    {5, kShopsAndInn, kRyujon},
    {6, {}, kCave},
    {7, {}, kCave},
    {9, {}, kRuins},
    {10, {}, kForest},
    {11, {}, kForest},
    {12, {}, kVillainsCastle},
};

void PlaceEach(Game& g, std::span<const Person> people) {
  for (const Person& p : people)
    if (p.when(g)) PlaceObject(g, p.object, p.sheet, p.x, p.y, p.facing);
}

// In the princess's game the prince lies fallen in the villain's castle.
// In an ending before flag 35 is set he leaves the grid but stays in the
// table, for the ending's scene of him.
void LayTheFallenPrince(Game& g) {
  g.ObjectTable[10].facing = 0;
  g.ObjectTable[10].frame = 3;
  if (g.StoryFlags[35] == 0 && g.GameState == StateEnding) g.Object(2, 50) = 0;
}

}  // namespace

void PlacePeople(Game& g, int map) {
  for (const MapPeople& m : kPeopleOfMaps) {
    if (m.map != map) continue;
    PlaceEach(g, m.shared);
    PlaceEach(g, m.own);
  }
  if (map == 12 && PrincessPlays(g)) LayTheFallenPrince(g);
}

void ApplyMapChanges(Game& g, int map) {
  const int16_t* f = g.StoryFlags;
  auto opened = [&](int flag, int x, int y) {
    if (f[flag] == 1) g.Tile(x, y) = 91;
  };
  switch (map) {
    case 1:
      opened(4, 30, 1); opened(5, 31, 1); opened(6, 32, 1); opened(7, 33, 1);
      break;
    case 2:
      if (f[28] > 0) g.Tile(13, 5) = 92;
      break;
    case 3:
      if (f[28] > 0) g.Tile(22, 14) = 92;
      break;
    case 6: case 7:
      opened(1, 16, 2); opened(2, 18, 15); opened(3, 24, 12);
      // The beast stands in the only gap of his lair and still lies there once
      // beaten: from then on the boulder beside him is rubble to walk over.
      if (f[16] != 0) g.Tile(4, 7) = 24;
      break;
    case 9:
      opened(8, 5, 4); opened(9, 16, 40); opened(10, 31, 37); opened(11, 40, 37); opened(12, 22, 37);
      if (f[33] == 1)
        for (int x = 4; x <= 11; ++x) g.Tile(x, 25) = 48;  // the frozen way across
      break;
    case 12:
      opened(13, 38, 51); opened(14, 40, 51); opened(15, 42, 51);
      // The warp stone can be fetched again once it is used up and gone.
      if (!Holds(g, 25) && !Holds(g, 22)) g.Tile(40, 51) = 90;
      if (f[23] != 0) g.Tile(4, 47) = 84;
      break;
    default:
      break;
  }
}

int MapLoadedBy(int mapNumber) {
  switch (mapNumber) {
    case 20: return 0;
    case 21: case 22: return 1;
    case 25: return 12;
    default: return mapNumber;
  }
}

void LoadMap(Game& g, int16_t& mapNumber) {
  // The number asked for picks the entry; a scene alias then names, in the
  // caller's variable as in MapNumber, the ordinary map it loads.
  const int entry = mapNumber;
  const int map = MapLoadedBy(entry);
  mapNumber = static_cast<int16_t>(map);
  const int state = g.GameState;
  const int previous = g.MapNumber;
  int16_t* f = g.StoryFlags;

  // 1, 2.
  for (int y = 0; y <= 100; ++y)
    for (int x = 0; x <= 100; ++x) g.Object(x, y) = 0;
  g.ControlsRotated = g.RoughGround = g.CoverActive = 0;
  g.BgOffsetX = g.BgOffsetY = 0;
  g.StepCounter = 0;
  g.MotionPhase() = 0;
  g.HeroFrame = 0;
  // 3.
  PlacePeople(g, map);

  // 4. The entry point.
  int heroCol = 4, heroRow = 4;
  auto view = [&](int x, int y) { g.ViewX = static_cast<int16_t>(x); g.ViewY = static_cast<int16_t>(y); };
  auto camera = [&](int x1, int y1, int x2, int y2) {
    g.CameraMinX = static_cast<int16_t>(x1); g.CameraMinY = static_cast<int16_t>(y1);
    g.CameraMaxX = static_cast<int16_t>(x2); g.CameraMaxY = static_cast<int16_t>(y2);
  };
  auto fixed = [&](int x, int y) { view(x, y); camera(x, y, x, y); g.MapBgm = 0; };
  auto hero = [&](int c, int r) { heroCol = c; heroRow = r; };
  auto P = [&](int i, int sheet, int x, int y, int facing) { PlaceObject(g, i, sheet, x, y, facing); };
  const bool princessScene = PrincessSceneReady(g);

  switch (entry) {
    case 0:
      camera(-99, -99, 100, 100);
      g.HeroFacing = 0;
      g.MapBgm = f[16] != 0 ? 11 : 1;
      switch (previous) {
        case 1: view(-1, 35); break;
        case 2: view(8, -1); break;
        case 3: view(62, 0); break;
        case 4: view(68, 14); break;
        case 5: view(50, 28); break;
        case 6: view(35, 0); break;
        case 7: view(50, -2); break;
        case 8: view(70, 1); break;
        case 9: view(81, 26); break;
        case 10: case 11: view(51, 29); break;
        case 12: view(89, 1); break;
        default: break;  // keep the view
      }
      break;
    case 1:
      view(3, 35); camera(-1, -1, 7, 35); hero(4, 8); g.HeroFacing = 1; g.MapBgm = 2;
      g.BgPictureOfMap[1] = 1;
      if (state == StateOpening || state == StateFinalVictory) {
        view(21, 26); camera(21, 26, 21, 26); g.MapBgm = 99;
        g.BgOffsetY = 100; hero(4, 10);
        if (state == StateOpening) {
          P(21, 8, 27, 29, 0); P(22, 8, 41, 9, 1);
        } else {
          g.MapBgm = 0;
          P(1, 8, 27, 29, 0);
          if (f[31] == 0) { fixed(3, 28); hero(4, 9); }
        }
      } else if (state == StateAbduction) {
        view(35, 35); camera(35, 28, 35, 35); heroRow = -1;
        P(21, 8, 40, 39, 1);
        g.BgPictureOfMap[1] = 4; g.MapBgm = 10;
      } else if (state == StateRescue) {
        view(25, 17); camera(17, 17, 25, 35); hero(3, 4); g.BgOffsetY = 100; g.MapBgm = 0;
      } else if (state == StateEnding) {
        if (princessScene) {
          view(3, 27);
          P(21, 8, 8, 32, 1); P(22, 20, 8, 31, 0);
          g.ObjectTable[21].facing = 1; g.ObjectTable[21].frame = 2;
        } else {
          fixed(21, 26); g.BgOffsetY = 100; hero(4, 10);
          P(21, 8, 27, 29, 0); P(22, 20, 26, 32, 1);
          g.ObjectTable[21].facing = 2; g.ObjectTable[21].frame = 3;
        }
        g.MapBgm = 99;
      }
      break;
    case 2:
      view(3, 9); camera(0, -1, 7, 9); hero(4, 8); g.HeroFacing = 1; g.MapBgm = 2;
      if (state == StateEnding) {
        view(3, 2); g.MapBgm = 99;
        P(21, 8, 8, 8, 2);
        g.ObjectTable[21].facing = 2; g.ObjectTable[21].frame = 1;
      }
      break;
    case 3:
      view(17, 2); camera(17, -1, 26, 8); hero(0, 5); g.HeroFacing = 3; g.MapBgm = 2;
      if (state == StateEnding) {
        view(26, -1); g.MapBgm = 99;
        P(21, princessScene ? 8 : 20, 33, 3, 3);
        g.ObjectTable[8].facing = 2;
      }
      break;
    case 4:
      view(21, 26); camera(17, 17, 25, 26); hero(4, 8); g.HeroFacing = 1; g.MapBgm = 4;
      if (state == StateEnding) {
        view(26, 35); g.MapBgm = 99;
        if (princessScene) {
          view(17, 17);
          P(21, 8, 22, 22, 2);
        } else {
          camera(26, 35, 26, 35); view(26, 35);
          P(21, 20, 31, 41, 1);
        }
      }
      break;
    case 5:
      view(0, 26); camera(0, 19, 8, 26); hero(0, 5); g.HeroFacing = 3; g.MapBgm = 4;
      if (state == StateEnding) {
        view(6, 19); g.MapBgm = 99;
        if (princessScene) {
          view(3, 26);
          P(21, 8, 8, 32, 3);
          g.ObjectTable[21].frame = 2;
        } else {
          P(21, 20, 12, 24, 2);
          g.ObjectTable[16].facing = 3;
        }
      }
      break;
    case 6: case 7:
      if (entry == 6) {
        view(26, 26); camera(-2, -1, 26, 26); hero(7, 8); g.HeroFacing = 1;
      } else {
        view(-1, -1); camera(-2, -1, 26, 26); hero(3, 2); g.HeroFacing = 0;
      }
      g.MapBgm = 3;
      if (state == StateAbduction || state == StateEnding) {
        fixed(-2, 2); hero(4, 5); g.HeroFacing = 1;
        if (state == StateEnding) g.MapBgm = 99;
      }
      break;
    case 8:
      // The Spring Grove: one screen of the forest file.
      view(49, 1); camera(49, 1, 49, 1); hero(4, 8); g.HeroFacing = 1; g.MapBgm = 3;
      break;
    case 9:
      view(-1, 35); camera(-1, -1, 8, 35); hero(4, 8); g.HeroFacing = 1; g.MapBgm = 3;
      if (state == StateEnding) {
        g.MapBgm = 99; view(-1, 20);
        if (princessScene) {
          view(2, 20);
          P(21, 8, 7, 25, 0);
        } else {
          P(21, 20, 3, 25, 3);
        }
      }
      break;
    case 10: case 11:
      if (previous == 5) {
        view(26, -1); camera(26, -1, 26, 26); hero(8, 4); g.HeroFacing = 2;
      } else {
        view(-1, 26); camera(-1, -1, -1, 26); hero(4, 8); g.HeroFacing = 1;
      }
      g.MapBgm = 3;
      g.ForestProgress() = 0;
      if (state == StateEnding) {
        g.MapBgm = 99; g.ViewY = 19;
        P(21, 8, 4, 24, 1);
      }
      break;
    case 12:
      view(3, 34); camera(-1, -1, 7, 34); hero(4, 8); g.HeroFacing = 1; g.BgOffsetY = 200; g.MapBgm = 9;
      // The warp stone's chest closes again once the stone is gone.
      if (!Holds(g, 22) && !Holds(g, 25) && f[14] == 1) f[14] = 0;
      if (state == StateFinalVictory) {
        fixed(3, 0); hero(4, 4); g.HeroFacing = 1; g.BgOffsetY = 30;
      } else if (state == StateRescue) {
        fixed(8, 53);
      } else if (state == StateFinalDuel) {
        view(-1, 44); camera(-1, 44, -1, 44); g.MapBgm = 99; hero(4, 4); g.HeroFacing = 1;
      } else if (state == StateEnding) {
        view(3, 24); g.MapBgm = 99;
        P(21, 20, 8, 29, 0);
      }
      break;
    case 20:
      camera(-99, -99, 100, 100); g.HeroFacing = 0; g.MapBgm = 11; hero(0, 0);
      break;
    case 21:
      view(25, 18); camera(17, 17, 25, 35); hero(2, 4); g.HeroFacing = 4; g.BgOffsetY = 100;
      g.MapBgm = 99; g.BgPictureOfMap[1] = 1;
      P(21, 20, 29, 22, 1); P(22, 8, 28, 22, 4);
      break;
    case 22:
      view(35, 33); camera(35, 28, 35, 35); heroRow = -1; g.BgPictureOfMap[1] = 4; g.MapBgm = 99;
      P(21, 8, 40, 39, 1);
      break;
    case 25:
      fixed(8, 53); hero(4, 3); g.HeroFacing = 0; g.HeroFrame = 4; g.BgOffsetY = 200; g.MapBgm = 0;
      PlayBgm(g, 2);
      ShowMessage(g, g.MESW, "sミナs&なんとか、ウォルゼン城に戻れたわ。");
      ScreenTransition(g, 5);
      break;
    default:
      break;
  }

  // 5-7.
  ReadMapFile(g, MapFileName(entry));
  if (state == StateFinalVictory && map == 12) g.Tile(8, 7) = 58;
  ApplyMapChanges(g, map);
  // 8-10.
  g.LayerOffsetX = g.LayerOffsetY = 32;
  g.MapNumber = static_cast<int16_t>(map);
  g.HeroPxX = static_cast<int16_t>(heroCol * 32);
  g.HeroPxY = static_cast<int16_t>(heroRow * 32);
  if (g.MapBgm != 99) PlayBgm(g, g.MapBgm);
  BuildMapLayer(g, g.ViewX, g.ViewY);
}

}  // namespace zv
