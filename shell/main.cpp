// The program: reads the command line, opens the window and runs the game.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/cli.h"
#include "shell/save_places.h"
#include "shell/shell.h"

namespace {

// Where the game's data lies: installed, in the share folder that GNUInstallDirs
// puts beside the bin folder (../share/zorvane, so any prefix works); in a build
// tree, the folder "d" beside the executable.
std::string DefaultDataDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "d";
  buf[n] = '\0';
  std::filesystem::path exeDir = std::filesystem::path(buf).parent_path();
  std::filesystem::path installed = (exeDir / ZV_DATA_FROM_BIN).lexically_normal();
  if (std::filesystem::is_directory(installed)) return installed.string();
  return (exeDir / "d").string();
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) must fail a save with a message, not kill
  // the game in the middle of it.
  signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  zv::CommandLine cl = zv::ParseCommandLine(args);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "zorvane: %s\n", cl.error.c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(zv::UsageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::puts("ZORVANE Ver1.1 (Linux)");
    std::string dir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    std::printf("data folder: %s%s\n", dir.c_str(), std::filesystem::is_directory(dir) ? "" : " (missing)");
    return 0;
  }
  std::string dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
  if (!std::filesystem::is_directory(dataDir)) {
    std::fprintf(stderr, "zorvane: the data folder %s does not exist (build the game first, or use --data-dir)\n",
                 dataDir.c_str());
    return 1;
  }
  const zv::SavePlaces places =
      zv::FindSavePlaces(cl.saveDir, dataDir, [](const char* name) -> const char* { return std::getenv(name); });
  if (!places.error.empty()) {
    std::fprintf(stderr, "zorvane: %s\n", places.error.c_str());
    return 1;
  }
  if (!places.note.empty()) std::fprintf(stderr, "zorvane: %s\n", places.note.c_str());
  zv::SdlOptions so;
  so.noAudio = cl.start.noAudio;
  so.soundfont = cl.soundfont;
  so.scale = cl.scale;
  zv::ParsePresentPath(cl.renderer, so.present);
  std::string error;
  std::unique_ptr<zv::Platform> platform = zv::CreateSdlPlatform(so, error);
  if (!platform) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 1;
  }
  auto game = std::make_unique<zv::Game>(*platform, dataDir);
  game->saveDir = places.saveDir;
  game->configDir = places.configDir;
  if (!game->font.Open())
    std::fprintf(stderr, "zorvane: no Japanese Gothic font found (install fonts-ipafont-gothic); text will not show\n");
  int rc = zv::GameMain(*game, cl.start);
  if (game->missingPictures > 0)
    std::fprintf(stderr, "zorvane: %d pictures were missing or of the wrong size in %s/gfx\n", game->missingPictures,
                 dataDir.c_str());
  return rc;
}
