#include "shell/cli.h"

#include <cstdlib>

namespace zv {

std::string UsageText() {
  return "Usage: zorvane [options]\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n"
         "  --window           start in a window (the saved setting is changed on a saving quit)\n"
         "  --fullscreen       start in full screen\n"
         "  --data-dir DIR     read the game's data from DIR instead of the folder d beside the program\n"
         "  --save-dir DIR     keep the save slots and settings in DIR (created when missing)\n"
         "  --soundfont FILE   General MIDI SoundFont for the music\n"
         "  --no-audio         play without music and sound effects\n"
         "  --scale N          window scale factor (default: the largest that fits the screen)\n"
         "  --renderer NAME    how pictures reach the window: auto (default), software or gpu\n"
         "  --debug-menu       show the developer menu\n"
         "  --seed N           fix the random numbers (for reproducing a run)\n"
         "  --map N            development: start on map N instead of the title\n"
         "  --flags LIST       development: story flags to set, as n=v,n=v\n"
         "Keys: arrows move, Z confirms, X cancels, F2 switches full screen, Escape quits.\n";
}

static bool ToInt(const std::string& s, int lo, int hi, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  for (size_t i = 0; i < args.size() && c.error.empty(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        c.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") c.help = true;
    else if (a == "--version") c.version = true;
    else if (a == "--window") c.start.forceScreenMode = 1;
    else if (a == "--fullscreen") c.start.forceScreenMode = 0;
    else if (a == "--no-audio") c.start.noAudio = true;
    else if (a == "--debug-menu") c.start.debugMenu = true;
    else if (a == "--data-dir") { if (value(v)) c.dataDir = v; }
    else if (a == "--save-dir") { if (value(v)) c.saveDir = v; }
    else if (a == "--soundfont") { if (value(v)) c.soundfont = v; }
    else if (a == "--scale") {
      if (value(v) && !ToInt(v, 1, 8, c.scale)) c.error = "--scale needs a whole number from 1 to 8, not '" + v + "'";
    } else if (a == "--renderer") {
      if (value(v) && v != "auto" && v != "software" && v != "gpu")
        c.error = "--renderer needs auto, software or gpu, not '" + v + "'";
      else c.renderer = v;
    } else if (a == "--seed") {
      if (value(v) && !ToInt(v, 0, 2147483647, c.start.seed)) c.error = "--seed needs a non-negative whole number, not '" + v + "'";
    } else if (a == "--map") {
      if (value(v) && !ToInt(v, 0, 25, c.start.startMap)) c.error = "--map needs a map number from 0 to 25, not '" + v + "'";
    } else if (a == "--flags") {
      if (value(v)) {
        // Check the list now so a typo is reported before the window opens.
        size_t p = 0;
        while (p < v.size() && c.error.empty()) {
          size_t comma = v.find(',', p);
          std::string item = v.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
          size_t eq = item.find('=');
          int n, val;
          if (eq == std::string::npos || !ToInt(item.substr(0, eq), 0, 250, n) ||
              !ToInt(item.substr(eq + 1), -32768, 32767, val))
            c.error = "--flags needs items like 16=2 (flag 0-250 = value), not '" + item + "'";
          p = comma == std::string::npos ? v.size() : comma + 1;
        }
        c.start.startFlags = v;
      }
    } else {
      c.error = "unknown option '" + a + "' (try --help)";
    }
  }
  return c;
}

}  // namespace zv
