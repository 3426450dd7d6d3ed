// A fresh game on the headless platform with its own scratch data folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

namespace zv::test {

inline std::string ScratchDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("zorvane-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

struct TestGame {
  explicit TestGame(const std::string& name = "game", bool realData = false)
      : dir(realData ? std::string(ZV_TEST_DATA_DIR) : ScratchDir(name)), game(platform, dir) {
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
  HeadlessPlatform platform;
  std::string dir;
  Game game;
};

}  // namespace zv::test
