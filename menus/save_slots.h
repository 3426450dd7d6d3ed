// Slot files and the settings file in the data folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {
struct Game;

// n = 10 writes the settings file; slots 0-8 are the save files.
int SaveSlot(Game& g, int n);
int LoadSlot(Game& g, int n);

// Writes a whole file through a temporary file that replaces the old one only
// once it is complete, so a failed write never loses the previous file.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace zv
