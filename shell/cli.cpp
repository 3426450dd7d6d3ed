/*
 * Turns the program's arguments into a CommandLine and checks the files it names before any window
 * opens. ParseCommandLine walks the arguments once, stops at the first error, and then checks
 * combinations of options. ParseStoryFlags is used by the parser only to validate --flags, and can
 * also build the flag settings later. CheckCommandLineFiles is a separate step on an already
 * parsed CommandLine: it stats the data folder, the SoundFont and the output files and returns the
 * first problem as a message.
 */
#include "shell/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "data/language.h"
#include "map/load_map.h"
#include "state/settings.h"
#include "state/story_flags.h"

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
         "  --lang LL          play in this language for this run (ja, en, ...)\n"
        "  --scale N          window scale factor (default: the largest that fits the screen)\n"
         "  --renderer NAME    how pictures reach the window: auto (default), software or gpu\n"
         "  --debug-menu       show the developer menu\n"
         "  --seed N           fix the random numbers (for reproducing a run)\n"
         "  --map N            development: start on map N instead of the title\n"
         "  --flags LIST       development: story flags to set, as n=v,n=v\n"
         "  --record FILE      write every input of this run to FILE, for --replay\n"
         "  --replay FILE      play a recording back (saves go to a scratch folder, or --save-dir)\n"
         "  --headless         no window: run as fast as possible (with --replay or --until-ms)\n"
         "  --until-ms N       stop after N milliseconds of game time\n"
         "  --frame-out FILE   at the end, write the last frame as PNG\n"
         "  --state-out FILE   at the end, write the game's state as JSON\n"
         "  --desktop          started from the desktop's menu: also show a problem that stops the game in a dialog\n"
         "Keys: arrows move, Z confirms, X cancels, F2 switches full screen, Escape quits,\n"
         "      F12 saves a screenshot, Tab held plays four times faster.\n";
}

// Accepts only a decimal string with nothing after the number, within lo..hi. For example, "3x"
// fails at *end and "12" fails against 1..8. out is written only on success, so a caller's default
// survives a failed parse.
static bool ToInt(const std::string& s, int lo, int hi, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Splits the list on commas and each item on its first '='. For example, "16=2,3=-1" yields {16,2}
// then {3,-1}. An empty list returns true with nothing added. A trailing comma ends the loop, but
// ",16=2" makes an empty first item that fails with bad set to "". Items pushed before a failing
// one stay in out.
bool ParseStoryFlags(const std::string& list, std::vector<FlagSetting>* out, std::string* bad) {
  size_t p = 0;
  while (p < list.size()) {
    size_t comma = list.find(',', p);
    std::string item = list.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
    size_t eq = item.find('=');
    int n, val;
    if (eq == std::string::npos || !ToInt(item.substr(0, eq), 0, flag::Last, n) ||
        !ToInt(item.substr(eq + 1), -32768, 32767, val)) {
      if (bad) *bad = item;
      return false;
    }
    // val was limited to -32768..32767, so the cast to int16_t keeps it exactly.
    if (out) out->push_back({n, static_cast<int16_t>(val)});
    p = comma == std::string::npos ? list.size() : comma + 1;
  }
  return true;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  // Checking c.error in the condition makes the first error the one reported; later arguments are
  // not looked at.
  for (size_t i = 0; i < args.size() && c.error.empty(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as this option's value by advancing i, so it is not parsed again as
    // an option. When there is none, it sets the error and returns false.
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
    else if (a == "--window") c.start.forceScreenMode = kScreenWindow;
    else if (a == "--fullscreen") c.start.forceScreenMode = kScreenFull;
    else if (a == "--no-audio") c.start.noAudio = true;
    else if (a == "--debug-menu") c.start.debugMenu = true;
    else if (a == "--data-dir") { if (value(v)) c.dataDir = v; }
    else if (a == "--save-dir") { if (value(v)) c.saveDir = v; }
    else if (a == "--soundfont") { if (value(v)) c.soundfont = v; }
    else if (a == "--lang") {
      if (value(v) && !LanguageCodeValid(v)) c.error = "--lang needs a language code such as ja or en, not '" + v + "'";
      else c.start.language = v;
    }
    else if (a == "--scale") {
      // ToInt writes c.scale only when the value is in range.
      if (value(v) && !ToInt(v, 1, 8, c.scale)) c.error = "--scale needs a whole number from 1 to 8, not '" + v + "'";
    } else if (a == "--renderer") {
      if (value(v) && v != "auto" && v != "software" && v != "gpu")
        c.error = "--renderer needs auto, software or gpu, not '" + v + "'";
      else c.renderer = v;
    } else if (a == "--seed") {
      if (value(v) && !ToInt(v, 0, 2147483647, c.start.seed)) c.error = "--seed needs a non-negative whole number, not '" + v + "'";
    } else if (a == "--map") {
      // The range 0..99 is checked first; MapNumberExists then decides whether that map is real.
      if (value(v) && (!ToInt(v, 0, 99, c.start.startMap) || !MapNumberExists(c.start.startMap)))
        c.error = "--map needs a map that exists (0 to 12, or the scene entries 20, 21, 22, 25), not '" + v + "'";
    } else if (a == "--flags") {
      if (value(v)) {
        // Check the list now so a typo is reported before the window opens.
        std::string bad;
        // Passing nullptr only validates here; the raw text is kept in startFlags for a later
        // parse.
        if (!ParseStoryFlags(v, nullptr, &bad)) c.error = "--flags needs items like 16=2 (flag 0-250 = value), not '" + bad + "'";
        c.start.startFlags = v;
      }
    } else if (a == "--record") { if (value(v)) c.record = v; }
    else if (a == "--replay") { if (value(v)) c.replay = v; }
    else if (a == "--headless") c.headless = true;
    else if (a == "--desktop") c.desktop = true;
    else if (a == "--until-ms") {
      if (value(v) && !ToInt(v, 1, 2147483647, c.untilMs))
        c.error = "--until-ms needs a whole number of milliseconds above 0, not '" + v + "'";
    } else if (a == "--frame-out") { if (value(v)) c.frameOut = v; }
    else if (a == "--state-out") { if (value(v)) c.stateOut = v; }
    else if (a.starts_with("-")) {
      c.error = "unknown option '" + a + "' (try --help)";
    } else {
      c.error = "unexpected argument '" + a + "' (options start with --; try --help)";
    }
  }
  if (!c.error.empty()) return c;
  // Combinations are checked only once every argument has parsed. A headless run needs a stop
  // condition, and an untilMs below 0 counts as not given.
  if (!c.record.empty() && !c.replay.empty()) c.error = "--record and --replay cannot be used together";
  else if (c.headless && c.replay.empty() && c.untilMs < 0)
    c.error = "--headless needs --replay FILE or --until-ms N to know when to stop";
  return c;
}

std::string CheckCommandLineFiles(const CommandLine& c) {
  // The same stat buffer is reused by every check below, each of which overwrites it.
  struct stat st {};
  if (!c.dataDir.empty() && (::stat(c.dataDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
    return "the data folder '" + c.dataDir + "' given with --data-dir does not exist";
  if (!c.soundfont.empty()) {
    if (::stat(c.soundfont.c_str(), &st) != 0) return "the SoundFont '" + c.soundfont + "' given with --soundfont does not exist";
    if (!S_ISREG(st.st_mode)) return "the SoundFont '" + c.soundfont + "' given with --soundfont is not a file";
    if (::access(c.soundfont.c_str(), R_OK) != 0)
      return "the SoundFont '" + c.soundfont + "' given with --soundfont cannot be read";
  }
  // Output files are checked now, not after a long run. An existing one is
  // replaced only when it is a regular file (or a link to one): a device, a
  // FIFO or a socket is refused, never written into nor removed.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--record", &c.record}, {"--frame-out", &c.frameOut}, {"--state-out", &c.stateOut}};
  for (const auto& [option, file] : outputs) {
    if (file->empty()) continue;
    // Keeps the path up to and including the last '/'. For example, "out/a.png" gives "out/" and
    // "/x" gives "/", while a bare "a.png" gives "" and so falls back to ".".
    std::string dir = file->substr(0, file->find_last_of('/') == std::string::npos ? 0 : file->find_last_of('/') + 1);
    if (dir.empty()) dir = ".";
    // A trailing '/' counts as a folder even when nothing exists at that path.
    if (file->back() == '/' || (::stat(file->c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
      return std::string("'") + *file + "' given with " + option + " is a folder, not a file";
    if (::stat(file->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return std::string("'") + *file + "' given with " + option +
             " is not a regular file (a device, a FIFO or a socket); the game writes only regular files";
    // A file that does not exist yet is accepted as long as its folder exists.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return std::string("the folder '") + dir + "' of the file given with " + option + " does not exist";
  }
  // An empty message means every check passed.
  return "";
}

}  // namespace zv
