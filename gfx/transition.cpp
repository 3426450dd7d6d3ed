/*
 * Screen effects chosen by a mode number and drawn straight onto MSCREEN, either in a flat colour
 * or by copying from DISPLAY. A WaitMs follows each pass so that each stage is seen. Flash effects
 * instead repaint the field layers and compose the view again.
 */
#include "gfx/transition.h"

#include "audio/audio.h"
#include "gfx/field_view.h"
#include "loop/loop.h"
#include "state/game.h"

namespace zv {

namespace {

// The play area's white border, drawn last in each pass so lines and strips never cover it.
void Frame(Game& g) { DrawBox(g.MSCREEN, 8, 8, 296, 296, QbColor(15)); }

// Lines every `step` pixels in both directions; passes from step 5 down to 1 close the grid until
// the area is solid.
void GridPass(Game& g, int step, uint32_t colour) {
  for (int a = 9; a <= 295; a += step) {
    DrawLine(g.MSCREEN, 9, a, 296, a, colour);
    DrawLine(g.MSCREEN, a, 9, a, 296, colour);
  }
}

// Flashes the field: the layer filled with a colour, then rebuilt.
void FieldFlash(Game& g, int colour) {
  // After the flash, the map layer is rebuilt at the current view so the field returns as it was.
  FillBox(g.MASTER, 0, 0, 560, 368, QbColor(colour));
  ComposeFieldView(g);
  WaitMs(g, 40);
  BuildMapLayer(g, g.ViewX, g.ViewY);
  ComposeFieldView(g);
  WaitMs(g, 40);
}

// Reveals DISPLAY through a closing grid of rows and columns: the play area
// (with its frame) at (8, 8), or the ending's picture at (96, 46).
void RevealPlayArea(Game& g) {
  for (int s = 5; s >= 1; --s) {
    // One loop value serves as both the row's y and the column's x, because the area is square;
    // the step-1 pass copies every row, so the picture ends complete.
    for (int y = 8; y <= 295; y += s) {
      BitBlt(g.MSCREEN, 8, y, 288, 1, g.DISPLAY, 0, y - 8, Rop::SrcCopy);
      BitBlt(g.MSCREEN, y, 8, 1, 288, g.DISPLAY, y - 8, 0, Rop::SrcCopy);
    }
    // The frame goes over the strips; drawn once before the picture is
    // shown it leaves the same pixels as after every strip.
    Frame(g);
    WaitMs(g, 50);
  }
}

void RevealEndingPicture(Game& g) {
  for (int s = 5; s >= 1; --s) {
    for (int y = 0; y <= 288; y += s) {
      BitBlt(g.MSCREEN, 96, y + 46, 288, 1, g.DISPLAY, 0, y, Rop::SrcCopy);
      BitBlt(g.MSCREEN, y + 96, 46, 1, 288, g.DISPLAY, y, 0, Rop::SrcCopy);
    }
    DrawBox(g.MSCREEN, 96, 46, 383, 333, QbColor(15));
    WaitMs(g, 50);
  }
}

}  // namespace

void ScreenTransition(Game& g, int mode) {
  const uint32_t black = QbColor(0), white = QbColor(15);
  // Modes 0 and 5 close a black or white grid; modes 8 and 10 do the same over ten slower passes.
  // Unlisted modes do nothing.
  switch (mode) {
    case 0:
    case 5:
      for (int s = 5; s >= 1; --s) {
        GridPass(g, s, mode == 0 ? black : white);
        Frame(g);
        WaitMs(g, 50);
      }
      break;
    case 1:
      RevealPlayArea(g);
      break;
    case 2:
      for (int s = 5; s >= 1; --s) {
        for (int a = 0; a <= 417; a += s) DrawLine(g.MSCREEN, 0, a, 473, a, black);
        WaitMs(g, 50);
      }
      break;
    case 3:
      for (int s = 5; s >= 1; --s) {
        for (int y = 0; y <= 417; y += s) BitBlt(g.MSCREEN, 0, y, 473, 1, g.DISPLAY, 0, y, Rop::SrcCopy);
        WaitMs(g, 50);
      }
      break;
    case 4:
      for (int i = 0; i < 7; ++i) FieldFlash(g, 15);
      break;
    case 6:
      PlaySe(g, se::Ice);
      for (int i = 0; i < 11; ++i) FieldFlash(g, 9);
      break;
    case 7:
      for (int i = 0; i < 11; ++i) {
        PlaySe(g, se::HeroHurt);
        FieldFlash(g, 12);
      }
      break;
    case 8:
    case 10:
      PlaySe(g, se::Boom);
      for (int s = 10; s >= 1; --s) {
        GridPass(g, s, mode == 8 ? white : black);
        Frame(g);
        WaitMs(g, 500);
      }
      break;
    case 9:
      for (int i = 0; i < 11; ++i) FieldFlash(g, 12);
      break;
    case 13:
      for (int k = 0; k < 9; ++k) {
        // Nine repeats of the same even-spaced lines darken the whole screen in black.
        for (int i = 0; i <= 473; i += 2) {
          DrawLine(g.MSCREEN, 0, i, 473, i, black);
          DrawLine(g.MSCREEN, i, 0, i, 417, black);
        }
        WaitMs(g, 50);
      }
      break;
    case 25:
      RevealEndingPicture(g);
      break;
    default:
      break;
  }
}

}  // namespace zv
