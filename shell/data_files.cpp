/*
 * Checks the data folder at start-up. TellDataFileProblems reads each map whole, and each music
 * and sound file only as far as its header, passing every problem through TellOnce so each file is
 * named once. HeaderProblem turns a failed read, a short file or a wrong signature into the words
 * that follow the path. DataFolderIsEmpty only tests whether any of a few known files exist.
 */
#include "shell/data_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/read_file.h"
#include "map/load_map.h"
#include "state/game.h"

namespace zv {

namespace {

// Looks at the first bytes of a music or sound file: the whole file is not
// needed, so a file of any length reads only that far.
std::string HeaderProblem(const std::string& path, size_t needBytes,
                          std::initializer_list<std::pair<size_t, const char*>> magic) {
  std::vector<uint8_t> head;
  ReadStatus st = ReadRegularFile(path, needBytes - 1, head);
  if (st != ReadStatus::Ok) return ReadStatusText(st);
  if (head.empty()) return "is empty";
  // Tested before the signatures, so memcmp never reaches past the bytes read: a sound file needs
  // 12 bytes, since "WAVE" sits at offsets 8 to 11.
  if (head.size() < needBytes) return "is cut short";
  for (const auto& [at, text] : magic)
    if (std::memcmp(head.data() + at, text, std::strlen(text)) != 0) return "is damaged";
  return "";
}

}  // namespace

void TellDataFileProblems(Game& g, bool withAudio) {
  for (const char* name : {"field.map", "siro.map", "town.map", "cave.map", "cave2.map", "mori.map", "siro2.map"}) {
    const std::string path = g.DataPath(name);
    std::vector<uint8_t> bytes;
    // A map must be exactly kMapFileBytes long; a read that works but gives any other size is told
    // in MapSizeProblem's words.
    ReadStatus st = ReadRegularFile(path, kMapFileBytes, bytes);
    if (st != ReadStatus::Ok) TellOnce(g, MapFileProblem(path, ReadStatusText(st)));
    else if (bytes.size() != kMapFileBytes) TellOnce(g, MapFileProblem(path, MapSizeProblem(bytes.size())));
  }
  if (!withAudio) return;
  char name[32];
  for (int i = 1; i <= 14; ++i) {
    // The number always has two digits: i = 3 gives "bg03.mid".
    std::snprintf(name, sizeof name, "bg%02d.mid", i);
    const std::string path = g.DataPath(name);
    std::string why = HeaderProblem(path, 14, {{0, "MThd"}});
    if (!why.empty())
      TellOnce(g, "the music file " + path + " " + why + "; that piece is silent (" + kDataFileAdvice + ")");
  }
  for (int i = 1; i <= 28; ++i) {
    std::snprintf(name, sizeof name, "s%02d.wav", i);
    const std::string path = g.DataPath(name);
    std::string why = HeaderProblem(path, 12, {{0, "RIFF"}, {8, "WAVE"}});
    if (!why.empty())
      TellOnce(g, "the sound file " + path + " " + why + "; that effect is silent (" + kDataFileAdvice + ")");
  }
}

bool DataFolderIsEmpty(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code form of exists makes a path that cannot be looked at count as absent instead of
  // throwing; a single file found is enough to return false.
  for (const char* probe : {"gfx/part.png", "gfx/logoo.png", "field.map", "siro.map", "bg01.mid", "s01.wav"})
    if (fs::exists(fs::path(dir) / probe, ec)) return false;
  return true;
}

}  // namespace zv
