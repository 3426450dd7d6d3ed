// Random key presses from the logo on, for several virtual minutes: whatever
// the player does, the game must neither crash nor stop answering.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// Links the real data into the scratch folder, leaving saves and settings
// out, so random saving never writes into the shared data folder.
void LinkRealData(const TestGame& t) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(ZV_TEST_DATA_DIR)) {
    std::string file = e.path().filename().string();
    if (file.ends_with(".zv1") || file == "opti.dat") continue;
    std::error_code ec;
    fs::create_symlink(e.path(), fs::path(t.dir) / file, ec);
  }
}

TEST(Monkey, RandomKeysNeverCrashOrHang) {
  const int keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_Z, VK_Z, VK_Z, VK_X};
  for (uint32_t seed : {1u, 2u, 3u}) {
    TestGame t("monkey" + std::to_string(seed));
    LinkRealData(t);
    // A small generator of our own, so the game's random numbers stay its own.
    uint32_t state = seed * 2654435761u;
    auto next = [&state](uint32_t n) {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % n;
    };
    uint32_t at = 0;
    for (int i = 0; i < 3000; ++i) {
      at += 30 + next(170);
      int key = keys[next(8)];
      t.platform.KeyAt(at, key, true);
      t.platform.KeyAt(at + 40 + next(260), key, false);
    }
    const uint32_t deadline = at + 1000;
    t.platform.SetDeadline(deadline);
    StartOptions opt;
    opt.seed = static_cast<int>(seed);
    EXPECT_EQ(GameMain(t.game, opt), 0);
    // The run ended by the close box at the deadline, not earlier by a fault.
    EXPECT_GE(t.platform.Millis(), deadline) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zv
