// Reading the small files that come from a player's disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

enum class ReadStatus {
  Ok,          // bytes hold the file (at most limit + 1 bytes)
  Missing,     // no such file
  NotRegular,  // a folder, a FIFO, a device or a socket: never opened
  Unreadable,  // permission or I/O error
};

// Reads a regular file, at most limit + 1 bytes: a caller whose layout holds
// `limit` bytes sees from bytes.size() > limit that the file is longer. A FIFO
// or a device is refused before it is opened, so nothing can block here.
ReadStatus ReadRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);

// A few words for a message: "is missing", "is not a regular file", ...
const char* ReadStatusText(ReadStatus s);

}  // namespace zv
