// A fresh game on the headless platform with its own scratch data folder.
#pragma once
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "data/tables.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "state/game.h"
#include "game_text.h"

namespace zv::test {

// A data folder of one's own, removed with everything in it when the owner
// goes away. Each one is new: the name, the process and a running number
// keep tests apart, also when they run side by side.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  operator const std::string&() const { return path_; }

 private:
  std::string path_;
};

// Saves a picture for looking at, under `name` (a file name, ".png" added when
// missing) in the frames folder, when frames were asked for (ZV_FRAMES);
// otherwise does nothing. False only when an asked-for frame was not written.
bool SaveFrame(const std::string& name, const Surface& picture);
// The same for the whole window as it looks right now.
bool SaveWindowFrame(const Game& g, const std::string& name);

struct TestGame {
  explicit TestGame(const std::string& name = "game", bool realData = false)
      : scratch(realData ? nullptr : std::make_unique<ScratchDir>(name)),
        dir(realData ? std::string(ZV_TEST_DATA_DIR) : scratch->path()),
        game(platform, dir) {
    InstallHooks(game);
    game.font.Open();
    FillTables(game);
    SeedRandomForTest();
  }
  void SeedRandomForTest() { game.rng.seed(12345); }
  // Runs the start-up steps (tables, pictures, settings, new game).
  void StartUp(StartOptions opt = {}) {
    opt.seed = 1;
    zv::StartUp(game, opt);
  }
  FrameSource BuildFrame() { return BuildFrameSource(game); }
  std::unique_ptr<ScratchDir> scratch;  // none when the game reads the build's data folder
  HeadlessPlatform platform;
  std::string dir;
  Game game;
};

// While alive, files can grow to `bytes` at most, as on a disk that fills
// up; going past the limit fails with EFBIG instead of killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};


}  // namespace zv::test
