// Roofs, arches, treetops and rock arches on the real maps: the hero walks
// under every covering cell the maps have, straight through each run of them,
// and the frame must show the roof (and no hero) wherever he stands under one,
// and the hero again as soon as he stands on anything else. With ZV_FRAMES a
// frame of every crossing is saved as field_cover_*.png.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "test_field_support.h"

namespace zv {
namespace {

using test::Cell;
using test::FieldTest;

bool IsCover(int t) { return t >= 60 && t <= 69; }
// Ground where the hero stands whole and nothing happens on arrival.
bool IsPlain(int t) {
  return t < 34 || t == 37 || t == 38 || t == 39 || t == 43 || t == 47 || t == 49 || t == 40;
}

const int kDirs[4][3] = {{0, -1, 1}, {1, 0, 3}, {0, 1, 5}, {-1, 0, 7}};  // dx, dy, clock position

// Pixels of the hero's cell on the screen.
bool CellShows(const Game& g, const std::function<uint32_t(int, int)>& want, std::string& why) {
  const int ox = 8 + g.HeroPxX, oy = 8 + g.HeroPxY;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (g.MSCREEN.At(ox + x, oy + y) != want(x, y)) {
        why = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of the hero's cell";
        return false;
      }
  return true;
}

// The cell's tile with the hero's sprite over it (mask AND, picture XOR).
bool ShowsHeroOn(const Game& g, int tile, std::string& why) {
  const int sx = 32 * g.HeroFrame, sy = 32 * g.HeroFacing;
  return CellShows(g, [&](int x, int y) {
    uint32_t under = g.PART.At(32 * (tile / 10) + x, 32 * (tile % 10) + y);
    return (under & g.PLM[20].At(sx + x, sy + y)) ^ g.PL[20].At(sx + x, sy + y);
  }, why);
}

// Only the covering tile's picture: the hero is under it.
bool ShowsOnlyTile(const Game& g, int tile, std::string& why) {
  return CellShows(g, [&](int x, int y) { return g.PART.At(32 * (tile / 10) + x, 32 * (tile % 10) + y); }, why);
}

TEST(FieldCovers, TheHeroDisappearsUnderEveryCoveringCellAndComesOutAgain) {
  struct Place { int map; const char* what; };
  // One map number per file that has covering cells (the towns share one).
  const Place places[] = {{1, "castle"}, {2, "towns"}, {6, "cave"}, {10, "forest"}};
  int crossings = 0;
  std::set<int> filesWithCovers;
  for (const Place& place : places) {
    FieldTest t(std::string("cover") + place.what);
    Game& g = t.game;
    g.DebugFlags[2] = -1;  // no random battles in the middle of a crossing
    t.Load(place.map);
    t.SetCamera(-99, -99, 100, 100);
    std::set<std::pair<int, int>> startsDone;
    for (int y = 1; y < 100; ++y) {
      for (int x = 1; x < 100; ++x) {
        if (!IsCover(g.Tile(x, y))) continue;
        filesWithCovers.insert(place.map);
        for (const auto& d : kDirs) {
          // From open ground beside the run, straight through it to open ground.
          const Cell from{x - d[0], y - d[1]};
          if (!IsPlain(g.Tile(from.x, from.y)) || g.Object(from.x, from.y) != 0) continue;
          Cell end{x, y};
          int length = 0;
          while (IsCover(g.Tile(end.x, end.y)) && length < 8) end = {end.x + d[0], end.y + d[1]}, ++length;
          if (!IsPlain(g.Tile(end.x, end.y)) || g.Object(end.x, end.y) != 0) continue;
          if (!startsDone.insert({from.x * 256 + from.y, d[2]}).second) continue;
          ++crossings;
          const std::string what = std::string(place.what) + " from " + std::to_string(from.x) + "," +
                                   std::to_string(from.y) + " direction " + std::to_string(d[2]);
          t.Put(from.x, from.y);
          g.CoverActive = g.CoverPhase = 0;
          FieldStep(g);
          std::string why;
          ASSERT_TRUE(ShowsHeroOn(g, g.Tile(from.x, from.y), why)) << what << ": the hero before the step, " << why;
          for (int i = 0; i <= length; ++i) {
            Cell at{from.x + d[0] * (i + 1), from.y + d[1] * (i + 1)};
            const int tile = g.Tile(at.x, at.y);
            // Half-way into the first cell the roof already hides the part of him under it.
            g.KeyFlags[test::FlagOfDirection(d[2])] = 1;
            FieldStep(g);
            g.KeyFlags[test::FlagOfDirection(d[2])] = 0;
            for (int f = 0; f < 4; ++f) FieldStep(g);
            if (i == 0) {
              test::SaveWindowFrame(g, "field_cover_" + std::string(place.what) + "_" + std::to_string(x) + "_" +
                                   std::to_string(y) + "_" + std::to_string(d[2]) + "_in.png");
              const int ox = 8 + 32 * (at.x - g.ViewX - 1) - (g.LayerOffsetX - 32);
              const int oy = 8 + 32 * (at.y - g.ViewY - 1) - (g.LayerOffsetY - 32);
              for (int py = 0; py < 32; ++py)
                for (int px = 0; px < 32; ++px)
                  ASSERT_EQ(g.MSCREEN.At(ox + px, oy + py), g.PART.At(32 * (tile / 10) + px, 32 * (tile % 10) + py))
                      << what << ": mid-step, the hero shows through the roof at pixel " << px << "," << py;
            }
            for (int f = 0; f < 8 && g.MotionPhase() != 0; ++f) FieldStep(g);
            ASSERT_EQ(t.Hero(), at) << what;
            if (IsCover(tile)) {
              EXPECT_TRUE(ShowsOnlyTile(g, tile, why)) << what << ": under " << tile << " at " << at
                                                        << " the hero shows (" << why << ")";
              if (i == 0)
                test::SaveWindowFrame(g, "field_cover_" + std::string(place.what) + "_" + std::to_string(x) + "_" +
                                     std::to_string(y) + "_" + std::to_string(d[2]) + "_under.png");
            } else {
              EXPECT_TRUE(ShowsHeroOn(g, tile, why)) << what << ": out on " << tile << " at " << at
                                                     << " the hero is hidden (" << why << ")";
              EXPECT_EQ(g.CoverActive, 0) << what;
              test::SaveWindowFrame(g, "field_cover_" + std::string(place.what) + "_" + std::to_string(x) + "_" +
                                   std::to_string(y) + "_" + std::to_string(d[2]) + "_out.png");
            }
          }
        }
      }
    }
  }
  // Every file the player expects roofs in has some, and each was walked through.
  EXPECT_EQ(filesWithCovers, (std::set<int>{1, 2, 6, 10}));
  EXPECT_GE(crossings, 8);
}

}  // namespace
}  // namespace zv
