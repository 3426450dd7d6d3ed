// Finding (and on the first start, filling) the folders for saves and settings.
#include "shell/save_places.h"

#include <filesystem>
#include <vector>

#include "menus/safe_file.h"
#include "menus/save_slots.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

const char* kAdvice = "; set HOME to your home folder, or choose a folder for the saves with --save-dir DIR";

// The XDG base folder named by `var`, or HOME followed by `fallback`. The
// variable counts only when it holds an absolute path, as the XDG rules say.
bool BaseFolder(const std::function<const char*(const char*)>& env, const char* var, const char* fallback,
                std::string& out, std::string& error) {
  const char* v = env(var);
  if (v && v[0] == '/') {
    out = v;
    return true;
  }
  const char* home = env("HOME");
  if (!home || !*home) {
    error = std::string("HOME is not set, so there is no folder for the saves") + kAdvice;
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(home, ec)) {
    error = std::string("HOME is ") + home + ", which is not an existing folder" + kAdvice;
    return false;
  }
  out = std::string(home) + "/" + fallback;
  return true;
}

bool MakeFolder(const std::string& dir, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  if (fs::exists(dir, ec)) {
    error = dir + " is not a folder, so the saves cannot go there; choose another with --save-dir DIR";
    return false;
  }
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    error = "cannot make the folder " + dir + " for the saves (" + (ec ? ec.message() : "unknown error") +
            "); choose another with --save-dir DIR";
    return false;
  }
  return true;
}

// Copies the file `name` from `from` into `to` when it is a regular file
// there; the original is only read.
bool CopyOne(const std::string& from, const std::string& to, const std::string& name, std::string& problems) {
  std::error_code ec;
  const std::string src = from + "/" + name;
  if (!fs::is_regular_file(src, ec)) return false;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadWholeFile(src, bytes)) why = "cannot read it";
  else if (WriteFileAtomic(to + "/" + name, bytes, &why)) return true;
  problems += "; " + name + " was not copied (" + why + ")";
  return false;
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

SavePlaces FindSavePlaces(const std::string& option, const std::string& oldDir,
                          const std::function<const char*(const char*)>& env) {
  SavePlaces p;
  if (!option.empty()) {
    if (MakeFolder(option, p.error)) p.saveDir = p.configDir = option;
    return p;
  }
  std::string dataBase, configBase;
  if (!BaseFolder(env, "XDG_DATA_HOME", ".local/share", dataBase, p.error) ||
      !BaseFolder(env, "XDG_CONFIG_HOME", ".config", configBase, p.error))
    return p;
  const std::string saveDir = dataBase + "/zorvane", configDir = configBase + "/zorvane";
  std::error_code ec;
  // The first start is the one that makes the folder; copying only then
  // keeps a slot the player later deletes from coming back.
  const bool firstSave = !fs::exists(saveDir, ec), firstConfig = !fs::exists(configDir, ec);
  if (!MakeFolder(saveDir, p.error) || !MakeFolder(configDir, p.error)) return p;
  p.saveDir = saveDir;
  p.configDir = configDir;

  if (oldDir.empty() || !fs::is_directory(oldDir, ec)) return p;
  int slots = 0;
  bool settings = false;
  std::string problems;
  if (firstSave && !SameFolder(oldDir, saveDir))
    for (int n = 0; n < 9; ++n) slots += CopyOne(oldDir, saveDir, SlotFileName(n), problems) ? 1 : 0;
  if (firstConfig && !SameFolder(oldDir, configDir)) settings = CopyOne(oldDir, configDir, "opti.dat", problems);
  if (slots == 0 && !settings && problems.empty()) return p;
  std::string what;
  if (slots > 0) what = std::to_string(slots) + (slots == 1 ? " save slot" : " save slots");
  if (settings) what += std::string(what.empty() ? "" : " and ") + "the settings";
  if (what.empty()) what = "nothing";
  p.note = "copied " + what + " from " + oldDir + " to " + saveDir +
           (settings ? " and " + configDir : std::string()) + "; the old files stay where they were" + problems;
  return p;
}

}  // namespace zv
