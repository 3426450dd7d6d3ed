// A player bot for whole play-throughs: it runs the real game from the logo
// and acts only through keys (and the menu bar), chosen by looking at what the
// game waits for and at what a player sees — the map, the hero's cell, the
// story so far (flags), HP and gold, the bag. On the field it decides where
// the story wants the hero next and follows a shortest path there, counting
// the stairs and doors inside a map as the hops they are.
#pragma once
#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/font.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/choice_ids.h"
#include "state/game.h"
#include "story/new_game_screens.h"
#include "game_text.h"

namespace zv::test {

struct BotCell {
  int x = 0, y = 0;
  bool operator==(const BotCell&) const = default;
};

// A stair, door or warp inside a map that puts the hero on another cell of
// the same map: cells x1..x2 of row y lead to (dx, dy).
struct Hop {
  int map, x1, x2, y, dx, dy;
};

inline const std::vector<Hop>& InnerHops() {
  static const std::vector<Hop> hops = {
      // the home castle
      {1, 7, 9, 30, 26, 16}, {1, 25, 27, 17, 8, 31}, {1, 7, 9, 17, 26, 44}, {1, 25, 27, 45, 8, 18},
      {1, 26, 26, 7, 26, 41}, {1, 26, 26, 41, 26, 7}, {1, 26, 26, 21, 8, 9}, {1, 8, 8, 9, 26, 21},
      {1, 25, 27, 2, 40, 17}, {1, 39, 41, 18, 26, 3},
      // the towns: houses and the shared rooms
      {2, 4, 4, 5, 4, 44}, {2, 4, 4, 45, 4, 6}, {2, 4, 4, 14, 13, 44}, {2, 13, 13, 45, 4, 15},
      {2, 12, 12, 14, 24, 44}, {2, 24, 24, 45, 12, 15}, {2, 13, 13, 5, 31, 44}, {2, 31, 31, 45, 13, 6},
      {3, 31, 31, 5, 4, 44}, {3, 4, 4, 45, 31, 6}, {3, 31, 31, 14, 13, 44}, {3, 13, 13, 45, 31, 15},
      {3, 22, 22, 5, 24, 44}, {3, 24, 24, 45, 22, 6}, {3, 22, 22, 14, 31, 44}, {3, 31, 31, 45, 22, 15},
      {4, 31, 31, 32, 4, 44}, {4, 4, 4, 45, 31, 33}, {4, 20, 20, 32, 13, 44}, {4, 13, 13, 45, 20, 33},
      {4, 23, 23, 32, 24, 44}, {4, 24, 24, 45, 23, 33}, {4, 26, 26, 24, 31, 44}, {4, 31, 31, 45, 26, 25},
      {5, 12, 12, 29, 4, 44}, {5, 4, 4, 45, 12, 30}, {5, 14, 14, 29, 13, 44}, {5, 13, 13, 45, 14, 30},
      {5, 4, 4, 29, 24, 44}, {5, 24, 24, 45, 4, 30}, {5, 15, 15, 22, 31, 44}, {5, 31, 31, 45, 15, 23},
      // the villain's castle
      {12, 7, 9, 38, 31, 53}, {12, 30, 32, 54, 8, 39}, {12, 29, 29, 39, 8, 32}, {12, 8, 8, 32, 29, 39},
      {12, 7, 9, 26, 31, 26}, {12, 30, 32, 27, 8, 27}, {12, 4, 4, 47, 8, 7}, {12, 8, 8, 7, 4, 47},
      {12, 31, 31, 4, 8, 18}, {12, 8, 8, 18, 31, 4}, {12, 7, 9, 13, 4, 62}, {12, 3, 5, 63, 8, 14},
      {12, 12, 14, 63, 13, 45},
      // its warps (the others depend on where the view stands: the bot keeps off them)
      {12, 43, 43, 25, 40, 50}, {12, 19, 19, 4, 13, 49},
      {12, 15, 15, 58, 30, 39},  // out of the princess's cell (the view is not at (8, 44) there)
  };
  return hops;
}

// Where the story wants the hero now: walk onto `target` (an exit, a cell)
// or, with `bump`, walk up to it and push against it (a person, a chest).
// With `anyOf` the nearest cell it accepts is the target instead.
struct Goal {
  Goal() = default;
  Goal(BotCell target, bool bump, std::string why) : target(target), bump(bump), why(std::move(why)) {}
  BotCell target;
  bool bump = false;
  std::string why;
  bool valid = true;
  std::function<bool(int x, int y)> anyOf;
};


struct Milestone {
  int state;
  uint32_t ms;
  int map;
  std::array<int16_t, 251> flags;
};

class PlayBot {
 public:
  explicit PlayBot(HeadlessPlatform& p, Game& g) : p_(p), g_(g) {
    p.onPoll = [this](HeadlessPlatform&) { Poll(); };
  }
  virtual ~PlayBot() { p_.onPoll = nullptr; }

  // The hero's name typed on the grid, and the specialty row (0 剣術, 1 魔法, 2 気功).
  std::string name = "ゼクト";
  int specialtyRow = 1;

  // What happened, for the checks.
  std::vector<Milestone> milestones;  // one per change of GameState, in order
  std::vector<std::string> said;      // every message, once per showing
  int battles = 0, itemsUsed = 0, innRests = 0, statPoints = 0, steps = 0, defeats = 0;
  bool sawEnding = false;    // GameState 7 was reached
  bool finished = false;     // back on the title after the ending; the bot closed the window
  std::string problem;       // why the bot gave up, if it did
  // When set, a frame is saved 1.5 s into every new GameState as
  // <framePrefix><n>_<state>.png, for looking at.
  std::string framePrefix;
  int framesSaved = 0;
  Goal goal;                 // the last goal on the field

  bool Said(const std::string& part) const {
    for (const std::string& s : said)
      if (s.find(part) != std::string::npos) return true;
    return false;
  }
  const Milestone* First(int state) const {
    for (const Milestone& m : milestones)
      if (m.state == state) return &m;
    return nullptr;
  }

  // Where the run stands, for failure reports.
  std::string Where() {
    Game& g = g_;
    BotCell h = Hero();
    std::string s = "map " + std::to_string(g.MapNumber) + " cell (" + std::to_string(h.x) + ", " +
                    std::to_string(h.y) + ") view (" + std::to_string(g.ViewX) + ", " + std::to_string(g.ViewY) +
                    ") GameState " + std::to_string(g.GameState) + " Waiting {" + KindName(g.Waiting.kind) + ", \"" +
                    g.Waiting.text + "\", menu " + std::to_string(g.Waiting.menuId) + ", row " +
                    std::to_string(g.Waiting.row) + (g.Waiting.keyWait ? ", key" : "") + "} HP " +
                    std::to_string(g.Hp) + "/" + std::to_string(g.MaxHp) + " gold " + std::to_string(g.Gold) +
                    " level " + std::to_string(g.Level) + " at " + std::to_string(p_.Millis()) + " ms\nflags:";
    for (int i = 0; i <= 250; ++i)
      if (g.StoryFlags[i] != 0) s += " " + std::to_string(i) + "=" + std::to_string(g.StoryFlags[i]);
    s += "\ngoal: " + goal.why + " (" + std::to_string(goal.target.x) + ", " + std::to_string(goal.target.y) + ")";
    if (!problem.empty()) s += "\nproblem: " + problem;
    s += "\nlast messages:";
    for (size_t i = said.size() > 8 ? said.size() - 8 : 0; i < said.size(); ++i) s += "\n  " + said[i];
    s += "\nstates:";
    for (const Milestone& m : milestones) s += " " + std::to_string(m.state) + "@" + std::to_string(m.ms);
    return s;
  }

 protected:
  static const char* KindName(WaitKind k) {
    switch (k) {
      case WaitKind::None: return "None";
      case WaitKind::Message: return "Message";
      case WaitKind::Choice: return "Choice";
      case WaitKind::ItemList: return "ItemList";
      case WaitKind::Field: return "Field";
      case WaitKind::Scene: return "Scene";
      case WaitKind::Other: return "Other";
    }
    return "?";
  }

  BotCell Hero() const { return {g_.ViewX + 1 + g_.HeroPxX / 32, g_.ViewY + 1 + g_.HeroPxY / 32}; }
  int16_t F(int n) const { return g_.StoryFlags[n]; }

  void Key(int key) { p_.Push({EventType::KeyDown, key}); }
  bool KeysPending() const {
    for (int i : {2, 4, 6, 8, 9, 10})
      if (g_.KeyFlags[i] != 0) return true;
    return false;
  }
  void GiveUp(const std::string& why) {
    if (problem.empty()) problem = why;
    p_.Push({EventType::Close, 0});
  }

  static int KeyOf(int d) { return d == 1 ? VK_UP : d == 3 ? VK_RIGHT : d == 5 ? VK_DOWN : VK_LEFT; }
  void Hold(int d) {
    if (held_ == d) return;
    if (held_ != 0) p_.Push({EventType::KeyUp, KeyOf(held_)});
    if (d != 0) Key(KeyOf(d));
    held_ = d;
  }

  int ItemSlot(std::initializer_list<int> ids) const {
    for (int id : ids)
      for (int s = 0; s < g_.InventorySize; ++s)
        if (g_.InventoryIds[s] == id && g_.InventoryCounts[s] > 0) return s;
    return -1;
  }
  int HealSlot() const { return ItemSlot({15, 14, 13, 23}); }

  // The developer toggles that keep the run short and the same every time
  // (every enemy starts with 1 HP; a beaten hero gets up again on the spot),
  // and the fastest messages.
  virtual void SetUp() {
    for (int c : {CMD_DEBUG3, CMD_DEBUG4, CMD_SPEED0}) p_.Push({EventType::Menu, c});
  }

  virtual void Poll() {
    Game& g = g_;
    if (!setUp_) {
      SetUp();
      setUp_ = true;
    }
    if (milestones.empty() || milestones.back().state != g.GameState) {
      Milestone m{g.GameState, p_.Millis(), g.MapNumber, {}};
      std::copy(std::begin(g.StoryFlags), std::end(g.StoryFlags), m.flags.begin());
      milestones.push_back(m);
      if (g.GameState == StateEnding) sawEnding = true;
      frameDue_ = p_.Millis() + 1500;
    }
    if (!framePrefix.empty() && frameDue_ != 0 && p_.Millis() >= frameDue_) {
      frameDue_ = 0;
      if (p_.SaveFrame(framePrefix + std::to_string(milestones.size()) + "_" + std::to_string(g.GameState) + ".png"))
        ++framesSaved;
    }
    if (g.InBattle == -1 && !inBattle_) ++battles;
    inBattle_ = g.InBattle == -1;
    // Messages are typed at the pace of what the game is doing: the window's
    // pace and the battle flag never disagree, in or out of a fight or the quiz.
    if (inBattle_ != (g.MessageWindowPace == MessagePace::Battle) && problem.empty())
      problem = "the message window's pace disagrees with the battle flag";
    const WaitInfo& w = g.Waiting;
    if (w.kind == WaitKind::Message) {
      if (!inMessage_ || w.text != said.back()) {
        said.push_back(w.text);
        if (test::IsGameText(g_, "battle", "B{hero}Wは、力尽きてしまった！", w.text)) ++defeats;  // and up again on the spot
      }
      inMessage_ = true;
    } else {
      inMessage_ = false;
    }
    if (finished) return;

    const bool field = w.kind == WaitKind::Field && g.GameState == StateField;
    if (!field) {
      if (w.kind != WaitKind::None) ++epoch_;  // something happened: decide afresh afterwards
      if (held_ != 0) return Hold(0);
    }
    if (field) return Walk();
    if (KeysPending()) return;  // one key at a time: the next once the game took the last

    switch (w.kind) {
      case WaitKind::Message:
        if (w.keyWait) Key(VK_Z);
        return;
      case WaitKind::Choice: {
        if (w.menuId != lastMenu_ || !inChoice_) {
          inChoice_ = true;
          lastMenu_ = w.menuId;
          want_ = ChoiceRow(w.menuId);
        }
        if (want_ < 0) Key(VK_X), inChoice_ = false;
        else if (w.row != want_) Key(VK_DOWN);
        else Key(VK_Z), inChoice_ = false;
        return;
      }
      case WaitKind::ItemList: {
        int want = ItemListSlot(w);
        if (want < 0) Key(VK_X);
        else if (g.ItemListTop + w.row < want) Key(VK_DOWN);
        else if (g.ItemListTop + w.row > want) Key(VK_UP);
        else Key(VK_Z), ++itemsUsed;
        return;
      }
      case WaitKind::Scene:
        if (w.keyWait) Key(VK_Z);  // "ＴＨＥ　ＥＮＤ"
        return;
      case WaitKind::Other:
        return Screen(w);
      default:
        return;
    }
  }

  // The slot to pick in an item list, or -1 to close it.
  virtual int ItemListSlot(const WaitInfo& w) { return w.menuId == 0 ? HealSlot() : -1; }

  // Which row of the stat screen gets the n-th point: they go round
  // strength, defence, agility.
  virtual int StatRow(int n) { return n % 3; }

  // Something to do on the field instead of the next step (a menu to open);
  // true when it pressed a key.
  virtual bool FieldAction() { return false; }

  virtual int ChoiceRow(int menu) {
    Game& g = g_;
    if (choice::IsInn(menu)) {  // the inn: 泊まる
      ++innRests;
      return 0;
    }
    switch (menu) {
      case choice::BattleCommands:  // 攻撃 / 特殊技 / 道具 / 逃げる
        if (g.Hp * 2 < g.MaxHp && HealSlot() >= 0) return 2;  // 道具: heal first when low
        return 0;
      case choice::Rest: return 0;  // a free night in the castle
      case choice::StatsDone: return 0;  // the stat points: はい
      default: return -1;  // anything else is declined
    }
  }

  virtual void Screen(const WaitInfo& w) {
    if (w.text == "title") {
      if (sawEnding) {
        finished = true;
        p_.Push({EventType::Close, 0});
        return;
      }
      if (w.row != 0) return Key(VK_DOWN);
      return Key(VK_Z);  // ＳＴＡＲＴ
    }
    if (w.text == "name entry") {
      if (nameCells_.empty() && !named_) {
        for (char32_t c : Utf8ToU32(name)) nameCells_.push_back(CharToUtf8(c));
        nameCells_.push_back("終");
        named_ = true;
      }
      if (nameCells_.empty()) return;
      int col = 20, row = 4;
      for (int r = 0; r < 5; ++r)
        for (int c = 1; c <= 20; ++c)
          if (NameGridCell(g_, c, r) == nameCells_.front()) col = c, row = r;
      if (w.row != row) return Key(VK_DOWN);
      if (w.menuId != col) return Key(VK_RIGHT);
      nameCells_.pop_front();
      return Key(VK_Z);
    }
    if (w.text == "specialty") {
      if (w.row != specialtyRow) return Key(VK_DOWN);
      return Key(VK_Z);
    }
    if (w.text == "AllocateStatPoints") {
      int want = StatRow(statPoints);
      if (w.row != want) return Key(VK_DOWN);
      ++statPoints;
      return Key(VK_Z);
    }
  }

  // ------------------------------------------------------------------ field

  virtual Goal NextGoal() {
    Game& g = g_;
    BotCell h = Hero();
    const bool tired = g.Hp * 2 < g.MaxHp && g.Gold >= 3;
    if (g.MinaFlag() != 0) {
      // The princess on her own: out of the villain's castle and home.
      switch (g.MapNumber) {
        case 12: return {{8, 44}, false, "the princess out of the villain's castle"};
        case 0:
          if (h.x > 42) return {{55, 2}, false, "the princess into the cave's east mouth"};
          return {{4, 39}, false, "the princess home to the castle"};
        case 6: case 7: return {{34, 36}, false, "the princess through the cave to its west mouth"};
        default: break;
      }
    }
    switch (g.MapNumber) {
      case 1:
        if (F(16) == 0 && F(4) == 0) return {{30, 1}, true, "the king's treasure on the first floor"};
        return {{8, 45}, false, "out through the castle gate"};
      case 0:
        if (h.x <= 42) {
          if (F(16) != 0 && tired) return {{13, 4}, false, "to the inn of the town north of the castle"};
          return {{40, 4}, false, "into the cave"};
        }
        return {{94, 5}, false, "to the villain's castle in the north-east"};
      case 2:
        if (g.Hp < g.MaxHp && g.Gold >= 3) {
          if (h.y >= 36) return {{24, 40}, true, "the innkeeper"};
          return {{12, 14}, false, "into the inn"};
        }
        if (h.y >= 36) return {{24, 45}, false, "out of the inn"};
        return {{8, 19}, false, "out of town"};
      case 6: case 7:
        if (F(16) == 0) return {{3, 7}, true, "the blue-furred beast"};
        return {{3, 1}, false, "through the cave to its east mouth"};
      case 12:
        if (F(31) == 0) {
          if (F(21) == 0) return {{22, 4}, true, "the succubus guarding the loop"};
          if (F(22) == 0) return {{40, 4}, true, "the death knight guarding the loop"};
          return {{13, 44}, false, "up the stairs to the princess's cell"};
        }
        if (F(23) == 0) return {{4, 48}, true, "the villain in the basement"};
        return {{8, 4}, true, "the demon on the throne"};
      default: {
        Goal none{{0, 0}, false, "no plan for map " + std::to_string(g.MapNumber)};
        none.valid = false;
        return none;
      }
    }
  }

  const Hop* HopAt(int x, int y) const {
    for (const Hop& h : InnerHops())
      if (h.map == g_.MapNumber && h.y == y && x >= h.x1 && x <= h.x2) return &h;
    return nullptr;
  }

  // First direction (1 up, 3 right, 5 down, 7 left) of a shortest way to the
  // goal; people block the way unless `throughPeople` (a guardian in the way
  // is then walked into, which starts its fight). 0 when there is no way.
  int Route(const Goal& goal, bool throughPeople) {
    Game& g = g_;
    const BotCell from = Hero();
    const bool loopClosed = g.MapNumber == 12 && (F(21) == 0 || F(22) == 0);
    std::vector<uint8_t> first(65536, 0);  // first move of the way to each cell, 0 = not reached
    std::deque<BotCell> queue{from};
    first[from.y * 256 + from.x] = 9;
    const int dirs[4][3] = {{0, -1, 1}, {1, 0, 3}, {0, 1, 5}, {-1, 0, 7}};
    while (!queue.empty()) {
      BotCell c = queue.front();
      queue.pop_front();
      for (const auto& d : dirs) {
        BotCell n{c.x + d[0], c.y + d[1]};
        if (n.x < 0 || n.y < 0 || n.x > 255 || n.y > 255) continue;
        int move = c == from ? d[2] : first[c.y * 256 + c.x];
        if (goal.anyOf ? goal.anyOf(n.x, n.y) : n == goal.target) {
          int t = g.Tile(n.x, n.y);
          if (goal.bump || t < 90 || t == 92 || t == 93) return move;
          continue;
        }
        int t = g.Tile(n.x, n.y);
        BotCell land = n;
        if (g.Object(n.x, n.y) != 0) {
          if (!throughPeople || t >= 70) continue;
        } else if ((t >= 70 && t < 90) || t == 92 || t == 93 || (t >= 50 && t <= 53)) {
          const Hop* hop = HopAt(n.x, n.y);
          if (!hop) continue;  // leaves the map, or a warp the bot does not know
          land = {hop->dx, hop->dy};
        } else if (t >= 70 || t == 41) {
          continue;
        }
        if (loopClosed && n.y == 11 && n.x >= 30 && n.x <= 32) continue;  // the corridor that loops
        if (first[land.y * 256 + land.x] != 0) continue;
        first[land.y * 256 + land.x] = static_cast<uint8_t>(move);
        queue.push_back(land);
      }
    }
    return 0;
  }

  void Walk() {
    Game& g = g_;
    if (FieldAction()) return;
    BotCell h = Hero();
    const std::array<int, 5> key{g.MapNumber, h.x, h.y, g.ViewX * 1000 + g.ViewY, epoch_};
    if (key != lastKey_) {
      if (key[0] != lastKey_[0] || key[1] != lastKey_[1] || key[2] != lastKey_[2]) ++steps;
      lastKey_ = key;
      goal = NextGoal();
      if (!goal.valid) return GiveUp(goal.why);
      dir_ = Route(goal, false);
      if (dir_ == 0) dir_ = Route(goal, true);
      if (dir_ == 0) return GiveUp("no way to " + goal.why);
      if (g.ControlsRotated == -1) dir_ = dir_ == 5 ? 7 : dir_ == 1 ? 3 : dir_ == 3 ? 1 : 5;  // the key that turns into it
      // Walking into somebody again and again without getting anywhere.
      if (h == lastCell_ && epoch_ != lastEpoch_) {
        if (++sameTalks_ > 30) return GiveUp("walking into " + goal.why + " changes nothing");
      } else if (!(h == lastCell_)) {
        sameTalks_ = 0;
      }
      lastCell_ = h;
      lastEpoch_ = epoch_;
      movedAt_ = p_.Millis();
    }
    // Pushing against something that never gives way.
    if (static_cast<int32_t>(p_.Millis() - movedAt_) > 20000) return GiveUp("the hero stands still while walking to " + goal.why);
    Hold(dir_);
  }

  HeadlessPlatform& p_;
  Game& g_;
  bool setUp_ = false;
  uint32_t frameDue_ = 0;
  bool inBattle_ = false;
  bool inMessage_ = false;
  bool inChoice_ = false;
  int lastMenu_ = -1, want_ = -1;
  bool named_ = false;
  std::deque<std::string> nameCells_;
  int held_ = 0;
  int epoch_ = 0;
  std::array<int, 5> lastKey_{-1, -1, -1, -1, -1};
  int dir_ = 0;
  BotCell lastCell_{-1, -1};
  int lastEpoch_ = -1, sameTalks_ = 0;
  uint32_t movedAt_ = 0;
};

}  // namespace zv::test
