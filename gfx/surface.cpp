/*
 * Software drawing on surfaces of 0xRRGGBB pixels, and PNG reading and writing through libpng's
 * simplified API. BitBlt and StretchBlt copy rectangles with one of four raster operations, and
 * both clip to both surfaces. SetPixel, DrawLine, DrawBox and FillBox draw with clipping, and
 * QbColor supplies a 16-colour palette. Decoded PNG pixels arrive as 0xAARRGGBB words. The Make
 * functions then turn them into a picture, or into a picture with a mask, by treating alpha of 128
 * or more as opaque.
 */
#include "gfx/surface.h"

#include <png.h>

#include "shell/read_file.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {
// Per-pixel raster operation for StretchBlt; the result keeps only the colour bytes, and an
// unknown operation leaves the destination pixel as it was.
inline uint32_t Apply(uint32_t d, uint32_t s, Rop rop) {
  switch (rop) {
    case Rop::SrcCopy: return s & 0xFFFFFF;
    case Rop::SrcAnd: return d & s & 0xFFFFFF;
    case Rop::SrcPaint: return (d | s) & 0xFFFFFF;
    case Rop::SrcInvert: return (d ^ s) & 0xFFFFFF;
  }
  return d;
}
}  // namespace

void BitBlt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
  // Clip against the source first, then the destination, moving both origins together.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  // After the origin shifts, the size is cut to what remains in both surfaces; an empty result
  // draws nothing.
  w = std::min({w, src.w - sx, dst.w - dx});
  h = std::min({h, src.h - sy, dst.h - dy});
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = &src.px[static_cast<size_t>(sy + y) * src.w + sx];
    uint32_t* d = &dst.px[static_cast<size_t>(dy + y) * dst.w + dx];
    // The operation is chosen once per row, so the inner loops carry no switch.
    switch (rop) {
      case Rop::SrcCopy: for (int x = 0; x < w; ++x) d[x] = s[x] & 0xFFFFFF; break;
      case Rop::SrcAnd: for (int x = 0; x < w; ++x) d[x] &= s[x]; break;
      case Rop::SrcPaint: for (int x = 0; x < w; ++x) d[x] = (d[x] | s[x]) & 0xFFFFFF; break;
      case Rop::SrcInvert: for (int x = 0; x < w; ++x) d[x] = (d[x] ^ s[x]) & 0xFFFFFF; break;
    }
  }
}

void StretchBlt(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                int sw, int sh, Rop rop) {
  // A zero extent draws nothing, which also keeps the divisions below off zero.
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  // A negative width on exactly one side mirrors the copy; negative on both sides, the two
  // mirrorings cancel.
  bool flipX = (dw < 0) != (sw < 0);
  bool flipY = (dh < 0) != (sh < 0);
  // Negative extents become positive, with the origin moved to the other edge.
  if (dw < 0) { dx += dw; dw = -dw; }
  if (dh < 0) { dy += dh; dh = -dh; }
  if (sw < 0) { sx += sw; sw = -sw; }
  if (sh < 0) { sy += sh; sh = -sh; }
  int x0 = std::max(0, dx), x1 = std::min(dst.w, dx + dw);
  int y0 = std::max(0, dy), y1 = std::min(dst.h, dy + dh);
  for (int y = y0; y < y1; ++y) {
    int iy = y - dy;
    // Nearest-neighbour scaling computed in 64 bits: with dh=4 and sh=2, rows iy 0..3 read source
    // rows 0,0,1,1, or 1,1,0,0 when flipped.
    int ty = static_cast<int>((static_cast<int64_t>(iy) * sh) / dh);
    if (flipY) ty = sh - 1 - ty;
    int syy = sy + ty;
    // Source rows and columns outside the source leave their destination pixels untouched.
    if (syy < 0 || syy >= src.h) continue;
    uint32_t* d = &dst.px[static_cast<size_t>(y) * dst.w];
    for (int x = x0; x < x1; ++x) {
      int ix = x - dx;
      int tx = static_cast<int>((static_cast<int64_t>(ix) * sw) / dw);
      if (flipX) tx = sw - 1 - tx;
      int sxx = sx + tx;
      if (sxx < 0 || sxx >= src.w) continue;
      d[x] = Apply(d[x], src.px[static_cast<size_t>(syy) * src.w + sxx], rop);
    }
  }
}

// Out-of-range points are ignored, so lines and boxes may run off the surface.
void SetPixel(Surface& s, int x, int y, uint32_t c) {
  if (s.Inside(x, y)) s.At(x, y) = c & 0xFFFFFF;
}

// Integer line stepping for every direction, with both endpoints drawn: (0,0) to (3,1) sets (0,0),
// (1,0), (2,1), (3,1).
void DrawLine(Surface& s, int x1, int y1, int x2, int y2, uint32_t c) {
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int stepx = x1 < x2 ? 1 : -1, stepy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    SetPixel(s, x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += stepx; }
    if (e2 <= dx) { err += dx; y1 += stepy; }
  }
}

// Corners are inclusive, so (0,0)-(160,96) outlines 161 by 97 pixels.
void DrawBox(Surface& s, int x1, int y1, int x2, int y2, uint32_t c) {
  DrawLine(s, x1, y1, x2, y1, c);
  DrawLine(s, x1, y2, x2, y2, c);
  DrawLine(s, x1, y1, x1, y2, c);
  DrawLine(s, x2, y1, x2, y2, c);
}

// Corners may come in either order and are inclusive; the box is clipped to the surface.
void FillBox(Surface& s, int x1, int y1, int x2, int y2, uint32_t c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0); y1 = std::max(y1, 0);
  x2 = std::min(x2, s.w - 1); y2 = std::min(y2, s.h - 1);
  for (int y = y1; y <= y2; ++y)
    std::fill(&s.px[static_cast<size_t>(y) * s.w + x1], &s.px[static_cast<size_t>(y) * s.w + x2] + 1,
              c & 0xFFFFFF);
}

uint32_t QbColor(int n) {
  static const uint32_t kColors[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // Only the low four bits select the colour, so 17 gives the same colour as 1.
  return kColors[n & 15];
}

// Fills `argb` only on success; on failure `why`, when given, gets a phrase describing the
// picture.
bool DecodePngRgba(const uint8_t* data, size_t size, int w, int h, std::vector<uint32_t>& argb, std::string* why) {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  // Sizes are checked before libpng sees any byte.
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
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  // A row stride of 0 tells libpng to use rows packed tightly, w pixels each.
  if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) {
    png_image_free(&img);
    return fail("is a damaged PNG picture");
  }
  argb = std::move(out);
  return true;
}

// Reads the header once to learn the picture's size, then decodes it at that size; `w`, `h` and
// `argb` change only on success.
bool LoadPngRgba(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb) {
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(path, kMaxPictureFileBytes, bytes) != ReadStatus::Ok || bytes.size() > kMaxPictureFileBytes)
    return false;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
  // Clamping to one past the limit keeps the cast to int in range and makes an oversized picture
  // fail DecodePngRgba's size check before any pixel memory is taken.
  const int fw = static_cast<int>(std::min<png_uint_32>(img.width, kMaxPictureSide + 1));
  const int fh = static_cast<int>(std::min<png_uint_32>(img.height, kMaxPictureSide + 1));
  // Released here because DecodePngRgba reads again from the same bytes.
  png_image_free(&img);
  std::vector<uint32_t> out;
  if (!DecodePngRgba(bytes.data(), bytes.size(), fw, fh, out)) return false;
  w = fw;
  h = fh;
  argb = std::move(out);
  return true;
}

bool SavePng(const std::string& path, const Surface& s) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(s.w);
  img.height = static_cast<png_uint_32>(s.h);
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buf(static_cast<size_t>(s.w) * s.h * 3);
  for (size_t i = 0; i < s.px.size(); ++i) {
    // Each 0xRRGGBB pixel becomes the three bytes R, G, B.
    buf[i * 3] = (s.px[i] >> 16) & 255;
    buf[i * 3 + 1] = (s.px[i] >> 8) & 255;
    buf[i * 3 + 2] = s.px[i] & 255;
  }
  return png_image_write_to_file(&img, path.c_str(), 0, buf.data(), 0, nullptr) != 0;
}

// Opaque pixels get their colour in `pic` and black in `mask`; other pixels are black in `pic` and
// white in `mask`. ANDing the mask onto a destination and then ORing the picture therefore leaves
// transparent pixels unchanged.
void MakeFormA(int w, int h, const std::vector<uint32_t>& argb, Surface& pic, Surface& mask) {
  pic.Resize(w, h, 0x000000);
  mask.Resize(w, h, 0xFFFFFF);
  // If `argb` is shorter than the surface, the remaining pixels stay transparent.
  for (size_t i = 0; i < argb.size() && i < pic.px.size(); ++i) {
    if ((argb[i] >> 24) >= 128) {
      pic.px[i] = argb[i] & 0xFFFFFF;
      mask.px[i] = 0x000000;
    }
  }
}

// The reverse polarity of MakeFormA: opaque pixels are white in `mask`, and other pixels are white
// in `pic` and black in `mask`.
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
  // Alpha is dropped; every pixel is copied as its colour.
  for (size_t i = 0; i < argb.size() && i < pic.px.size(); ++i) pic.px[i] = argb[i] & 0xFFFFFF;
}

}  // namespace zv
