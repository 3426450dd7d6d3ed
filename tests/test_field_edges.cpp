// Nothing the field draws lands outside its play area: the hero walking out
// of a room through its south door, down the throne room's stairs and out
// of the castle gates, the villain leaving the princess's cell, and the
// princess's reunion and farewell. The screen around the play area's frame
// must keep the black that the message window and the panels stand on, at
// every frame. With ZV_FRAMES a frame of each case is saved as
// field_edge_<case>.png with the hero or the person half across the bottom
// edge.
#include <gtest/gtest.h>

#include "shell/handlers.h"
#include "test_field_support.h"
#include "test_story_support.h"

namespace zv {
namespace {

using test::Cell;
using test::FieldTest;
using test::StoryTest;

// Looks at the screen outside the play area at every frame: the frame's box
// is (8, 8)-(295, 295), and a screen change draws it one pixel wider, to 296.
// Everything else must stay black.
class Margins {
 public:
  explicit Margins(HeadlessPlatform& p) : p_(p) {
    base_ = p.onPoll;
    p.onPoll = [this](HeadlessPlatform& hp) {
      if (game_) Look(*game_);
      if (base_) base_(hp);
    };
  }
  ~Margins() { p_.onPoll = base_; }
  // Looks from now on; the first frame with the hero or a scene's person
  // half across the bottom edge is saved as `frame`.
  void Watch(const Game& g, const std::string& frame) {
    game_ = &g;
    frame_ = frame;
  }

  void Look(const Game& g) {
    SaveCrossing(g);
    const Surface& s = g.MSCREEN;
    if (s.version == lastVersion_) return;
    lastVersion_ = s.version;
    int n = 0, lowest = -1;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        if (x >= 8 && x <= 296 && y >= 8 && y <= 296) continue;
        if (s.At(x, y) != 0) {
          ++n;
          lowest = y;
        }
      }
    if (n > worst) {
      worst = n;
      where = "map " + std::to_string(g.MapNumber) + ", hero at (" + std::to_string(g.HeroPxX) + ", " +
              std::to_string(g.HeroPxY) + "), actor at (" + std::to_string(g.SceneActorX) + ", " +
              std::to_string(g.SceneActorY) + "), lowest row " + std::to_string(lowest);
    }
  }

  int worst = 0;  // the most pixels that were not black at one look
  std::string where;

 private:
  void SaveCrossing(const Game& g) {
    auto crossing = [](int y) { return y > 256 && y < 288; };
    if (frame_.empty() || !(crossing(g.HeroPxY) || (g.GameState != StateField && crossing(g.SceneActorY)))) return;
    EXPECT_TRUE(test::SaveWindowFrame(g, frame_)) << frame_;
    frame_.clear();
  }
  std::string frame_;
  HeadlessPlatform& p_;
  std::function<void(HeadlessPlatform&)> base_;
  const Game* game_ = nullptr;
  uint64_t lastVersion_ = 0;
};

// A game that came through the title and the new-game screens has the back
// buffer at full screen size, room enough for a sprite to land beside the
// play area.
void EnlargedDisplay(Game& g) { g.DISPLAY.Resize(473, 417); }

struct Exit {
  const char* name;
  int map, previous;
  Cell door;               // taken first, when given, to arrive where the walk starts
  std::vector<int> steps;  // then these steps (clock positions); the last one leaves
  int wantMap;
};

// Every shop, inn and hall of the towns, left through its south door; the
// throne room left down its stairs and the room below left through its
// south door; both castles left through their gates.
const Exit kExits[] = {
    {"vesta_weapons", 2, 0, {4, 5}, {5}, 2},
    {"vesta_items", 2, 0, {4, 14}, {5}, 2},
    {"vesta_inn", 2, 0, {12, 14}, {5}, 2},
    {"vesta_hall", 2, 0, {13, 5}, {5}, 2},
    {"westan_weapons", 3, 0, {31, 5}, {5}, 3},
    {"westan_items", 3, 0, {31, 14}, {5}, 3},
    {"westan_inn", 3, 0, {22, 5}, {5}, 3},
    {"westan_hall", 3, 0, {22, 14}, {5}, 3},
    {"nebareis_weapons", 4, 0, {31, 32}, {5}, 4},
    {"nebareis_items", 4, 0, {20, 32}, {5}, 4},
    {"nebareis_inn", 4, 0, {23, 32}, {5}, 4},
    {"nebareis_hall", 4, 0, {26, 24}, {5}, 4},
    {"ryujon_weapons", 5, 0, {12, 29}, {5}, 5},
    {"ryujon_items", 5, 0, {14, 29}, {5}, 5},
    {"ryujon_inn", 5, 0, {4, 29}, {5}, 5},
    {"ryujon_hall", 5, 0, {15, 22}, {5}, 5},
    {"throne_stairs", 1, 0, {8, 30}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7, 7, 5, 5, 5, 5, 3, 5}, 1},
    {"castle_gate", 1, 0, {-1, -1}, {5, 5, 5, 5, 5, 5}, 0},
    {"villain_gate", 12, 0, {-1, -1}, {5, 5, 5, 5, 5, 5}, 0},
};

TEST(FieldEdges, WalkingOutOfTheViewLeavesNothingBesideIt) {
  for (const Exit& e : kExits) {
    SCOPED_TRACE(e.name);
    FieldTest t("edge");
    Game& g = t.game;
    EnlargedDisplay(g);
    g.DebugFlags[2] = -1;  // no random battles on the way
    t.AnswerMessages();
    Margins m(t.platform);
    t.Load(e.map, e.previous);
    if (e.door.x >= 0) {
      TakeExit(g, static_cast<int16_t>(e.map), static_cast<int16_t>(e.door.x), static_cast<int16_t>(e.door.y));
    }
    ComposeFieldView(g);
    m.Watch(g, "field_edge_" + std::string(e.name));
    const int start = g.MapNumber;
    for (size_t i = 0; i < e.steps.size() && g.MapNumber == start; ++i) {
      const Cell before = t.Hero();
      const int flag = test::FlagOfDirection(e.steps[i]);
      g.KeyFlags[flag] = 1;
      FieldStep(g);
      g.KeyFlags[flag] = 0;
      EXPECT_NE(g.MotionPhase(), 0) << "no step " << i << " from " << before;
      m.Look(g);
      for (int k = 0; k < 20 && g.MotionPhase() != 0; ++k) {
        FieldStep(g);
        m.Look(g);
      }
    }
    EXPECT_EQ(g.MapNumber, e.wantMap);
    EXPECT_EQ(m.worst, 0) << "pixels beside the play area at " << m.where;
  }
}

// The scenes move their people out of the view and keep them there while
// they are gone: the villain leaving the princess's cell, and her running up
// to the hero and leaving him again at the end.
TEST(FieldEdges, ScenePeopleLeaveTheViewWithoutTrace) {
  struct Scene {
    const char* name;
    GameStateValue state;
    void (*handler)(Game&);
    bool mina, rescued;
  };
  const Scene scenes[] = {
      {"captivity", StateCaptivity, CaptivityScene, true, false},
      {"reunion", StateFinalVictory, FinalVictoryScene, false, true},
      {"her_farewell", StateFinalVictory, FinalVictoryScene, true, true},
  };
  for (const Scene& c : scenes) {
    SCOPED_TRACE(c.name);
    StoryTest t(std::string("edge_") + c.name);
    Game& g = t.game;
    EnlargedDisplay(g);
    NewGame(g, c.mina ? 2 : 0);
    g.HeroName = "ルイディア";
    if (c.state == StateFinalVictory) {
      g.StoryFlags[flag::PrincessRescued] = c.rescued ? 1 : 0;
      g.StoryFlags[flag::BeastFallen] = 2;
      g.StoryFlags[flag::VillainDuelWon] = 1;
      g.GameState = StateField;
      g.MapNumber = 0;
      LoadMap(g, 12);
    }
    g.GameState = c.state;
    Margins m(t.platform);
    m.Watch(g, "field_edge_" + std::string(c.name));
    t.Run(c.handler, 10 * 60000);
    EXPECT_EQ(m.worst, 0) << "pixels beside the play area at " << m.where;
  }
}

}  // namespace
}  // namespace zv
