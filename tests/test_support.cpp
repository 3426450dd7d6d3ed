// Scratch folders and frames for looking at, shared by every test.
#include "test_support.h"


#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace zv::test {

namespace {

// Scratch folders live in the build tree: even a test that is killed leaves
// nothing in the temporary folder.
std::filesystem::path ScratchRoot() { return ZV_TEST_SCRATCH_DIR; }

// Frames are asked for with ZV_FRAMES (any value but "" and "0"); they go to
// the frames folder of the build tree, never to the temporary folder.
std::string AskedFrameFolder() {
  const char* ask = std::getenv("ZV_FRAMES");
  if (ask == nullptr || *ask == '\0' || std::string(ask) == "0") return "";
  return ZV_TEST_FRAMES_DIR;
}

// Every headless platform of the test program saves its frames there too.
const bool kFramesSetUp = [] {
  zv::FrameFolder() = AskedFrameFolder();
  return true;
}();

}  // namespace

ScratchDir::ScratchDir(const std::string& name) {
  static std::atomic<int> serial{0};
  const std::string leaf =
      "zorvane-test-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  std::filesystem::path dir = ScratchRoot() / leaf;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  path_ = dir.string();
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool SaveFrame(const std::string& name, const Surface& picture) { return SaveFramePng(name, picture); }

bool SaveWindowFrame(const Game& g, const std::string& name) {
  if (zv::FrameFolder().empty()) return true;
  Surface s;
  ComposeClient(g, s);
  return SaveFramePng(name, s);
}

}  // namespace zv::test
