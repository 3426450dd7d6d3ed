#include "map/load_map.h"

#include <algorithm>
#include <climits>
#include <span>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "base/read_file.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/transition.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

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

bool Holds(const Game& g, int item) { return g.InventoryCounts[item] > 0; }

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
// The cave's beast stands in his lair, or has fallen.
bool BeforeTheBeastFalls(const Game& g) { return g.StoryFlags[flag::BeastFallen] == 0; }
bool AfterTheBeastFalls(const Game& g) { return g.StoryFlags[flag::BeastFallen] != 0; }
// After the beast: the princess brought home, or walking herself.
bool ThePrincessIsHome(const Game& g) { return AfterTheBeastFalls(g) && g.StoryFlags[flag::PrincessRescued] != 0; }
bool ThePrincessWalksHome(const Game& g) { return AfterTheBeastFalls(g) && PrincessPlays(g); }
// The hero's game after a cleared one.
bool TheHeroPlaysAgain(const Game& g) { return g.StoryFlags[flag::ClearCount] > 0 && HeroPlays(g); }
// A guardian stands until his story flag marks him beaten.
template <flag::StoryFlag beaten>
bool Unbeaten(const Game& g) { return g.StoryFlags[beaten] == 0; }
// In リュージョン the princess finds the prince lying hurt: on her walk, and
// in her ending's scene of it.
bool ThePrinceLiesInRyujon(const Game& g) {
  return PrincessPlays(g) &&
         (g.GameState == StateField || (g.StoryFlags[flag::FinalVictoryReached] == 1 && g.GameState == StateEnding));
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
    {Unbeaten<flag::RuinsDragon1Beaten>, 1, 11, 22, 38, 0},
    {Unbeaten<flag::RuinsDragon2Beaten>, 2, 11, 31, 38, 0},
    {Unbeaten<flag::RuinsDragon3Beaten>, 3, 11, 40, 38, 0},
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
    {Unbeaten<flag::VillainDuelWon>, 2, 9, 4, 48, 0},
    {Unbeaten<flag::TalkingDoorBeaten>, 4, 12, 13, 47, 0},
    {Unbeaten<flag::SuccubusBeaten>, 5, 15, 22, 4, 0},
    {Unbeaten<flag::DeathKnightBeaten>, 6, 16, 40, 4, 0},
    {Unbeaten<flag::DragonetBeaten>, 7, 19, 31, 5, 0},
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
// In an ending before the final victory is reached he leaves the grid but stays in the
// table, for the ending's scene of him.
void LayTheFallenPrince(Game& g) {
  g.ObjectTable[10].facing = 0;
  g.ObjectTable[10].frame = 3;
  if (g.StoryFlags[flag::FinalVictoryReached] == 0 && g.GameState == StateEnding) g.Object(2, 50) = 0;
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

namespace {

// A chest that its story flag marks as opened (1): every load shows it open.
struct Chest {
  int16_t map;
  flag::StoryFlag opened;
  int16_t x, y;
};
constexpr Chest kChests[] = {
    {1, flag::CastleChest1, 30, 1},       {1, flag::CastleChest2, 31, 1},
    {1, flag::CastleChest3, 32, 1},       {1, flag::CastleChest4, 33, 1},
    {6, flag::CaveChest1, 16, 2},         {6, flag::CaveChest2, 18, 15},       {6, flag::CaveChest3, 24, 12},
    {7, flag::CaveChest1, 16, 2},         {7, flag::CaveChest2, 18, 15},       {7, flag::CaveChest3, 24, 12},
    {9, flag::RuinsChest1, 5, 4},         {9, flag::RuinsChest2, 16, 40},      {9, flag::RuinsChest3, 31, 37},
    {9, flag::RuinsSwordChest, 40, 37},   {9, flag::RuinsArmourChest, 22, 37},
    {12, flag::VillainsChestLeft, 38, 51}, {12, flag::AngelFeatherChest, 40, 51},
    {12, flag::VillainsChestRight, 42, 51},
};

}  // namespace

void ApplyMapChanges(Game& g, int map) {
  const int16_t* f = g.StoryFlags;
  for (const Chest& c : kChests)
    if (c.map == map && f[c.opened] == 1) g.Tile(c.x, c.y) = 91;
  switch (map) {
    case 2:
      if (f[flag::ClearCount] > 0) g.Tile(13, 5) = 92;
      break;
    case 3:
      if (f[flag::ClearCount] > 0) g.Tile(22, 14) = 92;
      break;
    case 6: case 7:
      // The beast stands in the only gap of his lair and still lies there once
      // beaten: from then on the boulder beside him is rubble to walk over.
      if (f[flag::BeastFallen] != 0) g.Tile(4, 7) = 24;
      break;
    case 9:
      if (f[flag::WayAcrossFrozen] == 1)
        for (int x = 4; x <= 11; ++x) g.Tile(x, 25) = 48;  // the frozen way across
      break;
    case 12:
      // The warp stone can be fetched again once it is used up and gone.
      if (!Holds(g, 25) && !Holds(g, 22)) g.Tile(40, 51) = 90;
      if (f[flag::VillainDuelWon] != 0) g.Tile(4, 47) = 84;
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

namespace {

// A value an entrance row leaves as it is, and the rows for any state or
// any map the hero comes from.
constexpr int16_t kKeep = INT16_MIN;
constexpr int16_t kAnyState = INT16_MIN;
constexpr int16_t kAnyMap = INT16_MIN;

struct Place {
  int16_t x = kKeep, y = kKeep;
};
struct CameraRange {
  int16_t minX = kKeep, minY = kKeep, maxX = kKeep, maxY = kKeep;
};
// The camera held at one view.
constexpr CameraRange Fixed(int16_t x, int16_t y) { return {x, y, x, y}; }

// A person put on the map for a scene, as PlaceObject takes them; object 0
// is nobody.
struct Placement {
  int16_t object, sheet, x, y, facing;
};
// A placed person turned to another pose.
struct Turn {
  int16_t object = 0, facing = kKeep, frame = kKeep;
};

// One row of the entrance table: for a map number (or scene alias), in a
// game state, coming from a map, while `when` holds, what the entry sets.
// View and camera are map cells, hero the hero's view cell; kKeep leaves a
// value as the rows before left it.
struct Entrance {
  int16_t entry;
  int16_t state = kAnyState;
  int16_t from = kAnyMap;
  bool (*when)(const Game& g) = Always;
  Place view{};
  CameraRange camera{};
  Place hero{};
  int16_t facing = kKeep, bgm = kKeep, bgOffsetY = kKeep;
  int16_t backdrop = kKeep;  // the background picture of the map loaded
  Placement people[2] = {};
  Turn turn{};
};

// The ending's remembered scenes of the princess's own clear, or those of
// the prince.
bool PrincessScenes(const Game& g) { return g.StoryFlags[flag::FinalVictoryReached] != 0 && g.MinaFlag() != 0; }
bool PrinceScenes(const Game& g) { return !PrincessScenes(g); }
// The last victory without the princess brought home by the hero.
bool NotRescued(const Game& g) { return g.StoryFlags[flag::PrincessRescued] == 0; }

// Every row that fits is applied in order: a map's own entry first, then
// what the state, the way in or the story changes on top of it.
constexpr Entrance kEntrances[] = {
    // 0, the overworld: the view by the place the hero comes out of; from
    // anywhere else the view is kept.
    {.entry = 0, .camera = {-99, -99, 100, 100}, .facing = 0, .bgm = bgm::Title},
    {.entry = 0, .when = AfterTheBeastFalls, .bgm = bgm::FieldLate},
    {.entry = 0, .from = 1, .view = {-1, 35}},
    {.entry = 0, .from = 2, .view = {8, -1}},
    {.entry = 0, .from = 3, .view = {62, 0}},
    {.entry = 0, .from = 4, .view = {68, 14}},
    {.entry = 0, .from = 5, .view = {50, 28}},
    {.entry = 0, .from = 6, .view = {35, 0}},
    {.entry = 0, .from = 7, .view = {50, -2}},
    {.entry = 0, .from = 8, .view = {70, 1}},
    {.entry = 0, .from = 9, .view = {81, 26}},
    {.entry = 0, .from = 10, .view = {51, 29}},
    {.entry = 0, .from = 11, .view = {51, 29}},
    {.entry = 0, .from = 12, .view = {89, 1}},

    // 1, the castle.
    {.entry = 1, .view = {3, 35}, .camera = {-1, -1, 7, 35}, .hero = {4, 8}, .facing = 1, .bgm = bgm::TownAndCastle,
     .backdrop = 1},
    {.entry = 1, .state = StateOpening, .view = {21, 26}, .camera = Fixed(21, 26), .hero = {4, 10},
     .bgm = bgm::Unchanged, .bgOffsetY = 100, .people = {{21, 8, 27, 29, 0}, {22, 8, 41, 9, 1}}},
    {.entry = 1, .state = StateFinalVictory, .view = {21, 26}, .camera = Fixed(21, 26), .hero = {4, 10},
     .bgm = bgm::Silence, .bgOffsetY = 100, .people = {{1, 8, 27, 29, 0}}},
    {.entry = 1, .state = StateFinalVictory, .when = NotRescued, .view = {3, 28}, .camera = Fixed(3, 28),
     .hero = {4, 9}, .bgm = bgm::Silence},
    {.entry = 1, .state = StateAbduction, .view = {35, 35}, .camera = {35, 28, 35, 35}, .hero = {4, -1},
     .bgm = bgm::NightTerrace, .backdrop = 4, .people = {{21, 8, 40, 39, 1}}},
    {.entry = 1, .state = StateRescue, .view = {25, 17}, .camera = {17, 17, 25, 35}, .hero = {3, 4},
     .bgm = bgm::Silence, .bgOffsetY = 100},
    {.entry = 1, .state = StateEnding, .when = PrincessScenes, .view = {3, 27}, .bgm = bgm::Unchanged,
     .people = {{21, 8, 8, 32, 1}, {22, 20, 8, 31, 0}}, .turn = {.object = 21, .facing = 1, .frame = 2}},
    {.entry = 1, .state = StateEnding, .when = PrinceScenes, .view = {21, 26}, .camera = Fixed(21, 26),
     .hero = {4, 10}, .bgm = bgm::Unchanged, .bgOffsetY = 100, .people = {{21, 8, 27, 29, 0}, {22, 20, 26, 32, 1}},
     .turn = {.object = 21, .facing = 2, .frame = 3}},

    // 2 to 5, the towns and villages.
    {.entry = 2, .view = {3, 9}, .camera = {0, -1, 7, 9}, .hero = {4, 8}, .facing = 1, .bgm = bgm::TownAndCastle},
    {.entry = 2, .state = StateEnding, .view = {3, 2}, .bgm = bgm::Unchanged, .people = {{21, 8, 8, 8, 2}},
     .turn = {.object = 21, .facing = 2, .frame = 1}},
    {.entry = 3, .view = {17, 2}, .camera = {17, -1, 26, 8}, .hero = {0, 5}, .facing = 3, .bgm = bgm::TownAndCastle},
    {.entry = 3, .state = StateEnding, .view = {26, -1}, .bgm = bgm::Unchanged, .turn = {.object = 8, .facing = 2}},
    {.entry = 3, .state = StateEnding, .when = PrincessScenes, .people = {{21, 8, 33, 3, 3}}},
    {.entry = 3, .state = StateEnding, .when = PrinceScenes, .people = {{21, 20, 33, 3, 3}}},
    {.entry = 4, .view = {21, 26}, .camera = {17, 17, 25, 26}, .hero = {4, 8}, .facing = 1, .bgm = bgm::Village},
    {.entry = 4, .state = StateEnding, .when = PrincessScenes, .view = {17, 17}, .bgm = bgm::Unchanged,
     .people = {{21, 8, 22, 22, 2}}},
    {.entry = 4, .state = StateEnding, .when = PrinceScenes, .view = {26, 35}, .camera = Fixed(26, 35),
     .bgm = bgm::Unchanged, .people = {{21, 20, 31, 41, 1}}},
    {.entry = 5, .view = {0, 26}, .camera = {0, 19, 8, 26}, .hero = {0, 5}, .facing = 3, .bgm = bgm::Village},
    {.entry = 5, .state = StateEnding, .when = PrincessScenes, .view = {3, 26}, .bgm = bgm::Unchanged,
     .people = {{21, 8, 8, 32, 3}}, .turn = {.object = 21, .frame = 2}},
    {.entry = 5, .state = StateEnding, .when = PrinceScenes, .view = {6, 19}, .bgm = bgm::Unchanged,
     .people = {{21, 20, 12, 24, 2}}, .turn = {.object = 16, .facing = 3}},

    // 6 and 7, the cave: its two ways in, and the beast's lair in the scenes.
    {.entry = 6, .view = {26, 26}, .camera = {-2, -1, 26, 26}, .hero = {7, 8}, .facing = 1, .bgm = bgm::CaveAndRuins},
    {.entry = 7, .view = {-1, -1}, .camera = {-2, -1, 26, 26}, .hero = {3, 2}, .facing = 0, .bgm = bgm::CaveAndRuins},
    {.entry = 6, .state = StateAbduction, .view = {-2, 2}, .camera = Fixed(-2, 2), .hero = {4, 5}, .facing = 1,
     .bgm = bgm::Silence},
    {.entry = 7, .state = StateAbduction, .view = {-2, 2}, .camera = Fixed(-2, 2), .hero = {4, 5}, .facing = 1,
     .bgm = bgm::Silence},
    {.entry = 6, .state = StateEnding, .view = {-2, 2}, .camera = Fixed(-2, 2), .hero = {4, 5}, .facing = 1,
     .bgm = bgm::Unchanged},
    {.entry = 7, .state = StateEnding, .view = {-2, 2}, .camera = Fixed(-2, 2), .hero = {4, 5}, .facing = 1,
     .bgm = bgm::Unchanged},

    // 8, the Spring Grove: one screen of the forest file.
    {.entry = 8, .view = {49, 1}, .camera = Fixed(49, 1), .hero = {4, 8}, .facing = 1, .bgm = bgm::CaveAndRuins},

    // 9, the ruins.
    {.entry = 9, .view = {-1, 35}, .camera = {-1, -1, 8, 35}, .hero = {4, 8}, .facing = 1, .bgm = bgm::CaveAndRuins},
    {.entry = 9, .state = StateEnding, .when = PrincessScenes, .view = {2, 20}, .bgm = bgm::Unchanged,
     .people = {{21, 8, 7, 25, 0}}},
    {.entry = 9, .state = StateEnding, .when = PrinceScenes, .view = {-1, 20}, .bgm = bgm::Unchanged,
     .people = {{21, 20, 3, 25, 3}}},

    // 10 and 11, the forest: from the overworld, or back from リュージョン.
    {.entry = 10, .view = {-1, 26}, .camera = {-1, -1, -1, 26}, .hero = {4, 8}, .facing = 1, .bgm = bgm::CaveAndRuins},
    {.entry = 10, .from = 5, .view = {26, -1}, .camera = {26, -1, 26, 26}, .hero = {8, 4}, .facing = 2},
    {.entry = 10, .state = StateEnding, .view = {kKeep, 19}, .bgm = bgm::Unchanged, .people = {{21, 8, 4, 24, 1}}},
    {.entry = 11, .view = {-1, 26}, .camera = {-1, -1, -1, 26}, .hero = {4, 8}, .facing = 1, .bgm = bgm::CaveAndRuins},
    {.entry = 11, .from = 5, .view = {26, -1}, .camera = {26, -1, 26, 26}, .hero = {8, 4}, .facing = 2},
    {.entry = 11, .state = StateEnding, .view = {kKeep, 19}, .bgm = bgm::Unchanged, .people = {{21, 8, 4, 24, 1}}},

    // 12, the villain's castle.
    {.entry = 12, .view = {3, 34}, .camera = {-1, -1, 7, 34}, .hero = {4, 8}, .facing = 1, .bgm = bgm::Villain,
     .bgOffsetY = 200},
    {.entry = 12, .state = StateFinalVictory, .view = {3, 0}, .camera = Fixed(3, 0), .hero = {4, 4}, .facing = 1,
     .bgm = bgm::Silence, .bgOffsetY = 30},
    {.entry = 12, .state = StateRescue, .view = {8, 53}, .camera = Fixed(8, 53), .bgm = bgm::Silence},
    {.entry = 12, .state = StateFinalDuel, .view = {-1, 44}, .camera = Fixed(-1, 44), .hero = {4, 4}, .facing = 1,
     .bgm = bgm::Unchanged},
    {.entry = 12, .state = StateEnding, .view = {3, 24}, .bgm = bgm::Unchanged, .people = {{21, 20, 8, 29, 0}}},

    // The scene aliases. 20: the overworld with the view kept.
    {.entry = 20, .camera = {-99, -99, 100, 100}, .hero = {0, 0}, .facing = 0, .bgm = bgm::FieldLate},
    // 21, 22: the castle's throne room by day, and its terrace by night.
    {.entry = 21, .view = {25, 18}, .camera = {17, 17, 25, 35}, .hero = {2, 4}, .facing = 4, .bgm = bgm::Unchanged,
     .bgOffsetY = 100, .backdrop = 1, .people = {{21, 20, 29, 22, 1}, {22, 8, 28, 22, 4}}},
    {.entry = 22, .view = {35, 33}, .camera = {35, 28, 35, 35}, .hero = {4, -1}, .bgm = bgm::Unchanged, .backdrop = 4,
     .people = {{21, 8, 40, 39, 1}}},
    // 25: the villain's castle, where the princess believes she is home.
    {.entry = 25, .view = {8, 53}, .camera = Fixed(8, 53), .hero = {4, 3}, .facing = 0, .bgm = bgm::Silence,
     .bgOffsetY = 200},
};

bool Fits(const Entrance& e, const Game& g, int entry, int previous) {
  return e.entry == entry && (e.state == kAnyState || e.state == g.GameState) &&
         (e.from == kAnyMap || e.from == previous) && e.when(g);
}

void Set(int16_t& to, int16_t value) {
  if (value != kKeep) to = value;
}

void Enter(Game& g, const Entrance& e, int map, Place& hero) {
  Set(g.ViewX, e.view.x);
  Set(g.ViewY, e.view.y);
  Set(g.CameraMinX, e.camera.minX);
  Set(g.CameraMinY, e.camera.minY);
  Set(g.CameraMaxX, e.camera.maxX);
  Set(g.CameraMaxY, e.camera.maxY);
  Set(hero.x, e.hero.x);
  Set(hero.y, e.hero.y);
  Set(g.HeroFacing, e.facing);
  Set(g.MapBgm, e.bgm);
  Set(g.BgOffsetY, e.bgOffsetY);
  Set(g.BgPictureOfMap[map], e.backdrop);
  for (const Placement& p : e.people)
    if (p.object != 0) PlaceObject(g, p.object, p.sheet, p.x, p.y, p.facing);
  if (e.turn.object != 0) {
    Set(g.ObjectTable[e.turn.object].facing, e.turn.facing);
    Set(g.ObjectTable[e.turn.object].frame, e.turn.frame);
  }
}

// The warp stone's chest closes again once the stone is gone.
void CloseTheWarpStonesChestWhenItIsGone(Game& g) {
  if (!Holds(g, 22) && !Holds(g, 25) && g.StoryFlags[flag::AngelFeatherChest] == 1)
    g.StoryFlags[flag::AngelFeatherChest] = 0;
}

// The princess, walking home, believes she is back: her own pose, the
// castle's music and her line, before the villain's castle is read.
void ThePrincessBelievesSheIsHome(Game& g) {
  g.HeroFrame = 4;
  PlayBgm(g, bgm::TownAndCastle);
  ShowMessage(g, g.MESW, Tr(g, "message", "sミナs&なんとか、ウォルゼン城に戻れたわ。"));
  ScreenTransition(g, 5);
}

}  // namespace

void LoadMap(Game& g, int16_t& mapNumber) {
  // The number asked for picks the entry; a scene alias then names, in the
  // caller's variable as in MapNumber, the ordinary map it loads.
  const int entry = mapNumber;
  const int previous = g.MapNumber;
  const int map = MapLoadedBy(entry);
  mapNumber = static_cast<int16_t>(map);
  const int state = g.GameState;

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

  // 4. The entry point, from the table; the hero stands at view cell (4, 4)
  // unless a row says otherwise.
  Place hero{4, 4};
  for (const Entrance& e : kEntrances)
    if (Fits(e, g, entry, previous)) Enter(g, e, map, hero);
  if (entry == 10 || entry == 11) g.ForestProgress() = 0;  // the corner walk starts over
  if (entry == 12) CloseTheWarpStonesChestWhenItIsGone(g);
  if (entry == 25) ThePrincessBelievesSheIsHome(g);

  // 5-7.
  ReadMapFile(g, MapFileName(entry));
  if (state == StateFinalVictory && map == 12) g.Tile(8, 7) = 58;
  ApplyMapChanges(g, map);
  // 8-10.
  g.LayerOffsetX = g.LayerOffsetY = 32;
  g.MapNumber = static_cast<int16_t>(map);
  g.HeroPxX = static_cast<int16_t>(hero.x * 32);
  g.HeroPxY = static_cast<int16_t>(hero.y * 32);
  if (g.MapBgm != bgm::Unchanged) PlayBgm(g, g.MapBgm);
  BuildMapLayer(g, g.ViewX, g.ViewY);
}

std::string MapFileProblem(const std::string& path, const std::string& what) {
  return "the map file " + path + " " + what + "; its maps show as empty ground (" + kDataFileAdvice + ")";
}

}  // namespace zv
