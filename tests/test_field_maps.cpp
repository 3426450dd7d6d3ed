// Map loading, exits, doors, chests, warps and the forest, on the real maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <tuple>

#include "field/treasure.h"
#include "menus/inventory.h"
#include "state/settings.h"
#include "state/sounds.h"
#include "test_field_support.h"

namespace zv {
namespace {

using test::Cell;
using test::FieldTest;

// LoadMap takes its map number by reference. An alias number is written back as the real map, and
// the alias's own entry, not the real map's, sets the view, hero pixels, facing and music.
TEST(LoadMap, AliasesRewriteTheArgumentAndUseTheirOwnEntries) {
  struct Case {
    int alias, wantMap;
    // The view is in cells and the hero's position in pixels inside the view; alias 22 expects a
    // hero y of -32, one 32-pixel cell above the view's top.
    Cell wantView, wantHeroPx;
    int wantFacing, wantBgm;
  };
  // Alias 20 expects view (30, 20), exactly what the loop presets, so it passes only if the load
  // leaves the view alone.
  const Case cases[] = {
      {20, 0, {30, 20}, {0, 0}, 0, bgm::FieldLate},  // the view is kept
      {21, 1, {25, 18}, {64, 128}, 4, bgm::Unchanged},
      {22, 1, {35, 33}, {128, -32}, 0, bgm::Unchanged},  // hero off the view
      {25, 12, {8, 53}, {128, 96}, 0, bgm::Silence},
  };
  for (const Case& c : cases) {
    FieldTest t("alias");
    t.AnswerMessages();
    Game& g = t.game;
    // Preset before each load so that a field the alias entry leaves untouched is seen as these
    // values.
    g.ViewX = 30; g.ViewY = 20; g.HeroFacing = 0;
    // This must be an int16_t variable, not a literal, since LoadMap rewrites it; the next check
    // reads the rewritten value.
    int16_t arg = static_cast<int16_t>(c.alias);
    LoadMap(g, arg);
    EXPECT_EQ(arg, c.wantMap) << c.alias;
    EXPECT_EQ(g.MapNumber, c.wantMap) << c.alias;
    EXPECT_EQ((Cell{g.ViewX, g.ViewY}), c.wantView) << c.alias;
    EXPECT_EQ((Cell{g.HeroPxX, g.HeroPxY}), c.wantHeroPx) << c.alias;
    EXPECT_EQ(g.HeroFacing, c.wantFacing) << c.alias;
    EXPECT_EQ(g.MapBgm, c.wantBgm) << c.alias;
  }
}

TEST(LoadMap, AliasesReadTheirMapsFile) {
  FieldTest t("aliasfile");
  t.AnswerMessages();
  // Loading alias 25 shows exactly one message and sets the hero's frame and the background's
  // vertical offset.
  t.Load(25);
  EXPECT_EQ(t.messages, (std::vector<std::string>{"sミナs&なんとか、ウォルゼン城に戻れたわ。"}));
  EXPECT_EQ(t.game.HeroFrame, 4);
  EXPECT_EQ(t.game.BgOffsetY, 200);
  // The princess's cell of the villain's castle: her warp lies in view.
  EXPECT_EQ(t.game.Tile(15, 58), 51);
  // Loading alias 21 into the same game replaces the objects. The grid holds table indices, so
  // (28, 22) holding 22 and (29, 22) holding 21 means entries 22 and 21 stand side by side.
  t.Load(21);
  EXPECT_EQ(t.game.ObjectTable[22].sheet, 8);
  EXPECT_EQ(t.game.Object(28, 22), 22);
  EXPECT_EQ(t.game.Object(29, 22), 21);
}

// The hero's overworld cell is chosen by the map being left, and maps 10 and 11 share one. Tiles
// below 90 are the ones these tests expect the hero to stand on.
TEST(LoadMap, TheOverworldEntryFollowsThePreviousMap) {
  struct Case { int previous; Cell wantHero; };
  const Case cases[] = {
      {1, {4, 40}}, {2, {13, 4}}, {3, {67, 5}}, {4, {73, 19}}, {5, {55, 33}}, {6, {40, 5}},
      {7, {55, 3}}, {8, {75, 6}}, {9, {86, 31}}, {10, {56, 34}}, {11, {56, 34}}, {12, {94, 6}},
  };
  // Each case gets a fresh game, so nothing carries over from the previous one.
  for (const Case& c : cases) {
    FieldTest t("world");
    t.Load(0, c.previous);
    EXPECT_EQ(t.Hero(), c.wantHero) << "from map " << c.previous;
    EXPECT_LT(t.game.Tile(c.wantHero.x, c.wantHero.y), 90) << "from map " << c.previous;
    // Every entry plays bgm::Title until the story flag below changes it.
    EXPECT_EQ(t.game.MapBgm, bgm::Title);
  }
  // A separate game, since setting the flag inside the loop would leak into the cases.
  FieldTest t("world");
  t.game.StoryFlags[flag::BeastFallen] = 1;
  t.Load(0, 1);
  EXPECT_EQ(t.game.MapBgm, bgm::FieldLate) << "the late overworld theme after the cave";
}

// Map 10 appears twice: from map 0 and from map 5 it gives different cells and facings. Each entry
// must also be free of people and give a view inside the camera bounds, which are inclusive.
TEST(LoadMap, DefaultEntriesStandOnWalkableGroundWithTheirMusic) {
  struct Case { int map, previous; Cell wantHero; int wantFacing, wantBgm; };
  const Case cases[] = {
      {1, 0, {8, 44}, 1, bgm::TownAndCastle}, {2, 0, {8, 18}, 1, bgm::TownAndCastle},
      {3, 0, {18, 8}, 3, bgm::TownAndCastle}, {4, 0, {26, 35}, 1, bgm::Village},
      {5, 0, {1, 32}, 3, bgm::Village}, {6, 0, {34, 35}, 1, bgm::CaveAndRuins},
      {7, 0, {3, 2}, 0, bgm::CaveAndRuins}, {8, 0, {54, 10}, 1, bgm::CaveAndRuins},
      {9, 0, {4, 44}, 1, bgm::CaveAndRuins}, {10, 0, {4, 35}, 1, bgm::CaveAndRuins},
      {10, 5, {35, 4}, 2, bgm::CaveAndRuins}, {11, 0, {4, 35}, 1, bgm::CaveAndRuins},
      {12, 0, {8, 43}, 1, bgm::Villain},
  };
  for (const Case& c : cases) {
    FieldTest t("entry");
    t.Load(c.map, c.previous);
    Game& g = t.game;
    EXPECT_EQ(t.Hero(), c.wantHero) << "map " << c.map;
    EXPECT_LT(g.Tile(t.Hero().x, t.Hero().y), 90) << "map " << c.map;
    EXPECT_EQ(g.Object(t.Hero().x, t.Hero().y), 0) << "map " << c.map;
    EXPECT_EQ(g.HeroFacing, c.wantFacing) << "map " << c.map;
    EXPECT_EQ(g.MapBgm, c.wantBgm) << "map " << c.map;
    EXPECT_GE(g.ViewX, g.CameraMinX);
    EXPECT_LE(g.ViewX, g.CameraMaxX);
    EXPECT_GE(g.ViewY, g.CameraMinY);
    EXPECT_LE(g.ViewY, g.CameraMaxY);
  }
}

// Setting GameState before the load makes the scene's entry win over the map's default. For
// StateEnding, maps 1 and 4 choose their view by the two flags: both 1 gives (3, 27) and (17, 17),
// both 0 gives (21, 26) and (26, 35). Views may be negative, e.g. (-2, 2).
TEST(LoadMap, SceneStatesChooseTheirOwnEntries) {
  struct Case { int state, map; int16_t f35, mina; Cell wantView; int wantBgm; };
  const Case cases[] = {
      {StateOpening, 1, 0, 0, {21, 26}, bgm::Unchanged},
      {StateFinalVictory, 1, 0, 0, {3, 28}, bgm::Silence},
      {StateAbduction, 1, 0, 0, {35, 35}, bgm::NightTerrace},
      {StateRescue, 1, 0, 0, {25, 17}, bgm::Silence},
      {StateEnding, 1, 1, 1, {3, 27}, bgm::Unchanged},
      {StateEnding, 1, 0, 0, {21, 26}, bgm::Unchanged},
      {StateEnding, 4, 0, 0, {26, 35}, bgm::Unchanged},
      {StateEnding, 4, 1, 1, {17, 17}, bgm::Unchanged},
      {StateAbduction, 6, 0, 0, {-2, 2}, bgm::Silence},
      {StateFinalVictory, 12, 0, 0, {3, 0}, bgm::Silence},
      {StateFinalDuel, 12, 0, 0, {-1, 44}, bgm::Unchanged},
      {StateEnding, 10, 0, 0, {-1, 19}, bgm::Unchanged},
  };
  for (const Case& c : cases) {
    FieldTest t("scene");
    Game& g = t.game;
    g.GameState = static_cast<int16_t>(c.state);
    g.StoryFlags[flag::FinalVictoryReached] = c.f35;
    g.StoryFlags[flag::Mina] = c.mina;
    t.Load(c.map);
    EXPECT_EQ((Cell{g.ViewX, g.ViewY}), c.wantView) << "state " << c.state << " map " << c.map;
    EXPECT_EQ(g.MapBgm, c.wantBgm) << "state " << c.state << " map " << c.map;
  }
  // StateFinalVictory on map 12 also rewrites tile (8, 7) to 58.
  FieldTest t("scene58");
  t.game.GameState = StateFinalVictory;
  t.Load(12);
  EXPECT_EQ(t.game.Tile(8, 7), 58);
}

// With music on, map 2 opens a file whose name holds bg03.mid. Reloading map 2 in StateEnding must
// make no audio call at all, and map 1 in StateRescue must leave no file open.
TEST(LoadMap, MusicNinetyNineKeepsThePieceAndZeroStopsIt) {
  FieldTest t("music");
  Game& g = t.game;
  g.Settings[setting::Music] = kSoundOn;
  t.Load(2);
  std::string playing = t.platform.audio.openFile;
  EXPECT_NE(playing.find("bg03.mid"), std::string::npos);
  g.GameState = StateEnding;
  // The recorded calls are counted, so even reopening the same file would fail the equality that
  // follows.
  size_t calls = t.platform.audio.calls.size();
  t.Load(2);
  EXPECT_EQ(t.platform.audio.calls.size(), calls) << "map 2 in the ending keeps the music";
  g.GameState = StateRescue;
  t.Load(1);
  EXPECT_EQ(t.platform.audio.openFile, "");
}

// Story flags change who stands where. Flags set here stay set for the later loads, so BeastFallen
// is still 1 for maps 1, 9, 2 to 5 and 12.
TEST(LoadMap, PeopleDependOnTheStory) {
  FieldTest t("people");
  Game& g = t.game;
  t.Load(6);
  // Object gives an index into ObjectTable; the beast at (3, 7) faces 0 before BeastFallen and 1
  // after it.
  EXPECT_EQ(g.ObjectTable[g.Object(3, 7)].facing, 0);
  g.StoryFlags[flag::BeastFallen] = 1;
  t.Load(6);
  EXPECT_EQ(g.ObjectTable[g.Object(3, 7)].facing, 1);
  // The castle changes its people after the cave; the old places are empty.
  t.Load(1);
  EXPECT_EQ(g.Object(8, 5), 0);
  EXPECT_EQ(g.Object(24, 22), 20);
  // A beaten guardian is not placed again.
  t.Load(9);
  EXPECT_EQ(g.Object(22, 38), 1);
  g.StoryFlags[flag::RuinsDragon1Beaten] = 1;
  t.Load(9);
  EXPECT_EQ(g.Object(22, 38), 0);
  // The town shopkeepers stand on their counters.
  for (int map = 2; map <= 5; ++map) {
    t.Load(map);
    for (int o = 1; o <= 3; ++o) {
      const MapObject& p = g.ObjectTable[o];
      int tile = g.Tile(p.x, p.y);
      EXPECT_TRUE(tile == 138 || tile == 139) << "map " << map << " object " << o << " on " << tile;
    }
  }
  // The princess leaves the prince's place for the ending scene only.
  g.StoryFlags[flag::Mina] = 1;
  g.GameState = StateField;
  t.Load(12);
  EXPECT_EQ(g.Object(2, 50), 10);
  EXPECT_EQ(g.ObjectTable[10].frame, 3);
  g.GameState = StateEnding;
  t.Load(12);
  // In the ending the cell (2, 50) is empty while entry 10 still records x 2, so placement is
  // judged by the grid, not by the table's coordinates.
  EXPECT_EQ(g.Object(2, 50), 0);
  EXPECT_EQ(g.ObjectTable[10].x, 2);
}

// Scans every cell from 0 to 100 each way on maps 1 to 12 at four stages of raw flags; the
// start-up test below shows 16 is BeastFallen and 28 is ClearCount. A person must stand on a tile
// below 70, on 138 or 139, or lie (facing 4) on 111.
TEST(LoadMap, EveryonePlacedStandsOnGroundOrBehindACounter) {
  struct Stage { const char* what; std::vector<std::pair<int, int16_t>> flags; };
  const Stage stages[] = {
      {"start", {}},
      {"after the cave", {{16, 1}, {28, 1}}},
      {"princess rescued", {{16, 1}, {28, 1}, {31, 1}}},
      {"the princess walks", {{0, 1}, {16, 1}, {28, 1}}},
  };
  for (const Stage& s : stages) {
    FieldTest t("standing");
    Game& g = t.game;
    // Flags are set once per stage and stay through all twelve loads.
    for (auto [n, v] : s.flags) g.StoryFlags[n] = v;
    for (int map = 1; map <= 12; ++map) {
      t.Load(map);
      int people = 0;
      for (int y = 0; y <= 100; ++y) {
        for (int x = 0; x <= 100; ++x) {
          int o = g.Object(x, y);
          if (o == 0) continue;
          ++people;
          int tile = g.Tile(x, y);
          bool asleep = tile == 111 && g.ObjectTable[o].facing == 4;  // the lying pose, in bed
          EXPECT_TRUE(tile < 70 || tile == 138 || tile == 139 || asleep)
              << s.what << ": map " << map << " object " << o << " at (" << x << ", " << y << ") on tile " << tile;
          // Each grid entry's table position must match its cell, so the grid and the table agree.
          EXPECT_EQ(g.ObjectTable[o].x, x);
          EXPECT_EQ(g.ObjectTable[o].y, y);
        }
      }
      // Map 8 is the one map allowed to hold nobody.
      if (map != 8) {
        EXPECT_GT(people, 0) << s.what << ": map " << map;
      }
    }
  }
}

// The map check walks each map at each stage of the story with the people the
// world facts list for that stage, and demands that every one of them can be
// reached, since everyone the game places has lines. That only holds the game
// to it while the list is the game's own: at every stage, on every map, the
// people placed are exactly those the list names for the stage.
TEST(LoadMap, TheMapChecksListOfPeopleIsWhoTheGamePlacesAtEachStage) {
  // The list lives in the source tree's tools/maps/world_facts.py and is read whole as text.
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tools/maps/world_facts.py");
  ASSERT_TRUE(in.good());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Returns the text from the first match of start up to, but not including, the first close
  // character after it, or an empty string if start is absent. If close is never found, the length
  // is huge and substr takes the rest; a ']' or '}' inside a block cuts it short.
  auto block = [&](const std::string& start, char close) {
    const size_t a = text.find(start);
    return a == std::string::npos ? std::string() : text.substr(a, text.find(close, a) - a);
  };
  // (map, object, x, y) by set name
  std::map<std::string, std::set<std::tuple<int, int, int, int>>> bySet;
  // Matches a tuple such as (4, 2, 10, 12, 'shops') as map 4, object 2, cell (10, 12) in set
  // shops; each comma must be followed by exactly one space.
  const std::regex person(R"(\((\d+), (\d+), (\d+), (\d+), '(\w+)'\))");
  const std::string people = block("PEOPLE = [", ']');
  for (std::sregex_iterator it(people.begin(), people.end(), person), end; it != end; ++it)
    bySet[(*it)[5]].insert({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
  // Guards against a parse that found nothing: more than five sets must be read.
  ASSERT_GT(bySet.size(), 5u);
  std::map<std::string, std::vector<std::string>> stageSets;
  // stage matches 'early': (...) with no ')' inside the brackets, and name pulls each quoted word
  // out of them; 'early': ('a', 'b') gives stageSets["early"] = {"a", "b"}.
  const std::regex stage(R"('(\w+)': \(([^)]*)\))"), name(R"('(\w+)')");
  const std::string stages = block("STAGES = {", '}');
  for (std::sregex_iterator it(stages.begin(), stages.end(), stage), end; it != end; ++it) {
    const std::string sets = (*it)[2];
    // Reuses the outer loop's default-built end iterator, which serves as the end of any
    // sregex_iterator.
    for (std::sregex_iterator n(sets.begin(), sets.end(), name); n != end; ++n) stageSets[(*it)[1]].push_back((*n)[1]);
  }

  struct Stage { const char* name; std::vector<std::pair<int, int16_t>> flags; };
  // Raw story flag numbers per stage; the names must match the file's STAGES keys.
  const Stage cases[] = {
      {"early", {{28, 1}}},
      {"abducted", {{16, 2}, {28, 1}}},
      {"rescued", {{16, 2}, {28, 1}, {31, 1}}},
      {"princess", {{0, 1}, {16, 2}}},
  };
  // The file must hold exactly as many stages as these cases, so a stage added there without a
  // case here fails.
  ASSERT_EQ(stageSets.size(), std::size(cases));
  for (const Stage& st : cases) {
    ASSERT_TRUE(stageSets.count(st.name)) << st.name;
    FieldTest t(std::string("people-") + st.name);
    Game& g = t.game;
    for (auto [n, v] : st.flags) g.StoryFlags[n] = v;
    // Maps 7, 8 and 11 are left out of the comparison.
    for (int map : {1, 2, 3, 4, 5, 6, 9, 10, 12}) {
      // listed is built from every set the stage names, filtered to this map; placed comes from
      // the grid scan.
      std::set<std::tuple<int, int, int, int>> listed, placed;
      for (const std::string& set : stageSets[st.name])
        for (const auto& p : bySet[set])
          if (std::get<0>(p) == map) listed.insert(p);
      t.Load(map);
      for (int y = 0; y <= 100; ++y)
        for (int x = 0; x <= 100; ++x)
          if (g.Object(x, y) != 0) placed.insert({map, g.Object(x, y), x, y});
      // Set equality fails on a missing person, an extra one, or one with another index or cell.
      EXPECT_EQ(placed, listed) << st.name << ", map " << map;
    }
  }
}

// Flags are never cleared here, so each later load still carries the earlier ones; map 3's door at
// (22, 14) reads 92 because ClearCount was set for map 2.
TEST(LoadMap, FlagChangesOpenChestsDoorsAndTheIcePath) {
  FieldTest t("changes");
  Game& g = t.game;
  t.Load(1);
  // The tile is 90 before the chest flag and 91 after it; the next cell (31, 1) keeps 90, so only
  // the flagged chest changes.
  EXPECT_EQ(g.Tile(30, 1), 90);
  g.StoryFlags[flag::CastleChest1] = 1;
  t.Load(1);
  EXPECT_EQ(g.Tile(30, 1), 91);
  EXPECT_EQ(g.Tile(31, 1), 90);
  t.Load(9);
  EXPECT_NE(g.Tile(4, 25), 48);
  g.StoryFlags[flag::WayAcrossFrozen] = 1;
  t.Load(9);
  // The flag turns all eight cells x = 4 to 11 of row 25 into tile 48.
  for (int x = 4; x <= 11; ++x) EXPECT_EQ(g.Tile(x, 25), 48) << x;
  t.Load(2);
  EXPECT_EQ(g.Tile(13, 5), 88);
  g.StoryFlags[flag::ClearCount] = 1;
  t.Load(2);
  EXPECT_EQ(g.Tile(13, 5), 92);
  t.Load(3);
  EXPECT_EQ(g.Tile(22, 14), 92);
  g.StoryFlags[flag::VillainDuelWon] = 1;
  t.Load(12);
  EXPECT_EQ(g.Tile(4, 47), 84);
  // The boulder beside the cave's beast blocks until he is beaten (1), and stays
  // gone after the abduction (2); on both cave maps.
  for (int map : {6, 7}) {
    for (int16_t beaten : {0, 1, 2}) {
      g.StoryFlags[flag::BeastFallen] = beaten;
      t.Load(map);
      if (beaten == 0) EXPECT_GE(g.Tile(4, 7), 94) << "map " << map;
      else EXPECT_LT(g.Tile(4, 7), 90) << "map " << map << " flag " << beaten;
      EXPECT_NE(g.Object(3, 7), 0) << "the beast keeps his cell";
    }
  }
}

// The flag alone does not keep the chest open. A load clears AngelFeatherChest and shows tile 90
// once neither item 22 nor item 25 is carried; with either item, the flag stays 1 and the tile 91.
TEST(LoadMap, TheWarpStonesChestClosesAgainOnceTheStoneIsGone) {
  FieldTest t("stone");
  Game& g = t.game;
  g.StoryFlags[flag::AngelFeatherChest] = 1;
  AddItem(g, 22, 1);
  t.Load(12);
  EXPECT_EQ(g.StoryFlags[flag::AngelFeatherChest], 1);
  EXPECT_EQ(g.Tile(40, 51), 91);
  RemoveItem(g, 22);
  t.Load(12);
  EXPECT_EQ(g.StoryFlags[flag::AngelFeatherChest], 0);
  EXPECT_EQ(g.Tile(40, 51), 90);
  AddItem(g, 25, 1);  // the lasting stone keeps it open
  g.StoryFlags[flag::AngelFeatherChest] = 1;
  t.Load(12);
  EXPECT_EQ(g.StoryFlags[flag::AngelFeatherChest], 1);
  EXPECT_EQ(g.Tile(40, 51), 91);
}

TEST(LoadMap, AMissingOrShortMapFileLeavesAStillAndSafeMap) {
  FieldTest t("nomaps", false);  // a data folder with no maps
  Game& g = t.game;
  // With no map file, the load still sets map 1 and the hero's cell reads 99; Step returns false
  // because neither a step up (1) nor a step right (3) moves him.
  t.Load(1);
  EXPECT_EQ(g.MapNumber, 1);
  Cell h = t.Hero();
  EXPECT_EQ(g.Tile(h.x, h.y), 99);
  EXPECT_FALSE(t.Step(1));
  EXPECT_FALSE(t.Step(3));
  // A short file: what it holds is read, the rest blocks.
  {
    // Writes 2560 bytes, ten runs of 256 bytes each of value 12, as cave.map, which map 7 then
    // reads.
    std::ofstream f(g.DataPath("cave.map"), std::ios::binary);
    std::string row(256, '\x0c');
    for (int i = 0; i < 10; ++i) f << row;
  }
  t.Load(7);
  // A cell inside the written bytes reads 12; row 10, past them, reads 99.
  EXPECT_EQ(g.Tile(3, 2), 12);
  EXPECT_EQ(g.Tile(3, 10), 99);
}

// ---- exits ----

TEST(StartOnMap, TheCommandLineStartsWalkingOnAMapWithStoryFlags) {
  // startFlags is a comma list of index=value pairs, so this sets flag 28 (ClearCount) to 1 and
  // flag 16 (BeastFallen) to 2, and the door tile at (13, 5) is already 92 when the field starts.
  test::TestGame t("start", true);
  StartOptions opt;
  opt.startMap = 2;
  opt.startFlags = "28=1,16=2";
  t.StartUp(opt);
  Game& g = t.game;
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(g.MapNumber, 2);
  EXPECT_EQ(g.StoryFlags[flag::ClearCount], 1);
  EXPECT_EQ(g.StoryFlags[flag::BeastFallen], 2);
  EXPECT_EQ(g.Tile(13, 5), 92);
  EXPECT_TRUE(g.STWI.visible && g.MENUW.visible && g.MESW.visible);
  // And the main loop walks: one held arrow, a few passes.
  t.platform.Push({EventType::KeyDown, VK_UP});
  for (int i = 0; i < 12; ++i) MainLoopPass(g);
  // The hero's map row is ViewY + 1 + HeroPxY / 32; e.g. ViewY 9 with HeroPxY 192 gives 9 + 1 + 6
  // = 16, two rows above the entry row 18.
  EXPECT_EQ(g.ViewY + 1 + g.HeroPxY / 32, 16) << "two steps up from (8, 18)";
}

// Each case names an exit cell and the map, cell, facing and inclusive camera bounds the hero must
// end with; overworld targets all expect bounds (-99, -99) to (100, 100). Pairs such as (26, 7)
// and (26, 41) on map 1 lead to each other.
TEST(TakeExit, InnerExitsAndLeavingLandOnTheRightMapAndCell) {
  struct Case {
    int map; Cell exit; int wantMap; Cell wantHero; int wantFacing;  // -1: not checked
    Cell wantCamMin, wantCamMax;
  };
  const Case cases[] = {
      {1, {8, 45}, 0, {4, 40}, 0, {-99, -99}, {100, 100}},
      {1, {8, 30}, 1, {26, 16}, -1, {17, -1}, {25, 7}},
      {1, {26, 7}, 1, {26, 41}, 1, {17, 17}, {25, 35}},
      {1, {26, 41}, 1, {26, 7}, 0, {17, -1}, {25, 7}},
      {1, {40, 18}, 1, {26, 3}, -1, {17, -1}, {25, 7}},
      {1, {26, 2}, 1, {40, 17}, -1, {35, -1}, {35, 8}},
      {2, {4, 5}, 2, {4, 44}, -1, {-1, 35}, {-1, 35}},
      {2, {31, 45}, 2, {13, 6}, -1, {0, -1}, {7, 9}},
      {2, {8, 19}, 0, {13, 4}, 0, {-99, -99}, {100, 100}},
      {3, {22, 14}, 3, {31, 44}, -1, {26, 35}, {26, 35}},
      {4, {26, 24}, 4, {31, 44}, -1, {26, 35}, {26, 35}},
      {4, {24, 45}, 4, {23, 33}, -1, {17, 17}, {25, 26}},
      {5, {15, 22}, 5, {31, 44}, -1, {26, 35}, {26, 35}},
      {5, {0, 32}, 10, {35, 4}, 2, {26, -1}, {26, 26}},
      {6, {34, 36}, 0, {40, 5}, 0, {-99, -99}, {100, 100}},
      {6, {3, 1}, 0, {55, 3}, 0, {-99, -99}, {100, 100}},
      {7, {34, 36}, 0, {40, 5}, 0, {-99, -99}, {100, 100}},
      {0, {40, 4}, 6, {34, 35}, 1, {-2, -1}, {26, 26}},
      {0, {56, 2}, 7, {3, 2}, 0, {-2, -1}, {26, 26}},
      {0, {76, 6}, 8, {54, 10}, 1, {49, 1}, {49, 1}},
      {0, {86, 30}, 9, {4, 44}, 1, {-1, -1}, {8, 35}},
      {8, {54, 11}, 0, {75, 6}, 0, {-99, -99}, {100, 100}},
      {9, {4, 45}, 0, {86, 31}, 0, {-99, -99}, {100, 100}},
      {9, {15, 2}, 9, {19, 31}, 3, {17, -1}, {35, 26}},
      {9, {31, 4}, 9, {40, 43}, 1, {35, 35}, {35, 35}},
      {9, {22, 43}, 9, {40, 4}, 0, {17, -1}, {35, 26}},
      {10, {36, 4}, 5, {1, 32}, 3, {0, 19}, {8, 26}},
      {10, {4, 36}, 0, {56, 34}, 0, {-99, -99}, {100, 100}},
      {12, {8, 44}, 0, {94, 6}, 0, {-99, -99}, {100, 100}},
      {12, {8, 38}, 12, {31, 53}, -1, {17, 27}, {35, 44}},
      {12, {8, 7}, 12, {4, 47}, 0, {-1, 44}, {-1, 53}},
      {12, {8, 13}, 12, {4, 62}, -1, {-1, 44}, {-1, 53}},
      {12, {31, 4}, 12, {8, 18}, 1, {-1, -1}, {7, 34}},    // the dragonet's stairs down to the inner hall
      {12, {8, 18}, 12, {31, 4}, 0, {17, -1}, {35, 17}},   // and back up to them
      {12, {13, 63}, 12, {13, 45}, -1, {8, 44}, {8, 44}},
  };
  for (const Case& c : cases) {
    FieldTest t("exit");
    Game& g = t.game;
    g.StoryFlags[flag::VillainDuelWon] = 1;  // the villain's passage (4, 47) is open
    t.Load(c.map);
    // Preset to a nonzero value so that the reset to 0 checked below is seen.
    g.StepCounter = 7;
    TakeExit(g, static_cast<int16_t>(c.map), static_cast<int16_t>(c.exit.x), static_cast<int16_t>(c.exit.y));
    std::string what = "map " + std::to_string(c.map) + " exit (" + std::to_string(c.exit.x) + ", " +
                       std::to_string(c.exit.y) + ")";
    EXPECT_EQ(g.MapNumber, c.wantMap) << what;
    EXPECT_EQ(t.Hero(), c.wantHero) << what;
    EXPECT_LT(g.Tile(t.Hero().x, t.Hero().y), 90) << what;
    if (c.wantFacing >= 0) {
      EXPECT_EQ(g.HeroFacing, c.wantFacing) << what;
    }
    EXPECT_EQ((Cell{g.CameraMinX, g.CameraMinY}), c.wantCamMin) << what;
    EXPECT_EQ((Cell{g.CameraMaxX, g.CameraMaxY}), c.wantCamMax) << what;
    EXPECT_EQ(g.StepCounter, 0) << what;
    // The hero's x pixel must fall on a 32-pixel cell boundary from 0 to 256, which is one of nine
    // columns.
    EXPECT_EQ(g.HeroPxX % 32, 0) << what;
    EXPECT_GE(g.HeroPxX, 0) << what;
    EXPECT_LE(g.HeroPxX, 256) << what;
  }
}

// Exit (13, 44) on map 12 starts the rescue scene with the actor at y -50, silence and view (8,
// 53). Once PrincessRescued is set, the same exit is a plain exit to (13, 62).
TEST(TakeExit, TheWayToThePrincessesCellStartsTheRescueUntilSheIsFree) {
  FieldTest t("rescue");
  Game& g = t.game;
  t.Load(12);
  TakeExit(g, 12, 13, 44);
  EXPECT_EQ(g.GameState, StateRescue);
  EXPECT_EQ(g.SceneActorY, -50);
  EXPECT_EQ(g.MapBgm, bgm::Silence);
  EXPECT_EQ((Cell{g.ViewX, g.ViewY}), (Cell{8, 53}));
  // Back to the field state before reloading, so the load does not take the rescue scene's entry.
  g.GameState = StateField;
  g.StoryFlags[flag::PrincessRescued] = 1;
  t.Load(12);
  TakeExit(g, 12, 13, 44);
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(t.Hero(), (Cell{13, 62}));
}

// Loading from map 1 gives the overworld entry (4, 40); each case then puts the hero on an
// entrance and steps up (direction 1).
TEST(FieldArrival, TownEntrancesOfTheOverworldAndTheCastleGate) {
  struct Case { Cell from; int direction; int wantMap; Cell wantHero; };
  const Case cases[] = {
      {{13, 5}, 1, 2, {8, 18}},
      {{67, 6}, 1, 3, {18, 8}},
      {{4, 40}, 1, 1, {8, 44}},
  };
  for (const Case& c : cases) {
    FieldTest t("arrive");
    t.Load(0, 1);
    t.Put(c.from.x, c.from.y);
    ASSERT_TRUE(t.Step(c.direction)) << c.from;
    EXPECT_EQ(t.game.MapNumber, c.wantMap) << c.from;
    EXPECT_EQ(t.Hero(), c.wantHero) << c.from;
  }
}

// With the Mina flag, the castle gate at (4, 40) leads to map 12 in StateEnding instead of map 1,
// and four messages are shown; the second and fourth are checked.
TEST(FieldArrival, ThePrincessComingHomeDreamsAndTheEndingBegins) {
  FieldTest t("dream");
  t.AnswerMessages();
  Game& g = t.game;
  g.StoryFlags[flag::Mina] = 1;
  t.Load(0, 1);
  t.Put(4, 40);
  ASSERT_TRUE(t.Step(1));
  EXPECT_EQ(g.MapNumber, 12);
  EXPECT_EQ(g.GameState, StateEnding);
  ASSERT_EQ(t.messages.size(), 4u);
  EXPECT_EQ(t.messages[1], "sミナs&・・・ううん・・・・");
  EXPECT_EQ(t.messages[3], "sミナs&・・・・助けて・・・ルイディア・・・・");
}

// ClearCount makes the hall door at (13, 5) read 92. A bump turns it to 88 without moving the hero
// and plays s23.wav; the next step enters the hall at (31, 44) on the same map, and the door reads
// 92 again.
TEST(FieldDoors, ADoorOpensWhenBumpedAndClosesBehindTheHero) {
  FieldTest t("door");
  Game& g = t.game;
  g.StoryFlags[flag::ClearCount] = 1;
  t.Load(2);
  t.Put(13, 6);
  ASSERT_EQ(g.Tile(13, 5), 92);
  EXPECT_FALSE(t.Step(1));  // the bump opens it
  EXPECT_EQ(g.Tile(13, 5), 88);
  EXPECT_EQ(t.Hero(), (Cell{13, 6}));
  EXPECT_EQ(t.platform.audio.waves.back(), "s23.wav");
  ASSERT_TRUE(t.Step(1));  // through it, into the hall
  EXPECT_EQ(g.Tile(13, 5), 92);
  EXPECT_EQ(t.Hero(), (Cell{31, 44}));
  EXPECT_EQ(g.MapNumber, 2);
  // Back out the room's door: the hero stands in front of the closed door.
  t.Put(31, 44);
  // Stepping down (5) from the hall's entry cell leaves through its south door onto (13, 6).
  ASSERT_TRUE(t.Step(5));
  EXPECT_EQ(t.Hero(), (Cell{13, 6}));
  EXPECT_EQ(g.Tile(13, 5), 92);
}

// ---- chests ----

TEST(Chests, AChestOpensOnceAndStaysOpenThroughItsFlag) {
  // Bumping the chest at (30, 1) from below gives 5 of item 13 with one message, sets CastleChest1
  // and turns the tile to 91. The flag keeps the tile 91 after a reload, and a second bump gives
  // nothing.
  FieldTest t("chest");
  t.AnswerMessages();
  Game& g = t.game;
  t.Load(1);
  // Starting with an empty inventory makes the count exactly what the chest gives.
  g.InventorySize = 0;
  t.SetCamera(17, -1, 35, 8);
  t.Put(30, 2);
  EXPECT_FALSE(t.Step(1));
  EXPECT_EQ(g.Tile(30, 1), 91);
  EXPECT_EQ(g.StoryFlags[flag::CastleChest1], 1);
  EXPECT_EQ(g.InventoryCounts[13], 5);
  ASSERT_EQ(t.messages.size(), 1u);
  EXPECT_EQ(t.messages[0], "ルイディアは、B" + g.ItemNames[13] + "WをB5W個手に入れた。");
  EXPECT_FALSE(t.Step(1));  // bumping again only turns the hero
  EXPECT_EQ(t.messages.size(), 1u);
  EXPECT_EQ(g.InventoryCounts[13], 5);
  t.Load(1);
  EXPECT_EQ(g.Tile(30, 1), 91);
}

// wantFlag is the one flag the chest must set (0 means none among 1 to 250). Flags are raw: on map
// 1, 16 (BeastFallen) switches 13×5 to 14×5, 11 with 12 gives item 24 whatever 16 is, and 11 alone
// changes nothing.
TEST(Chests, ContentFollowsTheStory) {
  struct Case {
    int map; Cell at; std::vector<std::pair<int, int16_t>> flags; int16_t gold;
    int wantItem, wantCount, wantGold, wantFlag; const char* wantName;
  };
  const Case cases[] = {
      {1, {30, 1}, {}, 0, 13, 5, 0, 4, "ルイディア"},
      {1, {30, 1}, {{16, 1}}, 0, 14, 5, 0, 4, "ルイディア"},
      {1, {30, 1}, {{16, 1}, {11, 1}, {12, 1}}, 0, 24, 1, 0, 4, "ルイディア"},
      {1, {30, 1}, {{11, 1}, {12, 1}}, 0, 24, 1, 0, 4, "ルイディア"},
      {1, {30, 1}, {{11, 1}}, 0, 13, 5, 0, 4, "ルイディア"},
      {7, {18, 15}, {}, 9990, 0, 0, 9999, 2, "ルイディア"},   // gold capped
      {6, {18, 15}, {{16, 1}}, 100, 0, 0, 200, 2, "ルイディア"},
      {9, {5, 4}, {}, 0, 0, 0, 90, 8, "ルイディア"},
      {9, {5, 4}, {{24, 1}}, 0, 23, 1, 0, 8, "ルイディア"},
      {9, {40, 37}, {}, 0, 5, 1, 0, 11, "ルイディア"},
      {12, {38, 51}, {}, 0, 6, 1, 0, 13, "ルイディア"},
      {12, {38, 51}, {{0, 1}}, 0, 24, 1, 0, 13, "ミナ"},
      {12, {42, 51}, {{0, 1}}, 0, 23, 1, 0, 15, "ミナ"},
      {8, {51, 5}, {}, 0, 13, 1, 0, 0, "ルイディア"},
  };
  for (const Case& c : cases) {
    FieldTest t("content");
    t.AnswerMessages();
    Game& g = t.game;
    g.InventorySize = 0;
    for (auto& f : g.InventoryCounts) f = 0;
    // The snapshot is taken after the case's flags are set, so only the chest's own flag may
    // differ afterwards.
    int16_t before[251];
    for (auto [n, v] : c.flags) g.StoryFlags[n] = v;
    std::copy(std::begin(g.StoryFlags), std::end(g.StoryFlags), before);
    g.Gold = c.gold;
    OpenChest(g, static_cast<int16_t>(c.map), static_cast<int16_t>(c.at.x), static_cast<int16_t>(c.at.y));
    std::string what = "map " + std::to_string(c.map);
    ASSERT_EQ(t.messages.size(), 1u) << what;
    std::string name = c.wantName;
    if (c.wantItem != 0) {
      EXPECT_EQ(g.InventoryCounts[c.wantItem], c.wantCount) << what;
      EXPECT_EQ(g.Gold, c.gold) << what;
      std::string item = g.ItemNames[c.wantItem];
      EXPECT_EQ(t.messages[0], c.wantCount == 1 ? name + "は、B" + item + "Wを手に入れた。"
                                                : name + "は、B" + item + "WをB" + std::to_string(c.wantCount) +
                                                      "W個手に入れた。")
          << what;
    } else {
      EXPECT_EQ(g.Gold, c.wantGold) << what;
      EXPECT_EQ(g.InventorySize, 0) << what;
      // Gold messages report the amount found. The capped map-7 case says 35 though gold rose only
      // 9 (9990 to 9999); the others say the difference, e.g. map 6 gives 200 - 100 = 100.
      int got = c.map == 7 && c.gold == 9990 ? 35 : c.wantGold - c.gold;
      EXPECT_EQ(t.messages[0], name + "は、B" + std::to_string(got) + "WＧ手に入れた。") << what;
    }
    // Flag 0 is not compared, as some cases set it themselves.
    for (int n = 1; n < 251; ++n) {
      int want = n == c.wantFlag ? 1 : before[n];
      EXPECT_EQ(g.StoryFlags[n], want) << what << " flag " << n;
    }
  }
}

// Neither map 1 (5, 5) nor map 2 (30, 1) has a chest row, so OpenChest shows no message and
// changes neither gold nor inventory.
TEST(Chests, AChestWithoutARowGivesNothing) {
  FieldTest t("nochest");
  t.AnswerMessages();
  Game& g = t.game;
  g.Gold = 10;
  g.InventorySize = 0;
  OpenChest(g, 1, 5, 5);
  OpenChest(g, 2, 30, 1);
  EXPECT_TRUE(t.messages.empty());
  EXPECT_EQ(g.Gold, 10);
  EXPECT_EQ(g.InventorySize, 0);
}

// AddItem returns 0 while the stack stays within 99; 97 + 5 caps at 99 and returns 1, and adding
// to a full stack returns 3.
TEST(Inventory, AddItemStacksToNinetyNine) {
  FieldTest t("items", false);
  Game& g = t.game;
  g.InventorySize = 0;
  for (auto& c : g.InventoryCounts) c = 0;
  EXPECT_EQ(AddItem(g, 13, 97), 0);
  EXPECT_EQ(AddItem(g, 13, 5), 1);
  EXPECT_EQ(g.InventoryCounts[13], 99);
  EXPECT_EQ(AddItem(g, 13, 1), 3);
  EXPECT_EQ(AddItem(g, 14, 1), 0);
  EXPECT_EQ(AddItem(g, 15, 1), 0);
  RemoveItem(g, 13);
  EXPECT_EQ(g.InventorySize, 3);
  // 1 + 98 removals use up all 99, so item 13 leaves the list; 14 and 15 move to slots 0 and 1,
  // with -1 in the freed slot.
  for (int i = 0; i < 98; ++i) RemoveItem(g, 13);
  EXPECT_EQ(g.InventorySize, 2);
  EXPECT_EQ(g.InventoryIds[0], 14);
  EXPECT_EQ(g.InventoryIds[1], 15);
  EXPECT_EQ(g.InventoryIds[2], -1);
}

// ---- warps and the forest ----

TEST(Warps, EachWarpCellOfTheLastCastleLeadsToItsPlace) {
  struct Case { Cell from; int direction; Cell step; Cell wantHero; Cell wantCamMin, wantCamMax; int wantTile; };
  const Case cases[] = {
      {{43, 25}, 0, {0, 0}, {40, 50}, {17, 27}, {35, 43}, -1},
      {{19, 4}, 0, {0, 0}, {13, 49}, {8, 44}, {8, 44}, -1},
  };
  for (const Case& c : cases) {
    FieldTest t("warp");
    Game& g = t.game;
    t.Load(12);
    int tile = g.Tile(c.from.x, c.from.y);
    // The case's cell must be a warp tile, 50 to 53.
    ASSERT_GE(tile, 50);
    ASSERT_LE(tile, 53);
    // Stand beside the warp and step on it.
    t.SetCamera(17, -1, 35, 44);
    Cell beside{-1, -1};
    int dir = 0;
    // Each tuple is a neighbour offset and the direction that steps from it onto the warp: from
    // the left neighbour step right (3), from the right step left (7), from below step up (1),
    // from above step down (5). The first neighbour that fits wins.
    for (auto [dx, dy, d] : {std::tuple{-1, 0, 3}, {1, 0, 7}, {0, 1, 1}, {0, -1, 5}}) {
      int tt = g.Tile(c.from.x + dx, c.from.y + dy);
      // A neighbour fits if its tile is below 50 or from 54 to 69, so warp tiles and tiles of 70
      // and up are skipped.
      if (tt < 50 || (tt > 53 && tt < 70)) { beside = {c.from.x + dx, c.from.y + dy}; dir = d; break; }
    }
    ASSERT_NE(dir, 0);
    t.Put(beside.x, beside.y);
    // One frame from the middle of the shrinking hero, for looking at.
    uint32_t mid = t.platform.Millis() + (tile >= 52 ? 250 : 0) + 150;
    bool saved = false;
    std::string frame = "field_warp_" + std::to_string(c.from.x) + ".png";
    // The poll hook saves one frame once the clock passes the aim, so saved being true shows the
    // step lasted at least that long.
    t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (!saved && p.Millis() >= mid) saved = p.SaveFrame(frame);
    };
    ASSERT_TRUE(t.Step(dir));
    EXPECT_TRUE(saved);
    EXPECT_EQ(t.Hero(), c.wantHero) << c.from;
    EXPECT_EQ((Cell{g.CameraMinX, g.CameraMinY}), c.wantCamMin);
    EXPECT_EQ((Cell{g.CameraMaxX, g.CameraMaxY}), c.wantCamMax);
    EXPECT_EQ(g.StepCounter, 0);
    EXPECT_EQ(t.platform.audio.waves.back(), "s22.wav");
    // Tiles 52 and 53 turn into 50 once used.
    if (tile == 52 || tile == 53) {
      EXPECT_EQ(g.Tile(c.from.x, c.from.y), 50);
    }
  }
}

// Uses test ground instead of the real maps. A 52 tile is used once and then reads 50, and the
// hero lands five cells right and seven down from view (26, 44). A 51 tile elsewhere sets view
// (25, 34), hero (30, 39), camera min x 17 and max y 44.
TEST(Warps, OtherWarpsDependOnTheViewAndOneTimeWarpsGoDim) {
  FieldTest t("warp2", false);
  Game& g = t.game;
  t.OpenGround(12, 14);
  t.SetCamera(8, 44, 8, 44);
  // With this view the hero sits 5 cells right of it and 5 down: (13 - 8, 49 - 44).
  t.Put(13, 49);  // view (8, 44)
  g.Tile(14, 49) = 52;
  ASSERT_TRUE(t.Step(3));
  EXPECT_EQ(g.Tile(14, 49), 50);
  EXPECT_EQ((Cell{g.ViewX, g.ViewY}), (Cell{26, 44}));
  EXPECT_EQ(t.Hero(), (Cell{31, 51}));
  t.SetCamera(0, 0, 100, 100);
  t.Put(50, 50);
  g.Tile(51, 50) = 51;
  ASSERT_TRUE(t.Step(3));
  EXPECT_EQ((Cell{g.ViewX, g.ViewY}), (Cell{25, 34}));
  EXPECT_EQ(t.Hero(), (Cell{30, 39}));
  EXPECT_EQ((Cell{g.CameraMinX, g.CameraMaxY}), (Cell{17, 44}));
}

// Stepping up from (31, 12) sends the hero back to (31, 16) unless both SuccubusBeaten and
// DeathKnightBeaten are set; then it is an ordinary step to (31, 11).
TEST(Warps, TheLoopingCorridorHoldsTheHeroUntilBothGuardiansFall) {
  struct Case { int16_t f21, f22; Cell wantAfter; };
  const Case cases[] = {{0, 0, {31, 16}}, {1, 0, {31, 16}}, {0, 1, {31, 16}}, {1, 1, {31, 11}}};
  for (const Case& c : cases) {
    FieldTest t("loop", false);
    t.OpenGround(12, 14);
    Game& g = t.game;
    g.StoryFlags[flag::SuccubusBeaten] = c.f21;
    g.StoryFlags[flag::DeathKnightBeaten] = c.f22;
    t.SetCamera(17, -1, 35, 17);
    t.Put(31, 12);
    ASSERT_TRUE(t.Step(1));
    EXPECT_EQ(t.Hero(), c.wantAfter) << c.f21 << c.f22;
  }
}

// The camera is pinned to one column of views. From view row 1 with hero pixels (128, 128), a step
// up wraps the view to the next column, 9 cells right (-1, 8, 17, 26), and down to row 26. With
// ForestProgress 1 the column stays, and progress is 0 after every wrap.
TEST(Forest, WalkingOffTheTopWrapsToTheNextColumnUnlessAMarkerWasTrodden) {
  struct Case { int viewX; int progress; int wantViewX; };
  const Case cases[] = {{-1, 0, 8}, {8, 0, 17}, {17, 0, 26}, {-1, 1, -1}, {17, 1, 17}};
  for (const Case& c : cases) {
    FieldTest t("wrap", false);
    t.OpenGround(10, 18);
    Game& g = t.game;
    t.SetCamera(c.viewX, -1, c.viewX, 26);
    g.ViewX = static_cast<int16_t>(c.viewX);
    g.ViewY = 1;
    g.HeroPxX = g.HeroPxY = 128;
    g.ForestProgress() = static_cast<int16_t>(c.progress);
    ASSERT_TRUE(t.Step(1));
    EXPECT_EQ(g.ViewX, c.wantViewX) << c.viewX << " " << c.progress;
    EXPECT_EQ(g.ViewY, 26);
    EXPECT_EQ(g.CameraMinX, c.wantViewX);
    EXPECT_EQ(g.CameraMaxX, c.wantViewX);
    EXPECT_EQ(g.ForestProgress(), 0);
  }
  // The last column does not wrap.
  FieldTest t("nowrap", false);
  t.OpenGround(10, 18);
  Game& g = t.game;
  t.SetCamera(26, -1, 26, 26);
  g.ViewX = 26; g.ViewY = 1; g.HeroPxX = g.HeroPxY = 128;
  ASSERT_TRUE(t.Step(1));
  EXPECT_EQ(g.ViewY, 0);
  EXPECT_EQ(g.ViewX, 26);
}

// Stepping onto the tile 41 at (13, 7) sets ForestProgress to 1; two more steps up reach row 0 and
// bring the hero back in at the bottom of column 8.
TEST(Forest, AMarkerSendsTheHeroBackIntoTheSameColumn) {
  FieldTest t("marker", false);
  t.OpenGround(11, 18);
  Game& g = t.game;
  t.SetCamera(8, -1, 8, 26);
  t.Put(13, 8);
  g.Tile(13, 7) = 41;
  ASSERT_TRUE(t.Step(1));
  EXPECT_EQ(g.ForestProgress(), 1);
  ASSERT_TRUE(t.Step(1));
  ASSERT_TRUE(t.Step(1));  // the view reaches row 0: back in at the bottom
  EXPECT_EQ(g.ViewX, 8);
  EXPECT_EQ(g.ViewY, 26);
}

// ForestProgress counts the corners only in the order (29, 11), (33, 11), (33, 24), (29, 24), (29,
// 11). The early visit to (33, 24) leaves it at 1, and each visit in order adds 1, up to 5.
TEST(Forest, TheCornerWalkCountsOnlyInOrder) {
  FieldTest t("corners", false);
  t.OpenGround(10, 18);
  Game& g = t.game;
  t.SetCamera(26, -1, 26, 26);
  // Each visit puts the hero left of the cell and steps right (3), checking that he arrived; an
  // ASSERT inside the lambda ends only the lambda.
  auto visit = [&](int x, int y) {
    // Arrive on (x, y) from the cell to its left.
    t.Put(x - 1, y);
    ASSERT_TRUE(t.Step(3));
    ASSERT_EQ(t.Hero(), (Cell{x, y}));
  };
  std::vector<int> seen;
  for (Cell c : {Cell{29, 11}, Cell{33, 24}, Cell{33, 11}, Cell{33, 24}, Cell{29, 24}, Cell{29, 11}}) {
    visit(c.x, c.y);
    seen.push_back(g.ForestProgress());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace zv
