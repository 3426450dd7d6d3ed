// Roofs, arches, treetops and rock arches on the real maps: the hero walks
// under every covering cell the maps have, straight through each run of them,
// and the frame must show the roof (and no hero) wherever he stands under one,
// and the hero again as soon as he stands on anything else. With ZV_FRAMES a
// frame of every crossing is saved as field_cover_*.png.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "field/exit_table.h"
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

// Where stepping out from under a covering cell may lead: ground the hero
// walks on (wading too) or an exit; not a warp (it moves him away) nor the
// see-through cell.
bool IsStepOutTarget(int t) {
  return t < 90 && !IsCover(t) && !(t >= 50 && t <= 53) && t != 99;
}

// One frame of a step from under the roof on `roof` onto `onto`, as the
// field window shows it: the roof cell shows only the roof piece (the hero's
// part there hidden), the cell stepped onto its tile with the hero's part
// there drawn over it. "" when so, else the first pixel that is not.
std::string StepOutFrameFault(Game& g, Cell roof, Cell onto) {
  const int sx = 32 * g.HeroFrame, sy = 32 * g.HeroFacing;
  const int heroH = g.RoughGround == -1 ? 20 : 32;
  for (const Cell c : {roof, onto}) {
    const int t = g.Tile(c.x, c.y);
    // The cell's top-left in the play area, the layer's scroll included.
    const int ox = 32 * (c.x - g.ViewX - 1) - (g.LayerOffsetX - 32);
    const int oy = 32 * (c.y - g.ViewY - 1) - (g.LayerOffsetY - 32);
    for (int py = 0; py < 32; ++py)
      for (int px = 0; px < 32; ++px) {
        const int x = ox + px, y = oy + py;
        if (x < 1 || y < 1 || x > 286 || y > 286) continue;  // off the play area, or its outline
        uint32_t want = g.PART.At(32 * (t / 10) + px, 32 * (t % 10) + py);
        const int hx = x - g.HeroPxX, hy = y - g.HeroPxY;
        if (c == onto && hx >= 0 && hx < 32 && hy >= 0 && hy < heroH)
          want = (want & g.PLM[20].At(sx + hx, sy + hy)) ^ g.PL[20].At(sx + hx, sy + hy);
        if (g.MSCREEN.At(8 + x, 8 + y) != want)
          return std::string(c == roof ? "the roof cell" : "the cell stepped onto") + " at pixel (" +
                 std::to_string(px) + ", " + std::to_string(py) + ")" +
                 (c == onto && hx >= 0 && hx < 32 && hy >= 0 && hy < 32 ? ", part of the hero" : "");
      }
  }
  return "";
}

// A way for the hero from `from` to `to` over cells he can walk on without
// anything happening (no exits, warps, forest markers or twisted floor,
// nobody in the way), roofs included; empty when there is none.
std::vector<Cell> WayTo(Game& g, Cell from, Cell to) {
  auto walkable = [&](Cell c) {
    const int t = g.Tile(c.x, c.y);
    return t < 70 && !(t >= 50 && t <= 53) && t != 41 && t != 42 && g.Object(c.x, c.y) == 0;
  };
  std::map<std::pair<int, int>, Cell> came;
  std::queue<Cell> q;
  q.push(from);
  came[{from.x, from.y}] = from;
  while (!q.empty()) {
    const Cell c = q.front();
    q.pop();
    if (c == to) {
      std::vector<Cell> way;
      for (Cell w = to; !(w == from); w = came[{w.x, w.y}]) way.push_back(w);
      way.push_back(from);
      return {way.rbegin(), way.rend()};
    }
    for (const auto& d : kDirs) {
      const Cell n{c.x + d[0], c.y + d[1]};
      if (n.x < 0 || n.y < 0 || n.x > 255 || n.y > 255 || !walkable(n)) continue;
      if (came.emplace(std::make_pair(n.x, n.y), c).second) q.push(n);
    }
  }
  return {};
}

// Stepping out from under every covering cell of the maps, in every direction
// that leads out, with every way the view can move: scrolling (the camera
// free), still (the camera at its limit, the hero walking across the view),
// and as the game has it after each of the loads and exits that lead there,
// walking from the cell where it puts him. The hero walks in for real (with
// a free or still camera straight through the run of roof before it where
// there is one) and every frame of the step out is looked at. A step out onto
// an exit takes it: where the exit puts him, no roof piece is left over him.
TEST(FieldCovers, EveryFrameOfSteppingOutShowsTheRoofOnTheCellLeftAndTheHeroOnTheNext) {
  struct Place { int file; std::vector<int> maps; };  // a map file and the map numbers using it
  const Place places[] = {{1, {1}}, {2, {2, 3, 4, 5}}, {6, {6, 7}}, {10, {10, 11}}};
  const char* const cameraNames[] = {"scrolling", "still", "entered"};
  int stepsOut = 0;
  std::set<std::pair<int, int>> seen;  // (camera, direction) of the steps checked
  std::set<std::pair<int, int>> roofsEntered;
  for (const Place& place : places) {
    FieldTest t("cover-out" + std::to_string(place.file));
    Game& g = t.game;
    g.DebugFlags[2] = -1;  // no random battles on the way
    t.Load(place.file);
    std::vector<Cell> roofs;
    for (int y = 1; y < 100; ++y)
      for (int x = 1; x < 100; ++x)
        if (IsCover(g.Tile(x, y)) && g.Object(x, y) == 0) roofs.push_back({x, y});

    // Where the game puts the hero in these maps, with its camera: loading
    // one from each map that leads there, and every exit that moves him
    // inside one.
    struct Entry { std::string what; std::function<void()> enter; };
    std::vector<Entry> entries;
    for (const int map : place.maps) {
      // Loaded from the overworld, or from a map with an exit row to it.
      std::set<int> from = {0};
      for (const ExitRow& row : ExitRows())
        if ((row.kind == ExitKind::Load || row.kind == ExitKind::LoadRough) && row.a == map) from.insert(row.map);
      for (const int previous : from)
        entries.push_back({"map " + std::to_string(map) + " loaded from map " + std::to_string(previous),
                           [&t, map, previous] { t.Load(map, previous); }});
      for (const ExitRow& row : ExitRows())
        if (row.map == map && row.y >= 0 &&
            (row.kind == ExitKind::Move || row.kind == ExitKind::Corner || row.kind == ExitKind::Fixed))
          entries.push_back({"the exit at " + std::to_string(row.x1) + "," + std::to_string(row.y) + " of map " +
                                 std::to_string(map),
                             [&t, &g, map, row] {
                               t.Load(map);
                               TakeExit(g, static_cast<int16_t>(map), row.x1, row.y);
                             }});
    }

    if (place.file == 10) {
      // Walking off the top of a forest column brings the hero in at the
      // foot of the next one, under a camera held to that column.
      for (int columns = 1; columns <= 2; ++columns)
        entries.push_back({"walking off the top of " + std::to_string(columns) + " forest columns", [&t, &g, columns] {
                             t.Load(10);
                             for (int c = 0; c < columns; ++c) {
                               const int16_t column = g.ViewX;
                               Cell top{-1, -1};
                               for (int y = 1; y < 6 && top.x < 0; ++y)
                                 for (int x = column + 1; x <= column + 9 && top.x < 0; ++x)
                                   if (g.Tile(x, y) < 34 && g.Object(x, y) == 0) top = {x, y};
                               const std::vector<Cell> way = WayTo(g, t.Hero(), top);
                               for (size_t i = 1; i < way.size() && g.ViewX == column; ++i)
                                 t.Step(way[i].x > way[i - 1].x   ? 3
                                        : way[i].x < way[i - 1].x ? 7
                                        : way[i].y > way[i - 1].y ? 5
                                                                  : 1);
                             }
                           }});
    }

    const auto open = [&](Cell c) { return IsPlain(g.Tile(c.x, c.y)) && g.Object(c.x, c.y) == 0; };
    const auto roofed = [&](Cell c) { return IsCover(g.Tile(c.x, c.y)) && g.Object(c.x, c.y) == 0; };
    for (const Cell roof : roofs) {
      // The ways in with the game's own camera: from each different place
      // a load or an exit puts the hero, as long as he can walk from there.
      std::vector<std::pair<std::string, std::vector<Cell>>> entered;
      std::set<std::vector<int>> cameras;
      for (const Entry& entry : entries) {
        entry.enter();
        if (g.MotionPhase() != 0 || g.HeroPxY < 0) continue;
        const std::vector<int> camera = {g.CameraMinX, g.CameraMinY, g.CameraMaxX, g.CameraMaxY};
        std::vector<Cell> way = WayTo(g, t.Hero(), roof);
        if (way.empty() || !cameras.insert(camera).second) continue;
        entered.push_back({entry.what, way});
      }
      if (!entered.empty()) roofsEntered.insert({place.file, roof.x * 256 + roof.y});

      for (const auto& d : kDirs) {
        const Cell onto{roof.x + d[0], roof.y + d[1]};
        if (!IsStepOutTarget(g.Tile(onto.x, onto.y)) || g.Object(onto.x, onto.y) != 0) continue;
        // The way in for a free or still camera: straight along the roof from
        // the open ground before it, or else the shortest way in.
        std::vector<Cell> straight;
        Cell back = roof;
        while (roofed({back.x - d[0], back.y - d[1]})) back = {back.x - d[0], back.y - d[1]};
        const Cell before{back.x - d[0], back.y - d[1]};
        if (open(before)) {
          for (Cell c = before; !(c == roof); c = {c.x + d[0], c.y + d[1]}) straight.push_back(c);
          straight.push_back(roof);
        } else {
          for (const auto& e : kDirs) {
            const Cell n{roof.x + e[0], roof.y + e[1]};
            if (!open(n) || n == onto) continue;
            straight = {n, roof};
            break;
          }
        }
        for (int camera = 0; camera < 3; ++camera) {
          for (size_t k = 0; k < (camera == 2 ? entered.size() : 1); ++k) {
            std::string what = std::string(cameraNames[camera]) + ", out from under " + std::to_string(roof.x) +
                               "," + std::to_string(roof.y) + " of map file " + std::to_string(place.file) +
                               " towards " + std::to_string(d[2]);
            std::vector<Cell> way;
            if (camera < 2) {
              if (straight.empty()) continue;
              way = straight;
              t.Load(place.file);
              if (camera == 0) {
                t.SetCamera(-99, -99, 100, 100);
              } else {
                // A still view holding the whole way and the cell stepped onto.
                int x0 = onto.x, x1 = onto.x, y0 = onto.y, y1 = onto.y;
                for (const Cell c : way) {
                  x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
                  y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
                }
                if (x1 - x0 > 8 || y1 - y0 > 8) continue;
                const int vx = x0 - 1 - (8 - (x1 - x0)) / 2, vy = y0 - 1 - (8 - (y1 - y0)) / 2;
                t.SetCamera(vx, vy, vx, vy);
              }
              t.Put(way[0].x, way[0].y);
            } else {
              what += ", after " + entered[k].first;
              way = entered[k].second;
              for (const Entry& entry : entries)
                if (entry.what == entered[k].first) entry.enter();
              ASSERT_EQ(t.Hero(), way[0]) << what;
            }
            g.CoverActive = g.CoverPhase = 0;
            g.RoughGround = 0;
            FieldStep(g);
            for (size_t i = 1; i < way.size(); ++i) {
              const Cell a = way[i - 1], b = way[i];
              const int dir = b.x > a.x ? 3 : b.x < a.x ? 7 : b.y > a.y ? 5 : 1;
              ASSERT_TRUE(t.Step(dir)) << what << ": walking in";
              ASSERT_EQ(t.Hero(), b) << what << ": walking in";
            }
            ASSERT_EQ(g.CoverActive, -1) << what;
            const bool exit = g.Tile(onto.x, onto.y) >= 70;
            // The step out: the frame it starts in, then its eight frames.
            g.KeyFlags[test::FlagOfDirection(d[2])] = 1;
            FieldStep(g);
            g.KeyFlags[test::FlagOfDirection(d[2])] = 0;
            ASSERT_NE(g.MotionPhase(), 0) << what << ": no step";
            if (camera < 2) {
              EXPECT_EQ(g.MotionPhase(), camera == 0 ? 2 : 1) << what;
            }
            const bool look = seen.insert({g.MotionPhase() == 2 ? 0 : 1, d[2]}).second;
            for (int frame = 0; frame <= 8; ++frame) {
              if (frame > 0) FieldStep(g);
              if (look)
                test::SaveWindowFrame(g, "field_cover_out_" + std::string(cameraNames[camera]) + "_" +
                                             std::to_string(d[2]) + "_" + std::to_string(frame) + ".png");
              if (frame == 8 && exit) break;  // the exit has been taken
              const std::string fault = StepOutFrameFault(g, roof, onto);
              ASSERT_EQ(fault, "") << what << ", frame " << frame << " of 8";
            }
            ASSERT_EQ(g.MotionPhase(), 0) << what;
            EXPECT_EQ(g.CoverActive, 0) << what;
            ++stepsOut;
            if (exit) {
              // Wherever the exit put him, he stands in full view.
              const Cell at = t.Hero();
              const int tile = g.Tile(at.x, at.y);
              std::string why;
              if (IsPlain(tile)) {
                EXPECT_TRUE(ShowsHeroOn(g, tile, why)) << what << ": after the exit, " << why;
              }
            }
          }
        }
      }
    }
  }
  // Both ways of moving, in all four directions; and every roof of the maps
  // is reached from where the game puts the hero.
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(roofsEntered.size(), 23u);
  EXPECT_GE(stepsOut, 40);
}

}  // namespace
}  // namespace zv
