#include "base/surface.h"

#include <png.h>

#include "base/read_file.h"
#include "base/safe_file.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

std::atomic<uint64_t> gLastVersion{0};

inline uint32_t Apply(uint32_t d, uint32_t s, Rop rop) {
  switch (rop) {
    case Rop::SrcCopy: return s & 0xFFFFFF;
    case Rop::SrcAnd: return d & s & 0xFFFFFF;
    case Rop::SrcPaint: return (d | s) & 0xFFFFFF;
    case Rop::SrcInvert: return (d ^ s) & 0xFFFFFF;
  }
  return d;
}

// Row kernels. Each returns the bits that changed anywhere in the row (0 when
// the row was already so), written as plain loops over non-overlapping rows
// so the compiler turns them into vector code: 128-bit everywhere, and a
// 256-bit copy picked at load time on processors that have it.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define ZV_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define ZV_WIDE_VECTORS
#endif
// The copy and the fill look first and write only a row that changes: much
// of what is cleared or copied again is already so, and a row read stays in
// the nearest cache for the writing.
ZV_WIDE_VECTORS uint32_t RowCopy(uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
  uint32_t changed = 0;
  for (int x = 0; x < w; ++x) changed |= d[x] ^ (s[x] & 0xFFFFFF);
  if (changed)
    for (int x = 0; x < w; ++x) d[x] = s[x] & 0xFFFFFF;
  return changed;
}
ZV_WIDE_VECTORS uint32_t RowAnd(uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
  uint32_t changed = 0;
  for (int x = 0; x < w; ++x) {
    uint32_t o = d[x], n = o & s[x];
    changed |= o ^ n;
    d[x] = n;
  }
  return changed;
}
ZV_WIDE_VECTORS uint32_t RowPaint(uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
  uint32_t changed = 0;
  for (int x = 0; x < w; ++x) {
    uint32_t o = d[x], n = (o | s[x]) & 0xFFFFFF;
    changed |= o ^ n;
    d[x] = n;
  }
  return changed;
}
ZV_WIDE_VECTORS uint32_t RowInvert(uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
  uint32_t changed = 0;
  for (int x = 0; x < w; ++x) {
    uint32_t o = d[x], n = (o ^ s[x]) & 0xFFFFFF;
    changed |= o ^ n;
    d[x] = n;
  }
  return changed;
}
ZV_WIDE_VECTORS uint32_t RowFill(uint32_t* __restrict d, uint32_t c, int w) {
  uint32_t changed = 0;
  for (int x = 0; x < w; ++x) changed |= d[x] ^ c;
  if (changed)
    for (int x = 0; x < w; ++x) d[x] = c;
  return changed;
}

// Kernels for pictures known to be new: they only write.
ZV_WIDE_VECTORS void RowCopyOnly(uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
  for (int x = 0; x < w; ++x) d[x] = s[x] & 0xFFFFFF;
}
ZV_WIDE_VECTORS void RowMaskXorOnly(uint32_t* __restrict d, const uint32_t* __restrict m,
                                    const uint32_t* __restrict p, int w) {
  for (int x = 0; x < w; ++x) d[x] = ((d[x] & m[x]) ^ p[x]) & 0xFFFFFF;
}
ZV_WIDE_VECTORS void RowCopyMaskXorOnly(uint32_t* __restrict d, const uint32_t* __restrict b,
                                        const uint32_t* __restrict m, const uint32_t* __restrict p, int w) {
  for (int x = 0; x < w; ++x) d[x] = ((b[x] & m[x]) ^ p[x]) & 0xFFFFFF;
}
ZV_WIDE_VECTORS void RowFillMaskXorOnly(uint32_t* __restrict d, uint32_t c, const uint32_t* __restrict m,
                                        const uint32_t* __restrict p, int w) {
  for (int x = 0; x < w; ++x) d[x] = ((c & m[x]) ^ p[x]) & 0xFFFFFF;
}
ZV_WIDE_VECTORS void RowFillOnly(uint32_t* __restrict d, uint32_t c, int w) {
  for (int x = 0; x < w; ++x) d[x] = c;
}
ZV_WIDE_VECTORS void RowXorOnly(uint32_t* __restrict d, const uint32_t* __restrict p, int w) {
  for (int x = 0; x < w; ++x) d[x] = (d[x] ^ p[x]) & 0xFFFFFF;
}
ZV_WIDE_VECTORS void RowCopyXorOnly(uint32_t* __restrict d, const uint32_t* __restrict b,
                                    const uint32_t* __restrict p, int w) {
  for (int x = 0; x < w; ++x) d[x] = (b[x] ^ p[x]) & 0xFFFFFF;
}
ZV_WIDE_VECTORS void RowFillXorOnly(uint32_t* __restrict d, uint32_t c, const uint32_t* __restrict p, int w) {
  for (int x = 0; x < w; ++x) d[x] = (c ^ p[x]) & 0xFFFFFF;
}
// What a mask row is: 1 all black (the picture alone), 2 all white (the
// picture over what is there), 0 anything else.
ZV_WIDE_VECTORS int MaskRowKind(const uint32_t* __restrict m, int w) {
  uint32_t any = 0, all = 0xFFFFFFFF;
  for (int x = 0; x < w; ++x) {
    any |= m[x];
    all &= m[x];
  }
  return any == 0 ? 1 : (any == 0xFFFFFF && all == 0xFFFFFF) ? 2 : 0;
}
uint32_t RowOp(uint32_t* d, const uint32_t* s, int w, Rop rop) {
  switch (rop) {
    case Rop::SrcCopy: return RowCopy(d, s, w);
    case Rop::SrcAnd: return RowAnd(d, s, w);
    case Rop::SrcPaint: return RowPaint(d, s, w);
    case Rop::SrcInvert: return RowInvert(d, s, w);
  }
  return 0;
}

// Clips a copy against the source first, then the destination, moving both
// origins together. False when nothing is left to copy.
bool ClipBlt(const Surface& dst, int& dx, int& dy, int& w, int& h, const Surface& src, int& sx, int& sy) {
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min({w, src.w - sx, dst.w - dx});
  h = std::min({h, src.h - sy, dst.h - dy});
  return w > 0 && h > 0;
}

}  // namespace

uint64_t NextSurfaceVersion() { return gLastVersion.fetch_add(1, std::memory_order_relaxed) + 1; }

void Surface::Fill(uint32_t c) {
  uint32_t changed = 0;
  for (int y = 0; y < h; ++y) changed |= RowFill(&px[static_cast<size_t>(y) * w], c, w);
  if (changed) Touch();
}

void BitBlt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
  if (!ClipBlt(dst, dx, dy, w, h, src, sx, sy)) return;
  uint32_t changed = 0;
  if (&dst == &src || w < 8) {
    // One pixel at a time, in order: within one surface the rows may overlap,
    // and a narrow strip (a column, a cell edge) is too short for the row
    // kernels to pay for their call on every row.
    const bool self = &dst == &src;
    for (int y = 0; y < h; ++y) {
      uint32_t* d = &dst.px[static_cast<size_t>(dy + y) * dst.w + dx];
      const uint32_t* sv = &src.px[static_cast<size_t>(sy + y) * src.w + sx];
      for (int x = 0; x < w; ++x) {
        uint32_t n = self && rop == Rop::SrcAnd ? d[x] & sv[x] : Apply(d[x], sv[x], rop);
        changed |= d[x] ^ n;
        d[x] = n;
      }
    }
  } else {
    for (int y = 0; y < h; ++y)
      changed |= RowOp(&dst.px[static_cast<size_t>(dy + y) * dst.w + dx],
                       &src.px[static_cast<size_t>(sy + y) * src.w + sx], w, rop);
  }
  if (changed) dst.Touch();
}

void CopyRect(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
  if (&dst == &src) {
    BitBlt(dst, dx, dy, w, h, src, sx, sy, Rop::SrcCopy);
    return;
  }
  if (!ClipBlt(dst, dx, dy, w, h, src, sx, sy)) return;
  for (int y = 0; y < h; ++y)
    RowCopyOnly(&dst.px[static_cast<size_t>(dy + y) * dst.w + dx], &src.px[static_cast<size_t>(sy + y) * src.w + sx], w);
  dst.Touch();
}

void CopyUnderLayer(Surface& dst, const Surface* bg, uint32_t fill, int bdx, int bdy, int bw, int bh, int bsx,
                    int bsy, const Surface& mask, const Surface& pic, int ldx, int ldy, int lw, int lh, int lsx,
                    int lsy, int maskBand, const AlsoCopy* also) {
  // The background: a copy clipped as BitBlt clips it, or a box of one colour.
  int bx0, by0, bx1, by1, bOffX = 0, bOffY = 0;
  bool haveBg;
  if (bg) {
    int dx = bdx, dy = bdy, w = bw, h = bh, sx = bsx, sy = bsy;
    haveBg = ClipBlt(dst, dx, dy, w, h, *bg, sx, sy);
    bx0 = dx; by0 = dy; bx1 = dx + w; by1 = dy + h;
    bOffX = sx - dx; bOffY = sy - dy;
  } else {
    bx0 = std::max(bdx, 0); by0 = std::max(bdy, 0);
    bx1 = std::min(bdx + bw, dst.w); by1 = std::min(bdy + bh, dst.h);
    haveBg = bx0 < bx1 && by0 < by1;
  }
  // The layer: mask and picture must cover the same place to go in one pass.
  int mdx = ldx, mdy = ldy, mw = lw, mh = lh, msx = lsx, msy = lsy;
  int pdx = ldx, pdy = ldy, pw = lw, ph = lh, psx = lsx, psy = lsy;
  bool haveM = ClipBlt(dst, mdx, mdy, mw, mh, mask, msx, msy);
  bool haveP = ClipBlt(dst, pdx, pdy, pw, ph, pic, psx, psy);
  if (haveM != haveP || (haveM && (mdx != pdx || mdy != pdy || mw != pw || mh != ph || msx != psx || msy != psy)) ||
      &dst == &mask || &dst == &pic || &dst == bg) {
    if (bg) BitBlt(dst, bdx, bdy, bw, bh, *bg, bsx, bsy, Rop::SrcCopy);
    else if (bw > 0 && bh > 0) FillBox(dst, bdx, bdy, bdx + bw - 1, bdy + bh - 1, fill);
    BitBlt(dst, ldx, ldy, lw, lh, mask, lsx, lsy, Rop::SrcAnd);
    BitBlt(dst, ldx, ldy, lw, lh, pic, lsx, lsy, Rop::SrcInvert);
    if (also && also->to) CopyRect(*also->to, also->toX, also->toY, also->w, also->h, dst, also->x, also->y);
    return;
  }
  // The rows of dst that go on to `also`, clipped as CopyRect clips them.
  int ax = 0, ay = 0, aw = 0, ah = 0, atx = 0, aty = 0;
  bool copyOn = false;
  if (also && also->to && also->to != &dst) {
    ax = also->x; ay = also->y; aw = also->w; ah = also->h; atx = also->toX; aty = also->toY;
    copyOn = ClipBlt(*also->to, atx, aty, aw, ah, dst, ax, ay);
  } else if (also && also->to) {
    also = nullptr;  // onto itself: nothing to copy
  }
  auto copyRow = [&](int y) {
    if (copyOn && y >= ay && y < ay + ah)
      RowCopyOnly(&also->to->px[static_cast<size_t>(y - ay + aty) * also->to->w + atx],
                  &dst.px[static_cast<size_t>(y) * dst.w + ax], aw);
  };
  fill &= 0xFFFFFF;
  int lx0 = mdx, ly0 = mdy, lx1 = mdx + mw, ly1 = mdy + mh, lOffX = msx - mdx, lOffY = msy - mdy;
  if (!haveBg) { bx0 = by0 = bx1 = by1 = 0; }
  if (!haveM) { lx0 = ly0 = lx1 = ly1 = 0; }
  bool wrote = false;
  int kindRow = -1, rowKind = 0;
  const int y0 = std::min(by0, ly0), y1 = std::max(by1, ly1);
  for (int y = y0; y < y1; ++y) {
    bool inB = y >= by0 && y < by1, inL = y >= ly0 && y < ly1;
    if (!inB && !inL) { copyRow(y); continue; }
    wrote = true;
    uint32_t* d = &dst.px[static_cast<size_t>(y) * dst.w];
    const uint32_t* b = inB && bg ? &bg->px[static_cast<size_t>(y + bOffY) * bg->w + bOffX] : nullptr;
    // Within a band of alike rows any row of it is the mask row; the first
    // stays in cache for the whole band.
    const int my = maskBand > 1 ? (y + lOffY) - (y + lOffY) % maskBand : y + lOffY;
    const uint32_t* m = inL ? &mask.px[static_cast<size_t>(my) * mask.w + lOffX] : nullptr;
    // A band's mask row all black or all white spares reading the mask, and
    // what lies under it, along the whole row.
    int kind = 0;
    if (inL && maskBand > 1) {
      if (my != kindRow) {
        kindRow = my;
        rowKind = MaskRowKind(m + lx0, lx1 - lx0);
      }
      kind = rowKind;
    }
    const uint32_t* p = inL ? &pic.px[static_cast<size_t>(y + lOffY) * pic.w + lOffX] : nullptr;
    // Background alone, then layer alone, then both, over disjoint spans.
    auto background = [&](int x0, int x1) {
      if (x0 >= x1) return;
      if (b) RowCopyOnly(d + x0, b + x0, x1 - x0);
      else RowFillOnly(d + x0, fill, x1 - x0);
    };
    auto layer = [&](int x0, int x1) {
      if (x0 >= x1) return;
      if (kind == 1) RowCopyOnly(d + x0, p + x0, x1 - x0);
      else if (kind == 2) RowXorOnly(d + x0, p + x0, x1 - x0);
      else RowMaskXorOnly(d + x0, m + x0, p + x0, x1 - x0);
    };
    if (inB && !inL) {
      background(bx0, bx1);
    } else if (inL && !inB) {
      layer(lx0, lx1);
    } else {
      background(bx0, std::min(bx1, lx0));
      background(std::max(bx0, lx1), bx1);
      layer(lx0, std::min(lx1, bx0));
      layer(std::max(lx0, bx1), lx1);
      int x0 = std::max(bx0, lx0), x1 = std::min(bx1, lx1);
      if (x0 < x1) {
        if (kind == 1) RowCopyOnly(d + x0, p + x0, x1 - x0);
        else if (kind == 2 && b) RowCopyXorOnly(d + x0, b + x0, p + x0, x1 - x0);
        else if (kind == 2) RowFillXorOnly(d + x0, fill, p + x0, x1 - x0);
        else if (b) RowCopyMaskXorOnly(d + x0, b + x0, m + x0, p + x0, x1 - x0);
        else RowFillMaskXorOnly(d + x0, fill, m + x0, p + x0, x1 - x0);
      }
    }
    copyRow(y);
  }
  // Rows of the copy that this pass did not draw are copied as they are.
  if (copyOn)
    for (int y = ay; y < ay + ah; ++y)
      if (y < y0 || y >= y1) copyRow(y);
  // A composed frame is new by nature; its pixels are not compared.
  if (wrote) dst.Touch();
  if (copyOn) also->to->Touch();
}

void StretchBlt(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                int sw, int sh, Rop rop) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  bool flipX = (dw < 0) != (sw < 0);
  bool flipY = (dh < 0) != (sh < 0);
  if (dw < 0) { dx += dw; dw = -dw; }
  if (dh < 0) { dy += dh; dh = -dh; }
  if (sw < 0) { sx += sw; sw = -sw; }
  if (sh < 0) { sy += sh; sh = -sh; }
  if (!flipX && !flipY && dw == sw && dh == sh && &dst != &src) {
    // Not stretched at all: the same pixels as a plain copy, row by row.
    BitBlt(dst, dx, dy, dw, dh, src, sx, sy, rop);
    return;
  }
  int x0 = std::max(0, dx), x1 = std::min(dst.w, dx + dw);
  int y0 = std::max(0, dy), y1 = std::min(dst.h, dy + dh);
  if (x0 >= x1 || y0 >= y1) return;
  // The source column of every destination column, worked out once per call
  // (-1 where it falls outside the source).
  thread_local std::vector<int> columns;
  columns.resize(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    int tx = static_cast<int>((static_cast<int64_t>(x - dx) * sw) / dw);
    if (flipX) tx = sw - 1 - tx;
    int sxx = sx + tx;
    columns[static_cast<size_t>(x - x0)] = sxx < 0 || sxx >= src.w ? -1 : sxx;
  }
  uint32_t changed = 0;
  // One loop per operation, so that none of them decides it per pixel.
  auto rows = [&](auto op) {
    for (int y = y0; y < y1; ++y) {
      int iy = y - dy;
      int ty = static_cast<int>((static_cast<int64_t>(iy) * sh) / dh);
      if (flipY) ty = sh - 1 - ty;
      int syy = sy + ty;
      if (syy < 0 || syy >= src.h) continue;
      uint32_t* d = &dst.px[static_cast<size_t>(y) * dst.w];
      const uint32_t* srow = &src.px[static_cast<size_t>(syy) * src.w];
      const int* col = columns.data() - x0;
      for (int x = x0; x < x1; ++x) {
        int sxx = col[x];
        if (sxx < 0) continue;
        uint32_t n = op(d[x], srow[sxx]);
        changed |= d[x] ^ n;
        d[x] = n;
      }
    }
  };
  switch (rop) {
    case Rop::SrcCopy: rows([](uint32_t, uint32_t v) { return v & 0xFFFFFFu; }); break;
    case Rop::SrcAnd: rows([](uint32_t d, uint32_t v) { return d & v & 0xFFFFFFu; }); break;
    case Rop::SrcPaint: rows([](uint32_t d, uint32_t v) { return (d | v) & 0xFFFFFFu; }); break;
    case Rop::SrcInvert: rows([](uint32_t d, uint32_t v) { return (d ^ v) & 0xFFFFFFu; }); break;
  }
  if (changed) dst.Touch();
}

namespace {
// Sets a pixel; true when it changed.
bool PutPixel(Surface& s, int x, int y, uint32_t c) {
  if (!s.Inside(x, y) || s.At(x, y) == (c & 0xFFFFFF)) return false;
  s.At(x, y) = c & 0xFFFFFF;
  return true;
}
}  // namespace

void SetPixel(Surface& s, int x, int y, uint32_t c) {
  if (PutPixel(s, x, y, c)) s.Touch();
}

void DrawLine(Surface& s, int x1, int y1, int x2, int y2, uint32_t c) {
  if (y1 == y2) {
    // A row: the same pixels, filled as a span.
    int a = std::max(std::min(x1, x2), 0), b = std::min(std::max(x1, x2), s.w - 1);
    if (y1 < 0 || y1 >= s.h || a > b) return;
    if (RowFill(&s.px[static_cast<size_t>(y1) * s.w + a], c & 0xFFFFFF, b - a + 1) != 0) s.Touch();
    return;
  }
  if (x1 == x2) {
    // A column: the same pixels, one per row.
    int a = std::max(std::min(y1, y2), 0), b = std::min(std::max(y1, y2), s.h - 1);
    if (x1 < 0 || x1 >= s.w || a > b) return;
    const uint32_t n = c & 0xFFFFFF;
    uint32_t changed = 0;
    for (int y = a; y <= b; ++y) {
      uint32_t& p = s.px[static_cast<size_t>(y) * s.w + x1];
      changed |= p ^ n;
      p = n;
    }
    if (changed) s.Touch();
    return;
  }
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int stepx = x1 < x2 ? 1 : -1, stepy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  bool changed = false;
  struct TouchOnce {
    Surface& s;
    bool& changed;
    ~TouchOnce() { if (changed) s.Touch(); }
  } touch{s, changed};
  for (;;) {
    changed |= PutPixel(s, x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += stepx; }
    if (e2 <= dx) { err += dx; y1 += stepy; }
  }
}

void DrawBox(Surface& s, int x1, int y1, int x2, int y2, uint32_t c) {
  DrawLine(s, x1, y1, x2, y1, c);
  DrawLine(s, x1, y2, x2, y2, c);
  DrawLine(s, x1, y1, x1, y2, c);
  DrawLine(s, x2, y1, x2, y2, c);
}

void FillBox(Surface& s, int x1, int y1, int x2, int y2, uint32_t c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0); y1 = std::max(y1, 0);
  x2 = std::min(x2, s.w - 1); y2 = std::min(y2, s.h - 1);
  if (x1 > x2) return;
  uint32_t changed = 0;
  for (int y = y1; y <= y2; ++y) changed |= RowFill(&s.px[static_cast<size_t>(y) * s.w + x1], c & 0xFFFFFF, x2 - x1 + 1);
  if (changed) s.Touch();
}

uint32_t QbColor(int n) {
  static const uint32_t kColors[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kColors[n & 15];
}

bool DecodePngInto(const uint8_t* data, size_t size, int w, int h, uint32_t* out, std::string* why) {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return fail("has no size the game can use");
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (size == 0 || !png_image_begin_read_from_memory(&img, data, size)) return fail("is not a PNG picture");
  // The header alone has been read: refuse a wrong size before any pixel
  // memory is taken, however large the header claims the picture to be.
  if (img.width != static_cast<png_uint_32>(w) || img.height != static_cast<png_uint_32>(h)) {
    std::string text = "is " + std::to_string(img.width) + " x " + std::to_string(img.height) + " pixels, not " +
                       std::to_string(w) + " x " + std::to_string(h);
    png_image_free(&img);
    return fail(text);
  }
  // Bytes B, G, R, A read as one little-endian word are 0xAARRGGBB: libpng
  // writes the pixels straight into their final place.
  static_assert(std::endian::native == std::endian::little);
  img.format = PNG_FORMAT_BGRA;
  if (!png_image_finish_read(&img, nullptr, out, 0, nullptr)) {
    png_image_free(&img);
    return fail("is a damaged PNG picture");
  }
  return true;
}

bool DecodePngRgba(const uint8_t* data, size_t size, int w, int h, std::vector<uint32_t>& argb, std::string* why) {
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    if (why) *why = "has no size the game can use";
    return false;
  }
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  if (!DecodePngInto(data, size, w, h, out.data(), why)) return false;
  argb = std::move(out);
  return true;
}

bool LoadPngRgba(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb) {
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(path, kMaxPictureFileBytes, bytes) != ReadStatus::Ok || bytes.size() > kMaxPictureFileBytes)
    return false;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
  const int fw = static_cast<int>(std::min<png_uint_32>(img.width, kMaxPictureSide + 1));
  const int fh = static_cast<int>(std::min<png_uint_32>(img.height, kMaxPictureSide + 1));
  png_image_free(&img);
  std::vector<uint32_t> out;
  if (!DecodePngRgba(bytes.data(), bytes.size(), fw, fh, out)) return false;
  w = fw;
  h = fh;
  argb = std::move(out);
  return true;
}

namespace {
// The picture as 8-bit RGB rows, described for libpng's simple writer.
png_image RgbImage(const Surface& s, std::vector<uint8_t>& buf) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(s.w);
  img.height = static_cast<png_uint_32>(s.h);
  img.format = PNG_FORMAT_RGB;
  buf.resize(static_cast<size_t>(s.w) * s.h * 3);
  for (size_t i = 0; i < s.px.size(); ++i) {
    buf[i * 3] = (s.px[i] >> 16) & 255;
    buf[i * 3 + 1] = (s.px[i] >> 8) & 255;
    buf[i * 3 + 2] = s.px[i] & 255;
  }
  return img;
}
}  // namespace

bool EncodePng(const Surface& s, std::vector<uint8_t>& out) {
  std::vector<uint8_t> buf;
  png_image img = RgbImage(s, buf);
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(img, size, 0, buf.data(), 0, nullptr)) return false;
  out.resize(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, buf.data(), 0, nullptr)) return false;
  out.resize(size);
  return true;
}

bool SavePng(const std::string& path, const Surface& s) {
  std::vector<uint8_t> bytes;
  return EncodePng(s, bytes) && WriteFileAtomic(path, bytes);
}

void MakeFormA(int w, int h, const std::vector<uint32_t>& argb, Surface& pic, Surface& mask) {
  pic.Resize(w, h, 0x000000);
  mask.Resize(w, h, 0xFFFFFF);
  for (size_t i = 0; i < argb.size() && i < pic.px.size(); ++i) {
    if ((argb[i] >> 24) >= 128) {
      pic.px[i] = argb[i] & 0xFFFFFF;
      mask.px[i] = 0x000000;
    }
  }
}

void MakeFormB(int w, int h, const std::vector<uint32_t>& argb, Surface& pic, Surface& mask) {
  pic.Resize(w, h, 0xFFFFFF);
  mask.Resize(w, h, 0x000000);
  for (size_t i = 0; i < argb.size() && i < pic.px.size(); ++i) {
    if ((argb[i] >> 24) >= 128) {
      pic.px[i] = argb[i] & 0xFFFFFF;
      mask.px[i] = 0xFFFFFF;
    }
  }
}

void MakeOpaque(int w, int h, const std::vector<uint32_t>& argb, Surface& pic) {
  pic.Resize(w, h, 0);
  for (size_t i = 0; i < argb.size() && i < pic.px.size(); ++i) pic.px[i] = argb[i] & 0xFFFFFF;
}

namespace {
// Keeps the sprite's colours where alpha is 128 or more and puts `back`
// elsewhere; the mask gets `maskInk` on the sprite and `maskBack` elsewhere.
void SplitInPlace(Surface& pic, Surface& mask, uint32_t back, uint32_t maskInk, uint32_t maskBack) {
  mask.w = pic.w;
  mask.h = pic.h;
  mask.px.resize(pic.px.size());
  uint32_t* __restrict p = pic.px.data();
  uint32_t* __restrict m = mask.px.data();
  for (size_t i = 0, n = pic.px.size(); i < n; ++i) {
    const bool ink = (p[i] >> 24) >= 128;
    m[i] = ink ? maskInk : maskBack;
    p[i] = ink ? p[i] & 0xFFFFFFu : back;
  }
  pic.Touch();
  mask.Touch();
}
}  // namespace

void FormAInPlace(Surface& pic, Surface& mask) { SplitInPlace(pic, mask, 0x000000, 0x000000, 0xFFFFFF); }

void FormBInPlace(Surface& pic, Surface& mask) { SplitInPlace(pic, mask, 0xFFFFFF, 0xFFFFFF, 0x000000); }

void OpaqueInPlace(Surface& pic) {
  uint32_t* __restrict p = pic.px.data();
  for (size_t i = 0, n = pic.px.size(); i < n; ++i) p[i] &= 0xFFFFFFu;
  pic.Touch();
}

}  // namespace zv
