// One frame of walking: starting a step, advancing it, and what the hero
// bumps into or arrives on. Also the exits between and inside maps, and the
// warp cells of the villain's castle.
#include "field/field_step.h"

#include <algorithm>

#include "audio/audio.h"
#include "battle/battle.h"
#include "data/random.h"
#include "field/events.h"
#include "field/exit_table.h"
#include "field/treasure.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/status_panel.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "map/load_map.h"
#include "menus/field_menu.h"
#include "state/direction.h"
#include "state/game.h"
#include "state/text.h"

namespace zv {

namespace {

int16_t S(int v) { return static_cast<int16_t>(v); }

// Integer division as the game has always done it: toward zero.
int Cell(int px) { return px / 32; }

void SetCamera(Game& g, int x1, int y1, int x2, int y2) {
  g.CameraMinX = S(x1); g.CameraMinY = S(y1); g.CameraMaxX = S(x2); g.CameraMaxY = S(y2);
}

// Moves the hero to map cell (dx, dy) inside the loaded map, the view as
// close to centring him as the camera range allows.
void MoveInside(Game& g, int dx, int dy) {
  g.ViewX = S(std::clamp<int>(dx - 5, std::min(g.CameraMinX, g.CameraMaxX), g.CameraMaxX));
  g.ViewY = S(std::clamp<int>(dy - 5, std::min(g.CameraMinY, g.CameraMaxY), g.CameraMaxY));
  g.HeroPxX = S(32 * (dx - g.ViewX - 1));
  g.HeroPxY = S(32 * (dy - g.ViewY - 1));
  BuildMapLayer(g, g.ViewX, g.ViewY);
}

// Camera modes: which part of a map the view may roam after an inner exit.
void CameraMode(Game& g, int map, int mode, int dy) {
  switch (map) {
    case 1:
      if (mode == 0) { SetCamera(g, -1, -1, 7, 35); g.BgOffsetX = 0; g.BgOffsetY = 0; }
      if (mode == 1) SetCamera(g, 17, -1, 25, 7);
      if (mode == 2) { SetCamera(g, 17, 17, 25, 35); g.BgOffsetX = 0; g.BgOffsetY = 100; }
      if (mode == 3) SetCamera(g, 35, -1, 35, 8);
      break;
    case 2: case 3: case 4: case 5:
      if (mode == 0) {
        if (map == 2) SetCamera(g, 0, -1, 7, 9);
        if (map == 3) SetCamera(g, 17, -1, 26, 8);
        if (map == 4) SetCamera(g, 17, 17, 25, 26);
        if (map == 5) SetCamera(g, 0, 19, 8, 26);
      } else {
        // The four shared rooms, each one screen.
        int x = -1 + 9 * (mode - 1);
        SetCamera(g, x, 35, x, 35);
      }
      break;
    case 9:
      if (mode == 0) SetCamera(g, -1, -1, 8, 35);
      if (mode == 2) SetCamera(g, 17, -1, 35, 26);
      break;
    case 12:
      if (mode == 0) { SetCamera(g, -1, -1, 7, 34); g.BgOffsetY = S(dy > 19 ? 200 : 30); }
      if (mode == 1) SetCamera(g, 17, 27, 35, 44);
      if (mode == 2) { SetCamera(g, 17, -1, 35, 17); g.BgOffsetY = 200; }
      if (mode == 4) { SetCamera(g, -1, 44, -1, 53); g.BgOffsetY = 30; }
      break;
    default:
      break;
  }
}

void Go(Game& g, int map, int mode, int dx, int dy, int facing = -1) {
  CameraMode(g, map, mode, dy);
  MoveInside(g, dx, dy);
  if (facing >= 0) g.HeroFacing = S(facing);
}

// A fixed screen: view and camera at (vx, vy).
void Fixed(Game& g, int vx, int vy) {
  SetCamera(g, vx, vy, vx, vy);
  g.ViewX = S(vx);
  g.ViewY = S(vy);
}

// The ruins' stair rooms: the camera fixed at a corner, arrival 5 across and
// 8 down from it.
void Corner(Game& g, int cx, int cy, int facing) {
  Fixed(g, cx, cy);
  MoveInside(g, cx + 5, cy + 8);
  g.HeroFacing = S(facing);
}

// The warp frame: the field without the hero, and the hero's cell drawn as a
// square of side s around the middle of his cell.
void DrawWarpFrame(Game& g, int s) {
  g.MSCREEN.Fill(0);
  int bg = g.BgPictureOfMap[g.MapNumber & 15];
  if (bg >= 0 && bg < static_cast<int>(g.HAIK.size()) && !g.HAIK[bg].Empty())
    BitBlt(g.DISPLAY, 0, 0, 288, 288, g.HAIK[bg], g.BgOffsetX, g.BgOffsetY, Rop::SrcCopy);
  else
    FillBox(g.DISPLAY, 0, 0, 287, 287, 0);
  BitBlt(g.DISPLAY, 0, 0, 352, 352, g.MASTER2, g.LayerOffsetX, g.LayerOffsetY, Rop::SrcAnd);
  BitBlt(g.DISPLAY, 0, 0, 352, 352, g.MASTER, g.LayerOffsetX, g.LayerOffsetY, Rop::SrcInvert);
  int sheet = g.MinaFlag() != 0 ? 8 : 20;
  int left = 32 * (Cell(g.HeroPxX) + 1) - (32 - s) / 2 - s;
  int top = 32 * (Cell(g.HeroPxY) + 1) - (32 - s) / 2 - s;
  int sx = 32 * g.HeroFrame, sy = 32 * g.HeroFacing;
  StretchBlt(g.DISPLAY, left, top, s, s, g.PLM[sheet], sx, sy, 32, 32, Rop::SrcAnd);
  StretchBlt(g.DISPLAY, left, top, s, s, g.PL[sheet], sx, sy, 32, 32, Rop::SrcInvert);
  DrawBox(g.DISPLAY, 0, 0, 287, 287, QbColor(15));
  BitBlt(g.MSCREEN, 8, 8, 288, 288, g.DISPLAY, 0, 0, Rop::SrcCopy);
}

// On the turning floor each arrow walks the way mirrored across the diagonal
// from bottom left to top right: left goes down, up goes right.
Direction AcrossTheDiagonal(Direction d) {
  switch (d) {
    case Direction::Left: return Direction::Down;
    case Direction::Down: return Direction::Left;
    case Direction::Right: return Direction::Up;
    case Direction::Up: return Direction::Right;
  }
  return d;
}

bool IsRough(int t) { return (t >= 34 && t <= 36) || (t >= 44 && t <= 46) || (t >= 54 && t <= 56); }

// The hero has finished a step on map cell (hx, hy).
void Arrive(Game& g) {
  const int hx = g.ViewX + 1 + Cell(g.HeroPxX);
  const int hy = g.ViewY + 1 + Cell(g.HeroPxY);
  const int t = g.Tile(hx, hy);
  int16_t& progress = g.ForestProgress();

  if (t == 40) {
    g.OnMagicCircle = -1;
    PlaySe(g, se::Confirm);
  } else {
    g.OnMagicCircle = 0;
  }
  if (t == 41) progress = 1;
  if (g.MapNumber == 10 || g.MapNumber == 11) {
    // The ring path of the last forest column, walked corner by corner.
    if (hx == 29 && hy == 11) {
      if (progress == 0) progress = 1;
      else if (progress == 4) progress = 5;
    }
    if (hx == 33 && hy == 11 && progress == 1) progress = 2;
    if (hx == 33 && hy == 24 && progress == 2) progress = 3;
    if (hx == 29 && hy == 24 && progress == 3) progress = 4;
  }

  if (t >= 70 && t < 90) {
    ScreenTransition(g, 0);
    if (t == 73) {
      if (hx == 13 && hy == 4) LoadMap(g, 2);
      else if (hx == 67 && hy == 5) LoadMap(g, 3);
      else if (hx == 55 && hy == 33) LoadMap(g, 5);
    } else if (t == 74) {
      LoadMap(g, 4);
    } else if (t == 78) {
      LoadMap(g, 12);
    } else if (t == 79) {
      LoadMap(g, 10);
    } else if (t == 83) {
      if (g.MinaFlag() != 0) {
        LoadMap(g, 25);
        g.StoryFlags[flag::NaturalWaterDrinks] = flag::TheDream;  // played at the end of this pass
      } else {
        LoadMap(g, 1);
      }
    } else {
      // An open door closes behind the hero as he goes through.
      if (t == 88) g.Tile(hx, hy) = 92;
      if (t == 89) g.Tile(hx, hy) = 93;
      TakeExit(g, g.MapNumber, S(hx), S(hy));
    }
    ScreenTransition(g, 1);
    return;
  }

  if (t >= 50 && t <= 53) {
    if (t == 52 || t == 53) {
      // A one-time warp: it dims as the hero is carried off.
      g.Tile(hx, hy) = 50;
      PlaySe(g, se::Open);
      BuildMapLayer(g, g.ViewX, g.ViewY);
      ComposeFieldView(g);
      WaitMs(g, 250);
    }
    PlaySe(g, se::Warp);
    g.ControlsRotated = 0;
    WarpTile(g, g.MapNumber, S(hx), S(hy));
    return;
  }

  g.RoughGround = IsRough(t) ? -1 : 0;
  g.ControlsRotated = t == 42 ? -1 : 0;

  if ((g.MapNumber == 10 || g.MapNumber == 11) && g.ViewY == 0 && g.ViewX < 26) {
    // Off the top of a forest column: back in at the bottom, of the next
    // column unless something was stepped on. The rows match, so the layer
    // needs no rebuild.
    if (progress == 0) {
      if (g.ViewX == -1) g.ViewX = 8;
      else if (g.ViewX == 8) g.ViewX = 17;
      else if (g.ViewX == 17) g.ViewX = 26;
    }
    g.CameraMinX = g.CameraMaxX = g.ViewX;
    g.ViewY = 26;
    progress = 0;
  }

  const bool guardsStand = g.StoryFlags[flag::SuccubusBeaten] == 0 || g.StoryFlags[flag::DeathKnightBeaten] == 0;
  if (g.MapNumber == 12 && guardsStand && g.CameraMinX == 17 && g.CameraMinY == -1 && hx > 29 && hx < 33 &&
      hy == 11) {
    g.ViewY = 11;  // the looping corridor: the same rows again further down
  }

  if (g.StepCounter % 5 == 0 && g.ArmorId == 12 && g.GameState == StateField && g.Hp < g.MaxHp) {
    ++g.Hp;
    DrawStatusPanel(g);
  }
  if (g.StepCounter < 500) ++g.StepCounter;
  if (g.DebugFlags[2] == -1 || g.GameState != StateField) g.StepCounter = 0;

  if (g.MapNumber == 0 || g.MapNumber > 5) {
    int rate = g.RoughGround == -1 ? 10 : 5;
    if ((g.MapNumber == 12 && g.ViewX <= 16) || ((g.MapNumber == 10 || g.MapNumber == 11) && g.ViewX == 35) ||
        (g.MapNumber == 9 && g.ViewX > 17 && g.ViewY == 35) || g.ArmorId == 29 ||
        g.MapNumber == 8)  // the Spring Grove is a safe place
      rate = 0;
    int r = RandomRange(g, 1, 100);
    if (rate >= r && g.StepCounter > 8) {
      g.StepCounter = 0;
      RunBattle(g, -1, 0);
    }
  }
}

// Starts a step when a direction is asked for, or reacts to what is in the way.
void StartStep(Game& g) {
  g.MoveDX = g.MoveDY = 0;
  int16_t& dir = g.RequestedDirection();
  if (g.GameState == StateField) {
    // Later keys win: down is checked last.
    const bool turned = g.ControlsRotated == -1;
    for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down})
      if (g.KeyFlags[ArrowKey(d)] == 1) dir = StepCode(turned ? AcrossTheDiagonal(d) : d);
  }
  const std::optional<Direction> way = DirectionOfStep(dir);
  if (!way) return;
  g.MoveDX = S(StepX(*way));
  g.MoveDY = S(StepY(*way));
  g.HeroFacing = FacingRow(*way);
  const int m = Cell(g.HeroPxX) + g.MoveDX, n = Cell(g.HeroPxY) + g.MoveDY;
  dir = 0;
  const int tx = g.ViewX + m + 1, ty = g.ViewY + n + 1;
  const int t = g.Tile(tx, ty), o = g.Object(tx, ty);

  if (t < 90 && o == 0) {
    g.StepFramesLeft() = 8;
    const bool covering = t >= 60 && t <= 69;
    if (covering && g.CoverActive == 0 && g.CoverPhase == 0) {
      g.CoverActive = -1;
      g.CoverPhase = 1;
      g.CoverTile = S(t);
      g.CoverPxX = S(32 * m);
      g.CoverPxY = S(32 * n);
    } else if (!covering && g.CoverActive == -1 && g.CoverPhase == 2) {
      // Stepping out: the cover stays on the cell being left.
      g.CoverPxX = S(32 * Cell(g.HeroPxX));
      g.CoverPxY = S(32 * Cell(g.HeroPxY));
      g.CoverTile = g.Tile(g.ViewX + 1 + Cell(g.HeroPxX), g.ViewY + 1 + Cell(g.HeroPxY));
      g.CoverPhase = 3;
    }
    const bool scroll = (g.MoveDX == -1 && g.HeroPxX < 160 && g.CameraMinX < g.ViewX) ||
                        (g.MoveDY == -1 && g.HeroPxY < 160 && g.CameraMinY < g.ViewY) ||
                        (g.MoveDX == 1 && g.HeroPxX > 96 && g.ViewX < g.CameraMaxX) ||
                        (g.MoveDY == 1 && g.HeroPxY > 96 && g.ViewY < g.CameraMaxY);
    g.MotionPhase() = scroll ? 2 : 1;
    return;
  }

  if (o >= 1) {
    TalkTo(g, g.MapNumber, S(tx), S(ty), S(o));
  } else if (t == 90) {
    g.Tile(tx, ty) = 91;
    PlaySe(g, se::Open);
    BuildMapLayer(g, g.ViewX, g.ViewY);
    ComposeFieldView(g);
    OpenChest(g, g.MapNumber, S(tx), S(ty));
  } else if (t == 92 || t == 93) {
    g.Tile(tx, ty) = static_cast<uint8_t>(t - 4);
    PlaySe(g, se::Open);
    BuildMapLayer(g, g.ViewX, g.ViewY);
  }
}

void AdvanceStep(Game& g) {
  if (g.MotionPhase() == 1) {
    g.HeroPxX = S(g.HeroPxX + 4 * g.MoveDX);
    g.HeroPxY = S(g.HeroPxY + 4 * g.MoveDY);
  } else {
    g.LayerOffsetX = S(g.LayerOffsetX + 4 * g.MoveDX);
    g.LayerOffsetY = S(g.LayerOffsetY + 4 * g.MoveDY);
    g.CoverPxX = S(g.CoverPxX - 4 * g.MoveDX);
    g.CoverPxY = S(g.CoverPxY - 4 * g.MoveDY);
  }
  int16_t& left = g.StepFramesLeft();
  if (left > 3 && left < 7) g.HeroFrame = g.FootToggle() == 0 ? 1 : 2;
  if (--left > 0) return;

  if (g.MotionPhase() == 2) {
    g.ViewX = S(g.ViewX + g.MoveDX);
    g.ViewY = S(g.ViewY + g.MoveDY);
    g.LayerOffsetX = g.LayerOffsetY = 32;
    BuildMapLayer(g, g.ViewX, g.ViewY);
  }
  if (g.CoverActive == -1) {
    if (g.CoverPhase == 1) {
      g.CoverPhase = 2;
    } else if (g.CoverPhase == 3) {
      g.CoverPhase = 0;
      g.CoverActive = 0;
    }
  }
  Arrive(g);
  g.MotionPhase() = 0;
  g.HeroFrame = 0;
  g.FootToggle() = S(1 - g.FootToggle());
}

// The princess wakes in the villain's castle: it was all a dream.
void DreamEnding(Game& g) {
  g.HeroFacing = FacingRow(Direction::Down);
  g.HeroFrame = 4;
  ComposeFieldView(g);
  ShowMessage(g, g.MESW, Tr(g, "message", "sミナs&・・・ううん・・・・"));
  g.HeroFacing = FacingRow(Direction::Left);
  g.HeroFrame = 4;
  ComposeFieldView(g);
  ShowMessage(g, g.MESW, Tr(g, "message", "sミナs&・・・夢だったの・・・"));
  ShowMessage(g, g.MESW, Tr(g, "message", "sミナs&・・・・助けて・・・{hero}・・・・", {{"hero", g.HeroName}}));
  ScreenTransition(g, 0);
  g.GameState = StateEnding;
  PlayBgm(g, bgm::Ending);
}

}  // namespace

void FieldStep(Game& g) {
  if (g.MotionPhase() == 0) StartStep(g);
  else if (g.MotionPhase() == 1 || g.MotionPhase() == 2) AdvanceStep(g);

  if (g.GameState != StateTitle) ComposeFieldView(g);
  if (g.StoryFlags[flag::NaturalWaterDrinks] == flag::TheDream) {
    DreamEnding(g);
  } else if (g.KeyFlags[key::Confirm] == 1 && g.GameState == StateField) {
    PlaySe(g, se::Confirm);
    g.KeyFlags[key::Confirm] = 0;
    FieldMenu(g);
  }
  // Between passes the field reads the arrows again once the hero stands still.
  if (g.GameState == StateField) {
    bool idle = g.MotionPhase() == 0;
    g.Waiting = {idle ? WaitKind::Field : WaitKind::None, idle ? "field" : "", -1, 0};
  }
}

void TakeExit(Game& g, int16_t map, int16_t x, int16_t y) {
  g.StepCounter = 0;
  const ExitRow* row = FindExitRow(map, x, y);
  if (!row) return;  // an exit cell without a row: nothing happens
  switch (row->kind) {
    case ExitKind::Load:
      LoadMap(g, row->a);
      break;
    case ExitKind::LoadAs:
      // Back to the overworld at the mouth the hero came out of.
      g.MapNumber = row->dx;
      LoadMap(g, row->a);
      break;
    case ExitKind::LoadRough:
      LoadMap(g, row->a);
      g.RoughGround = -1;  // out of the trees into the woods around them
      break;
    case ExitKind::Move:
      Go(g, map, row->a, row->dx, row->dy, row->facing);
      break;
    case ExitKind::Corner:
      Corner(g, row->dx, row->dy, row->facing);
      break;
    case ExitKind::Fixed:
      Fixed(g, row->vx, row->vy);
      MoveInside(g, row->dx, row->dy);
      break;
    case ExitKind::Rescue:
      Fixed(g, row->vx, row->vy);
      if (g.StoryFlags[flag::PrincessRescued] != 0) {
        MoveInside(g, row->dx, row->dy);
      } else {
        // The princess's cell: the rescue scene takes over from here.
        g.GameState = StateRescue;
        g.SceneActorY = -50;
        g.MapBgm = bgm::Silence;
        g.HeroPxY = -32;
        BuildMapLayer(g, g.ViewX, g.ViewY);
      }
      break;
  }
}

std::span<const ExitRow> ExitRows() {
  static constexpr ExitRow kRows[] = {
#define ROW(map, x1, x2, y, kind, a, dx, dy, facing, vx, vy) \
  {map, x1, x2, y, ExitKind::kind, a, dx, dy, facing, vx, vy},
#include "field/exit_rows.inc"
#include "state/keys.h"
#include "state/story_flags.h"
#undef ROW
  };
  return kRows;
}

const ExitRow* FindExitRow(int map, int x, int y) {
  if (map == 7) map = 6;
  if (map == 11) map = 10;
  for (const ExitRow& r : ExitRows())
    if (r.map == map && x >= r.x1 && x <= r.x2 && (r.y == -1 || r.y == y)) return &r;
  return nullptr;
}

void WarpTile(Game& g, int16_t map, int16_t x, int16_t y) {
  g.StepCounter = 0;
  for (int s = 32; s >= 2; s -= 2) {
    DrawWarpFrame(g, s);
    WaitMs(g, 20);
  }
  if (map == 12) {
    int col = 4, row = 4;
    if (x == 43 && y == 25) {
      g.ViewX = 35; g.ViewY = 44; row = 5;
      SetCamera(g, 17, 27, 35, 43);
    } else if (x == 19 && y == 4) {
      Fixed(g, 8, 44);
    } else {
      if (g.ViewX == 8 && g.ViewY == 44) {
        g.ViewX = 26; g.ViewY = 44; row = 6;
      } else {
        g.ViewX = 25; g.ViewY = 34;
      }
      SetCamera(g, 17, 27, 35, 44);
    }
    g.HeroPxX = S(32 * col);
    g.HeroPxY = S(32 * row);
  }
  BuildMapLayer(g, g.ViewX, g.ViewY);
  for (int s = 192; s >= 38; s -= 6) {
    DrawWarpFrame(g, s);
    WaitMs(g, 10);
  }
}

}  // namespace zv
