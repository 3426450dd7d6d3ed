// Software drawing surfaces with the four raster operations the game's
// drawing code relies on, plus the line and box primitives of its windows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zv {

// Pixels are 0x00RRGGBB. Raster operations work on all 24 colour bits.
enum class Rop { SrcCopy, SrcAnd, SrcPaint, SrcInvert };

// A number that no surface content has had before in this process.
uint64_t NextSurfaceVersion();

struct Surface {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  // Changes whenever a drawing routine changes a pixel (drawing the same
  // pixels again keeps it), so whoever shows or caches a surface can tell
  // that nothing moved. Code that writes px directly calls Touch().
  uint64_t version = 0;

  Surface() = default;
  Surface(int width, int height, uint32_t fill = 0) { Resize(width, height, fill); }
  void Resize(int width, int height, uint32_t fill = 0) {
    w = width < 0 ? 0 : width;
    h = height < 0 ? 0 : height;
    px.assign(static_cast<size_t>(w) * h, fill);
    Touch();
  }
  void Touch() { version = NextSurfaceVersion(); }
  bool Empty() const { return w == 0 || h == 0; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  uint32_t& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  // Reads one pixel; outside the surface reads as black, like a failed read.
  uint32_t Point(int x, int y) const { return Inside(x, y) ? At(x, y) : 0; }
  void Fill(uint32_t c);
};

// Copies a w x h rectangle, clipped against both surfaces.
void BitBlt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop);
// A plain copy like BitBlt with SrcCopy, for a picture known to be new: it
// marks the destination changed without comparing pixels.
void CopyRect(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy);
// In one pass, the same pixels as these three copies in turn: a background
// (bw x bh from bg at (bsx, bsy), or a box of colour `fill` when bg is null)
// at (bdx, bdy); then a form A layer at (ldx, ldy), lw x lh from (lsx, lsy):
// `mask` with SrcAnd and `pic` with SrcInvert.
//
// `maskBand`, when above 1, is what the caller knows of the mask: its rows
// are alike in bands of that many rows from its top (a mask of whole cells),
// so one row of each band is read for all of it.
// `also`, when given, receives a copy of the rectangle (x, y, w, h) of dst at
// (toX, toY), the same as a CopyRect after the pass, but made row by row
// while each row is still at hand.
struct AlsoCopy {
  Surface* to = nullptr;
  int x = 0, y = 0, w = 0, h = 0, toX = 0, toY = 0;
};
void CopyUnderLayer(Surface& dst, const Surface* bg, uint32_t fill, int bdx, int bdy, int bw, int bh, int bsx,
                    int bsy, const Surface& mask, const Surface& pic, int ldx, int ldy, int lw, int lh, int lsx,
                    int lsy, int maskBand = 0, const AlsoCopy* also = nullptr);
// Nearest-neighbour stretched copy. A negative destination width (or height)
// draws the source mirrored, covering dx+dw .. dx-1 like the classic API.
void StretchBlt(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                int sw, int sh, Rop rop);

void SetPixel(Surface& s, int x, int y, uint32_t c);
// Line from (x1, y1) to (x2, y2), both end points included.
void DrawLine(Surface& s, int x1, int y1, int x2, int y2, uint32_t c);
// Box outline or filled box between two corners, corners included.
void DrawBox(Surface& s, int x1, int y1, int x2, int y2, uint32_t c);
void FillBox(Surface& s, int x1, int y1, int x2, int y2, uint32_t c);

// The sixteen classic PC colours, 0 black ... 15 white.
uint32_t QbColor(int n);

// No picture of the game is larger than this on a side, and no picture file
// larger than this many bytes (room for the largest picture stored raw).
constexpr int kMaxPictureSide = 1024;
constexpr size_t kMaxPictureFileBytes = 4u << 20;

// Decodes a PNG held in memory into 0xAARRGGBB pixels when its header gives
// exactly w x h pixels. The size is checked on the header, before any pixel
// memory is taken. False on any error (with a few words on why: "is not a PNG
// picture", "is 12 x 4 pixels, not 32 x 32", ...); argb is then untouched.
bool DecodePngRgba(const uint8_t* data, size_t size, int w, int h, std::vector<uint32_t>& argb,
                   std::string* why = nullptr);
// The same, straight into w x h pixels the caller holds (nothing else is
// allocated); on failure `out` may hold part of a picture.
bool DecodePngInto(const uint8_t* data, size_t size, int w, int h, uint32_t* out, std::string* why = nullptr);
// A PNG file of any size up to kMaxPictureSide on a side. Returns false on any
// error and leaves the outputs untouched.
bool LoadPngRgba(const std::string& path, int& w, int& h, std::vector<uint32_t>& argb);
// The picture as the bytes of a PNG file.
bool EncodePng(const Surface& s, std::vector<uint8_t>& out);
// Writes the picture as a PNG file through a temporary file beside `path`,
// put in place only when whole (see WriteFileAtomic).
bool SavePng(const std::string& path, const Surface& s);

// Masks made from a picture's alpha (alpha >= 128 belongs to the sprite).
// Form A: picture is the sprite on black, mask black on the sprite and white elsewhere.
// Form B: picture is the sprite on white, mask white on the sprite and black elsewhere.
void MakeFormA(int w, int h, const std::vector<uint32_t>& argb, Surface& pic, Surface& mask);
void MakeFormB(int w, int h, const std::vector<uint32_t>& argb, Surface& pic, Surface& mask);
void MakeOpaque(int w, int h, const std::vector<uint32_t>& argb, Surface& pic);
// The same forms made in place, in one pass, from a picture whose pixels
// still hold their alpha (as DecodePngInto leaves them).
void FormAInPlace(Surface& pic, Surface& mask);
void FormBInPlace(Surface& pic, Surface& mask);
void OpaqueInPlace(Surface& pic);

}  // namespace zv
