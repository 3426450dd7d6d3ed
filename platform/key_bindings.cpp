/*
 * Keeps the fixed action codes, a name table built on first use, and the functions that bind
 * physical inputs to actions and read them back. Bindings hold one key and one pad code per
 * action, kNoInput meaning none; Bind moves a code already in use by swapping rather than copying
 * it, and ActionCodeOf maps a code back through the same two columns, applying the pad swap.
 */
#include "platform/key_bindings.h"

#include <utility>
#include <vector>

namespace zv {

namespace {

// Indexed by Action; these are the codes the game receives, so their order follows the enum.
constexpr int kActionCodes[kActionCount] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_Z,
                                            VK_X,  VK_TAB,  VK_F12,  VK_F2,    VK_F10};

// Every key and button with a name, in the order the names are looked up.
const std::vector<std::pair<int, std::string>>& Names() {
  // Built once, on the first call; later lookups scan it in order, so the first entry with a given
  // code or name wins.
  static const std::vector<std::pair<int, std::string>> names = [] {
    std::vector<std::pair<int, std::string>> n = {
        {8, "Backspace"},  {9, "Tab"},         {13, "Return"},     {16, "Shift"},      {17, "Ctrl"},
        {27, "Escape"},    {32, "Space"},      {33, "PageUp"},     {34, "PageDown"},   {35, "End"},
        {36, "Home"},      {37, "Left"},       {38, "Up"},         {39, "Right"},      {40, "Down"},
        {45, "Insert"},    {46, "Delete"},     {160, "LeftShift"}, {161, "RightShift"}, {162, "LeftCtrl"},
        {163, "RightCtrl"}, {186, "Semicolon"}, {187, "Equals"},   {188, "Comma"},     {189, "Minus"},
        {190, "Period"},   {191, "Slash"},     {192, "Backquote"}, {219, "LeftBracket"}, {220, "Backslash"},
        {221, "RightBracket"}, {222, "Quote"},
    };
    // Letters and digits use their character values as codes, e.g. 'A' is 65.
    for (char c = 'A'; c <= 'Z'; ++c) n.push_back({c, std::string(1, c)});
    for (char c = '0'; c <= '9'; ++c) n.push_back({c, std::string(1, c)});
    // Keypad digits take 96-105, and F1-F12 take 112-123.
    for (int i = 0; i < 10; ++i) n.push_back({96 + i, "Keypad" + std::to_string(i)});
    for (int i = 1; i <= 12; ++i) n.push_back({111 + i, "F" + std::to_string(i)});
    const char* pad[PadButtonCount] = {"PadA",         "PadB",         "PadX",      "PadY",         "PadBack",
                                       "PadGuide",     "PadStart",     "PadLeftStick", "PadRightStick",
                                       "PadLeftShoulder", "PadRightShoulder", "PadUp", "PadDown", "PadLeft",
                                       "PadRight",     "PadLeftTrigger", "PadRightTrigger"};
    for (int i = 0; i < PadButtonCount; ++i) n.push_back({PadCode(i), pad[i]});
    return n;
  }();
  return names;
}

}  // namespace

int ActionCode(Action a) { return kActionCodes[static_cast<int>(a)]; }

bool ActionOfCode(int code, Action& out) {
  for (int i = 0; i < kActionCount; ++i)
    if (kActionCodes[i] == code) {
      out = static_cast<Action>(i);
      return true;
    }
  return false;
}

Bindings DefaultBindings() {
  Bindings b;
  for (int i = 0; i < kActionCount; ++i) b.key[i] = kActionCodes[i];
  // Screenshot and FullScreen get no pad button by default.
  const int pad[kActionCount] = {PadCode(PadUp),    PadCode(PadDown), PadCode(PadLeft), PadCode(PadRight),
                                 PadCode(PadA),     PadCode(PadB),    PadCode(PadRightShoulder),
                                 kNoInput,          kNoInput,         PadCode(PadStart)};
  for (int i = 0; i < kActionCount; ++i) b.pad[i] = pad[i];
  return b;
}

bool IsWayOut(int physical) { return physical == VK_ESCAPE || physical == PadCode(PadBack); }

bool Bindable(int physical) { return !IsWayOut(physical) && !InputName(physical).empty(); }

BindResult Bind(Bindings& b, Action a, bool pad, int physical, Action* other) {
  // A pad button offered for the key column, or a key for the pad column, is refused just like the
  // way out.
  if (!Bindable(physical) || IsPadCode(physical) != pad) return BindResult::Refused;
  int* column = pad ? b.pad : b.key;
  const int i = static_cast<int>(a);
  if (column[i] == physical) return BindResult::Same;
  for (int j = 0; j < kActionCount; ++j) {
    if (j == i || column[j] != physical) continue;
    if (other) *other = static_cast<Action>(j);
    // Example: with the default pads, offering PadA to Screenshot (which has none) finds Confirm
    // holding it and returns Taken without changing anything.
    if (column[i] == kNoInput) return BindResult::Taken;
    // Example: keys Z for Confirm and X for Cancel; binding X to Confirm gives Cancel Z and
    // Confirm X.
    column[j] = column[i];
    column[i] = physical;
    return BindResult::Swapped;
  }
  column[i] = physical;
  return BindResult::Bound;
}

int ActionCodeOf(const Bindings& b, int physical) {
  if (IsWayOut(physical)) return VK_ESCAPE;
  // Without this, 0 would match the first action whose entry is kNoInput.
  if (physical == kNoInput) return 0;
  const bool pad = IsPadCode(physical);
  const int* column = pad ? b.pad : b.key;
  for (int i = 0; i < kActionCount; ++i) {
    if (column[i] != physical) continue;
    Action a = static_cast<Action>(i);
    // Only pad buttons are swapped: with the switch on, the pad button bound to Confirm yields
    // Cancel's code, VK_X, and the other way round.
    if (pad && b.padSwapConfirmCancel && (a == Action::Confirm || a == Action::Cancel))
      a = a == Action::Confirm ? Action::Cancel : Action::Confirm;
    return ActionCode(a);
  }
  return 0;
}

std::string InputName(int physical) {
  if (physical == kNoInput) return "None";
  for (const auto& [code, name] : Names())
    if (code == physical) return name;
  return "";
}

bool ParseInputName(const std::string& name, int& out) {
  if (name == "None") {
    out = kNoInput;
    return true;
  }
  // Matching is exact and case-sensitive, so "z" is unknown.
  for (const auto& [code, n] : Names())
    if (n == name) {
      out = code;
      return true;
    }
  return false;
}

}  // namespace zv
