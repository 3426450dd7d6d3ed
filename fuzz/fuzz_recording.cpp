// Recordings: any bytes either are refused with a message, or read as a
// recording whose inputs come in pump order before its end, and that writes
// back to bytes that read the same.
#include <cstdint>
#include <string>

#include "shell/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  Recording r;
  std::string error;
  if (!ParseRecordingBytes(data, size, r, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  uint32_t last = 0;
  for (const RecordedEvent& e : r.events) {
    if (e.pump < last || e.pump > r.endPump) __builtin_trap();
    last = e.pump;
  }
  const std::vector<uint8_t> back = RecordingBytes(r);
  // Written back it is never longer (a padded pump count only gets shorter),
  // but for the language a format 1 recording gains.
  const bool format1 = data[8] == 1 && data[9] == 0;
  if (back.size() > size + (format1 ? 1 + r.language.size() : 0)) __builtin_trap();
  Recording again;
  if (!ParseRecordingBytes(back.data(), back.size(), again, error) || RecordingBytes(again) != back) __builtin_trap();
  return 0;
}
