// Game-pad buttons become input events of their own codes; a held d-pad
// direction repeats like a held keyboard arrow, and the stick has a dead
// zone that does not chatter.
#include <gtest/gtest.h>

#include "platform/pad_keys.h"

namespace zv {
namespace {

std::string Describe(const std::vector<InputEvent>& ev) {
  std::string s;
  for (const InputEvent& e : ev) s += (e.type == EventType::KeyDown ? "+" : "-") + std::to_string(e.code) + " ";
  return s;
}

TEST(PadKeys, EachInputIsItsKeyDownOnPressAndUpOnRelease) {
  for (int i = 0; i < PadButtonCount; ++i) {
    const int want = PadCode(i);
    PadKeys pad;
    bool held[PadButtonCount] = {};
    std::vector<InputEvent> ev;
    held[i] = true;
    pad.Update(held, 1000, ev);
    pad.Update(held, 1010, ev);  // still held, too soon to repeat: nothing
    held[i] = false;
    pad.Update(held, 1020, ev);
    pad.Update(held, 1030, ev);  // nothing more once released
    EXPECT_EQ(Describe(ev), "+" + std::to_string(want) + " -" + std::to_string(want) + " ") << i;
  }
}

TEST(PadKeys, HeldArrowsRepeatAfterADelayButButtonsDoNot) {
  PadKeys pad;
  bool held[PadButtonCount] = {};
  held[PadRight] = held[PadA] = true;
  std::vector<InputEvent> ev;
  // Polled every millisecond for 700 ms from a start near the clock's wrap.
  const uint32_t t0 = 0xFFFFFF00u;
  std::vector<uint32_t> rightAt;
  int confirmDowns = 0;
  for (uint32_t t = 0; t <= 700; ++t) {
    ev.clear();
    pad.Update(held, t0 + t, ev);
    for (const InputEvent& e : ev) {
      ASSERT_EQ(e.type, EventType::KeyDown);
      if (e.code == PadCode(PadRight)) rightAt.push_back(t);
      if (e.code == PadCode(PadA)) ++confirmDowns;
    }
  }
  EXPECT_EQ(confirmDowns, 1);
  ASSERT_GE(rightAt.size(), 3u);
  EXPECT_EQ(rightAt[0], 0u);
  EXPECT_EQ(rightAt[1], PadKeys::kRepeatDelayMs);
  for (size_t i = 2; i < rightAt.size(); ++i) EXPECT_EQ(rightAt[i] - rightAt[i - 1], PadKeys::kRepeatEveryMs);
  EXPECT_EQ(rightAt.size(), 2 + (700 - PadKeys::kRepeatDelayMs) / PadKeys::kRepeatEveryMs);
  // Letting go and pressing again starts over with the delay.
  bool none[PadButtonCount] = {};
  ev.clear();
  pad.Update(none, t0 + 701, ev);
  pad.Update(held, t0 + 702, ev);
  pad.Update(held, t0 + 702 + PadKeys::kRepeatDelayMs - 1, ev);
  const std::string a = std::to_string(PadCode(PadA)), right = std::to_string(PadCode(PadRight));
  EXPECT_EQ(Describe(ev), "-" + a + " -" + right + " +" + a + " +" + right + " ");
}

TEST(PadKeys, ReleaseAllLetsGoOfEverythingHeld) {
  PadKeys pad;
  bool held[PadButtonCount] = {};
  held[PadUp] = held[PadRightShoulder] = true;
  std::vector<InputEvent> ev;
  pad.Update(held, 5, ev);
  ev.clear();
  pad.ReleaseAll(ev);
  EXPECT_EQ(Describe(ev), "-" + std::to_string(PadCode(PadRightShoulder)) + " -" + std::to_string(PadCode(PadUp)) + " ");
}

TEST(PadKeys, StickHasADeadZoneAndHysteresis) {
  struct Case { int value, before, want; };
  const Case cases[] = {
      {0, 0, 0},          {15999, 0, 0},      {16000, 0, 1},     {-16000, 0, -1},
      {13000, 1, 1},      {11999, 1, 0},      {-13000, -1, -1},  {-11999, -1, 0},
      {-32768, 1, -1},    {32767, -1, 1},     {13000, -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StickDirection(c.value, c.before), c.want) << c.value << " from " << c.before;
}

}  // namespace
}  // namespace zv
