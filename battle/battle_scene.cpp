// The battle scene: the background, the enemy standing on it, the hit shake
// and the animation every technique plays.
#include "battle/battle_scene.h"

#include <cmath>
#include <functional>

#include "audio/audio.h"
#include "data/random.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/story_flags.h"

namespace zv {

namespace {

constexpr int kScene = 288;  // the scene is a 288 x 288 square on DISPLAY

bool ValidEnemy(int e) { return e >= 1 && e <= 26; }
bool ValidToku(int n) { return n >= 0 && n < 30; }

// The battle background, copied plainly with its top edge at row dy.
void CopyBackground(Game& g, int dy) {
  int b = g.BattleBackground;
  if (b < 0 || b >= static_cast<int>(g.HAI.size())) return;
  BitBlt(g.DISPLAY, 0, dy, kScene, kScene, g.HAI[b], 0, 0, Rop::SrcCopy);
}

// The enemy at its rectangle: mask, then picture. The mask alone shows the
// enemy as a white shape.
void DrawEnemy(Game& g, int e, bool silhouette) {
  if (!ValidEnemy(e)) return;
  BitBlt(g.DISPLAY, g.EnemyPicX, g.EnemyPicY, g.EnemyPicW, g.EnemyPicH, g.ENM[e], 0, 0, Rop::SrcPaint);
  if (!silhouette)
    BitBlt(g.DISPLAY, g.EnemyPicX, g.EnemyPicY, g.EnemyPicW, g.EnemyPicH, g.EN[e], 0, 0, Rop::SrcAnd);
}

void Outline(Game& g) { DrawBox(g.DISPLAY, 0, 0, kScene - 1, kScene - 1, QbColor(15)); }

// Clears the visible screen and shows the composed scene at (8, 8).
void Present(Game& g) {
  g.MSCREEN.Fill(0);
  Outline(g);
  BitBlt(g.MSCREEN, 8, 8, kScene, kScene, g.DISPLAY, 0, 0, Rop::SrcCopy);
}

// Effect picture n (or a cell of it) stretched to a rectangle; a negative
// width draws it mirrored.
void DrawToku(Game& g, int n, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
  if (!ValidToku(n)) return;
  StretchBlt(g.DISPLAY, x, y, w, h, g.TOKUM[n], sx, sy, sw, sh, Rop::SrcPaint);
  StretchBlt(g.DISPLAY, x, y, w, h, g.TOKU[n], sx, sy, sw, sh, Rop::SrcAnd);
}
void DrawToku(Game& g, int n, int x, int y, int w, int h) {
  if (!ValidToku(n)) return;
  DrawToku(g, n, x, y, w, h, 0, 0, g.TOKU[n].w, g.TOKU[n].h);
}
void DrawToku(Game& g, int n, int x, int y) {
  if (!ValidToku(n)) return;
  DrawToku(g, n, x, y, g.TOKU[n].w, g.TOKU[n].h);
}

// A whole-scene picture (TOKU 25, 26) scrolled upwards by `offset` rows and
// wrapped: rows offset..287 at the top, rows 0..offset-1 below them.
void DrawScrolled(Game& g, int n, int offset) {
  const Surface& s = g.TOKU[n];
  BitBlt(g.DISPLAY, 0, 0, kScene, kScene - offset, s, 0, offset, Rop::SrcCopy);
  BitBlt(g.DISPLAY, 0, kScene - offset, kScene, offset, s, 0, 0, Rop::SrcCopy);
}

// One cell of the digit strip TOKU 28 in a slot window. The strip comes as a
// sprite on white with a white-on-black mask; the slot combines the pair the
// other way round (mask with AND, picture with XOR), so it uses the inverted
// mask and the digit on black, which puts the digit straight onto the scene.
void DrawDigit(Game& g, int digit, int x, int y) {
  const Surface& pic = g.TOKU[28];
  const Surface& mask = g.TOKUM[28];
  if (pic.w < 320 || pic.h < 32 || mask.w != pic.w || mask.h != pic.h) return;
  Surface andMask(32, 32), xorPic(32, 32);
  for (int yy = 0; yy < 32; ++yy)
    for (int xx = 0; xx < 32; ++xx) {
      uint32_t m = mask.At(32 * digit + xx, yy);
      andMask.At(xx, yy) = ~m & 0xFFFFFF;
      xorPic.At(xx, yy) = pic.At(32 * digit + xx, yy) & m;
    }
  StretchBlt(g.DISPLAY, x, y, 96, 96, andMask, 0, 0, 32, 32, Rop::SrcAnd);
  StretchBlt(g.DISPLAY, x, y, 96, 96, xorPic, 0, 0, 32, 32, Rop::SrcInvert);
}

// One run of an effect: the enemy it is played on, who acts, the silhouette
// switch and the up-and-down bob of the enemy.
struct Effect {
  Game& g;
  int e;
  int actor;
  bool silhouette = false;
  bool bobUp = true;
  int16_t savedY = 0;  // where the enemy stands when no effect moves it

  int16_t R(int lo, int hi) { return RandomRange(g, lo, hi); }
  void Redraw() {
    g.DISPLAY.Fill(0);
    CopyBackground(g, 0);
    DrawEnemy(g, e, silhouette);
  }
  // -5 on one frame, +5 on the next.
  void Bob() {
    g.EnemyPicY = static_cast<int16_t>(g.EnemyPicY + (bobUp ? -5 : 5));
    bobUp = !bobUp;
  }
  void Show(int ms) {
    Present(g);
    WaitMs(g, ms);
  }

  // Frames that each show one picture (or a cell pair) at a fixed rectangle.
  void Sequence(std::initializer_list<int> pics, int x, int y, int w, int h, int ms) {
    for (int n : pics) {
      Redraw();
      DrawToku(g, n, x, y, w, h);
      Show(ms);
    }
  }
  // Two pictures shown by turns, unscaled or stretched.
  void Alternate(int first, int frames, int ms, bool bob, int x, int y, int w, int h) {
    for (int i = 0; i < frames; ++i) {
      if (bob) Bob();
      Redraw();
      DrawToku(g, first + (i & 1), x, y, w, h);
      Show(ms);
    }
  }
  // The scene filled with a colour, then shown normally (or the enemy as a
  // white silhouette, then normally).
  void Flash(int ms, const std::function<int()>& colour, bool enemySilhouette) {
    for (int i = 0; i < 11; ++i) {
      if (enemySilhouette) {
        silhouette = true;
        Redraw();
        silhouette = false;
      } else {
        FillBox(g.DISPLAY, 0, 0, kScene - 1, kScene - 1, QbColor(colour()));
      }
      Show(ms);
      Redraw();
      Show(ms);
    }
  }
  // A full-scene picture that scrolls by 50 rows a frame for 101 frames.
  void Scroll(int n, bool withEnemy, int flashColour) {
    int offset = 0;
    for (int i = 0; i < 101; ++i) {
      g.DISPLAY.Fill(0);
      if (ValidToku(n)) DrawScrolled(g, n, offset);
      if (withEnemy) {
        Bob();
        if (ValidEnemy(e))
          BitBlt(g.DISPLAY, g.EnemyPicX, g.EnemyPicY, g.EnemyPicW, g.EnemyPicH, g.EN[e], 0, 0, Rop::SrcAnd);
      }
      if (flashColour >= 0) g.WindowBackColour = static_cast<int16_t>(i % 2 == 0 ? flashColour : 0);
      Show(30);
      offset += 50;
      if (offset > kScene) offset = 0;
    }
    g.WindowBackColour = 0;
  }
  // A growing ball (27 and 37).
  void GrowingBall(int n) {
    for (int i = 0; i <= 20; ++i) {
      int v = 10 + 5 * i, t = 90 + 4 * i;
      Redraw();
      DrawToku(g, n, 145 - v, t + 50 - v, 2 * v, 2 * v);
      Show(50);
    }
  }
  void Charge();
  void Ripple();
  void Slot();
  void Play(int id);
};

// V-shine II, first phase: the four colour cells of the V blades, faster
// and faster.
void Effect::Charge() {
  int s = 0;
  for (int d = 60; d >= 10; d -= 2) {
    PlaySe(g, se::Slash);
    for (int n = 15; n <= 16; ++n) {
      Bob();
      Redraw();
      DrawToku(g, n, 50, g.EnemyPicY + g.EnemyPicH / 2 - 100, 200, 200, 100 * s, 0, 100, 100);
      Show(d);
    }
    s = (s + 1) % 4;
  }
}

// V-shine II, second phase: the enemy's rows swing sideways on a sine wave
// whose amplitude grows to 31 and falls back to 1.
void Effect::Ripple() {
  int amplitude = 1, step = 5, angle = 0;
  while (amplitude > 0) {
    Redraw();
    if (ValidEnemy(e)) {
      for (int y = 0; y <= kScene; ++y) {
        angle += 15;
        if (angle > 360) angle = 0;
        int x = g.EnemyPicX + static_cast<int>(std::lrint(amplitude * std::sin(angle * 3.14159 / 180)));
        BitBlt(g.DISPLAY, x, g.EnemyPicY + y, g.EnemyPicW, 1, g.ENM[e], 0, y, Rop::SrcPaint);
        BitBlt(g.DISPLAY, x, g.EnemyPicY + y, g.EnemyPicW, 1, g.EN[e], 0, y, Rop::SrcAnd);
      }
    }
    Show(5);
    amplitude += step;
    if (amplitude > 30) step = -1;
  }
}

// The 99 slot: two spinning digits that stop on the damage number.
void Effect::Slot() {
  int n = 1;
  for (int c = 0; c <= 100; ++c) {
    Redraw();
    if (c <= 70) {
      n = R(1, 99);
      PlaySe(g, se::Grind);
    }
    if (c <= 70 || c % 2 == 0) {
      DrawDigit(g, n / 10, 50, 96);
      DrawDigit(g, n % 10, 150, 96);
    }
    Show(50);
  }
  g.StoryFlags[flag::SlotMachineNumber] = static_cast<int16_t>(n);
}

void Effect::Play(int id) {
  switch (id) {
    case 1:  // vacuum slash
      PlaySe(g, se::Slash);
      Sequence({7, 8}, 0, 0, 300, 200, 200);
      break;
    case 2:  // cross slash
      PlaySe(g, se::Slash);
      Sequence({9, 10}, 50, 0, 200, 300, 200);
      break;
    case 3:  // gale wave: flies away and shrinks
      PlaySe(g, se::Gale);
      for (int i = 0; i <= 20; ++i) {
        int v = -60 + 3 * i, t = 270 - 7 * i;
        Redraw();
        DrawToku(g, 21, 100 + 3 * v, t + v, 90 - 6 * v, 30 - 2 * v);
        Show(30);
      }
      break;
    case 4:  // ice shards
      PlaySe(g, se::Ice);
      for (int i = 0; i < 26; ++i) {
        if (actor == 0) Bob();
        Redraw();
        for (int k = 0; k < 6; ++k) {
          int s = R(0, 5);
          int x = R(-30, 300 - 5 * s);
          int y = R(-30, 270 - 5 * s);
          DrawToku(g, 22, x, y, 32 + 5 * s, 32 + 5 * s);
        }
        Show(50);
      }
      break;
    case 5:  // V-shine
      PlaySe(g, se::Slash);
      for (int n = 15; n <= 16; ++n) {
        Redraw();
        DrawToku(g, n, 50, g.EnemyPicY + g.EnemyPicH / 2 - 100, 200, 200, 0, 0, 100, 100);
        Show(150);
      }
      break;
    case 6:  // ruin force: a shrinking orb drifting right
      PlaySe(g, se::Dark);
      for (int i = 0; i <= 30; ++i) {
        int v = -60 + 3 * i;
        Redraw();
        DrawToku(g, 27, 47 + 3 * i, 110, 100 - 2 * v, 100 - 2 * v);
        Show(40);
      }
      break;
    case 7:  // healing: light green flashes, or the enemy glowing white
      PlaySe(g, se::Heal);
      Flash(40, [] { return 10; }, actor == 1);
      break;
    case 8:  // fire pillar
      PlaySe(g, se::Fire);
      Alternate(5, 11, 100, false, 84, 60, 132, 206);
      break;
    case 10:  // thunder
      PlaySe(g, se::Lightning);
      Sequence({2, 3, 4}, 0, 0, 180, 265, 100);
      break;
    case 11:  // holy light storm over the enemy
      PlaySe(g, se::Boom);
      ScreenTransition(g, 5);
      Scroll(25, true, -1);
      g.EnemyPicY = savedY;
      bobUp = true;
      Redraw();
      Present(g);
      ScreenTransition(g, 5);
      break;
    case 12:  // yellow flashes
      PlaySe(g, se::PowerUp);
      Flash(40, [] { return 14; }, actor == 1);
      break;
    case 14:  // ki bullet
      for (int i = 0; i < 16; ++i) {
        PlaySe(g, se::Grind);
        Bob();
        Redraw();
        DrawToku(g, i & 1, 97, 75);
        Show(50);
      }
      break;
    case 16:  // ki bullets all over the scene
      for (int i = 0; i < 31; ++i) {
        PlaySe(g, se::Grind);
        Bob();
        Redraw();
        int x = R(20, 200);
        int y = R(0, 150);
        DrawToku(g, i & 1, x, y);
        Show(50);
      }
      break;
    case 17:
      Slot();
      break;
    case 20:  // bite
      PlaySe(g, se::Drain);
      Alternate(0, 11, 50, false, 18, -10, 264, 291);
      break;
    case 21:  // killer wing
      PlaySe(g, se::Slash);
      Sequence({7, 8}, -50, -25, 450, 300, 200);
      break;
    case 22:  // black chain slash
      PlaySe(g, se::Slash);
      Sequence({11, 12}, 0, 0, 300, 300, 200);
      break;
    case 23:  // fire breath
      PlaySe(g, se::Boom);
      Alternate(5, 16, 100, false, 18, -85, 264, 412);
      break;
    case 25:  // the whole scene in holy light, the window flashing red
    case 42:  // the same with blue flames
      PlaySe(g, se::Boom);
      ScreenTransition(g, 5);
      Scroll(id == 25 ? 25 : 26, false, id == 25 ? 12 : 9);
      Redraw();
      Outline(g);
      ScreenTransition(g, 1);
      break;
    case 26:  // life drain: a shrinking wisp rising to the centre
      PlaySe(g, se::Dark);
      for (int i = 0; i <= 35; ++i) {
        int v = -60 + 3 * i, t = 310 - 6 * i;
        Redraw();
        DrawToku(g, 23 + (i & 1), 95 + v, t + v, 100 - 2 * v, 100 - 2 * v);
        Show(30);
      }
      break;
    case 27:  // curse words
      PlaySe(g, se::Dark);
      GrowingBall(27);
      break;
    case 28:  // poison cloud, pulsing
      PlaySe(g, se::Poison);
      for (int i = 0; i <= 10; ++i) {
        int half = (actor == 0 ? 100 : 150) - (i % 2 == 0 ? 0 : 10);
        Redraw();
        DrawToku(g, 17, 150 - half, 132 - half, 2 * half, 2 * half);
        Show(100);
      }
      break;
    case 29:  // the seal medallion spinning like a coin
      PlaySe(g, se::Seal);
      for (int i = 0; i <= 30; ++i) {
        Redraw();
        if (actor == 0) {
          int w = 100 - (i % 10) * 20;
          DrawToku(g, 19, 150 - w / 2, 100, w, 100);
        } else {
          int w = 300 - (i % 12) * 50;
          DrawToku(g, 19, 150 - w / 2, -20, w, 300);
        }
        Show(actor == 0 ? 40 : 20);
      }
      break;
    case 30:  // sleep puffs
      PlaySe(g, se::Sleep);
      for (int i = 0; i <= 20; ++i) {
        Redraw();
        if (actor == 0) {
          int x = R(g.EnemyPicX, g.EnemyPicX + g.EnemyPicW - 70);
          int y = R(g.EnemyPicY, g.EnemyPicY + g.EnemyPicH - 70);
          DrawToku(g, 18, x, y);
        } else {
          int x = R(0, 160);
          int y = R(0, 125);
          DrawToku(g, 18, x, y, 140, 140);
        }
        Show(50);
      }
      break;
    case 32:  // flashes of random colours
      PlaySe(g, se::Heal);
      Flash(40, [this] { return R(9, 15); }, false);
      break;
    case 33:  // TP drain: an orb rising from below
      PlaySe(g, se::Dark);
      for (int i = 0; i <= 25; ++i) {
        int v = -60 + 4 * i, t = 270 - 7 * i;
        Redraw();
        DrawToku(g, 13, 100 + v, t + v, 100 - 2 * v, 100 - 2 * v);
        Show(50);
      }
      break;
    case 34:  // V-shine II
      Charge();
      Ripple();
      break;
    case 37:  // killer wing II
      PlaySe(g, se::Dark);
      GrowingBall(20);
      break;
    case 39:  // fire ball growing out of the centre
      PlaySe(g, se::Boom);
      for (int v = 1, f = 0; v <= 250; v += 3, f = (f + 1) % 4) {
        Redraw();
        DrawToku(g, 29, 144 - v, 144 - v, 2 * v, 2 * v, 32 * f, 0, 32, 32);
        Show(5);
      }
      break;
    default:
      break;  // techniques without an animation
  }
}

}  // namespace

void PlaceEnemyPicture(Game& g, int e) {
  if (!ValidEnemy(e)) return;
  g.SceneEnemy = static_cast<int16_t>(e);
  int w = g.EN[e].w, h = g.EN[e].h;
  g.EnemyPicW = static_cast<int16_t>(w);
  g.EnemyPicH = static_cast<int16_t>(h);
  g.EnemyPicX = static_cast<int16_t>(144 - w / 2);
  int y;
  switch (e) {
    case 3: case 5: case 7: case 8: case 9: case 10: case 11: case 18:
      y = 144 - h / 2;  // fliers hang in the middle of the scene
      break;
    case 22: case 26:
      y = 290 - h;
      break;
    case 14:
      y = 270 - h;
      break;
    default:
      y = 280 - h;  // standing on the ground line
  }
  g.EnemyPicY = static_cast<int16_t>(y);
}

void DrawBattleScene(Game& g) {
  g.DISPLAY.Fill(0);
  CopyBackground(g, 0);
  DrawEnemy(g, g.SceneEnemy, false);
  Outline(g);
}

void RedrawBattleScene(Game& g) {
  g.DISPLAY.Fill(0);
  g.MSCREEN.Fill(0);
  CopyBackground(g, 0);
  if (g.Combatants[1].hp == 0) DrawEnemy(g, g.SceneEnemy, true);
  Outline(g);
  BitBlt(g.MSCREEN, 8, 8, kScene, kScene, g.DISPLAY, 0, 0, Rop::SrcCopy);
}

void ShakeBattleScene(Game& g, int target, int e) {
  const int16_t savedY = g.EnemyPicY;
  auto draw = [&](int b) {
    g.DISPLAY.Fill(0);
    g.MSCREEN.Fill(0);
    CopyBackground(g, b);
    DrawEnemy(g, e, false);
    Outline(g);
    BitBlt(g.MSCREEN, 8, 8, kScene, kScene, g.DISPLAY, 0, 0, Rop::SrcCopy);
  };
  const int lift = target == 0 ? -5 : 0;
  for (int i = 0; i < 6; ++i) {
    g.EnemyPicY = static_cast<int16_t>(savedY - 5);
    draw(lift);
    WaitMs(g, 50);
    g.EnemyPicY = savedY;
    draw(0);
    WaitMs(g, 50);
  }
  g.EnemyPicY = savedY;
  draw(0);
}

void PlayBattleEffect(Game& g, int effect, int e, int actor) {
  const int16_t savedX = g.EnemyPicX, savedY = g.EnemyPicY;
  Effect fx{g, e, actor};
  fx.savedY = savedY;
  int id = effect;
  switch (effect) {
    case 9: case 38: id = 7; break;
    case 13: case 15: case 24: case 31: id = 12; break;
    case 35: id = 22; break;
    case 36: id = 21; break;
    case 40: id = 4; break;
    case 41: id = 39; break;
    case 28: if (e == 5 || e == 11 || e == 16) id = 20; break;
    default: break;
  }
  fx.Play(id);
  g.EnemyPicX = savedX;
  g.EnemyPicY = savedY;
  g.WindowBackColour = 0;
  fx.silhouette = false;
  fx.Redraw();
  Present(g);
}

}  // namespace zv
