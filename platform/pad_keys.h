// Game-pad buttons as input events: a button's code is PadCode(button) (see
// key_bindings.h), and the player's bindings say what it does. The pad has
// no auto-repeat of its own, so the d-pad repeats here the way a held
// keyboard arrow does: one press, a pause, then a steady stream of presses
// until it is let go.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/key_bindings.h"
#include "platform/platform.h"

namespace zv {

class PadKeys {
 public:
  static constexpr uint32_t kRepeatDelayMs = 500, kRepeatEveryMs = 33;

  // Takes what is held now (all pads together, indexed by PadButton) and
  // appends the events: a key-down on press, key-downs again while a d-pad
  // direction stays held, a key-up on release.
  void Update(const bool held[PadButtonCount], uint32_t nowMs, std::vector<InputEvent>& out);
  // Lets go of everything held (the last pad went away).
  void ReleaseAll(std::vector<InputEvent>& out);

 private:
  bool held_[PadButtonCount] = {};
  uint32_t nextRepeat_[PadButtonCount] = {};
};

// A stick axis (-32768..32767) as two directions, with a dead zone and a
// little hysteresis so a stick resting near the threshold does not chatter.
// `held` is -1, 0 or +1 for the direction held before; returns the new one.
int StickDirection(int value, int held);

}  // namespace zv
