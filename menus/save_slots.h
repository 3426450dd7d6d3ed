// Slot files and the settings file in the data folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menus/safe_file.h"

namespace zv {
struct Game;

// n = 10 writes the settings file; slots 0-8 are the save files.
int SaveSlot(Game& g, int n);
int LoadSlot(Game& g, int n);
// 0: live state into the save record; 1: the record into the live state.
void CopySaveRecord(Game& g, int direction);
// After the final victory: the last used slot keeps the marks of cleared games.
void MarkLastSlotCleared(Game& g);
// The save (0) or load (1) screen; see the result codes where it is written.
int SaveLoadMenu(Game& g, int mode);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// The settings file "opti.dat" (slot number 10 of SaveSlot and LoadSlot).
int SaveSettingsFile(Game& g);
int LoadSettingsFile(Game& g);

// "data01.zv1" ... "data09.zv1" for slots 0-8.
std::string SlotFileName(int n);
// Colour of a slot's number in the list by how many heroes have cleared the game.
int SlotNumberColour(int clearedHeroes);
// The place shown for a slot saved on a map ("" for none).
std::string SlotPlaceLabel(int mapNumber, int viewX);

}  // namespace zv
