// Game pads through SDL's game-controller interface and its mapping database
// (SDL's own, plus any mappings in SDL_GAMECONTROLLERCONFIG): every button
// is reported as itself (PadCode), the left stick as the d-pad and the
// triggers as buttons once pressed half way; what they do is the player's
// bindings' business. Pads come and go while the game runs.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/pad_keys.h"

namespace zv {

class SdlPads {
 public:
  SdlPads() = default;
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;
  ~SdlPads() { Close(); }

  // Starts SDL's game-controller system; false (and no pads) when it cannot.
  bool Open();
  // Closes every pad; call before SDL_Quit.
  void Close();
  // Takes the pad events (plugged in, pulled out, buttons); false for any other event.
  bool HandleEvent(const SDL_Event& e);
  // Appends the button events of what the pads hold now.
  void Update(uint32_t nowMs, std::vector<InputEvent>& out);
  size_t Count() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_GameController* gc;
    SDL_JoystickID id;
    int stickX = 0, stickY = 0;
  };
  bool open_ = false;
  std::vector<Pad> pads_;
  PadKeys keys_;
};

}  // namespace zv
