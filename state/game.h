// One game: every piece of changing state, the fixed tables, the pictures,
// and the platform it runs on. No globals: a test makes a Game and drops it.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/catalogue.h"
#include "base/font.h"
#include "platform/platform.h"
#include "state/battle_state.h"
#include "state/field_state.h"
#include "state/party_state.h"
#include "state/screen_state.h"
#include "state/shell_state.h"
#include "state/tables.h"

namespace zv {

class Platform;

struct Game : ShellState, PartyState, FieldState, BattleState, ScreenState, GameTables {
  explicit Game(Platform& p, std::string dataDir) : platform(&p), dataDir(std::move(dataDir)) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Platform* platform;
  std::string dataDir;  // the data folder "d"
  // Where the player's files go: the save slots, and the settings files.
  // Empty means the data folder (as before the game kept them in the home).
  std::string saveDir, configDir;
  Font font;
  // The language the game is played in ("ja", "en", ...) and its catalogue
  // (empty for Japanese: the game's own texts are Japanese).
  std::string language = "ja";
  Catalogue catalogue;
  // The player picked the language (kept in the settings file); until then
  // the environment decides at each start.
  bool languageChosen = false;
  std::mt19937 rng{0};
  int missingPictures = 0;
  bool pictureFolderMissing = false;
  // Lines told to the player about missing or wrong files, each once; the
  // program also prints them on the standard error.
  std::vector<std::string> told;
  bool tellOnStderr = false;

  // What the window shows, rebuilt only when the menu bar's state changes.
  FrameSource frame;
  MenuSnapshot frameState;
  bool frameBuilt = false;
  PictureSnapshot pictureState;

  std::string DataPath(const std::string& file) const;
  std::string SavePath(const std::string& file) const;
  std::string ConfigPath(const std::string& file) const;
};

// Tells one line to the player, once per run (a repeat of the same line is
// dropped). The program prints it on the standard error as "zorvane: line";
// tests read the game's list of told lines.
void TellOnce(Game& g, const std::string& line);

// What a player can do about a missing or damaged data file.
inline constexpr const char* kDataFileAdvice = "reinstall the game's data, or point --data-dir at it";

// Enters or leaves a battle (the quiz runs as one too). The battle flag and
// the message window's pace change here and only here, together, so messages
// are never typed at one pace while the rules play by the other.
inline void SetInBattle(Game& g, bool on) {
  g.InBattle = on ? -1 : 0;
  g.MessageWindowPace = on ? MessagePace::Battle : MessagePace::Field;
}

}  // namespace zv
