// Little-endian integers in byte buffers: the layout of the save slots, the
// settings file and the recordings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

// Appends a 16-bit value, low byte first.
inline void AppendLe16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Appends a 32-bit value, low byte first.
inline void AppendLe32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes a 16-bit value over the two bytes at `at` (which must be there).
inline void StoreLe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The 16-bit value at `p` (two bytes the caller has checked are there).
inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace zv
