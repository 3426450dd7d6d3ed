// A game on a real map with a player stand-in that reads what the game waits
// for: it confirms messages, answers choice lists from a plan, answers quiz
// questions by a policy, and writes down every message shown.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "field/events.h"
#include "state/choice_ids.h"
#include "test_field_support.h"

namespace zv::test {

struct EventTest : FieldTest {
  explicit EventTest(const std::string& name, bool realData = true) : FieldTest(name, realData) {
    game.DebugFlags[3] = -1;  // any story battle that really runs is over in one blow
    platform.SetDeadline(60 * 60 * 1000);
    platform.onPoll = [this](HeadlessPlatform& p) { Poll(p); };
  }

  // Rows to answer for each choice list id, in order; lists without a plan
  // are cancelled with X (the battle command list is answered with 攻撃, and
  // the stat points of a level won in battle are confirmed as they fall).
  std::map<int, std::deque<int>> plan;
  // Quiz policy: given the question text and its number, 0 presses Z (○),
  // 1 presses X (×), 2 presses both, anything else nothing.
  std::function<int(const std::string&, int)> quiz;
  // Called at every poll before the player acts (to look at the game).
  std::function<void(HeadlessPlatform&)> watch;

  std::vector<std::string> said;  // every message, once, in the order shown
  std::vector<int> lists;         // every choice list opened, in order

  bool Pending() const {
    const Game& g = game;
    return g.KeyFlags[key::Down] || g.KeyFlags[key::Up] || g.KeyFlags[key::Cancel] || g.KeyFlags[key::Confirm];
  }

  void Poll(HeadlessPlatform& p) {
    Game& g = game;
    if (releaseArrow_ >= 0) {
      // The arrow that walked into the person is let go at the first look.
      g.KeyFlags[releaseArrow_] = 0;
      releaseArrow_ = -1;
    }
    if (watch) watch(p);
    const WaitInfo& w = g.Waiting;
    if (w.kind == WaitKind::Message) {
      if (w.text != current_) said.push_back(w.text);
      current_ = w.text;
    } else {
      current_.clear();
    }
    if (w.kind != WaitKind::Choice) choiceOpen_ = false;

    if (Pending()) return;
    if (w.kind == WaitKind::Message && w.keyWait) {
      p.Push({EventType::KeyDown, VK_Z});
    } else if (w.kind == WaitKind::Choice) {
      if (!choiceOpen_) {
        choiceOpen_ = true;
        lists.push_back(w.menuId);
        auto& q = plan[w.menuId];
        if (!q.empty()) {
          target_ = q.front();
          q.pop_front();
        } else {
          target_ = w.menuId == choice::BattleCommands || w.menuId == choice::StatsDone ? 0 : -1;
        }
      }
      if (target_ < 0) p.Push({EventType::KeyDown, VK_X});
      else if (w.row != target_) p.Push({EventType::KeyDown, VK_DOWN});
      else p.Push({EventType::KeyDown, VK_Z});
    } else if (w.kind == WaitKind::Other && w.text == "AllocateStatPoints") {
      p.Push({EventType::KeyDown, VK_Z});
    } else if (w.kind == WaitKind::Other && w.keyWait && w.text.find("「Ｚ」") != std::string::npos) {
      if (!quiz || w.row == answered_) return;
      answered_ = w.row;
      int a = quiz(w.text, w.row);
      if (a == 0 || a == 2) p.Push({EventType::KeyDown, VK_Z});
      if (a == 1 || a == 2) p.Push({EventType::KeyDown, VK_X});
    }
  }

  // Stands the hero beside object `object` on the side opposite to `dir`
  // (clock position: 1 up, 3 right, 5 down, 7 left) and walks into it.
  void TalkFrom(int object, int dir) {
    Game& g = game;
    const MapObject& o = g.ObjectTable[object];
    const int dx = dir == 3 ? 1 : dir == 7 ? -1 : 0;
    const int dy = dir == 5 ? 1 : dir == 1 ? -1 : 0;
    Put(o.x - dx, o.y - dy);
    g.GameState = StateField;
    current_.clear();  // the same line said again counts again
    releaseArrow_ = FlagOfDirection(dir);
    g.KeyFlags[releaseArrow_] = 1;
    FieldStep(g);
    g.KeyFlags[FlagOfDirection(dir)] = 0;
    releaseArrow_ = -1;
  }

  // Walks into the person from the first open side: from below, above, the
  // right, the left.
  void Talk(int object) {
    Game& g = game;
    const MapObject& o = g.ObjectTable[object];
    for (int dir : {1, 5, 7, 3}) {
      const int dx = dir == 3 ? 1 : dir == 7 ? -1 : 0;
      const int dy = dir == 5 ? 1 : dir == 1 ? -1 : 0;
      const int x = o.x - dx, y = o.y - dy;
      if (g.Tile(x, y) < 70 && g.Object(x, y) == 0) {
        TalkFrom(object, dir);
        return;
      }
    }
    ADD_FAILURE() << "nobody can walk up to object " << object;
  }

  // The one-screen rooms that every town shares (rows 36-44): 1 weapons,
  // 2 items, 3 inn, 4 the hall.
  void Room(int room) { SetCamera(-1 + 9 * (room - 1), 35, -1 + 9 * (room - 1), 35); }

  bool Said(const std::string& text) const { return std::find(said.begin(), said.end(), text) != said.end(); }

  // True when `lines` were all shown, in this order (others may come between).
  bool SaidInOrder(const std::vector<std::string>& lines) const { return SaidInOrderOf(said, lines); }
  static bool SaidInOrderOf(const std::vector<std::string>& all, const std::vector<std::string>& lines) {
    size_t k = 0;
    for (const std::string& s : all)
      if (k < lines.size() && s == lines[k]) ++k;
    return k == lines.size();
  }

  int16_t& Flag(int n) { return game.StoryFlags[n]; }

 private:
  std::string current_;
  bool choiceOpen_ = false;
  int target_ = -1;
  int answered_ = -1;
  int releaseArrow_ = -1;
};

// The hero's way of saying something.
inline std::string HeroSays(const Game& g, const std::string& text) { return "s" + g.HeroName + "s&" + text; }

}  // namespace zv::test
