// The player's keys and pad buttons. The game reacts to actions, each with
// a fixed code (the key that did it before keys could be chosen, so older
// recordings keep their meaning); the back ends report physical inputs, and
// the bindings say which physical key or pad button does which action.
//
// Physical codes: keyboard keys are Windows-style virtual-key numbers (A-Z
// 65-90, 0-9 48-57, F1-F12 112-123, arrows 37-40, ...); pad buttons are
// kPadBase + a PadButton. Escape and the pad's Back are always the way out
// and can never be bound, so nobody locks themselves out.
#pragma once
#include <string>

#include "platform/platform.h"

namespace zv {

enum class Action : int {
  Up, Down, Left, Right, Confirm, Cancel, FastForward, Screenshot, FullScreen, MenuBar, Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);

// The code the game knows an action by.
inline constexpr int VK_F10 = 121;  // the menu bar (opened by the back end, never seen by the game)
int ActionCode(Action a);
// The action of an action code; false for a code that is none.
bool ActionOfCode(int code, Action& out);

// Pad buttons, in the order of SDL's game-controller layout, then the
// triggers pressed past half way.
enum PadButton : int {
  PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick, PadLeftShoulder,
  PadRightShoulder, PadUp, PadDown, PadLeft, PadRight, PadLeftTrigger, PadRightTrigger, PadButtonCount
};
inline constexpr int kPadBase = 0x200;
inline constexpr int PadCode(int button) { return kPadBase + button; }
inline constexpr bool IsPadCode(int code) { return code >= kPadBase && code < kPadBase + PadButtonCount; }
inline constexpr int kNoInput = 0;  // an action without a key or button

struct Bindings {
  int key[kActionCount] = {};
  int pad[kActionCount] = {};
  // Pads only: the button bound to confirm cancels and the other way round
  // (the habit of pads from Japan).
  bool padSwapConfirmCancel = false;
  bool operator==(const Bindings&) const = default;
};

Bindings DefaultBindings();

// True for the way out (Escape, the pad's Back): never bound, always itself.
bool IsWayOut(int physical);
// True for a key or button the name table knows and that may be bound.
bool Bindable(int physical);

// What happened when a key or button was offered for an action.
enum class BindResult { Same, Bound, Swapped, Refused, Taken };
// Binds `physical` (a key for the key column, a button for the pad column)
// to `a`. Another action that had it takes the one `a` had before, so no
// action loses its input; when `a` had none to give, it stays with the
// other (Taken). The way out and unknown codes are refused.
// `other` is the action that had it (Swapped and Taken).
BindResult Bind(Bindings& b, Action a, bool pad, int physical, Action* other = nullptr);

// The action code a physical input means under `b` (with the pad swap), or
// 0 when it means nothing. The way out is always VK_ESCAPE.
int ActionCodeOf(const Bindings& b, int physical);

// Names for the screen and the settings file: "Z", "Return", "F12", "Up",
// "PadA", "PadStart", "None" for no input; "" for a code without a name.
std::string InputName(int physical);
// The code of a name (case as InputName writes it); false for an unknown one.
bool ParseInputName(const std::string& name, int& out);

}  // namespace zv
