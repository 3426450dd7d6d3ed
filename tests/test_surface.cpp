/*
 * Checks the drawing calls of base/surface.h on surfaces of a few pixels: bitwise raster
 * operations, the two masked sprite copies, BitBlt clipping, StretchBlt scaling and mirroring, and
 * box drawing. Results are read back pixel by pixel with At.
 */
#include <gtest/gtest.h>

#include "base/surface.h"

namespace zv {
namespace {

TEST(RasterOps, CombineColoursBitwise) {
  struct Case { Rop rop; uint32_t dst, src, want; };
  const Case cases[] = {
      {Rop::SrcCopy, 0x123456, 0xABCDEF, 0xABCDEF},
      {Rop::SrcAnd, 0xF0F0F0, 0x3C3C3C, 0x303030},
      {Rop::SrcPaint, 0xF00000, 0x000F0F, 0xF00F0F},
      {Rop::SrcInvert, 0xFFFF00, 0x0F0F0F, 0xF0F00F},
  };
  for (const Case& c : cases) {
    // Both surfaces are one flat colour, so (1,1) stands for every pixel; for example SrcAnd gives
    // F0F0F0 & 3C3C3C = 303030.
    Surface d(2, 2, c.dst), s(2, 2, c.src);
    BitBlt(d, 0, 0, 2, 2, s, 0, 0, c.rop);
    EXPECT_EQ(d.At(1, 1), c.want) << static_cast<int>(c.rop);
  }
}

// A 2 x 1 sprite: left pixel belongs to it (red), right pixel is transparent.
std::vector<uint32_t> TwoPixelSprite() { return {0xFFFF0000u, 0x00123456u}; }

TEST(MaskedCopy, FormALeavesBackgroundWhereMaskIsWhite) {
  Surface pic, mask;
  MakeFormA(2, 1, TwoPixelSprite(), pic, mask);
  EXPECT_EQ(pic.At(1, 0), 0x000000u);
  EXPECT_EQ(mask.At(0, 0), 0x000000u);
  EXPECT_EQ(mask.At(1, 0), 0xFFFFFFu);
  // The white mask lets bg through the AND and the black picture pixel leaves it unchanged under
  // XOR. The black mask clears the sprite pixel, and XOR then writes red without the alpha byte of
  // 0xFFFF0000.
  for (uint32_t bg : {0x000000u, 0x336699u, 0xFFFFFFu}) {
    Surface d(2, 1, bg);
    BitBlt(d, 0, 0, 2, 1, mask, 0, 0, Rop::SrcAnd);
    BitBlt(d, 0, 0, 2, 1, pic, 0, 0, Rop::SrcInvert);
    EXPECT_EQ(d.At(0, 0), 0xFF0000u);
    EXPECT_EQ(d.At(1, 0), bg);
  }
}

TEST(MaskedCopy, FormBLeavesBackgroundWhereMaskIsBlack) {
  Surface pic, mask;
  MakeFormB(2, 1, TwoPixelSprite(), pic, mask);
  EXPECT_EQ(pic.At(1, 0), 0xFFFFFFu);
  EXPECT_EQ(mask.At(0, 0), 0xFFFFFFu);
  // Here the mask turns the sprite pixel white so that AND with the red picture gives red, and the
  // white picture pixel lets bg through the AND.
  for (uint32_t bg : {0x000000u, 0x336699u, 0xFFFFFFu}) {
    Surface d(2, 1, bg);
    BitBlt(d, 0, 0, 2, 1, mask, 0, 0, Rop::SrcPaint);
    BitBlt(d, 0, 0, 2, 1, pic, 0, 0, Rop::SrcAnd);
    EXPECT_EQ(d.At(0, 0), 0xFF0000u);
    EXPECT_EQ(d.At(1, 0), bg);
  }
}

TEST(BitBlt, ClipsAtEveryEdge) {
  Surface src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.At(x, y) = static_cast<uint32_t>(y * 4 + x + 1);
  Surface d(3, 3, 0);
  // Source pixels hold y*4+x+1, and this shift maps destination (x, y) to source (x+2, y+1): (0,0)
  // reads 1*4+2+1 = 7, while (2,0) would need source column 4.
  BitBlt(d, -2, -1, 4, 4, src, 0, 0, Rop::SrcCopy);  // off the top-left of the destination
  EXPECT_EQ(d.At(0, 0), 7u);   // source (2, 1)
  EXPECT_EQ(d.At(1, 2), 16u);  // source (3, 3)
  EXPECT_EQ(d.At(2, 0), 0u);   // nothing to copy there
  Surface e(3, 3, 0);
  BitBlt(e, 1, 1, 4, 4, src, -1, 0, Rop::SrcCopy);   // source origin outside the source
  EXPECT_EQ(e.At(2, 1), 1u);
  EXPECT_EQ(e.At(1, 1), 0u);
  Surface f(3, 3, 9);
  BitBlt(f, 5, 5, 2, 2, src, 0, 0, Rop::SrcCopy);   // wholly outside: nothing changes
  for (uint32_t p : f.px) EXPECT_EQ(p, 9u);
}

TEST(StretchBlt, EnlargesAndMirrors) {
  Surface src(2, 1);
  src.At(0, 0) = 0xAA0000;
  src.At(1, 0) = 0x00BB00;
  Surface d(4, 2, 0);
  StretchBlt(d, 0, 0, 4, 2, src, 0, 0, 2, 1, Rop::SrcCopy);
  EXPECT_EQ(d.At(0, 1), 0xAA0000u);
  EXPECT_EQ(d.At(1, 0), 0xAA0000u);
  EXPECT_EQ(d.At(2, 1), 0x00BB00u);
  // A negative width draws mirrored into the columns left of the origin.
  Surface m(4, 1, 0);
  // A width of -4 from x = 4 fills columns 0 to 3 from right to left.
  StretchBlt(m, 4, 0, -4, 1, src, 0, 0, 2, 1, Rop::SrcCopy);
  EXPECT_EQ(m.At(0, 0), 0x00BB00u);
  EXPECT_EQ(m.At(3, 0), 0xAA0000u);
}

TEST(Primitives, BoxesIncludeBothCornersAndClip) {
  Surface s(5, 5, 0);
  DrawBox(s, 0, 0, 4, 4, 0xFFFFFF);
  EXPECT_EQ(s.At(4, 4), 0xFFFFFFu);
  EXPECT_EQ(s.At(2, 2), 0u);
  FillBox(s, -3, -3, 1, 1, 0x0000AA);
  EXPECT_EQ(s.At(1, 1), 0x0000AAu);
  EXPECT_EQ(s.At(2, 2), 0u);
  EXPECT_EQ(s.Point(-1, 0), 0u);
}

}  // namespace
}  // namespace zv
