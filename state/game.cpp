/*
 * Resolves file names against the data, save and config folders; empty save or config folders fall
 * back to the data folder. TellOnce keeps every line told this run and drops exact repeats, using
 * a linear search.
 */
#include "state/game.h"

#include <algorithm>
#include <cstdio>

namespace zv {

// "d" and "x" give "d/x", "d/" and "x" give "d/x", and an empty folder gives "x".
static std::string InFolder(const std::string& dir, const std::string& file) {
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

std::string Game::DataPath(const std::string& file) const { return InFolder(dataDir, file); }
std::string Game::SavePath(const std::string& file) const {
  return saveDir.empty() ? DataPath(file) : InFolder(saveDir, file);
}
std::string Game::ConfigPath(const std::string& file) const {
  return configDir.empty() ? DataPath(file) : InFolder(configDir, file);
}

void TellOnce(Game& g, const std::string& line) {
  if (std::find(g.told.begin(), g.told.end(), line) != g.told.end()) return;
  g.told.push_back(line);
  if (g.tellOnStderr) std::fprintf(stderr, "zorvane: %s\n", line.c_str());
}

}  // namespace zv
