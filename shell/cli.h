// Command-line options of the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace zv {

struct CommandLine {
  StartOptions start;
  std::string dataDir;    // "" = the folder "d" beside the program
  std::string saveDir;    // "" = the XDG data and config folders
  std::string soundfont;
  int scale = 0;
  std::string renderer = "auto";  // auto, software or gpu
  std::string record, replay;     // recording written, or played back
  bool headless = false;          // no window: the virtual clock as fast as it goes
  int untilMs = -1;               // stop at this virtual time (-1: no limit)
  std::string frameOut, stateOut; // written when the run ends
  bool help = false, version = false;
  bool desktop = false;           // started from the desktop entry: problems also go to a dialog
  std::string error;      // set when an argument is wrong
};

// A development list of story flags, "n=v,n=v" (flag 0-250, a 16-bit value):
// the settings in order into `out` (when given). False when an item is not
// well formed (an empty one included), with that item in `bad`; the items
// before it are in `out`.
struct FlagSetting {
  int flag;
  int16_t value;
};
bool ParseStoryFlags(const std::string& list, std::vector<FlagSetting>* out, std::string* bad = nullptr);

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// The files and folders the command line names must be there: "" when they
// are, else one line that names the one missing.
std::string CheckCommandLineFiles(const CommandLine& c);

}  // namespace zv
