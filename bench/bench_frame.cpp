// What one frame and one start cost, each beside the plain memory copy or the
// time it is measured against:
//   - a composed field frame on a real map against a memcpy of its bytes;
//   - one present of the window picture on the chosen path against a copy of
//     the same picture (needs a display; skipped without one);
//   - loading every picture;
//   - the headless play-through: virtual game time per real second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "gfx/field_view.h"
#include "map/load_map.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/shell.h"
#include "state/game.h"
#include "tests/test_playthrough_bot.h"

namespace zv {
namespace {

// A game with the real pictures, standing on a real map.
struct RealField {
  HeadlessPlatform p;
  Game g{p, ZV_BENCH_DATA_DIR};
  explicit RealField(int16_t map) {
    LoadPictures(g);
    LoadMap(g, map);
  }
};

// Walking: every frame moves the layer by 4 pixels, as a scroll step does.
void BM_FieldFrame(benchmark::State& state) {
  RealField f(static_cast<int16_t>(state.range(0)));
  Game& g = f.g;
  int step = 0;
  for (auto _ : state) {
    g.LayerOffsetX = static_cast<int16_t>(32 + 4 * (step++ & 7) - 16);
    ComposeFieldView(g);
    benchmark::DoNotOptimize(g.MSCREEN.px.data());
  }
  state.SetBytesProcessed(state.iterations() * 288 * 288 * 4);
}
BENCHMARK(BM_FieldFrame)->Arg(0)->Arg(2)->ArgName("map");

void BM_FieldFrameMemcpy(benchmark::State& state) {
  std::vector<uint32_t> a(288 * 288, 0x123456), b(288 * 288);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 288 * 288 * 4);
}
BENCHMARK(BM_FieldFrameMemcpy);

// The composition pass alone, into the back buffer only, or also handed on
// to the screen row by row: what writing the frame twice costs.
void BM_FieldLayerPass(benchmark::State& state) {
  RealField f(2);
  Game& g = f.g;
  const AlsoCopy toScreen{&g.MSCREEN, 0, 0, 288, 288, 8, 8};
  int step = 0;
  for (auto _ : state) {
    const int lx = 32 + 4 * (step++ & 7) - 16;
    CopyUnderLayer(g.DISPLAY, nullptr, 0, 0, 0, 288, 288, 0, 0, g.MASTER2, g.MASTER, 0, 0, 352, 352, lx, 32, 32,
                   state.range(0) != 0 ? &toScreen : nullptr);
    benchmark::DoNotOptimize(g.DISPLAY.px.data());
    benchmark::DoNotOptimize(g.MSCREEN.px.data());
  }
  state.SetBytesProcessed(state.iterations() * 288 * 288 * 4);
}
BENCHMARK(BM_FieldLayerPass)->Arg(0)->Arg(1)->ArgName("screen_too");

// Standing still: the frame is already on the screen.
void BM_FieldFrameStanding(benchmark::State& state) {
  RealField f(0);
  for (auto _ : state) ComposeFieldView(f.g);
}
BENCHMARK(BM_FieldFrameStanding);

// The window picture of the field, alternating between two frames so that
// every present has something new to show.
struct PresentFixture {
  std::unique_ptr<Platform> platform;
  Surface pictures[2];
  FrameSource frame;
  std::string error;
  PresentFixture() {
    RealField f(0);
    ComposeClient(f.g, pictures[0]);
    f.g.LayerOffsetX = 36;
    ComposeFieldView(f.g);
    ComposeClient(f.g, pictures[1]);
    SdlOptions opt;
    opt.noAudio = true;
    opt.scale = 2;
    opt.presentIntervalMs = 0;
    if (const char* path = std::getenv("ZV_RENDERER")) ParsePresentPath(path, opt.present);
    platform = CreateSdlPlatform(opt, error);
  }
};

void BM_Present(benchmark::State& state) {
  PresentFixture fx;
  if (!fx.platform) {
    state.SkipWithError(("no window: " + fx.error).c_str());
    return;
  }
  int i = 0;
  for (auto _ : state) {
    const Surface& pic = fx.pictures[i & 1];
    fx.frame.compose = [&pic](Surface& out) { out = pic; };
    fx.frame.pictureStamp = static_cast<uint64_t>(++i);
    PresentNow(*fx.platform, fx.frame);
  }
  state.SetLabel(PresentPathName(*fx.platform));
}
BENCHMARK(BM_Present)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_PresentPictureCopy(benchmark::State& state) {
  RealField f(0);
  Surface pic, out;
  ComposeClient(f.g, pic);
  out = pic;
  for (auto _ : state) {
    std::memcpy(out.px.data(), pic.px.data(), pic.px.size() * 4);
    benchmark::DoNotOptimize(out.px.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentPictureCopy)->Unit(benchmark::kMicrosecond);

void BM_LoadPictures(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessPlatform p;
    auto g = std::make_unique<Game>(p, ZV_BENCH_DATA_DIR);
    benchmark::DoNotOptimize(LoadPictures(*g));
  }
}
BENCHMARK(BM_LoadPictures)->Unit(benchmark::kMillisecond);

// The whole story, played by the test bot on the headless back end; the
// counter is virtual milliseconds of game per real millisecond.
void BM_Playthrough(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("zorvane-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(ZV_BENCH_DATA_DIR)) {
    std::string file = e.path().filename().string();
    if (file.ends_with(".zv1") || file == "opti.dat") continue;
    std::error_code ec;
    fs::create_symlink(e.path(), dir / file, ec);
  }
  // Real time, and the process's CPU time, which a busy machine does not
  // inflate.
  double virtualMs = 0, realMs = 0, cpuMs = 0;
  for (auto _ : state) {
    HeadlessPlatform p;
    auto g = std::make_unique<Game>(p, dir.string());
    test::PlayBot bot(p, *g);
    p.SetDeadline(90 * 60 * 1000);
    StartOptions opt;
    opt.seed = 20240;
    opt.debugMenu = true;
    auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    GameMain(*g, opt);
    realMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    cpuMs += 1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    virtualMs += p.Millis();
    if (!bot.finished) state.SkipWithError("the bot got stuck");
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  state.counters["virtual_per_real"] = virtualMs / realMs;
  state.counters["virtual_per_cpu"] = virtualMs / cpuMs;
  state.counters["virtual_s"] = virtualMs / 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Playthrough)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
