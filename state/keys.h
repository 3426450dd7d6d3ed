// The key flags by name. KeyFlags[] is indexed like a numeric keypad's arrows
// (2 down, 4 left, 6 right, 8 up), with the cancel and confirm keys after
// them. A flag is 1 while its key is down; a handler clears it when it has
// taken the press.
//
//   if (g.KeyFlags[key::Confirm] == 1) { g.KeyFlags[key::Confirm] = 0; ... }
#pragma once

namespace zv {

namespace key {
enum KeyFlag : int {
  Down = 2,
  Left = 4,
  Right = 6,
  Up = 8,
  Cancel = 9,    // X
  Confirm = 10,  // Z
};
}  // namespace key

// The length of KeyFlags[]: room for every keypad digit and a few more.
constexpr int kKeyFlagCount = 16;

}  // namespace zv
