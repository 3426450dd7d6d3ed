// A player for the title, the new-game screens and the save/load screen: it
// looks at what the game waits for and presses one key at a time.
#pragma once
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "base/font.h"
#include "playthrough_data.h"
#include "story/new_game_screens.h"
#include "test_support.h"

namespace zv::test {

// A scratch data folder that sees the real pictures, maps and sounds but keeps
// its own save files (so tests never write into the shared build/d), with the
// game started.
struct LinkedGame : PlaythroughData {
  explicit LinkedGame(const std::string& name) : PlaythroughData(name) { t.StartUp(); }
};

inline bool KeysPending(const Game& g) {
  for (int i : {2, 4, 6, 8, 9, 10})
    if (g.KeyFlags[i] != 0) return true;
  return false;
}

struct Player {
  explicit Player(TestGame& t) : t(t) {
    idleSince = t.platform.Millis();
    t.platform.onPoll = [this](HeadlessPlatform& p) { Step(p); };
    t.platform.SetDeadline(10 * 60 * 1000);  // a stuck screen ends the run instead of hanging
  }
  ~Player() { t.platform.onPoll = nullptr; }

  TestGame& t;
  std::deque<int> titleRows;       // ＳＴＡＲＴ 0 / ＣＯＮＴＩＮＵＥ 1
  std::deque<std::string> cells;   // name-grid cells to press, e.g. "ヌ", "ケ", "終"; "" = Z in place
  std::deque<int> specialtyRows;
  std::deque<int> choices;         // rows for the choice lists in order; -1 cancels
  std::vector<int> listsSeen;      // ids of the choice lists answered
  std::vector<std::string> messages;  // every message shown
  std::vector<std::string> screens;   // screens seen, in order, without repeats
  bool pressOnIdle = true;         // a screen that says nothing for a second gets Z

  uint32_t idleSince = 0;

  void Push(HeadlessPlatform& p, int key) { p.Push({EventType::KeyDown, key}); }

  void Step(HeadlessPlatform& p) {
    Game& g = t.game;
    const WaitInfo& w = g.Waiting;
    if (w.kind == WaitKind::Message && (messages.empty() || messages.back() != w.text)) messages.push_back(w.text);
    std::string screen = w.kind == WaitKind::Other || w.kind == WaitKind::Scene ? w.text : "";
    if (!screen.empty() && (screens.empty() || screens.back() != screen)) screens.push_back(screen);
    if (KeysPending(g)) {
      idleSince = p.Millis();
      return;
    }
    if (w.kind == WaitKind::Message) {
      if (w.keyWait) Push(p, VK_Z);
      idleSince = p.Millis();
      return;
    }
    if (w.kind == WaitKind::Choice) {
      idleSince = p.Millis();
      if (choices.empty()) {
        Push(p, VK_Z);  // a list nobody planned for: take its first row
        return;
      }
      int want = choices.front();
      if (want < 0) {
        Push(p, VK_X);
      } else if (w.row != want) {
        Push(p, VK_DOWN);
        return;
      } else {
        Push(p, VK_Z);
      }
      choices.pop_front();
      listsSeen.push_back(w.menuId);
      return;
    }
    if (w.kind == WaitKind::Other && w.text == "title") {
      idleSince = p.Millis();
      if (titleRows.empty()) return;
      if (w.row != titleRows.front()) return Push(p, VK_DOWN);
      titleRows.pop_front();
      return Push(p, VK_Z);
    }
    if (w.kind == WaitKind::Other && w.text == "specialty") {
      idleSince = p.Millis();
      if (specialtyRows.empty()) return;
      if (w.row != specialtyRows.front()) return Push(p, VK_UP);
      specialtyRows.pop_front();
      return Push(p, VK_Z);
    }
    if (w.kind == WaitKind::Other && w.text == "name entry") {
      idleSince = p.Millis();
      if (cells.empty()) return;
      if (cells.front().empty()) {  // "" presses Z wherever the cursor is
        cells.pop_front();
        return Push(p, VK_Z);
      }
      int col = 0, row = 0;
      FindCell(g, cells.front(), col, row);
      if (w.row != row) return Push(p, VK_DOWN);
      if (w.menuId != col) return Push(p, VK_RIGHT);
      cells.pop_front();
      return Push(p, VK_Z);
    }
    if (w.kind == WaitKind::Other && w.text == "AllocateStatPoints") {
      idleSince = p.Millis();
      return Push(p, VK_Z);  // every point into the first row, then はい
    }
    if (pressOnIdle && static_cast<int32_t>(p.Millis() - idleSince) > 1000) {
      idleSince = p.Millis();
      Push(p, VK_Z);
    }
  }

  static void FindCell(const Game& g, const std::string& c, int& col, int& row) {
    for (row = 0; row < 5; ++row)
      for (col = 1; col <= 20; ++col)
        if (NameGridCell(g, col, row) == c) return;
    ADD_FAILURE() << "no cell " << c;
    col = 20;
    row = 4;
  }

  // Every character of a name, then "終".
  void TypeName(const std::string& name) {
    for (char32_t c : Utf8ToU32(name)) cells.push_back(CharToUtf8(c));
    cells.push_back("終");
  }

  bool SawMessage(const std::string& part) const {
    for (const auto& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace zv::test
