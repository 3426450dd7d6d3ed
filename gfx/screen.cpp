#include "gfx/screen.h"

namespace zv {

void Cls(FrameSurface& f) {
  if (f.frame.w == f.pic.w && f.frame.h == f.pic.h && !f.frame.Empty())
    f.pic.px = f.frame.px;
  else
    f.pic.Fill(QbColor(1));
}

}  // namespace zv
