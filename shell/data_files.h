// Telling the player plainly about a broken installation: each missing or
// wrong data file is named once, with what the game does about it.
#pragma once
#include <string>

namespace zv {
struct Game;

// Start-up look over the data folder: every map file, and unless the game
// runs silently every music and sound file, is named when it is missing or
// plainly not what it should be. Pictures are named as they are loaded.
void TellDataFileProblems(Game& g, bool withAudio);

// True when the folder holds none of the game's data files (pictures, maps,
// music): a game started on it would only show blank screens.
bool DataFolderIsEmpty(const std::string& dir);

}  // namespace zv
