// A game set up for fights: a hero with chosen values, a driver that answers
// messages and picks commands, a log of what was said, and a way to find a
// generator seed whose next draws are the ones a test needs.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_machine.h"
#include "data/random.h"
#include "gfx/text.h"
#include "state/choice_ids.h"
#include "test_support.h"

namespace zv::test {

struct Draw {
  int lo, hi;
};

// The first seed from 1 on whose next draws (RandomRange over the given
// ranges, in order) satisfy `want`.
inline uint32_t SeedWhere(const std::vector<Draw>& draws, const std::function<bool(const std::vector<int>&)>& want) {
  HeadlessPlatform p;
  Game shadow(p, "");
  for (uint32_t seed = 1; seed < 2000000; ++seed) {
    shadow.rng.seed(seed);
    std::vector<int> v;
    for (const Draw& d : draws) v.push_back(RandomRange(shadow, d.lo, d.hi));
    if (want(v)) return seed;
  }
  ADD_FAILURE() << "no seed gives the wanted draws";
  return 0;
}

// One draw pinned to a window: RandomRange(lo, hi) must give min..max.
struct Pin {
  int lo, hi, min, max;
};
inline Pin Any(int lo, int hi) { return {lo, hi, lo, hi}; }
inline Pin Exactly(int lo, int hi, int v) { return {lo, hi, v, v}; }
inline Pin Roll(int min, int max) { return {1, 100, min, max}; }

inline uint32_t SeedFor(const std::vector<Pin>& pins) {
  std::vector<Draw> draws;
  for (const Pin& p : pins) draws.push_back({p.lo, p.hi});
  return SeedWhere(draws, [&](const std::vector<int>& v) {
    for (size_t i = 0; i < pins.size(); ++i)
      if (v[i] < pins[i].min || v[i] > pins[i].max) return false;
    return true;
  });
}

struct BattleTest : TestGame {
  explicit BattleTest(const std::string& name, bool realData = false) : TestGame(name, realData) {
    StartUp();
    Game& g = game;
    g.STWI.visible = g.MENUW.visible = g.MESW.visible = true;
    g.GameState = StateField;
    g.MapNumber = 0;
    g.MapBgm = 2;
    Hero(30, 30, 20, 10, 10, 5);
    Drive();
  }

  // Starts over for the next case of a loop: the default hero, nothing said.
  void Reset() {
    Hero(30, 30, 20, 10, 10, 5);
    messages.clear();
    commands.clear();
    platform.audio.waves.clear();
    inMessage = false;
  }

  // The party's values; the weapon and armour add nothing unless set later.
  void Hero(int hp, int tp, int strength, int defense, int agility, int level) {
    Game& g = game;
    g.Hp = g.MaxHp = static_cast<int16_t>(hp);
    g.Tp = g.MaxTp = static_cast<int16_t>(tp);
    g.Strength = static_cast<int16_t>(strength);
    g.Defense = static_cast<int16_t>(defense);
    g.Agility = static_cast<int16_t>(agility);
    g.Level = static_cast<int16_t>(level);
    g.WeaponId = 0;
    g.ArmorId = 0;
    g.Exp = 500;
  }

  // Combatant records as a battle against enemy `e` starts them.
  BattleRun Records(int e, int kind = 0) {
    BattleRun b;
    b.enemyId = static_cast<int16_t>(e);
    b.enemy = static_cast<int16_t>(e);
    b.battleKind = static_cast<int16_t>(kind);
    FillCombatants(game, b);
    SetInBattle(game, true);
    return b;
  }

  // Answers every message that waits with Z, and picks rows of choice lists:
  // `pick(menuId)` gives the row wanted (-1 cancels), attacking by default;
  // `pickItem()` the slot of the item list. Stat points go where the cursor is.
  void Drive() {
    platform.onPoll = [this](HeadlessPlatform& p) {
      Game& g = game;
      if (g.Waiting.kind == WaitKind::Message) {
        if (!inMessage || g.Waiting.text != messages.back()) messages.push_back(g.Waiting.text);
        inMessage = true;
      } else {
        inMessage = false;
      }
      // One key at a time: the next only after the game took the last one.
      if (g.KeyFlags[key::Down] || g.KeyFlags[key::Up] || g.KeyFlags[key::Cancel] || g.KeyFlags[key::Confirm]) return;
      if (g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait) {
        p.Push({EventType::KeyDown, VK_Z});
      } else if (g.Waiting.kind == WaitKind::Other && g.Waiting.text == "AllocateStatPoints") {
        p.Push({EventType::KeyDown, VK_Z});  // every point into the row under the cursor
      } else if (g.Waiting.kind == WaitKind::ItemList) {
        int want = pickItem ? pickItem() : 0;
        if (want < 0) p.Push({EventType::KeyDown, VK_X});
        else if (g.ItemListTop + g.Waiting.row != want) p.Push({EventType::KeyDown, VK_DOWN});
        else p.Push({EventType::KeyDown, VK_Z});
      } else if (g.Waiting.kind == WaitKind::Choice) {
        int want = pick ? pick(g.Waiting.menuId) : 0;
        if (want < 0) p.Push({EventType::KeyDown, VK_X});
        else if (g.Waiting.row != want) p.Push({EventType::KeyDown, VK_DOWN});
        else {
          if (g.Waiting.menuId == choice::BattleCommands) commands.push_back(want);
          p.Push({EventType::KeyDown, VK_Z});
        }
      }
    };
  }

  bool Said(const std::string& text) const {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
  int CountSaid(const std::string& text) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), text));
  }
  std::string Log() const {
    std::string s;
    for (const std::string& m : messages) s += m + "\n";
    return s;
  }
  bool Played(const std::string& file) const {
    const auto& w = platform.audio.waves;
    return std::find(w.begin(), w.end(), file) != w.end();
  }
  bool MusicOpened(const std::string& file) const {
    for (const std::string& c : platform.audio.calls)
      if (c.find(file) != std::string::npos && c.rfind("open", 0) == 0) return true;
    return false;
  }

  std::function<int(int)> pick;
  std::function<int()> pickItem;  // the inventory slot wanted (-1 cancels)
  std::vector<std::string> messages;
  std::vector<int> commands;
  bool inMessage = false;
};

}  // namespace zv::test
