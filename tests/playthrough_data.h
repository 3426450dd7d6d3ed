// A scratch data folder for a whole run of the game: links to everything of
// the real one but the save slots and the settings files, so the run's saves
// and settings never land in the build's data folder.
#pragma once
#include <filesystem>
#include <string>

#include "test_support.h"

namespace zv::test {

struct PlaythroughData {
  explicit PlaythroughData(const std::string& name) : t(name) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(ZV_TEST_DATA_DIR)) {
      std::string file = e.path().filename().string();
      if (file.ends_with(".zv1") || file == "opti.dat" || file == "zorvane.ini") continue;
      std::error_code ec;
      fs::create_symlink(e.path(), fs::path(t.dir) / file, ec);
    }
  }
  TestGame t;
};

}  // namespace zv::test
