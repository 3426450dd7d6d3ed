#include "platform/pad_keys.h"

namespace zv {

static bool IsArrow(int i) { return i <= PAD_UP; }

void PadKeys::Update(const bool held[PAD_COUNT], uint32_t nowMs, std::vector<InputEvent>& out) {
  for (int i = 0; i < PAD_COUNT; ++i) {
    if (held[i] && !held_[i]) {
      out.push_back({EventType::KeyDown, kKeys[i]});
      nextRepeat_[i] = nowMs + kRepeatDelayMs;
    } else if (held[i] && IsArrow(i) && static_cast<int32_t>(nowMs - nextRepeat_[i]) >= 0) {
      out.push_back({EventType::KeyDown, kKeys[i]});
      nextRepeat_[i] = nowMs + kRepeatEveryMs;
    } else if (!held[i] && held_[i]) {
      out.push_back({EventType::KeyUp, kKeys[i]});
    }
    held_[i] = held[i];
  }
}

void PadKeys::ReleaseAll(std::vector<InputEvent>& out) {
  bool none[PAD_COUNT] = {};
  Update(none, 0, out);
}

int StickDirection(int value, int held) {
  constexpr int kPress = 16000, kRelease = 12000;
  if (value <= -kPress || (held < 0 && value <= -kRelease)) return -1;
  if (value >= kPress || (held > 0 && value >= kRelease)) return 1;
  return 0;
}

}  // namespace zv
