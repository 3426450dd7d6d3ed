#include "gfx/field_view.h"

#include <algorithm>

#include "state/game.h"
#include "state/story_flags.h"

namespace zv {

namespace {

const Surface& Background(Game& g) {
  int i = g.BgPictureOfMap[g.MapNumber & 15];
  if (i < 0 || i >= static_cast<int>(g.HAIK.size())) i = 0;
  return g.HAIK[i];
}

// The background (an empty one leaves black) with the map layer over it at
// the scroll offset: one pass over DISPLAY instead of three.
// `also` takes the rows on to another surface as they are made.
void DrawBackgroundAndLayer(Game& g, const AlsoCopy* also = nullptr) {
  const Surface& bg = Background(g);
  // A mask as the layer was built is whole cells: 32 alike rows each.
  bool cells = g.layerMaskVersion != 0 && g.layerMaskVersion == g.MASTER2.version;
  CopyUnderLayer(g.DISPLAY, bg.Empty() ? nullptr : &bg, 0, 0, 0, 288, 288, g.BgOffsetX, g.BgOffsetY, g.MASTER2,
                 g.MASTER, 0, 0, 352, 352, g.LayerOffsetX, g.LayerOffsetY, cells ? 32 : 0, also);
}

// Rectangles of DISPLAY drawn over after the composition, to be copied on to
// the screen.
struct Drawn {
  int x[4], y[4], w[4], h[4], n = 0;
  void Add(int rx, int ry, int rw, int rh) {
    if (rw < 0) { rx += rw; rw = -rw; }
    if (rh < 0) { ry += rh; rh = -rh; }
    if (n < 4) { x[n] = rx; y[n] = ry; w[n] = rw; h[n] = rh; ++n; return; }
    // More than expected: grow the last one to cover this one too.
    int x0 = std::min(x[3], rx), y0 = std::min(y[3], ry);
    w[3] = std::max(x[3] + w[3], rx + rw) - x0;
    h[3] = std::max(y[3] + h[3], ry + rh) - y0;
    x[3] = x0;
    y[3] = y0;
  }
};

FieldViewInputs CurrentInputs(Game& g) {
  FieldViewInputs in;
  uint64_t v = std::max({Background(g).version, g.MASTER.version, g.MASTER2.version, g.PART.version});
  for (size_t i = 0; i < g.PL.size(); ++i) v = std::max({v, g.PL[i].version, g.PLM[i].version});
  in.pictures = v;
  in.display = g.DISPLAY.version;
  in.screen = g.MSCREEN.version;
  int i = g.BgPictureOfMap[g.MapNumber & 15];
  in.place = {static_cast<int16_t>(i), g.BgOffsetX, g.BgOffsetY, g.LayerOffsetX, g.LayerOffsetY, g.GameState,
              g.SceneActorX, g.SceneActorY, g.SceneActorRow, g.SceneActorCol, g.ActorWithPrincess(),
              g.ActorGrowing(), g.StoryFlags[flag::EpiloguePlays], g.MinaFlag(), g.CoverActive, g.CoverPhase,
              g.CoverTile, g.CoverPxX, g.CoverPxY, g.HeroFrame, g.HeroFacing, g.HeroPxX, g.HeroPxY, g.RoughGround,
              static_cast<int16_t>(g.DISPLAY.w), static_cast<int16_t>(g.DISPLAY.h)};
  return in;
}

// Form A sprite cell: mask with AND, picture with XOR.
void Sprite(Game& g, Surface& dst, int sheet, int sx, int sy, int w, int h, int dx, int dy) {
  if (sheet < 0 || sheet >= static_cast<int>(g.PL.size())) return;
  BitBlt(dst, dx, dy, w, h, g.PLM[sheet], sx, sy, Rop::SrcAnd);
  BitBlt(dst, dx, dy, w, h, g.PL[sheet], sx, sy, Rop::SrcInvert);
}

// The play area: the top-left 288 x 288 of DISPLAY, shown at (8, 8).
constexpr int kPlay = 288;

// Draws something over the composed view in the w x h box at (x, y), keeping
// it inside the play area: a hero on the bottom row of cells, a person
// walking out of the picture or a covering cell half off the edge would
// otherwise leave pieces below or beside the view (DISPLAY is larger once
// the full-screen pictures have been shown, and the screen has the message
// window and panels there). `draw(surface, x, y)` draws the box with its top-
// left corner at (x, y). What lands inside is noted in `drawn` for the screen.
template <class Draw>
void DrawInPlay(Game& g, Drawn& drawn, int x, int y, int w, int h, Draw draw) {
  if (w <= 0 || h <= 0) return;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, kPlay), y1 = std::min(y + h, kPlay);
  if (x1 <= x0 || y1 <= y0) return;
  if (x0 == x && y0 == y && x1 == x + w && y1 == y + h) {
    draw(g.DISPLAY, x, y);
  } else {
    // Across the edge: drawn on a copy of the box, and only the part inside
    // goes back.
    Surface box(w, h);
    BitBlt(box, 0, 0, w, h, g.DISPLAY, x, y, Rop::SrcCopy);
    draw(box, 0, 0);
    BitBlt(g.DISPLAY, x0, y0, x1 - x0, y1 - y0, box, x0 - x, y0 - y, Rop::SrcCopy);
  }
  drawn.Add(x0, y0, x1 - x0, y1 - y0);
}

// A sprite cell of sheet `sheet` from (sx, sy) drawn w x h at (x, y), inside the play area.
void SpriteInPlay(Game& g, Drawn& drawn, int sheet, int sx, int sy, int w, int h, int x, int y) {
  if (sheet < 0 || sheet >= static_cast<int>(g.PL.size())) return;
  DrawInPlay(g, drawn, x, y, w, h,
             [&](Surface& s, int dx, int dy) { Sprite(g, s, sheet, sx, sy, w, h, dx, dy); });
}

void SceneActors(Game& g, Drawn& drawn) {
  int x = g.SceneActorX, y = g.SceneActorY;
  switch (g.GameState) {
    case 2:
      if (g.ActorWithPrincess() != 0) {
        // The princess leaving the throne room at the end of the opening.
        SpriteInPlay(g, drawn, 8, 32 * g.SceneActorCol, 32 * g.SceneActorRow, 32, 32, x, y);
        break;
      }
      SpriteInPlay(g, drawn, 18, 0, 0, 64, 64, x, y);
      break;
    case 3: {
      int sheet = g.StoryFlags[flag::EpiloguePlays] == 1 ? 21 : 8;
      SpriteInPlay(g, drawn, sheet, 32 * g.SceneActorCol, 32 * g.SceneActorRow, 32, 32, x, y);
      break;
    }
    case 4:
      if (g.ActorGrowing() == 1) {
        // The villain shrinks away: cell (0, 64) drawn at a square of side s.
        int s = g.SceneActorRow;
        int dx = x - (32 - s) / 2 - s, dy = y - (32 - s) / 2 - s;
        DrawInPlay(g, drawn, dx, dy, s, s, [&](Surface& d, int bx, int by) {
          StretchBlt(d, bx, by, s, s, g.PLM[9], 0, 64, 32, 32, Rop::SrcAnd);
          StretchBlt(d, bx, by, s, s, g.PL[9], 0, 64, 32, 32, Rop::SrcInvert);
        });
      } else {
        SpriteInPlay(g, drawn, 9, 0, 32 * g.SceneActorCol, 32, 32, x, y);
        if (g.ActorWithPrincess() != 0) SpriteInPlay(g, drawn, 8, 96, 0, 32, 32, x + 16, y);
      }
      break;
    case 5:
      SpriteInPlay(g, drawn, 8, 32 * g.SceneActorCol, 32 * g.SceneActorRow, 32, 32, x, y);
      break;
    case 6:
    case 8:
      SpriteInPlay(g, drawn, 9, 0, 32 * g.SceneActorCol, 32, 32, x, y);
      break;
    default:
      break;
  }
}

}  // namespace

void PlaceObject(Game& g, int index, int sheet, int x, int y, int facing) {
  if (index < 0 || index > 30 || x < 0 || x > 255 || y < 0 || y > 255) return;
  MapObject& o = g.ObjectTable[index];
  o.x = static_cast<int16_t>(x);
  o.y = static_cast<int16_t>(y);
  o.facing = static_cast<int16_t>(facing);
  o.sheet = static_cast<int16_t>(sheet);
  o.frame = 0;
  o.homeFacing = static_cast<int16_t>(facing);
  g.Object(x, y) = static_cast<uint8_t>(index);
}

void BuildMapLayer(Game& g, int16_t& viewX, int16_t& viewY) {
  // Both layers start black. When the 11 x 11 cells cover them exactly,
  // each cell is written once instead of clearing everything first.
  const bool cellsCover = g.MASTER.w == 352 && g.MASTER.h == 352 && g.MASTER2.w == 352 && g.MASTER2.h == 352;
  if (!cellsCover) {
    g.MASTER2.Fill(0);
    g.MASTER.Fill(0);
  }
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      int x = (viewX + j) & 255, y = (viewY + i) & 255;
      int dx = 32 * j, dy = 32 * i;
      int t = g.Tile(x, y);
      if (t == 99) {
        FillBox(g.MASTER2, dx, dy, dx + 31, dy + 31, 0xFFFFFF);
        if (cellsCover) FillBox(g.MASTER, dx, dy, dx + 31, dy + 31, 0);
      } else {
        const int sx = 32 * (t / 10), sy = 32 * (t % 10);
        if (cellsCover) {
          FillBox(g.MASTER2, dx, dy, dx + 31, dy + 31, 0);
          if (sx + 32 > g.PART.w || sy + 32 > g.PART.h) FillBox(g.MASTER, dx, dy, dx + 31, dy + 31, 0);
        }
        BitBlt(g.MASTER, dx, dy, 32, 32, g.PART, sx, sy, Rop::SrcCopy);
      }
      int n = g.Object(x, y);
      if (n != 0 && n <= 30) {
        const MapObject& o = g.ObjectTable[n];
        Sprite(g, g.MASTER, o.sheet, 32 * o.frame, 32 * o.facing, 32, 32, dx, dy);
      }
    }
  }
  g.layerMaskVersion = g.MASTER2.version;
  // The frame starts black; where the layer covers it, composing it writes
  // every pixel of it anyway, and only what lies beyond (a back buffer left
  // larger by another screen) is cleared.
  const bool layerCovers = cellsCover && g.LayerOffsetX >= 0 && g.LayerOffsetX <= 64 && g.LayerOffsetY >= 0 &&
                           g.LayerOffsetY <= 64;
  if (!layerCovers) {
    g.DISPLAY.Fill(0);
  } else {
    if (g.DISPLAY.w > 288) FillBox(g.DISPLAY, 288, 0, g.DISPLAY.w - 1, g.DISPLAY.h - 1, 0);
    if (g.DISPLAY.h > 288) FillBox(g.DISPLAY, 0, 288, 287, g.DISPLAY.h - 1, 0);
  }
  DrawBackgroundAndLayer(g);
}

void ComposeFieldView(Game& g) {
  // Standing still: the screen already shows this very frame.
  FieldViewInputs in = CurrentInputs(g);
  if (g.fieldViewShown && in == g.lastFieldView) return;
  // The composed rows go on to the screen as they are made; what is drawn
  // over them afterwards follows as the few rectangles it covers.
  const AlsoCopy toScreen{&g.MSCREEN, 0, 0, 288, 288, 8, 8};
  DrawBackgroundAndLayer(g, &toScreen);
  Drawn drawn;
  SceneActors(g, drawn);
  if (!(g.CoverActive == -1 && g.CoverPhase == 2)) {
    int sheet = g.MinaFlag() != 0 ? 8 : 20;
    int h = g.RoughGround == -1 ? 20 : 32;
    SpriteInPlay(g, drawn, sheet, 32 * g.HeroFrame, 32 * g.HeroFacing, 32, h, g.HeroPxX, g.HeroPxY);
  }
  if (g.CoverActive == -1) {
    const int t = g.CoverTile;
    DrawInPlay(g, drawn, g.CoverPxX, g.CoverPxY, 32, 32, [&](Surface& s, int dx, int dy) {
      BitBlt(s, dx, dy, 32, 32, g.PART, 32 * (t / 10), 32 * (t % 10), Rop::SrcCopy);
    });
  }
  DrawBox(g.DISPLAY, 0, 0, kPlay - 1, kPlay - 1, 0xFFFFFF);
  // Every rectangle lies inside the play area, so the copies stay inside the
  // frame at (8, 8)..(295, 295).
  for (int i = 0; i < drawn.n; ++i)
    CopyRect(g.MSCREEN, 8 + drawn.x[i], 8 + drawn.y[i], drawn.w[i], drawn.h[i], g.DISPLAY, drawn.x[i], drawn.y[i]);
  DrawBox(g.MSCREEN, 8, 8, 295, 295, 0xFFFFFF);
  g.lastFieldView = CurrentInputs(g);
  g.fieldViewShown = true;
}

}  // namespace zv
