#include "platform/sdl/sdl_pads.h"

#include <cstdio>

namespace zv {

bool SdlPads::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "zorvane: game pads are not available: %s\n", SDL_GetError());
    return false;
  }
  // Pads already plugged in arrive as "added" events at the first poll.
  open_ = true;
  return true;
}

void SdlPads::Close() {
  for (Pad& p : pads_) SDL_GameControllerClose(p.gc);
  pads_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

bool SdlPads::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      for (const Pad& p : pads_)
        if (p.id == id) return true;
      if (SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back({gc, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc))});
        std::fprintf(stderr, "zorvane: game pad connected: %s\n", SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?");
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // Its buttons count as released at the next update.
      for (size_t i = 0; i < pads_.size(); ++i) {
        if (pads_[i].id != e.cdevice.which) continue;
        SDL_GameControllerClose(pads_[i].gc);
        pads_.erase(pads_.begin() + static_cast<long>(i));
        break;
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) start_ = true;
      return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;  // read as state in Update
    default:
      return false;
  }
}

void SdlPads::Update(uint32_t nowMs, std::vector<InputEvent>& out) {
  bool held[PAD_COUNT] = {};
  for (Pad& p : pads_) {
    auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(p.gc, b) != 0; };
    p.stickX = StickDirection(SDL_GameControllerGetAxis(p.gc, SDL_CONTROLLER_AXIS_LEFTX), p.stickX);
    p.stickY = StickDirection(SDL_GameControllerGetAxis(p.gc, SDL_CONTROLLER_AXIS_LEFTY), p.stickY);
    held[PAD_DOWN] |= button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || p.stickY > 0;
    held[PAD_UP] |= button(SDL_CONTROLLER_BUTTON_DPAD_UP) || p.stickY < 0;
    held[PAD_LEFT] |= button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || p.stickX < 0;
    held[PAD_RIGHT] |= button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || p.stickX > 0;
    held[PAD_CONFIRM] |= button(SDL_CONTROLLER_BUTTON_A);
    held[PAD_CANCEL] |= button(SDL_CONTROLLER_BUTTON_B);
    held[PAD_QUIT] |= button(SDL_CONTROLLER_BUTTON_BACK);
    held[PAD_FAST] |= button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  }
  keys_.Update(held, nowMs, out);
}

bool SdlPads::TakeStart() {
  bool s = start_;
  start_ = false;
  return s;
}

}  // namespace zv
