// Scratch folders and frames for looking at, shared by every test.
#include "test_support.h"

#include "state/text.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <regex>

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

bool IsGameText(const Game& g, std::string_view context, std::string_view ja, const std::string& text,
                std::string_view name, std::string* value) {
  const std::string shown = Tr(g, context, ja);
  std::string pattern;
  int group = 0, wanted = 0;
  for (size_t i = 0; i < shown.size();) {
    if (shown[i] == '{') {
      const size_t close = shown.find('}', i);
      if (close != std::string::npos) {
        ++group;
        if (!name.empty() && std::string_view(shown).substr(i + 1, close - i - 1) == name) wanted = group;
        pattern += "(.*)";
        i = close + 1;
        continue;
      }
    }
    const char c = shown[i++];
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return false;
  if (value && wanted) *value = m[wanted].str();
  return true;
}

}  // namespace zv::test
