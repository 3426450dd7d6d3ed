#include "gfx/screen.h"

namespace zv {

void Cls(FrameSurface& f) {
  if (f.frame.w == f.pic.w && f.frame.h == f.pic.h && !f.frame.Empty())
    BitBlt(f.pic, 0, 0, f.pic.w, f.pic.h, f.frame, 0, 0, Rop::SrcCopy);
  else
    f.pic.Fill(QbColor(1));
}

}  // namespace zv
