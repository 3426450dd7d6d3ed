// The program: reads the command line, opens the window and runs the game.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/safe_file.h"
#include "base/surface.h"
#include "data/language.h"
#include "loop/stop_signals.h"
#include "platform/bound_input.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/cli.h"
#include "shell/data_files.h"
#include "shell/key_settings.h"
#include "shell/language_choice.h"
#include "shell/recording.h"
#include "shell/save_places.h"
#include "shell/settings_ini.h"
#include "shell/shell.h"
#include "shell/state_json.h"
#include "shell/window_settings.h"
#include "state/game.h"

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

// A folder of its own under $TMPDIR (or /tmp), removed with all it holds.
struct ScratchFolder {
  std::string base, path;
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    base = tmp && *tmp ? tmp : "/tmp";
    std::string pattern = base + "/zorvane-run-XXXXXX";
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Through a temporary file beside it: a failed write leaves what was there.
bool WriteText(const std::string& path, const std::string& text, std::string& why) {
  return zv::WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()), &why);
}

// Says what stops (or hampers) the start on the error output and, for a game
// started from its desktop entry (which passes --desktop), in a dialog as
// well, since nobody reads its output there. Whether the error output is a
// terminal decides nothing: a script or a test that sends it to a file or a
// pipe must never wait on a dialog nobody will close.
struct Teller {
  bool dialog = false;
  int Fail(int code, const std::string& text) {
    Tell(text, true);
    return code;
  }
  void Tell(const std::string& text, bool fatal) {
    std::fprintf(stderr, "zorvane: %s\n", text.c_str());
    if (dialog) zv::ShowStartupProblem(text, fatal);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) must fail a save with a message, not kill
  // the game in the middle of it.
  signal(SIGXFSZ, SIG_IGN);
  // Ctrl+C and a kill end the game at any moment (before the window's
  // library could take them over).
  zv::InstallStopSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  zv::CommandLine cl = zv::ParseCommandLine(args);
  Teller teller;
  // A mistake on the command line is typed by someone at a terminal or in a
  // script: it is told on the error output only, never in a dialog.
  Teller cliTeller;
  if (!cl.error.empty()) return cliTeller.Fail(2, cl.error);
  teller.dialog = cl.desktop && !cl.headless && !cl.help && !cl.version;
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
  if (std::string bad = zv::CheckCommandLineFiles(cl); !bad.empty()) return cliTeller.Fail(2, bad);
  std::string dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
  if (!std::filesystem::is_directory(dataDir))
    return teller.Fail(1, "the data folder " + dataDir + " does not exist (build the game first, or use --data-dir)");
  if (zv::DataFolderIsEmpty(dataDir))
    return teller.Fail(1, "the data folder " + dataDir +
                              " holds none of the game's pictures, maps or music (build the game first, or point "
                              "--data-dir at its data folder)");
  const std::vector<std::string> languages = zv::AvailableLanguages(dataDir);
  if (!cl.start.language.empty() &&
      std::find(languages.begin(), languages.end(), cl.start.language) == languages.end()) {
    std::string list;
    for (const std::string& l : languages) list += (list.empty() ? "" : ", ") + l;
    return cliTeller.Fail(2, "--lang " + cl.start.language + ": the game has no such language (it has " + list + ")");
  }
  cl.start.environmentLanguage =
      zv::LanguageFromEnvironment(languages, [](const char* name) -> const char* { return std::getenv(name); });
  // A replay, or a run without a window, keeps its saves out of the player's
  // folders: in --save-dir when one is given, else in a scratch folder that
  // goes away with the run.
  zv::Recording recording;
  if (!cl.replay.empty()) {
    std::string error;
    if (!zv::ReadRecordingFile(cl.replay, recording, error)) return teller.Fail(1, error);
  }
  if (!cl.replay.empty() && std::find(languages.begin(), languages.end(), recording.language) == languages.end())
    return teller.Fail(1, cl.replay + ": the recording was played in '" + recording.language +
                              "', which this installation of the game cannot show");
  const bool ownSaves = !cl.replay.empty() || cl.headless;
  std::unique_ptr<ScratchFolder> scratch;
  zv::SavePlaces places;
  if (ownSaves) {
    if (cl.saveDir.empty()) {
      scratch = std::make_unique<ScratchFolder>();
      if (scratch->path.empty())
        return teller.Fail(1, "no scratch folder for the run's saves could be made in " + scratch->base +
                                  " (set TMPDIR)");
    }
    places.saveDir = places.configDir = cl.saveDir.empty() ? scratch->path : cl.saveDir;
    if (!cl.replay.empty()) {
      if (std::string bad = zv::PrepareReplaySaves(recording, places.saveDir); !bad.empty())
        return teller.Fail(1, bad);
    } else {
      std::error_code ec;
      std::filesystem::create_directories(places.saveDir, ec);
    }
  } else {
    places = zv::FindSavePlaces(cl.saveDir, dataDir, [](const char* name) -> const char* { return std::getenv(name); });
    if (!places.error.empty()) return teller.Fail(1, places.error);
    // A copy from the old folder that left files behind is told as a
    // problem at start is; the game plays on and ends with status 1.
    if (places.copyUnfinished) teller.Tell(places.note, false);
    else if (!places.note.empty()) std::fprintf(stderr, "zorvane: %s\n", places.note.c_str());
  }
  std::string error;
  std::unique_ptr<zv::Platform> platform;
  if (cl.headless) {
    platform = std::make_unique<zv::HeadlessPlatform>();
  } else {
    zv::SdlOptions so;
    so.noAudio = cl.start.noAudio;
    so.soundfont = cl.soundfont;
    // The scale given now, or the one the window was left at.
    so.scale = cl.scale > 0 ? cl.scale : zv::ReadSettingsIni(places.configDir + "/" + zv::kSettingsIniFile,
                                                                places.configDir + "/" + zv::kWindowSettingsFile, false)
                                                .scale;
    zv::ParsePresentPath(cl.renderer, so.present);
    platform = zv::CreateSdlPlatform(so, error);
    if (!platform) return teller.Fail(1, error);
  }
  cl.start.scale = cl.scale;
  // The back end reports keys and pad buttons; the player's bindings turn
  // them into the game's actions before anything else sees them.
  zv::BoundInput bound(*platform);
  // Recording, replaying or stopping at a time: the game's inputs and clock
  // pass through the tape. Without a window the headless clock is already
  // virtual; in a window the tape keeps its own, paced by real time.
  const auto mode = !cl.record.empty() ? zv::InputTape::Mode::Record
                    : !cl.replay.empty() ? zv::InputTape::Mode::Replay
                                         : zv::InputTape::Mode::Pass;
  const bool taped = mode != zv::InputTape::Mode::Pass || cl.untilMs >= 0 || cl.headless;
  zv::InputTape tape(bound, mode, !cl.headless);
  if (mode == zv::InputTape::Mode::Record && !tape.OpenRecordingFile(cl.record, error))
    return teller.Fail(1, error);
  if (mode == zv::InputTape::Mode::Replay) tape.SetReplay(recording);
  if (cl.untilMs >= 0) tape.SetDeadline(static_cast<uint32_t>(cl.untilMs));
  tape.ApplyToStart(cl.start);
  auto game = std::make_unique<zv::Game>(taped ? static_cast<zv::Platform&>(tape) : bound, dataDir);
  zv::ConnectKeySettings(*game, bound, cl.start);
  game->tellOnStderr = true;
  game->saveDir = places.saveDir;
  game->configDir = places.configDir;
  if (!game->font.Open())
    teller.Tell("no Japanese Gothic font found (install fonts-ipafont-gothic); text will not show", false);
  // While the game runs, Ctrl+C or a polite kill closes it like the close
  // box (and ends a recording with its end mark); from here on they end it.
  zv::SetStopPolitely(true);
  int status = zv::GameMain(*game, cl.start);
  zv::SetStopPolitely(false);
  if (places.copyUnfinished) status = 1;
  // Settings that could not be written were said on stderr as it happened;
  // a player who started from the desktop learns it now.
  for (const auto& [file, line] : game->settingsNotSaved) {
    if (teller.dialog) zv::ShowStartupProblem(line, false);
    status = 1;
  }
  if (taped && !tape.Finish(error)) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    status = 1;
  }
  if (!cl.frameOut.empty()) {
    zv::Surface picture;
    zv::CurrentFrameSource(*game).compose(picture);
    std::vector<uint8_t> png;
    std::string why = "the picture could not be made into a PNG file";
    if (!zv::EncodePng(picture, png) || !zv::WriteFileAtomic(cl.frameOut, png, &why)) {
      std::fprintf(stderr, "zorvane: the last frame could not be written to '%s': %s\n", cl.frameOut.c_str(),
                   why.c_str());
      status = 1;
    }
  }
  if (std::string why; !cl.stateOut.empty() && !WriteText(cl.stateOut, zv::GameStateJson(*game), why)) {
    std::fprintf(stderr, "zorvane: the game state could not be written to '%s': %s\n", cl.stateOut.c_str(),
                 why.c_str());
    status = 1;
  }
  return status;
}
