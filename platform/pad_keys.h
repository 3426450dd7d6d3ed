// Game-pad buttons turned into the key presses the game knows. The pad has
// no auto-repeat of its own, so the arrows repeat here the way a held
// keyboard arrow does: one press, a pause, then a steady stream of presses
// until it is let go.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace zv {

// Pad inputs in the order of PadKeys::kKeys.
enum PadInput : int { PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_UP, PAD_CONFIRM, PAD_CANCEL, PAD_QUIT, PAD_FAST, PAD_COUNT };

class PadKeys {
 public:
  static constexpr int kKeys[PAD_COUNT] = {VK_DOWN, VK_LEFT, VK_RIGHT, VK_UP, VK_Z, VK_X, VK_ESCAPE, VK_TAB};
  static constexpr uint32_t kRepeatDelayMs = 500, kRepeatEveryMs = 33;

  // Takes what is held now (all pads together) and appends the key events:
  // a key-down on press, key-downs again while an arrow stays held, a key-up
  // on release.
  void Update(const bool held[PAD_COUNT], uint32_t nowMs, std::vector<InputEvent>& out);
  // Lets go of everything held (the last pad went away).
  void ReleaseAll(std::vector<InputEvent>& out);

 private:
  bool held_[PAD_COUNT] = {};
  uint32_t nextRepeat_[PAD_COUNT] = {};
};

// A stick axis (-32768..32767) as two directions, with a dead zone and a
// little hysteresis so a stick resting near the threshold does not chatter.
// `held` is -1, 0 or +1 for the direction held before; returns the new one.
int StickDirection(int value, int held);

}  // namespace zv
