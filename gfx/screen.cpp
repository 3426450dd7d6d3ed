/*
 * Clears a frame surface by copying back its same-sized frame picture, or fills it blue otherwise;
 * shows or hides three windows together.
 */
#include "gfx/screen.h"

#include "state/game.h"

namespace zv {

void Cls(FrameSurface& f) {
  if (f.frame.w == f.pic.w && f.frame.h == f.pic.h && !f.frame.Empty())
    BitBlt(f.pic, 0, 0, f.pic.w, f.pic.h, f.frame, 0, 0, Rop::SrcCopy);
  else
    f.pic.Fill(QbColor(1));
}

void ShowFrameWindows(Game& g, bool visible) { g.MENUW.visible = g.MESW.visible = g.STWI.visible = visible; }

}  // namespace zv
