// Command-line options of the game.
#pragma once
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
  bool help = false, version = false;
  std::string error;      // set when an argument is wrong
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace zv
