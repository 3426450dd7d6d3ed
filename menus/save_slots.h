// Slot files and the settings file in the data folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "state/party_state.h"

namespace zv {
struct Game;

// n = 10 writes the settings file; slots 0-8 are the save files.
int SaveSlot(Game& g, int n);
int LoadSlot(Game& g, int n);
// Which way CopySaveRecord copies: the live game into the save record
// (before a slot is written), or the record into the live game (after a slot
// was read).
enum class SaveCopy { IntoRecord, FromRecord };
void CopySaveRecord(Game& g, SaveCopy direction);
// After the final victory: the last used slot keeps the marks of cleared games.
void MarkLastSlotCleared(Game& g);
// The save (0) or load (1) screen; see the result codes where it is written.
int SaveLoadMenu(Game& g, int mode);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// The settings file "opti.dat" (slot number 10 of SaveSlot and LoadSlot).
int SaveSettingsFile(Game& g);
int LoadSettingsFile(Game& g);

// A slot file as bytes, and back. The reader trusts the bytes for nothing:
// whatever lies past their end reads as 0, a name length beyond the end takes
// only the bytes there, and a name is cut to the five characters of the name
// entry.
std::vector<uint8_t> SlotFileBytes(const SaveSlotFile& r);
SaveSlotFile ParseSlotBytes(const uint8_t* data, size_t size);
// The longest slot file the layout can describe (a name of 65,535 bytes).
constexpr size_t kMaxSlotFileBytes = 842 + 0xFFFF;
// How many of a slot file's bytes its layout holds: 842 + N by the name
// length N the bytes give, or all of them when there are fewer.
size_t SlotLayoutBytes(const uint8_t* data, size_t size);

// The settings file as bytes: six 16-bit integers. False when fewer than 12
// bytes are given; a value outside its menu falls back to its default.
bool ParseSettingsBytes(const uint8_t* data, size_t size, int16_t settings[6]);
constexpr size_t kSettingsFileBytes = 12;

// "data01.zv1" ... "data09.zv1" for slots 0-8.
std::string SlotFileName(int n);
// Colour of a slot's number in the list by how many heroes have cleared the game.
int SlotNumberColour(int clearedHeroes);
// The place shown for a slot saved on a map ("" for none).
std::string SlotPlaceLabel(int mapNumber, int viewX);

}  // namespace zv
