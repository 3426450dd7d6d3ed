// Drives the menus by looking at what the game waits for: messages are
// answered with Z and recorded, choice lists, the item list and the other
// screens get the scripted keys one at a time.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/new_game.h"
#include "gfx/status_panel.h"
#include "state/choice_ids.h"
#include "test_support.h"

namespace zv::test {

inline int FlagOfKey(int key) {
  switch (key) {
    case VK_DOWN: return 2;
    case VK_UP: return 8;
    case VK_X: return 9;
    case VK_Z: return 10;
    case VK_LEFT: return 4;
    case VK_RIGHT: return 6;
    default: return 0;
  }
}

struct MenuDriver {
  // keys: answers for choice lists, the item list and the screens that wait
  // for keys (in order). When they run out, lists are cancelled with X,
  // screens and the allocation's question confirmed with Z, so a test never
  // hangs.
  MenuDriver(TestGame& t, std::vector<int> keys = {}) : t(t), keys(std::move(keys)) {
    t.platform.SetDeadline(t.platform.Millis() + 30 * 60 * 1000);
    t.platform.onPoll = [this](HeadlessPlatform& p) { Poll(p); };
  }
  ~MenuDriver() { t.platform.onPoll = nullptr; }

  void Poll(HeadlessPlatform& p) {
    Game& g = t.game;
    const WaitInfo& w = g.Waiting;
    if (w.kind == WaitKind::Message) {
      if (!inMessage || messages.empty() || w.text != messages.back()) messages.push_back(w.text);
      inMessage = true;
    } else {
      inMessage = false;
    }
    if (onLook) onLook(g);
    if (w.kind == WaitKind::Message) {
      if (w.keyWait && g.KeyFlags[key::Confirm] == 0 && g.KeyFlags[key::Cancel] == 0)
        p.Push({EventType::KeyDown, VK_Z});
      return;
    }
    if (w.kind != WaitKind::Choice && w.kind != WaitKind::ItemList && w.kind != WaitKind::Other) return;
    // One key at a time: the next only after the screen took the previous one.
    if (lastKey != 0 && g.KeyFlags[FlagOfKey(lastKey)] != 0) return;
    if (w.kind == WaitKind::Choice) lists.push_back(w.menuId);
    int key = pickKey ? pickKey(g) : 0;
    if (key == 0 && next < keys.size()) key = keys[next++];
    if (key == 0) key = w.kind == WaitKind::Other || w.menuId == choice::StatsDone ? VK_Z : VK_X;
    lastKey = key;
    p.Push({EventType::KeyDown, key});
  }

  bool Said(const std::string& text) const {
    for (const std::string& m : messages)
      if (m == text) return true;
    return false;
  }
  int Shown(int menuId) const {
    int n = 0;
    for (int id : lists) n += id == menuId;
    return n;
  }

  TestGame& t;
  std::vector<int> keys;
  size_t next = 0;
  int lastKey = 0;
  bool inMessage = false;
  std::vector<std::string> messages;
  std::vector<int> lists;  // every choice list id each time a key went to it
  std::function<void(Game&)> onLook;
  // Chooses the key for what the game waits for now; 0 leaves it to the
  // scripted keys.
  std::function<int(Game&)> pickKey;
};

// A started game with the windows shown, as in the field.
inline void ReadyGame(TestGame& t, int specialty = 1) {
  t.StartUp();
  Game& g = t.game;
  g.Specialty = static_cast<int16_t>(specialty);
  NewGame(g, 0);
  g.STWI.visible = g.MENUW.visible = g.MESW.visible = true;
  g.GameState = StateField;
  DrawStatusPanel(g);
}

// Empties the inventory.
inline void ClearInventory(Game& g) {
  for (int i = 0; i < 52; ++i) {
    g.InventoryIds[i] = -1;
    g.InventoryCounts[i] = 0;
  }
  g.InventorySize = 0;
  g.ItemListTop = g.ItemListRow = 0;
}

}  // namespace zv::test
