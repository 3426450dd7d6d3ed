// Headless walks through every map: the game runs its own main loop while a
// walker, looking only at the hero's cell, holds the arrow toward the next
// cell of a shortest path to each waypoint in turn. One frame per walk is
// saved as field_<map>[_<name>].png for looking at when frames are asked
// for (ZV_FRAMES).
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "test_field_support.h"

namespace zv {
namespace {

using test::Cell;
using test::FieldTest;

struct Leg {
  Cell target;
  bool bump = false;  // walk up to it and push against it (a chest, a person)
};

struct Walk {
  const char* name;
  int map, previous;
  std::vector<std::pair<int, int16_t>> flags;
  std::vector<Leg> legs;
  int wantMap;
  Cell wantHero;
  int frameLeg = 0;  // the frame is saved half-way through this leg
};

class Walker {
 public:
  Walker(FieldTest& t, const Walk& w, std::string framePath)
      : t_(t), legs_(w.legs), framePath_(std::move(framePath)), frameLeg_(w.frameLeg) {
    t.platform.onPoll = [this](HeadlessPlatform& p) { OnPoll(p); };
  }

  bool finished = false;
  int steps = 0;
  std::vector<std::string> problems;
  std::vector<std::string> messages;
  bool frameSaved = false;

 private:
  struct State {
    int map, x, y, vx, vy, targetTile;
    bool operator==(const State&) const = default;
  };

  void OnPoll(HeadlessPlatform& p) {
    Game& g = t_.game;
    if (g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait && g.KeyFlags[key::Confirm] == 0) {
      messages.push_back(g.Waiting.text);
      p.Push({EventType::KeyDown, VK_Z});
      return;
    }
    if (g.Waiting.kind == WaitKind::Choice && g.KeyFlags[key::Cancel] == 0) {
      p.Push({EventType::KeyDown, VK_X});
      return;
    }
    if (finished || g.Waiting.kind != WaitKind::Field || g.GameState != StateField) return;
    Cell h = t_.Hero();
    State now{g.MapNumber, h.x, h.y, g.ViewX, g.ViewY, -1};
    if (leg_ < legs_.size()) now.targetTile = g.Tile(legs_[leg_].target.x, legs_[leg_].target.y);
    if (decided_ && now == last_) return;  // nothing moved since the last decision
    if (decided_) ++steps;
    // Finish legs: entered the target on the last step, or pushed it open.
    while (leg_ < legs_.size()) {
      const Leg& l = legs_[leg_];
      int tile = g.Tile(l.target.x, l.target.y);
      bool done = l.bump ? (legStartTile_ >= 0 && tile != legStartTile_) : enteringTarget_;
      if (!done) break;
      ++leg_;
      enteringTarget_ = false;
      legStartTile_ = -1;
      legSteps_ = 0;
    }
    if (leg_ >= legs_.size()) {
      Press(p, 0);
      finished = true;
      return;
    }
    const Leg& l = legs_[leg_];
    if (legStartTile_ < 0) {
      legStartTile_ = g.Tile(l.target.x, l.target.y);
      legLength_ = -1;
    }
    std::vector<Cell> path = Path(h, l);
    if (path.empty()) {
      problems.push_back("no way from (" + std::to_string(h.x) + ", " + std::to_string(h.y) + ") on map " +
                         std::to_string(g.MapNumber) + " to (" + std::to_string(l.target.x) + ", " +
                         std::to_string(l.target.y) + ")");
      Press(p, 0);
      finished = true;
      return;
    }
    if (legLength_ < 0) legLength_ = static_cast<int>(path.size());
    if (static_cast<int>(leg_) == frameLeg_ && !frameSaved && legSteps_ >= legLength_ / 2) {
      frameSaved = p.SaveFrame(framePath_);
    }
    ++legSteps_;
    Cell next = path.front();
    int d = next.x > h.x ? 3 : next.x < h.x ? 7 : next.y > h.y ? 5 : 1;
    enteringTarget_ = next == l.target && !l.bump;
    if (g.ControlsRotated == -1) d = d == 5 ? 7 : d == 1 ? 3 : d == 3 ? 1 : 5;  // the key that turns into d
    Press(p, d);
    last_ = now;
    decided_ = true;
  }

  void Press(HeadlessPlatform& p, int d) {
    if (held_ == d) return;
    if (held_ != 0) p.Push({EventType::KeyUp, test::KeyOfDirection(held_)});
    if (d != 0) p.Push({EventType::KeyDown, test::KeyOfDirection(d)});
    held_ = d;
  }

  // Cells the walker may cross: walkable ground without exits, warps,
  // forest markers or people.
  bool Open(Cell c, const Leg& l) {
    Game& g = t_.game;
    int tile = g.Tile(c.x, c.y);
    if (c == l.target) return l.bump ? true : tile < 90 || tile == 92 || tile == 93;
    if (g.Object(c.x, c.y) != 0) return false;
    return tile < 70 && !(tile >= 50 && tile <= 53) && tile != 41;
  }

  // Shortest path from `from` to the leg's target, first step first.
  std::vector<Cell> Path(Cell from, const Leg& l) {
    std::map<std::pair<int, int>, Cell> prev;
    std::deque<Cell> queue{from};
    prev[{from.x, from.y}] = from;
    bool found = false;
    while (!queue.empty() && !found) {
      Cell c = queue.front();
      queue.pop_front();
      for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        Cell n{c.x + d.x, c.y + d.y};
        if (n.x < 0 || n.y < 0 || n.x > 255 || n.y > 255 || prev.count({n.x, n.y}) || !Open(n, l)) continue;
        prev[{n.x, n.y}] = c;
        if (n == l.target) { found = true; break; }
        queue.push_back(n);
      }
    }
    std::vector<Cell> path;
    if (!found) return path;
    for (Cell c = l.target; !(c == from); c = prev[{c.x, c.y}]) path.insert(path.begin(), c);
    return path;
  }

  FieldTest& t_;
  std::vector<Leg> legs_;
  std::string framePath_;
  int frameLeg_;
  size_t leg_ = 0;
  int legStartTile_ = -1, legLength_ = -1, legSteps_ = 0;
  bool enteringTarget_ = false;
  bool decided_ = false;
  State last_{};
  int held_ = 0;
};

const Walk kWalks[] = {
    {"", 0, 1, {}, {{{13, 4}}}, 2, {8, 18}},
    {"east", 0, 7, {}, {{{67, 5}}}, 3, {18, 8}},
    {"villain", 0, 9, {}, {{{94, 5}}}, 12, {8, 43}},
    // Up to the first floor, the treasure room, upstairs, and down the back stairs.
    {"", 1, 0, {}, {{{8, 30}}, {{30, 1}, true}, {{26, 7}}, {{26, 21}}}, 1, {8, 9}, 2},
    // Into the weapon shop and back, then out of town.
    {"", 2, 0, {}, {{{4, 5}}, {{4, 45}}, {{8, 19}}}, 0, {13, 4}},
    {"", 3, 0, {}, {{{22, 5}}, {{24, 45}}, {{17, 8}}}, 0, {67, 5}, 1},
    {"", 4, 0, {}, {{{31, 32}}, {{4, 45}}, {{26, 35}}}, 0, {73, 19}},
    {"", 5, 0, {}, {{{15, 22}}, {{31, 45}}, {{0, 32}}}, 10, {35, 4}, 1},
    // Through the cave once its beast lies beaten in the gap of his lair: past
    // him where the boulder stood, both ways.
    {"", 6, 0, {{16, 1}}, {{{3, 1}}}, 0, {55, 3}},
    {"", 7, 0, {{16, 2}}, {{{16, 2}, true}, {{34, 36}}}, 0, {40, 5}, 1},
    {"", 8, 0, {}, {{{51, 5}, true}, {{54, 11}}}, 0, {75, 6}},
    // Over the frozen path to the great hall, then into a dragon's room.
    {"", 9, 0, {{33, 1}}, {{{15, 2}}, {{31, 4}}}, 9, {40, 43}},
    // Up each forest column off its top into the next, then east to the village.
    {"", 10, 0, {}, {{{4, 5}}, {{13, 5}}, {{22, 5}}, {{36, 4}}}, 5, {1, 32}},
    {"", 12, 0, {}, {{{8, 38}}, {{29, 39}}, {{8, 26}}}, 12, {31, 26}, 1},
};

TEST(FieldWalks, EveryMapFromItsEntryToAnExit) {
  for (const Walk& w : kWalks) {
    std::string label = std::to_string(w.map) + (w.name[0] ? std::string("_") + w.name : "");
    SCOPED_TRACE("walk " + label);
    FieldTest t("walk");
    Game& g = t.game;
    for (auto [n, v] : w.flags) g.StoryFlags[n] = v;
    g.DebugFlags[2] = -1;  // no random battles on the way
    t.Load(w.map, w.previous);
    Walker walker(t, w, "field_" + label + ".png");
    uint32_t start = t.platform.Millis();
    for (int pass = 0; pass < 30000 && !walker.finished && g.GameState == StateField; ++pass) MainLoopPass(g);
    EXPECT_TRUE(walker.finished);
    EXPECT_TRUE(walker.problems.empty()) << walker.problems.front();
    EXPECT_TRUE(walker.frameSaved);
    EXPECT_EQ(g.MapNumber, w.wantMap);
    EXPECT_EQ(t.Hero(), w.wantHero);
    EXPECT_LT(g.Tile(t.Hero().x, t.Hero().y), 90);
    // About eight frames of 20 ms per step, never more than a few idle passes.
    uint32_t elapsed = t.platform.Millis() - start;
    EXPECT_GT(walker.steps, 0);
    EXPECT_LT(elapsed, static_cast<uint32_t>(walker.steps) * 9u * 21u + 60000u);
  }
}

}  // namespace
}  // namespace zv
