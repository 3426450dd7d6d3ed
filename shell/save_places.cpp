// Finding (and on the first start, filling) the folders for saves and settings.
#include "shell/save_places.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/safe_file.h"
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
  // A relative HOME would move the saves with the current folder: it counts
  // as unset.
  if (home[0] != '/') {
    error = std::string("HOME is ") + home + ", not a full path from /, so it counts as unset and there is no folder "
            "for the saves" + kAdvice;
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

// Left in a folder while the copy from the old folder into it is not
// finished: its presence makes the next start go on with it.
const char* kSlotsUnfinished = ".old-saves-copy-unfinished";
const char* kSettingsUnfinished = ".old-settings-copy-unfinished";

enum class Copied { Yes, Nothing, Failed };

// Copies the file `name` from `from` into `to` when it is a regular file
// there and `to` has no file of that name yet: what is in the new folder is
// never replaced. The original is only read.
Copied CopyOne(const std::string& from, const std::string& to, const std::string& name, std::string& problems) {
  std::error_code ec;
  const std::string src = from + "/" + name, dst = to + "/" + name;
  if (!fs::is_regular_file(src, ec)) return Copied::Nothing;
  if (fs::exists(fs::symlink_status(dst, ec))) return Copied::Nothing;
  RemoveStaleTemporaries(dst);
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadWholeFile(src, bytes)) why = "cannot read it";
  else if (WriteNewFileOnly(dst, bytes, &why)) return Copied::Yes;
  else if (fs::exists(fs::symlink_status(dst, ec))) return Copied::Nothing;  // another game copied it meanwhile
  problems += (problems.empty() ? "" : ", ") + name + " (" + why + ")";
  return Copied::Failed;
}

// Copies `names` from `from` into `to` while `to` holds the unfinished mark
// `markName` (made now when `fresh`, the folder being new); the mark goes
// once every file is there. Counts the files copied.
int CopyInto(const std::string& from, const std::string& to, bool fresh, const char* markName,
             const std::vector<std::string>& names, std::string& problems) {
  std::error_code ec;
  const std::string mark = to + "/" + markName;
  if (fresh) {
    // An empty file: it needs no room on a disk that is full.
    if (std::FILE* f = std::fopen(mark.c_str(), "wb")) std::fclose(f);
  } else if (!fs::exists(mark, ec)) {
    return 0;
  }
  int copied = 0;
  bool failed = false;
  for (const std::string& name : names) {
    const Copied c = CopyOne(from, to, name, problems);
    copied += c == Copied::Yes;
    failed = failed || c == Copied::Failed;
  }
  if (!failed) fs::remove(mark, ec);
  return copied;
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
  // (and at the starts after it until the copy is whole) keeps a slot the
  // player later deletes from coming back.
  const bool firstSave = !fs::exists(saveDir, ec), firstConfig = !fs::exists(configDir, ec);
  if (!MakeFolder(saveDir, p.error) || !MakeFolder(configDir, p.error)) return p;
  p.saveDir = saveDir;
  p.configDir = configDir;

  // What a game killed in the middle of saving left behind.
  for (int n = 0; n < 9; ++n) RemoveStaleTemporaries(saveDir + "/" + SlotFileName(n));
  for (const char* name : {"opti.dat", "window.ini", "zorvane.ini"}) RemoveStaleTemporaries(configDir + "/" + name);

  if (oldDir.empty() || !fs::is_directory(oldDir, ec)) return p;
  // The first start copies from the old folder; a copy cut short (the game
  // killed, the disk full) goes on at the next start, file by file.
  std::vector<std::string> slotNames;
  for (int n = 0; n < 9; ++n) slotNames.push_back(SlotFileName(n));
  std::string problems;
  const int slots = SameFolder(oldDir, saveDir) ? 0 : CopyInto(oldDir, saveDir, firstSave, kSlotsUnfinished, slotNames, problems);
  const bool settings =
      !SameFolder(oldDir, configDir) && CopyInto(oldDir, configDir, firstConfig, kSettingsUnfinished, {"opti.dat"}, problems) > 0;
  if (slots == 0 && !settings && problems.empty()) return p;
  std::string what;
  if (slots > 0) what = std::to_string(slots) + (slots == 1 ? " save slot" : " save slots");
  if (settings) what += std::string(what.empty() ? "" : " and ") + "the settings";
  if (what.empty()) what = "nothing";
  p.note = "copied " + what + " from " + oldDir + " to " + saveDir +
           (settings ? " and " + configDir : std::string()) + "; the old files stay where they were";
  if (!problems.empty()) {
    p.copyUnfinished = true;
    p.note += "; not copied: " + problems + "; the next start tries again";
  }
  return p;
}

}  // namespace zv
