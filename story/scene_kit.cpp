#include "story/scene_kit.h"

#include <algorithm>
#include <cstdlib>

#include "audio/audio.h"
#include "field/field_step.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "state/direction.h"
#include "state/game.h"
#include "state/text.h"
#include "story/story_screens.h"

namespace zv::scene {

namespace {
int16_t S(int v) { return static_cast<int16_t>(v); }
}  // namespace

void Say(Game& g, const std::string& text) { ShowMessage(g, g.MESW, text); }

std::string SpecialtyName(const Game& g) {
  switch (g.Specialty) {
    case 2: return Tr(g, "name.specialty", "魔法");
    case 3: return Tr(g, "name.specialty", "気功");
    default: return Tr(g, "name.specialty", "剣術");
  }
}

std::string FirstChar(const std::string& name) {
  if (name.empty()) return "";
  const unsigned char c = static_cast<unsigned char>(name[0]);
  size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return name.substr(0, std::min(len, name.size()));
}

void Frame(Game& g) {
  ComposeFieldView(g);
  WaitMs(g, 20);
}

void PrepareView(Game& g) {
  // ComposeFieldView also shows the frame; keep the screen as it is so the
  // next transition is what brings the picture in.
  Surface keep(288, 288);
  BitBlt(keep, 0, 0, 288, 288, g.MSCREEN, 8, 8, Rop::SrcCopy);
  ComposeFieldView(g);
  BitBlt(g.MSCREEN, 8, 8, 288, 288, keep, 0, 0, Rop::SrcCopy);
}

void Reveal(Game& g) {
  PrepareView(g);
  ScreenTransition(g, 1);
}

void Rebuild(Game& g) { BuildMapLayer(g, g.ViewX, g.ViewY); }

void SetView(Game& g, int vx, int vy, bool fix) {
  g.ViewX = S(vx);
  g.ViewY = S(vy);
  if (fix) {
    g.CameraMinX = g.CameraMaxX = S(vx);
    g.CameraMinY = g.CameraMaxY = S(vy);
  }
  g.LayerOffsetX = g.LayerOffsetY = 32;
  Rebuild(g);
}

void SetHero(Game& g, int x, int y, Direction facing, int frame) {
  g.HeroPxX = S(x);
  g.HeroPxY = S(y);
  g.HeroFacing = FacingRow(facing);
  g.HeroFrame = S(frame);
}

void HideActor(Game& g) { g.SceneActorY = S(kHiddenY); }

void SetActor(Game& g, int x, int y, int col, int row) {
  g.SceneActorX = S(x);
  g.SceneActorY = S(y);
  g.SceneActorCol = S(col);
  g.SceneActorRow = S(row);
}

namespace {

// Whether a step in `direction` would start: the cell ahead must be plain
// walkable ground with nobody on it (no exits or warps inside a scene).
bool CanStep(Game& g, Direction direction) {
  // Integer division toward zero, as the field step counts cells.
  const int x = g.ViewX + 1 + g.HeroPxX / 32 + StepX(direction);
  const int y = g.ViewY + 1 + g.HeroPxY / 32 + StepY(direction);
  const int t = g.Tile(x, y);
  if (t >= 90 || (t >= 70 && t < 90) || (t >= 50 && t <= 53)) return false;
  return g.Object(x, y) == 0;
}

}  // namespace

void Walk(Game& g, Direction direction, const std::function<bool()>& done) {
  // A scene walk is a handful of cells; the guard only keeps a broken map
  // from holding the scene forever.
  for (int pass = 0; pass < 2000; ++pass) {
    if (g.MotionPhase() == 0) {
      if (done() || !CanStep(g, direction)) break;
      g.RequestedDirection() = StepCode(direction);
    }
    FieldStep(g);
    WaitMs(g, 20);
  }
  g.MotionPhase() = 0;
  g.RequestedDirection() = kNoStep;
}

void WalkCells(Game& g, Direction direction, int cells) {
  const int x0 = g.HeroPxX, y0 = g.HeroPxY;
  const int vx0 = g.ViewX, vy0 = g.ViewY;
  Walk(g, direction, [&] {
    const int moved = std::abs((g.HeroPxX + 32 * g.ViewX) - (x0 + 32 * vx0)) +
                      std::abs((g.HeroPxY + 32 * g.ViewY) - (y0 + 32 * vy0));
    return moved >= 32 * cells;
  });
}

void Flash(Game& g) {
  FillBox(g.MSCREEN, 8, 8, 288, 288, QbColor(15));
  PlaySe(g, se::Slash);
  WaitMs(g, 100);
  ComposeFieldView(g);
}

void MoveActor(Game& g, int dx, int dy, const std::function<bool()>& done) {
  for (int pass = 0; pass < 2000 && !done(); ++pass) {
    g.SceneActorX = S(g.SceneActorX + dx);
    g.SceneActorY = S(g.SceneActorY + dy);
    Frame(g);
  }
}

void Rumble(Game& g, int sound, int count, int ms) {
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) PlaySe(g, sound);
    WaitMs(g, ms);
  }
}

}  // namespace zv::scene
