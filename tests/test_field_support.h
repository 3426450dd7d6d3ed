// A game standing on a map, with helpers to put the hero somewhere, hold
// arrows and run field passes.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "field/field_step.h"
#include "gfx/field_view.h"
#include "gfx/status_panel.h"
#include "map/load_map.h"
#include "test_support.h"

namespace zv::test {

struct Cell {
  int x, y;
  bool operator==(const Cell&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Cell& c) { return o << "(" << c.x << ", " << c.y << ")"; }

// Key flag index of each clock direction (1 up, 3 right, 5 down, 7 left).
inline int FlagOfDirection(int d) { return d == 1 ? 8 : d == 3 ? 6 : d == 5 ? 2 : 4; }
inline int KeyOfDirection(int d) { return d == 1 ? VK_UP : d == 3 ? VK_RIGHT : d == 5 ? VK_DOWN : VK_LEFT; }

struct FieldTest : TestGame {
  explicit FieldTest(const std::string& name, bool realData = true) : TestGame(name, realData) {
    StartUp();
    Game& g = game;
    g.STWI.visible = g.MENUW.visible = g.MESW.visible = true;
    DrawStatusPanel(g);
    g.GameState = StateField;
  }

  Cell Hero() const {
    const Game& g = game;
    return {g.ViewX + 1 + g.HeroPxX / 32, g.ViewY + 1 + g.HeroPxY / 32};
  }

  void Load(int map, int previous = 0) {
    game.MapNumber = static_cast<int16_t>(previous);
    LoadMap(game, map);
  }

  // A blank test ground: every cell walkable grass, nobody about.
  void OpenGround(int map, int tile = 0) {
    Game& g = game;
    std::fill(g.TileMap.begin(), g.TileMap.end(), static_cast<uint8_t>(tile));
    std::fill(g.ObjectGrid.begin(), g.ObjectGrid.end(), static_cast<uint8_t>(0));
    g.MapNumber = static_cast<int16_t>(map);
    SetCamera(-99, -99, 100, 100);
    Put(50, 50);
  }

  void SetCamera(int x1, int y1, int x2, int y2) {
    game.CameraMinX = static_cast<int16_t>(x1); game.CameraMinY = static_cast<int16_t>(y1);
    game.CameraMaxX = static_cast<int16_t>(x2); game.CameraMaxY = static_cast<int16_t>(y2);
  }

  // Puts the hero on map cell (x, y), the view centred as far as the camera allows.
  void Put(int x, int y) {
    Game& g = game;
    g.ViewX = static_cast<int16_t>(std::clamp<int>(x - 5, g.CameraMinX, g.CameraMaxX));
    g.ViewY = static_cast<int16_t>(std::clamp<int>(y - 5, g.CameraMinY, g.CameraMaxY));
    g.HeroPxX = static_cast<int16_t>(32 * (x - g.ViewX - 1));
    g.HeroPxY = static_cast<int16_t>(32 * (y - g.ViewY - 1));
    g.LayerOffsetX = g.LayerOffsetY = 32;
    g.MotionPhase() = 0;
    BuildMapLayer(g, g.ViewX, g.ViewY);
  }

  // Holds the arrows of `directions` (clock positions) for one idle pass and
  // plays the step out; returns false when no step started.
  bool Step(std::vector<int> directions) {
    Game& g = game;
    for (int d : directions) g.KeyFlags[FlagOfDirection(d)] = 1;
    FieldStep(g);
    for (int d : directions) g.KeyFlags[FlagOfDirection(d)] = 0;
    if (g.MotionPhase() == 0) return false;
    for (int i = 0; i < 20 && g.MotionPhase() != 0; ++i) FieldStep(g);
    return true;
  }
  bool Step(int direction) { return Step(std::vector<int>{direction}); }

  // Answers every message with Z and closes every choice list with X,
  // remembering what was said.
  void AnswerMessages() {
    platform.onPoll = [this](HeadlessPlatform& p) {
      Game& g = game;
      if (g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait && g.KeyFlags[key::Confirm] == 0) {
        messages.push_back(g.Waiting.text);
        p.Push({EventType::KeyDown, VK_Z});
      } else if (g.Waiting.kind == WaitKind::Choice && g.KeyFlags[key::Cancel] == 0) {
        p.Push({EventType::KeyDown, VK_X});
      }
    };
  }
  std::vector<std::string> messages;
};

}  // namespace zv::test
