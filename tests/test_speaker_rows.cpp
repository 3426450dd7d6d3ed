// People stay on screen while they speak: a person turns to face the hero
// only when its sprite sheet has a figure for that side; kings, beasts,
// dragons and doors with one or two poses keep the pose they stand in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "test_events_support.h"

namespace zv {
namespace {

using test::EventTest;

// Frames are written only when ZV_FRAMES is set, into the build tree.
void SaveFrameIfAsked(HeadlessPlatform& p, const std::string& name) {
  if (!std::getenv("ZV_FRAMES")) return;
  const std::string dir = std::string(ZV_TEST_DATA_DIR) + "/../frames";
  std::filesystem::create_directories(dir);
  p.SaveFrame(dir + "/" + name + ".png");
}

bool CellHasFigure(const Surface& mask, int col, int row) {
  if (32 * (row + 1) > mask.h || 32 * (col + 1) > mask.w) return false;
  for (int y = 32 * row; y < 32 * (row + 1); ++y)
    for (int x = 32 * col; x < 32 * (col + 1); ++x)
      if ((mask.At(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  return false;
}

// Whether the map layer shows anything besides the bare tile in the cell of
// the map at (x, y).
bool LayerShowsSomeone(Game& g, int x, int y) {
  const int dx = 32 * (x - g.ViewX), dy = 32 * (y - g.ViewY);
  if (dx < 0 || dy < 0 || dx + 32 > g.MASTER.w || dy + 32 > g.MASTER.h) {
    ADD_FAILURE() << "cell (" << x << ", " << y << ") is out of view";
    return false;
  }
  const int t = g.Tile(x, y);
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i)
      if (g.MASTER.Point(dx + i, dy + j) != g.PART.Point(32 * (t / 10) + i, 32 * (t % 10) + j)) return true;
  return false;
}

// The side the hero comes from (clock position of his step: 1 up, 3 right,
// 5 down, 7 left) and the facing a person takes to look at him.
struct Side {
  int dir;
  int facing;
  const char* name;
};
constexpr Side kSides[] = {{1, 0, "from below"}, {5, 1, "from above"}, {3, 2, "from the left"}, {7, 3, "from the right"}};

TEST(SpeakerRows, EverySheetFromEverySideStaysVisibleWhileSpeaking) {
  EventTest t("rows");
  Game& g = t.game;
  ASSERT_EQ(g.missingPictures, 0) << "build the game's data first";
  t.OpenGround(2, 9);  // a town: object 12 has no line of its own and passes the time of day
  const int x = 50, y = 50;
  for (int sheet = 0; sheet < static_cast<int>(g.PL.size()); ++sheet) {
    const Surface& mask = g.PLM[sheet];
    const int rows = mask.h / 32;
    for (int home = 0; home < rows; ++home) {
      if (!CellHasFigure(mask, 0, home)) continue;  // nobody stands in an empty pose
      for (const Side& side : kSides) {
        PlaceObject(g, 12, sheet, x, y, home);
        int seen = -1;
        bool visible = false;
        t.watch = [&](HeadlessPlatform&) {
          if (seen < 0 && g.Waiting.kind == WaitKind::Message) {
            seen = g.ObjectTable[12].facing;
            visible = LayerShowsSomeone(g, x, y);
          }
        };
        t.TalkFrom(12, side.dir);
        const std::string what = "sheet " + std::to_string(sheet) + " standing in row " + std::to_string(home) +
                                 ", spoken to " + side.name;
        ASSERT_GE(seen, 0) << what << ": no line was said";
        EXPECT_TRUE(CellHasFigure(mask, 0, seen)) << what << ": drawn from row " << seen;
        EXPECT_TRUE(visible) << what << ": the person vanished";
        // Whoever has a figure for every side still turns to the hero.
        if (rows >= 4 && CellHasFigure(mask, 0, side.facing)) {
          EXPECT_EQ(seen, side.facing) << what;
        }
        if (rows < 4) {
          EXPECT_EQ(seen, home) << what << ": a one- or two-pose sheet keeps its pose";
        }
        EXPECT_EQ(g.ObjectTable[12].facing, home) << what << ": back to its own facing";
      }
    }
  }
}

// The two cases players met: the king spoken to from his left side and the
// beaten beast of the cave, whose fallen body must not stand up again.
TEST(SpeakerRows, KingAndFallenBeastKeepTheirPose) {
  {
    EventTest t("rows-king");
    Game& g = t.game;
    t.Load(1);
    t.SetCamera(-99, -99, 100, 100);  // the view follows the hero wherever he is put
    const int king = 20;
    ASSERT_EQ(g.ObjectTable[king].sheet, 7);
    bool visible = false;
    t.watch = [&](HeadlessPlatform& p) {
      if (!visible && g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait) {
        visible = LayerShowsSomeone(g, g.ObjectTable[king].x, g.ObjectTable[king].y);
        SaveFrameIfAsked(p, "talk_king_from_left");
      }
    };
    t.TalkFrom(king, 3);
    EXPECT_TRUE(visible);
  }
  {
    EventTest t("rows-beast");
    Game& g = t.game;
    t.Flag(16) = 1;
    t.Load(6);
    t.SetCamera(-99, -99, 100, 100);
    const MapObject& beast = g.ObjectTable[1];
    ASSERT_EQ(beast.sheet, 10);
    ASSERT_EQ(beast.facing, 1);  // lying beaten
    int seen = -1;
    t.watch = [&](HeadlessPlatform&) {
      if (seen < 0 && g.Waiting.kind == WaitKind::Message) seen = beast.facing;
    };
    t.TalkFrom(1, 1);  // from below, where a turn would make it face down
    EXPECT_EQ(seen, 1);
  }
}

// A dragon of the ruins spoken to from the side roars at the hero in plain sight.
TEST(SpeakerRows, DragonSpokenToFromTheSide) {
  EventTest t("rows-dragon");
  Game& g = t.game;
  t.Load(9);
  t.SetCamera(-99, -99, 100, 100);
  const MapObject& dragon = g.ObjectTable[1];
  ASSERT_EQ(dragon.sheet, 11);
  const int dx = dragon.x, dy = dragon.y;
  bool visible = false, looked = false;
  t.watch = [&](HeadlessPlatform& p) {
    if (!looked && g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait) {
      looked = true;
      visible = LayerShowsSomeone(g, dx, dy);
      SaveFrameIfAsked(p, "talk_dragon_from_side");
    }
  };
  t.TalkFrom(1, 7);
  EXPECT_TRUE(looked);
  EXPECT_TRUE(visible);
}

}  // namespace
}  // namespace zv
