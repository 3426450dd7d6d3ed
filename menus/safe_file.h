// Writing a player's file (a save slot, the settings) so that a failed or
// interrupted write never loses the file that was there before.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Writes `bytes` to `path` through a new temporary file in the same folder:
// created exclusively (never through a link someone left at its name),
// flushed to the disk, then renamed over the old file, and the folder flushed
// so the new name survives a power cut. Temporary files that an earlier,
// killed write left beside `path` are removed first.
// Returns true once the new file is in place. Otherwise the old file is as it
// was, nothing new is left behind, and `why` (when given) says what went wrong.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);

// The names a write of `path` gives its temporary files start with this.
std::string TemporaryPrefix(const std::string& path);

}  // namespace zv
