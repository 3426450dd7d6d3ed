// Doing no work when nothing moved: surfaces know when their pixels change,
// the window picture is offered as new only when it is, a field frame that
// is already on the screen is not composed again, and the one-pass field
// composition gives exactly the pixels of the copies it replaces.
#include <gtest/gtest.h>

#include <random>

#include "gfx/field_view.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "map/load_map.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// Every drawing routine, drawing the same thing twice: the first time the
// pixels change, the second time they do not.
TEST(SurfaceVersion, ChangesOnlyWhenPixelsChange) {
  Surface src(8, 8, 0x00FF00), mask(8, 8, 0x0F0F0F);
  struct Case {
    const char* what;
    std::function<void(Surface&)> draw;
  };
  const Case cases[] = {
      {"copy", [&](Surface& d) { BitBlt(d, 1, 1, 4, 4, src, 0, 0, Rop::SrcCopy); }},
      {"and", [&](Surface& d) { BitBlt(d, 0, 0, 8, 8, mask, 0, 0, Rop::SrcAnd); }},
      {"paint", [&](Surface& d) { BitBlt(d, 0, 0, 8, 8, mask, 0, 0, Rop::SrcPaint); }},
      {"stretch", [&](Surface& d) { StretchBlt(d, 0, 0, 8, 8, src, 0, 0, 2, 2, Rop::SrcCopy); }},
      {"fill box", [&](Surface& d) { FillBox(d, 2, 2, 5, 5, 0xFF0000); }},
      {"line", [&](Surface& d) { DrawLine(d, 0, 0, 7, 7, 0x0000FF); }},
      {"pixel", [&](Surface& d) { SetPixel(d, 3, 4, 0xFFFFFF); }},
      {"fill", [&](Surface& d) { d.Fill(0x00AA00); }},
  };
  for (const Case& c : cases) {
    Surface d(8, 8, 0x123456);
    uint64_t v0 = d.version;
    c.draw(d);
    uint64_t v1 = d.version;
    EXPECT_GT(v1, v0) << c.what;
    c.draw(d);
    EXPECT_EQ(d.version, v1) << c.what << " drawn again";
  }
  // XOR always changes something; an empty or clipped-away copy never does.
  Surface d(8, 8, 0);
  uint64_t v = d.version;
  BitBlt(d, 20, 20, 4, 4, src, 0, 0, Rop::SrcCopy);
  BitBlt(d, 0, 0, 0, 4, src, 0, 0, Rop::SrcInvert);
  EXPECT_EQ(d.version, v);
  BitBlt(d, 0, 0, 1, 1, src, 0, 0, Rop::SrcInvert);
  EXPECT_GT(d.version, v);
}

TEST(SurfaceVersion, TextAndClearingAFrameWindow) {
  TestGame t;
  Game& g = t.game;
  FrameSurface& f = g.MESW;
  f.frame.Resize(60, 30, 0x0000AA);
  f.pic = f.frame;
  uint64_t v = f.pic.version;
  Cls(f);
  EXPECT_EQ(f.pic.version, v) << "clearing a clear window";
  DrawText(g, f.pic, "■", 20, 15, 4, 4);
  uint64_t printed = f.pic.version;
  EXPECT_GT(printed, v);
  DrawText(g, f.pic, "■", 20, 15, 4, 4);
  EXPECT_EQ(f.pic.version, printed) << "the same text in the same place";
  Cls(f);
  EXPECT_GT(f.pic.version, printed);
  EXPECT_EQ(f.pic.px, f.frame.px);
}

// The window picture's stamp moves with everything the picture shows, and
// only then; the menu stamp only with the menu bar and caption.
TEST(FrameStamps, ChangeWithWhatTheWindowShows) {
  TestGame t;
  Game& g = t.game;
  g.STWI.frame.Resize(161, 97, 0x0000AA);
  g.STWI.pic = g.STWI.frame;
  CurrentFrameSource(g);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool picture, menus;
  };
  const Case cases[] = {
      {"nothing", [] {}, false, false},
      {"the same pixel again", [&] { SetPixel(g.MSCREEN, 5, 5, g.MSCREEN.At(5, 5)); }, false, false},
      {"a pixel on the screen", [&] { SetPixel(g.MSCREEN, 5, 5, 0xFFFFFF); }, true, false},
      {"a frame window shown", [&] { g.STWI.visible = true; }, true, false},
      {"text in it", [&] { FillBox(g.STWI.pic, 3, 3, 9, 9, 0xFFFF00); }, true, false},
      {"text in a hidden window", [&] { FillBox(g.MENUW.pic, 3, 3, 9, 9, 0xFFFF00); }, false, false},
      {"the window's background", [&] { g.WindowBackColour = 4; }, true, false},
      {"a menu check mark", [&] { MenuCommand(g, CMD_SPEED0); }, true, true},
      {"full screen", [&] { ApplyScreenMode(g, 0); }, true, true},
  };
  for (const Case& c : cases) {
    FrameSource before = CurrentFrameSource(g);
    c.change();
    const FrameSource& after = CurrentFrameSource(g);
    EXPECT_EQ(after.pictureStamp != before.pictureStamp, c.picture) << c.what;
    EXPECT_EQ(after.menuStamp != before.menuStamp, c.menus) << c.what;
    EXPECT_EQ(CurrentFrameSource(g).pictureStamp, after.pictureStamp) << c.what << ", asked again";
  }
}

// The client picture is the same whatever the buffer held before: the
// background around the screen, the screen, the shown frame windows.
TEST(FrameStamps, ClientPictureDoesNotDependOnTheOldBuffer) {
  TestGame t;
  Game& g = t.game;
  g.MSCREEN.Fill(0x334455);
  g.MESW.frame.Resize(457, 75, 0x0000AA);
  g.MESW.pic = g.MESW.frame;
  g.MESW.visible = true;
  for (int mode : {1, 0}) {
    ApplyScreenMode(g, mode);
    g.WindowBackColour = 2;
    Surface fresh, reused;
    ComposeClient(g, fresh);
    reused.Resize(fresh.w, fresh.h, 0xABCDEF);
    ComposeClient(g, reused);
    EXPECT_EQ(reused.px, fresh.px) << "mode " << mode;
    EXPECT_EQ(fresh.At(0, fresh.h - 1), QbColor(2)) << "mode " << mode;
    EXPECT_EQ(fresh.At(g.MscreenX + 1, g.MscreenY + 1), 0x334455u) << "mode " << mode;
    EXPECT_EQ(fresh.At(g.MESW.x + 1, g.MESW.y + 1), 0x0000AAu) << "mode " << mode;
  }
}

// The background copy, mask AND and picture XOR one after the other: what the
// one-pass composition must equal.
void ThreePasses(Surface& d, const Surface* bg, int bw, int bh, int bsx, int bsy, const Surface& mask,
                 const Surface& pic, int lsx, int lsy) {
  if (bg) BitBlt(d, 0, 0, bw, bh, *bg, bsx, bsy, Rop::SrcCopy);
  else FillBox(d, 0, 0, bw - 1, bh - 1, 0);
  BitBlt(d, 0, 0, 352, 352, mask, lsx, lsy, Rop::SrcAnd);
  BitBlt(d, 0, 0, 352, 352, pic, lsx, lsy, Rop::SrcInvert);
}

// Every real map with its people, every background picture (and none), at
// the scroll offsets of walking, on the field-sized back buffer and on the
// larger one the name entry leaves, over leftovers of an earlier picture.
TEST(FieldComposition, OnePassEqualsThreeCopiesOnRealMaps) {
  TestGame t("fused", /*realData=*/true);
  Game& g = t.game;
  ASSERT_EQ(LoadPictures(g), 0) << "the real pictures are needed here";
  std::mt19937 rng(7);
  // -1: map 2 with a pattern of see-through cells that differs from cell
  // row to cell row, where the background shows through the layer; cell row
  // 4 is see-through all along, row 7 nowhere.
  for (int map : {0, 1, 2, 6, 7, 9, 10, 12, -1}) {
    LoadMap(g, map < 0 ? 2 : map);
    if (map < 0) {
      for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
          if (i == 4 || (i != 7 && (3 * i + 5 * j) % 4 == 0)) g.Tile(g.ViewX + j, g.ViewY + i) = 99;
      BuildMapLayer(g, g.ViewX, g.ViewY);
    }
    for (int bgIndex = 0; bgIndex < 7; ++bgIndex) {
      const Surface* bg = g.HAIK[bgIndex].Empty() ? nullptr : &g.HAIK[bgIndex];
      for (auto [lx, ly] : {std::pair{32, 32}, {36, 32}, {28, 32}, {32, 4}, {32, 60}, {0, 64}}) {
        for (auto [dw, dh] : {std::pair{288, 288}, {473, 417}}) {
          int bsx = static_cast<int>(rng() % 3), bsy = static_cast<int>(rng() % 40);
          Surface one(dw, dh), three;
          for (auto& p : one.px) p = rng() & 0xFFFFFF;
          three = one;
          Surface banded = one, screen(473, 387), expected;
          for (auto& p : screen.px) p = rng() & 0xFFFFFF;
          expected = screen;
          CopyUnderLayer(one, bg, 0, 0, 0, 288, 288, bsx, bsy, g.MASTER2, g.MASTER, 0, 0, 352, 352, lx, ly);
          ThreePasses(three, bg, 288, 288, bsx, bsy, g.MASTER2, g.MASTER, lx, ly);
          ASSERT_EQ(one.px, three.px) << "map " << map << ", background " << bgIndex << ", layer offset " << lx
                                      << "," << ly << ", back buffer " << dw << "x" << dh;
          // The map's mask is whole cells: reading one row per cell row, and
          // handing the rows on to the screen as they are made, changes
          // nothing either.
          const AlsoCopy also{&screen, 0, 0, 288, 288, 8, 8};
          CopyUnderLayer(banded, bg, 0, 0, 0, 288, 288, bsx, bsy, g.MASTER2, g.MASTER, 0, 0, 352, 352, lx, ly, 32,
                         &also);
          CopyRect(expected, 8, 8, 288, 288, three, 0, 0);
          ASSERT_EQ(banded.px, three.px) << "cell rows: map " << map << ", background " << bgIndex
                                         << ", layer offset " << lx << "," << ly;
          ASSERT_EQ(screen.px, expected.px) << "rows handed on: map " << map << ", background " << bgIndex
                                            << ", layer offset " << lx << "," << ly;
        }
      }
    }
  }
}

// Building the map layer leaves in DISPLAY the background with the layer
// over it on black, whatever DISPLAY held before and wherever the layer sits
// (also where it leaves part of the frame uncovered).
TEST(FieldComposition, BuildingTheLayerComposesOnBlack) {
  TestGame t("build", /*realData=*/true);
  Game& g = t.game;
  ASSERT_EQ(LoadPictures(g), 0);
  LoadMap(g, 2);
  std::mt19937 rng(5);
  for (auto [lx, ly] : {std::pair{32, 32}, {0, 64}, {64, 0}, {70, 32}, {32, 80}, {-4, 32}}) {
    g.LayerOffsetX = static_cast<int16_t>(lx);
    g.LayerOffsetY = static_cast<int16_t>(ly);
    // A background picture that ends a hundred columns in.
    g.BgPictureOfMap[2] = 1;
    const Surface& bg = g.HAIK[1];
    ASSERT_FALSE(bg.Empty());
    g.BgOffsetX = static_cast<int16_t>(std::max(0, bg.w - 100));
    // The back buffer as the name entry leaves it, larger than the field.
    if (lx == 0) g.DISPLAY.Resize(473, 417);
    for (auto& p : g.DISPLAY.px) p = rng() & 0xFFFFFF;
    g.DISPLAY.Touch();
    BuildMapLayer(g, g.ViewX, g.ViewY);
    Surface expected(g.DISPLAY.w, g.DISPLAY.h, 0);
    ThreePasses(expected, bg.Empty() ? nullptr : &bg, 288, 288, g.BgOffsetX, g.BgOffsetY, g.MASTER2, g.MASTER, lx, ly);
    EXPECT_EQ(g.DISPLAY.px, expected.px) << "layer at " << lx << "," << ly;
  }
  // Built again with see-through cells where tiles were: those cells are
  // white in the mask and black in the picture (unless someone stands
  // there), the others black in the mask.
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
      if ((i + 2 * j) % 3 == 0) g.Tile(g.ViewX + j, g.ViewY + i) = 99;
  BuildMapLayer(g, g.ViewX, g.ViewY);
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) {
      const bool see = g.Tile(g.ViewX + j, g.ViewY + i) == 99, person = g.Object(g.ViewX + j, g.ViewY + i) != 0;
      int maskWrong = 0, picWrong = 0;
      for (int y = 32 * i; y < 32 * i + 32; ++y)
        for (int x = 32 * j; x < 32 * j + 32; ++x) {
          maskWrong += g.MASTER2.At(x, y) != (see ? 0xFFFFFFu : 0u);
          picWrong += see && !person && g.MASTER.At(x, y) != 0;
        }
      EXPECT_EQ(maskWrong, 0) << "mask of cell " << j << "," << i;
      EXPECT_EQ(picWrong, 0) << "picture of see-through cell " << j << "," << i;
    }
}

// The screen gets the composed rows while they are made and then only what
// was drawn over them: whatever stands where, the play area on the screen is
// the back buffer as it was finally drawn, frame and all.
TEST(FieldComposition, TheScreenShowsTheWholeBackBuffer) {
  TestGame t("onscreen", /*realData=*/true);
  Game& g = t.game;
  ASSERT_EQ(LoadPictures(g), 0);
  LoadMap(g, 2);
  struct Case {
    const char* what;
    int16_t state, actorX, actorY, actorRow, actorCol, motion2, motion3, heroX, heroY, cover, rough;
  };
  const Case cases[] = {
      {"hero in the middle", StateField, 0, 0, 0, 0, 0, 0, 128, 128, 0, 0},
      {"hero half out at the top left", StateField, 0, 0, 0, 0, 0, 0, -12, -20, 0, 0},
      {"hero half out at the bottom right", StateField, 0, 0, 0, 0, 0, 0, 270, 275, 0, -1},
      {"hero under a roof", StateField, 0, 0, 0, 0, 0, 0, 96, 96, -1, 0},
      {"big actor", 2, 40, 200, 0, 0, 0, 0, 128, 128, 0, 0},
      {"actor by the edge", 3, 270, -10, 1, 2, 0, 0, 128, 128, 0, 0},
      {"villain and princess", 4, 64, 64, 0, 1, 1, 0, 200, 200, 0, 0},
      {"villain shrinking", 4, 100, 100, 12, 0, 0, 1, 32, 32, 0, 0},
      {"actor walking", 5, 160, 30, 2, 1, 0, 0, 10, 250, 0, 0},
      {"actor and hero apart", 8, 0, 256, 0, 3, 0, 0, 256, 0, 0, 0},
  };
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    g.GameState = c.state;
    g.SceneActorX = c.actorX;
    g.SceneActorY = c.actorY;
    g.SceneActorRow = c.actorRow;
    g.SceneActorCol = c.actorCol;
    g.ActorWithPrincess() = c.motion2;
    g.ActorGrowing() = c.motion3;
    g.HeroPxX = c.heroX;
    g.HeroPxY = c.heroY;
    g.CoverActive = c.cover;
    g.CoverPhase = 1;
    g.CoverTile = 67;
    g.CoverPxX = 96;
    g.CoverPxY = 96;
    g.RoughGround = c.rough;
    g.LayerOffsetX = static_cast<int16_t>(20 + rng() % 25);
    for (auto& p : g.MSCREEN.px) p = rng() & 0xFFFFFF;
    g.MSCREEN.Touch();
    ComposeFieldView(g);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 288; ++y)
      for (int x = 0; x < 288; ++x)
        if (g.MSCREEN.At(8 + x, 8 + y) != g.DISPLAY.At(x, y) && wrong++ == 0) {
          firstX = x;
          firstY = y;
        }
    EXPECT_EQ(wrong, 0) << c.what << ": first at (" << firstX << ", " << firstY << ")";
  }
}

// A mask and a picture of different sizes cannot share one pass; the result
// must still be that of the three copies.
TEST(FieldComposition, MismatchedLayerFallsBackToSeparateCopies) {
  Surface bg(20, 20, 0x445566), mask(10, 12, 0x00FF00), pic(12, 10, 0x0000FF);
  Surface one(16, 16, 0x111111), three = one;
  CopyUnderLayer(one, &bg, 0, 2, 1, 14, 14, 3, 3, mask, pic, -1, 2, 16, 16, 1, 0);
  BitBlt(three, 2, 1, 14, 14, bg, 3, 3, Rop::SrcCopy);
  BitBlt(three, -1, 2, 16, 16, mask, 1, 0, Rop::SrcAnd);
  BitBlt(three, -1, 2, 16, 16, pic, 1, 0, Rop::SrcInvert);
  EXPECT_EQ(one.px, three.px);
}

// Standing still the field frame is left alone; anything it shows that
// moves composes it again, and so does anything else drawn over it.
TEST(FieldComposition, ComposesAgainOnlyWhenSomethingMoved) {
  TestGame t("standing", /*realData=*/true);
  Game& g = t.game;
  ASSERT_EQ(LoadPictures(g), 0);
  g.GameState = StateField;
  LoadMap(g, 2);
  ComposeFieldView(g);
  // A pixel of the layer changed behind the drawing routines' back: only a
  // frame that is composed again would show it.
  uint32_t& hidden = g.MASTER.At(g.LayerOffsetX + 10, g.LayerOffsetY + 10);
  const uint32_t old = hidden;
  hidden ^= 0xFFFFFF;
  ComposeFieldView(g);
  const std::vector<uint32_t> standing = g.MSCREEN.px;
  ComposeFieldView(g);
  ComposeFieldView(g);
  EXPECT_EQ(g.MSCREEN.px, standing);
  g.fieldViewShown = false;
  ComposeFieldView(g);
  EXPECT_NE(g.MSCREEN.px, standing) << "standing still, the frame was composed again";
  hidden = old;
  g.fieldViewShown = false;
  ComposeFieldView(g);

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the hero's frame", [&] { g.HeroFrame = static_cast<int16_t>(1 - g.HeroFrame); }},
      {"the hero's place", [&] { g.HeroPxX = static_cast<int16_t>(g.HeroPxX + 4); }},
      {"the scroll", [&] { g.LayerOffsetY = static_cast<int16_t>(g.LayerOffsetY + 4); }},
      {"wading", [&] { g.RoughGround = static_cast<int16_t>(g.RoughGround == -1 ? 0 : -1); }},
      {"the layer redrawn", [&] { FillBox(g.MASTER, 40, 40, 80, 80, 0xFF00FF); }},
      {"another background", [&] { g.BgPictureOfMap[g.MapNumber] = 3; }},
      {"something over the screen", [&] { FillBox(g.MSCREEN, 10, 10, 50, 50, 0x00FFFF); }},
      {"something in the back buffer", [&] { FillBox(g.DISPLAY, 10, 10, 50, 50, 0x00FFFF); }},
      {"a covering cell", [&] {
         g.CoverActive = -1;
         g.CoverTile = 5;
         g.CoverPxX = g.HeroPxX;
         g.CoverPxY = g.HeroPxY;
       }},
  };
  for (const Case& c : cases) {
    c.change();
    ComposeFieldView(g);
    const std::vector<uint32_t> screen = g.MSCREEN.px, back = g.DISPLAY.px;
    g.fieldViewShown = false;  // what composing from scratch draws
    ComposeFieldView(g);
    EXPECT_EQ(screen, g.MSCREEN.px) << c.what;
    EXPECT_EQ(back, g.DISPLAY.px) << c.what;
  }
}

}  // namespace
}  // namespace zv
