// Holding Tab runs the game's clock four times faster (or as many times as
// the player chose, held or toggled); letting go brings the normal pace back
// at once; the caption and the menu bar show it meanwhile.
#include <gtest/gtest.h>

#include "test_field_support.h"

namespace zv {
namespace {

using test::FieldTest;
using test::TestGame;

// Real (platform) milliseconds a wait takes, with Tab held or not and the
// feature allowed or not.
TEST(FastForward, WaitsRunFourTimesFasterOnlyWhileTabIsHeldAndAllowed) {
  struct Case { int ms; bool held; bool allowed; uint32_t realMs; };
  const Case cases[] = {
      {100, false, true, 101},  // the normal wait: more than 100 ms
      {100, true, true, 26},    // game time 104 > 100 after 26 real ms
      {0, true, true, 1},       // a zero wait still needs the clock to move
      {100, true, false, 101},  // switched off (recordings): Tab does nothing
  };
  for (const Case& c : cases) {
    TestGame t("ff-wait");
    t.game.fastForwardAllowed = c.allowed;
    if (c.held) KeyDown(t.game, VK_TAB);
    uint32_t t0 = t.platform.Millis();
    WaitMs(t.game, c.ms);
    EXPECT_EQ(t.platform.Millis() - t0, c.realMs) << c.ms << " held " << c.held << " allowed " << c.allowed;
  }
}

TEST(FastForward, ReleasingTabReturnsToTheNormalPaceAtOnce) {
  TestGame t("ff-release");
  uint32_t t0 = t.platform.Millis();
  // Held for the first 50 real ms of a 400 ms wait. The clock is read after
  // each pump, so the millisecond in which Tab comes up already runs at the
  // normal pace: 49 fast ms count 196 ms of game time, and the remaining 205
  // (to pass 400) take 205 real ms.
  t.platform.KeyAt(t0, VK_TAB, true);
  t.platform.KeyAt(t0 + 50, VK_TAB, false);
  WaitMs(t.game, 400);
  EXPECT_EQ(t.platform.Millis() - t0, 254u);
  EXPECT_FALSE(FastForwarding(t.game));
  // The next wait is a normal one.
  uint32_t t1 = t.platform.Millis();
  WaitMs(t.game, 20);
  EXPECT_EQ(t.platform.Millis() - t1, 21u);
  // Tab is no game key: no key flag moved.
  for (int16_t f : t.game.KeyFlags) EXPECT_EQ(f, 0);
}

// Walking one cell through the real main loop: eight frames of 20 ms each.
TEST(FastForward, WalkingOneCellTakesAQuarterOfTheTime) {
  auto walk = [](bool fast) {
    FieldTest t("ff-walk");
    t.OpenGround(0);
    if (fast) KeyDown(t.game, VK_TAB);
    test::Cell from = t.Hero();
    KeyDown(t.game, VK_RIGHT);
    uint32_t t0 = t.platform.Millis();
    MainLoopPass(t.game);  // starts the step
    KeyUp(t.game, VK_RIGHT);
    for (int i = 0; i < 40 && t.game.MotionPhase() != 0; ++i) MainLoopPass(t.game);
    EXPECT_EQ(t.Hero(), (test::Cell{from.x + 1, from.y}));
    return t.platform.Millis() - t0;
  };
  uint32_t normal = walk(false), fast = walk(true);
  EXPECT_GE(normal, 8u * 20u);
  EXPECT_LE(fast * 3, normal) << "normal " << normal << " ms, fast " << fast << " ms";
  EXPECT_GE(fast * 5, normal) << "normal " << normal << " ms, fast " << fast << " ms";
}

// The player's mode and speed: toggled on by one press of Tab and off by
// the next, held only while Tab is down; the game's clock runs 2, 4 or 8
// times as fast as the virtual one meanwhile.
TEST(FastForward, ToggledOrHeldAtTheChosenSpeed) {
  struct Case { int mode, speed; bool tapped; int gameMs, realMs; };
  const Case cases[] = {
      {CMD_FF_TOGGLE, CMD_FF_SPEED8, true, 800, 101},  // on after the tap: 808 game ms in 101 real ms
      {CMD_FF_TOGGLE, CMD_FF_SPEED2, true, 800, 401},
      {CMD_FF_HOLD, CMD_FF_SPEED8, true, 800, 801},    // held: the tap is over before the wait
  };
  for (const Case& c : cases) {
    TestGame t("ff-toggle");
    MenuCommand(t.game, c.mode);
    MenuCommand(t.game, c.speed);
    KeyDown(t.game, VK_TAB);
    KeyDown(t.game, VK_TAB);  // the key's own repeat toggles nothing
    KeyUp(t.game, VK_TAB);
    const uint32_t real0 = t.platform.Millis(), game0 = GameMillis(t.game);
    WaitMs(t.game, c.gameMs);
    EXPECT_EQ(t.platform.Millis() - real0, uint32_t(c.realMs)) << c.mode << " " << c.speed;
    const double pace = double(GameMillis(t.game) - game0) / (t.platform.Millis() - real0);
    if (c.mode == CMD_FF_TOGGLE) {
      EXPECT_DOUBLE_EQ(pace, 2 << (c.speed - CMD_FF_SPEED2));
      // The next press switches it off: the normal pace again.
      KeyDown(t.game, VK_TAB);
      KeyUp(t.game, VK_TAB);
    }
    const uint32_t real1 = t.platform.Millis();
    WaitMs(t.game, 100);
    EXPECT_EQ(t.platform.Millis() - real1, 101u) << "off again";
  }
}

TEST(FastForward, MarkInCaptionAndMenuBarOnlyWhileActive) {
  TestGame t("ff-mark");
  t.StartUp();
  const std::string mark = "▶▶";
  auto shown = [&] {
    const FrameSource& f = CurrentFrameSource(t.game);
    bool inBar = !f.menus.empty() && f.menus.back().caption == mark && f.menus.back().command < 0;
    return std::make_pair(f.caption, inBar);
  };
  EXPECT_EQ(shown(), std::make_pair(std::string("ZORVANE Ver1.1"), false));
  KeyDown(t.game, VK_TAB);
  EXPECT_EQ(shown(), std::make_pair("ZORVANE Ver1.1 " + mark + " 4×", true));
  KeyUp(t.game, VK_TAB);
  EXPECT_EQ(shown(), std::make_pair(std::string("ZORVANE Ver1.1"), false));
  // Switched off: holding Tab shows nothing.
  t.game.fastForwardAllowed = false;
  KeyDown(t.game, VK_TAB);
  EXPECT_EQ(shown(), std::make_pair(std::string("ZORVANE Ver1.1"), false));
  // Full screen has no caption and no bar; nothing is added there.
  t.game.fastForwardAllowed = true;
  ApplyScreenMode(t.game, 0);
  EXPECT_EQ(shown(), std::make_pair(std::string(""), false));
}

// The music's once-a-second check keeps real time: fast-forward must not
// restart finished music four times as often.
TEST(FastForward, MusicTimerKeepsRealTime) {
  TestGame t("ff-music");
  t.StartUp();
  KeyDown(t.game, VK_TAB);
  t.game.lastTimerTick = t.platform.Millis();
  int ticks = 0;
  uint32_t last = t.game.lastTimerTick;
  uint32_t t0 = t.platform.Millis();
  while (t.platform.Millis() - t0 < 3500) {
    WaitMs(t.game, 20);
    if (t.game.lastTimerTick != last) {
      ++ticks;
      last = t.game.lastTimerTick;
    }
  }
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace zv
