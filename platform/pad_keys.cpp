/*
 * Turns snapshots of held pad buttons into key events by comparing each with the previous
 * snapshot, and adds timed repeats for the four d-pad directions.
 */
#include "platform/pad_keys.h"

namespace zv {

static bool IsDirection(int i) { return i >= PadUp && i <= PadRight; }

void PadKeys::Update(const bool held[PadButtonCount], uint32_t nowMs, std::vector<InputEvent>& out) {
  for (int i = 0; i < PadButtonCount; ++i) {
    if (held[i] && !held_[i]) {
      out.push_back({EventType::KeyDown, PadCode(i)});
      nextRepeat_[i] = nowMs + kRepeatDelayMs;
    } else if (held[i] && IsDirection(i) && static_cast<int32_t>(nowMs - nextRepeat_[i]) >= 0) {
      out.push_back({EventType::KeyDown, PadCode(i)});
      nextRepeat_[i] = nowMs + kRepeatEveryMs;
    } else if (!held[i] && held_[i]) {
      out.push_back({EventType::KeyUp, PadCode(i)});
    }
    held_[i] = held[i];
  }
}

void PadKeys::ReleaseAll(std::vector<InputEvent>& out) {
  bool none[PadButtonCount] = {};
  // With nothing held, only key-ups come out, so the time passed does not matter.
  Update(none, 0, out);
}

int StickDirection(int value, int held) {
  constexpr int kPress = 16000, kRelease = 12000;
  // E.g. -14000 keeps a held -1 but does not start one from 0.
  if (value <= -kPress || (held < 0 && value <= -kRelease)) return -1;
  if (value >= kPress || (held > 0 && value >= kRelease)) return 1;
  return 0;
}

}  // namespace zv
