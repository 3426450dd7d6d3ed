// Where the player's files live: the save slots under the XDG data home, the
// settings under the XDG config home, or both in one folder given by
// --save-dir. The first start copies slots and settings from the old place
// (the data folder beside the program) once; a copy cut short goes on at the
// next start, and never replaces a file the new folder already has.
#pragma once
#include <functional>
#include <string>

namespace zv {

struct SavePlaces {
  std::string saveDir;    // the slots "data01.zv1" ... "data09.zv1"
  std::string configDir;  // "opti.dat" and "zorvane.ini"
  std::string error;      // no usable folder: what is wrong and what to do
  std::string note;       // one line for stderr when old files were copied over
  bool copyUnfinished = false;  // the note names files that could not be copied
};

// `option` is the --save-dir value ("" when not given); `oldDir` the data
// folder the game used to keep its saves in; `env` looks up HOME,
// XDG_DATA_HOME and XDG_CONFIG_HOME (nullptr when unset).
SavePlaces FindSavePlaces(const std::string& option, const std::string& oldDir,
                          const std::function<const char*(const char*)>& env);

}  // namespace zv
