#include "fuzz/fuzz_game.h"

#include "data/tables.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

namespace zv::fuzz {

Game& SharedGame() {
  static HeadlessPlatform platform;
  // No data folder: pictures are blank surfaces of their right sizes.
  static Game* game = [] {
    auto* g = new Game(platform, "/nonexistent-zorvane-fuzz");
    FillTables(*g);
    LoadPictures(*g);
    return g;
  }();
  return *game;
}

}  // namespace zv::fuzz
