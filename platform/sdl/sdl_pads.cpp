/*
 * Keeps a list of open game controllers and turns what they hold into button events. HandleEvent
 * adds and removes pads as they are plugged in and pulled out, and takes their button and axis
 * events without acting on them. Update then reads every pad's current buttons, left stick and
 * triggers into one held array and hands it to keys_, which produces the events.
 */
#include "platform/sdl/sdl_pads.h"

#include <cstdio>

namespace zv {

bool SdlPads::Open() {
  // A second call returns early, so the game-controller subsystem is initialised only once and
  // Close's single quit balances it.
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
      // The added event carries a device index, while removal events carry an instance ID, so the
      // instance ID is what gets stored; a pad already in the list is not opened twice.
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
        // Stops after the erase because index i now refers to the next pad.
        pads_.erase(pads_.begin() + static_cast<long>(i));
        break;
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;  // read as state in Update
    default:
      return false;
  }
}

void SdlPads::Update(uint32_t nowMs, std::vector<InputEvent>& out) {
  // A button counts as held when any pad holds it, so two pads pressing the same button give one
  // press.
  bool held[PadButtonCount] = {};
  // Trigger axes report 0 to 32767, so a trigger counts as pressed from about half way.
  constexpr int kTriggerHalfWay = 16384;
  for (Pad& p : pads_) {
    // SDL's buttons come in the order of PadButton.
    for (int b = 0; b <= PadRight; ++b)
      held[b] |= SDL_GameControllerGetButton(p.gc, static_cast<SDL_GameControllerButton>(b)) != 0;
    p.stickX = StickDirection(SDL_GameControllerGetAxis(p.gc, SDL_CONTROLLER_AXIS_LEFTX), p.stickX);
    p.stickY = StickDirection(SDL_GameControllerGetAxis(p.gc, SDL_CONTROLLER_AXIS_LEFTY), p.stickY);
    held[PadDown] |= p.stickY > 0;
    held[PadUp] |= p.stickY < 0;
    held[PadLeft] |= p.stickX < 0;
    held[PadRight] |= p.stickX > 0;
    held[PadLeftTrigger] |= SDL_GameControllerGetAxis(p.gc, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kTriggerHalfWay;
    held[PadRightTrigger] |= SDL_GameControllerGetAxis(p.gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerHalfWay;
  }
  keys_.Update(held, nowMs, out);
}

// Update casts PadButton numbers straight to SDL buttons, so the build fails if these sample
// values stop matching.
static_assert(int{SDL_CONTROLLER_BUTTON_A} == int{PadA} && int{SDL_CONTROLLER_BUTTON_BACK} == int{PadBack} &&
                  int{SDL_CONTROLLER_BUTTON_START} == int{PadStart} &&
                  int{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER} == int{PadRightShoulder} &&
                  int{SDL_CONTROLLER_BUTTON_DPAD_UP} == int{PadUp} && int{SDL_CONTROLLER_BUTTON_DPAD_RIGHT} == int{PadRight},
              "pad buttons are numbered as SDL numbers them");

}  // namespace zv
