// Speed of the raster operations and of one composed field frame.
#include <benchmark/benchmark.h>

#include "base/surface.h"
#include "gfx/field_view.h"
#include "platform/headless/headless.h"
#include "state/game.h"

namespace zv {
namespace {

// The argument is the raster operation by its numeric value, 0 to 3; each pass copies a 288×288
// window taken at 32,32 of one 352×352 surface into the corner of another, and throughput is
// counted in pixels.
void BM_BitBlt(benchmark::State& state) {
  Rop rop = static_cast<Rop>(state.range(0));
  Surface dst(352, 352, 0x123456), src(352, 352, 0x654321);
  for (auto _ : state) {
    BitBlt(dst, 0, 0, 288, 288, src, 32, 32, rop);
    benchmark::DoNotOptimize(dst.px.data());
  }
  state.SetItemsProcessed(state.iterations() * 288 * 288);
}
BENCHMARK(BM_BitBlt)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// The 150×100 source is drawn at twice its size, 300×200, starting six columns left of the
// 288-wide destination, so part of the target rectangle lies outside the surface.
void BM_StretchBltDouble(benchmark::State& state) {
  Surface dst(288, 288), src(150, 100, 0xFFFFFF);
  for (auto _ : state) {
    StretchBlt(dst, -6, 44, 300, 200, src, 0, 0, 150, 100, Rop::SrcAnd);
    benchmark::DoNotOptimize(dst.px.data());
  }
}
BENCHMARK(BM_StretchBltDouble);

// One frame of the field: background, layer mask and colours, the hero, the
// outline, and the copy to the screen.
void BM_ComposeFieldView(benchmark::State& state) {
  HeadlessPlatform p;
  Game g(p, "");
  // Builds a field from flat colours rather than loaded pictures: an empty data path, six
  // background pictures, the parts sheet, 28 hero frames with their masks, and a 64×64 tile map
  // whose values cycle through 0 to 189.
  for (int i = 1; i < 7; ++i) g.HAIK[i].Resize(288, 288, 0x3366AA);
  g.PART.Resize(608, 320, 0x228822);
  for (int i = 0; i < 28; ++i) {
    g.PL[i].Resize(128, 192, 0);
    g.PLM[i].Resize(128, 192, 0xFFFFFF);
  }
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) g.Tile(x, y) = static_cast<uint8_t>((x * 7 + y) % 190);
  g.ViewX = 10;
  g.ViewY = 10;
  g.MapNumber = 1;
  // The layer is built once before timing, so the loop measures composition alone.
  BuildMapLayer(g, g.ViewX, g.ViewY);
  for (auto _ : state) {
    ComposeFieldView(g);
    benchmark::DoNotOptimize(g.MSCREEN.px.data());
  }
}
BENCHMARK(BM_ComposeFieldView);

void BM_BuildMapLayer(benchmark::State& state) {
  HeadlessPlatform p;
  Game g(p, "");
  g.PART.Resize(608, 320, 0x228822);
  for (auto _ : state) {
    // A fresh Game with only the parts sheet filled; the layer is rebuilt at its default view
    // position every iteration.
    BuildMapLayer(g, g.ViewX, g.ViewY);
    benchmark::DoNotOptimize(g.MASTER.px.data());
  }
}
BENCHMARK(BM_BuildMapLayer);

}  // namespace
}  // namespace zv
