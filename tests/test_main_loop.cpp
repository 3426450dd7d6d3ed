/*
 * Exercises the main loop and its platform layer against a headless back end, with no window. The
 * areas covered are timed waits, pacing of each pass, key flags, screen-mode toggling, quitting,
 * settings files and the menu bar. Each test builds its own TestGame or HeadlessPlatform. Input is
 * scheduled at counter values (MenuAt, KeyAt, CloseAt), or injected through the onPoll hook so
 * that a pump can move the clock. Assertions then read the Game fields, the files under DataPath
 * and the audio call log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/audio.h"
#include "menus/save_slots.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// A wait ends only once the elapsed time exceeds ms, so 20 gives 21 and 0 gives 1. A negative wait
// returns at once with 0 elapsed. The last case starts 16 below the counter's top, so 41 later the
// counter has wrapped past zero, yet the measured difference is still 41.
TEST(WaitMs, ReturnsOnlyWhenMoreThanTheWaitHasPassed) {
  struct Case { uint32_t start; int ms; uint32_t want; };
  const Case cases[] = {
      {1000, 20, 21},                // strictly greater than the wait
      {1000, 0, 1},                  // zero returns once the counter moved
      {1000, -1, 0},                 // negative: one pump and back
      {0xFFFFFFF0u, 40, 41},         // across the counter's wrap-around
  };
  for (const Case& c : cases) {
    HeadlessPlatform p(c.start);
    Game g(p, "");
    // The poll count is taken before the wait, so the check below proves every wait pumps events
    // at least once, even a negative one.
    uint64_t pollsBefore = p.polls;
    WaitMs(g, c.ms);
    EXPECT_EQ(p.Millis() - c.start, c.want) << c.ms;
    EXPECT_GE(p.polls - pollsBefore, 1u);
  }
}

// Hours of play without a window keep the back end's log of sounds short:
// the latest requests stay for tests to look at, the old ones go.
TEST(HeadlessAudio, TheLogOfSoundsStaysBounded) {
  HeadlessAudio a;
  for (int i = 0; i < 200000; ++i) {
    a.PlayWave("/d/se" + std::to_string(i % 7) + ".wav");
    if (i % 3 == 0) a.OpenMidi("/d/bg01.mid");
    // The log may grow to twice kLogKept before it is cut back, so the bound is checked on every
    // call, not only at the end.
    ASSERT_LE(a.calls.size(), 2 * HeadlessAudio::kLogKept) << i;
    ASSERT_LE(a.waves.size(), 2 * HeadlessAudio::kLogKept) << i;
  }
  EXPECT_GE(a.waves.size(), HeadlessAudio::kLogKept);
  // The last request is i = 199999, and 199999 % 7 = 2, so the newest kept entry must be se2.wav;
  // trimming drops from the old end only.
  EXPECT_EQ(a.waves.back(), "se" + std::to_string(199999 % 7) + ".wav");
  EXPECT_EQ(a.calls.back(), "wave /d/se" + std::to_string(199999 % 7) + ".wav");
  EXPECT_EQ(a.openFile, "/d/bg01.mid");
}

// Work shorter than the budget is padded past 20 ms (0 and 5 both end at 21). Work of exactly 20
// adds nothing, and 25 runs over with no wait at all.
TEST(MainLoop, PadsEachPassToTwentyMilliseconds) {
  // The pass's own work is simulated by the first event pump taking time.
  struct Case { uint32_t work; uint32_t want; };
  for (const Case& c : {Case{0, 21}, Case{5, 21}, Case{20, 20}, Case{25, 25}}) {
    TestGame t("loop");
    t.game.GameState = 9;  // no handler: the pass only pumps and waits
    bool first = true;
    // Only the first pump advances the clock, so the time it adds stands for the pass's own work
    // and later pumps are free.
    t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (first) p.Advance(c.work);
      first = false;
    };
    uint32_t t0 = t.platform.Millis();
    MainLoopPass(t.game);
    EXPECT_EQ(t.platform.Millis() - t0, c.want) << c.work;
  }
}

TEST(Keys, FlagsFollowKeysAndOtherKeysDoNothing) {
  TestGame t("keys");
  // Each pair maps a virtual key to the KeyFlags index it drives.
  const int keys[][2] = {{VK_DOWN, 2}, {VK_LEFT, 4}, {VK_RIGHT, 6}, {VK_UP, 8}, {VK_X, 9}, {VK_Z, 10}};
  for (auto& k : keys) {
    KeyDown(t.game, k[0]);
    EXPECT_EQ(t.game.KeyFlags[k[1]], 1);
    WaitMs(t.game, -1);  // the game has looked, so the release counts at once
    KeyUp(t.game, k[0]);
    EXPECT_EQ(t.game.KeyFlags[k[1]], 0);
  }
  // Key code 65 maps to no flag, and every earlier key was released, so all flags must still read
  // zero.
  KeyDown(t.game, 65);
  for (int16_t f : t.game.KeyFlags) EXPECT_EQ(f, 0);
}

// Full screen shifts the play area (MscreenX 84, message window x 92) and clears the caption.
// Switching back restores x 0 and the titled caption, so two presses return to the start.
TEST(Keys, F2TwiceReturnsToTheStartingScreenMode) {
  TestGame t("f2");
  t.StartUp();
  ASSERT_EQ(t.game.Settings[setting::ScreenMode], kScreenWindow);
  KeyDown(t.game, VK_F2);
  EXPECT_EQ(t.game.Settings[setting::ScreenMode], kScreenFull);
  EXPECT_TRUE(t.platform.fullscreen);
  EXPECT_EQ(t.game.MscreenX, 84);
  EXPECT_EQ(t.game.MESW.x, 92);
  EXPECT_EQ(t.game.caption, "");
  KeyDown(t.game, VK_F2);
  EXPECT_EQ(t.game.Settings[setting::ScreenMode], kScreenWindow);
  EXPECT_FALSE(t.platform.fullscreen);
  EXPECT_EQ(t.game.MscreenX, 0);
  EXPECT_EQ(t.game.caption, "ZORVANE Ver1.1");
}

// Returns an empty vector when the file was never written, which the close-box case below relies
// on.
std::vector<uint8_t> ReadFile(const std::string& p) {
  std::vector<uint8_t> b;
  ReadWholeFile(p, b);
  return b;
}

// The menu sets message speed 4 at time 100, then the quit arrives at 200. Escape saves a 12-byte
// opti.dat holding that speed, while the close box leaves no file. Both return 0 from GameMain.
TEST(Quit, EscapeWritesSettingsButTheCloseBoxDoesNot) {
  struct Case { const char* name; bool escape; bool written; };
  for (const Case& c : {Case{"escape", true, true}, Case{"closebox", false, false}}) {
    TestGame t(c.name);
    t.platform.MenuAt(100, CMD_SPEED4);
    if (c.escape) t.platform.KeyAt(200, VK_ESCAPE, true);
    else t.platform.CloseAt(200);
    StartOptions opt;
    opt.seed = 3;
    EXPECT_EQ(GameMain(t.game, opt), 0);
    auto bytes = ReadFile(t.game.DataPath("opti.dat"));
    if (c.written) {
      ASSERT_EQ(bytes.size(), 12u) << c.name;
      EXPECT_EQ(bytes[4], 4);  // message speed
      EXPECT_EQ(bytes[6], 1);  // window mode
    } else {
      EXPECT_TRUE(bytes.empty()) << c.name;
    }
    // Both paths close the music device.
    ASSERT_FALSE(t.platform.audio.calls.empty());
    EXPECT_EQ(t.platform.audio.calls.back(), "close");
  }
}

// Escape at 50 must throw QuitGame out of a 10000 ms wait, carrying savedSettings. The clock check
// proves the wait was cut short, not run out.
TEST(Quit, UnwindsFromANestedWait) {
  TestGame t("nested");
  t.platform.KeyAt(50, VK_ESCAPE, true);
  bool unwound = false;
  try {
    WaitMs(t.game, 10000);
  } catch (const QuitGame& q) {
    unwound = q.savedSettings;
  }
  EXPECT_TRUE(unwound);
  EXPECT_LT(t.platform.Millis(), 100u);
}

TEST(Settings, DefaultsShortFilesAndRoundTrip) {
  TestGame t("settings");
  const std::string path = t.game.DataPath("opti.dat");
  // Absent: defaults and the design-time check marks.
  LoadSettings(t.game);
  EXPECT_EQ(t.game.Settings[setting::MessageSpeed], kSpeedNormal);
  EXPECT_EQ(t.game.Settings[setting::ScreenMode], kScreenWindow);
  EXPECT_TRUE(t.game.speedChecked[2]);
  // Round trip.
  t.game.Settings[setting::Music] = kSoundOff;
  t.game.Settings[setting::MessageSpeed] = kSpeedFastest;
  // SaveSlot with 10 writes opti.dat, so the following load reads these values back and also
  // rebuilds the check marks.
  SaveSlot(t.game, 10);
  LoadSettings(t.game);
  EXPECT_EQ(t.game.Settings[setting::Music], kSoundOff);
  EXPECT_EQ(t.game.Settings[setting::MessageSpeed], kSpeedFastest);
  EXPECT_TRUE(t.game.bgmChecked[1]);
  EXPECT_FALSE(t.game.bgmChecked[0]);
  EXPECT_TRUE(t.game.speedChecked[0]);
  // A short file leaves the defaults; out-of-range values fall back one by one.
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // Four bytes are fewer than the 12 the file needs, so nothing is taken and every value stays
    // at its default.
    f.write("\x01\x00\x01\x00", 4);
  }
  LoadSettings(t.game);
  EXPECT_EQ(t.game.Settings[setting::Music], kSoundOn);
  EXPECT_EQ(t.game.Settings[setting::MessageSpeed], kSpeedNormal);
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // A full-length file with bad fields: speed 9 and screen mode 0xFFFF each fall back to their
    // own default, while the valid music value is kept.
    const unsigned char bad[12] = {1, 0, 0, 0, 9, 0, 0xFF, 0xFF, 0, 0, 0, 0};
    f.write(reinterpret_cast<const char*>(bad), 12);
  }
  LoadSettings(t.game);
  EXPECT_EQ(t.game.Settings[setting::Music], kSoundOff);
  EXPECT_EQ(t.game.Settings[setting::MessageSpeed], kSpeedNormal);
  EXPECT_EQ(t.game.Settings[setting::ScreenMode], kScreenWindow);
  // The save must leave no temporary file beside opti.dat.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(MenuBar, CommandsChangeSettingsAndChecks) {
  TestGame t("menu");
  t.StartUp();
  // Turning music off also closes the music device and moves its check mark.
  MenuCommand(t.game, CMD_BGM_OFF);
  EXPECT_EQ(t.game.Settings[setting::Music], kSoundOff);
  EXPECT_TRUE(t.game.bgmChecked[1]);
  EXPECT_EQ(t.platform.audio.calls.back(), "close");
  MenuCommand(t.game, CMD_SE_OFF);
  EXPECT_EQ(t.game.Settings[setting::Effects], kSoundOff);
  // Speed 3 selects the slow setting and moves the check from the default row 2 to row 3.
  MenuCommand(t.game, CMD_SPEED3);
  EXPECT_EQ(t.game.Settings[setting::MessageSpeed], kSpeedSlow);
  EXPECT_TRUE(t.game.speedChecked[3]);
  EXPECT_FALSE(t.game.speedChecked[2]);
}

// Without debugMenu, menu 3 stays hidden and its commands do nothing. With it, DEBUG2 toggles
// DebugFlags[2] between -1 and 0, and DEBUG5 sets the gold to 9999. In battle, DEBUG6 restores
// both Hp and the first combatant's hp to MaxHp.
TEST(MenuBar, DeveloperMenuIsHiddenAndInertUnlessEnabled) {
  TestGame t("debug");
  t.StartUp();
  EXPECT_FALSE(BuildFrameSource(t.game).menus[3].visible);
  MenuCommand(t.game, CMD_DEBUG5);
  EXPECT_NE(t.game.Gold, 9999);
  TestGame d("debug2");
  StartOptions opt;
  opt.debugMenu = true;
  d.StartUp(opt);
  FrameSource f = d.BuildFrame();
  EXPECT_TRUE(f.menus[3].visible);
  EXPECT_EQ(f.menus[3].caption, "デバック");
  MenuCommand(d.game, CMD_DEBUG2);
  EXPECT_EQ(d.game.DebugFlags[2], -1);
  MenuCommand(d.game, CMD_DEBUG2);
  EXPECT_EQ(d.game.DebugFlags[2], 0);
  MenuCommand(d.game, CMD_DEBUG5);
  EXPECT_EQ(d.game.Gold, 9999);
  d.game.Hp = 1;
  SetInBattle(d.game, true);
  MenuCommand(d.game, CMD_DEBUG6);
  EXPECT_EQ(d.game.Hp, d.game.MaxHp);
  EXPECT_EQ(d.game.Combatants[0].hp, d.game.MaxHp);
}

TEST(MenuBar, CaptionsInOrder) {
  TestGame t("captions");
  t.StartUp();
  FrameSource f = BuildFrameSource(t.game);
  const char* want[] = {"音楽", "効果音", "メッセージスピード", "デバック", "画面変更",
                        "倍率", "早送り", "設定", "終了"};
  // Exactly nine top-level menus in this order; the index of each is what other tests use (3
  // developer, 7 settings).
  ASSERT_EQ(f.menus.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(f.menus[i].caption, want[i]);
  // The settings open the key settings (and list the languages, when the
  // game has more than one).
  ASSERT_FALSE(f.menus[7].items.empty());
  EXPECT_EQ(f.menus[7].items[0].caption, "キー設定");
  EXPECT_EQ(f.menus[7].items[0].command, CMD_KEY_SETTINGS);
  EXPECT_EQ(f.menus[2].items[4].caption, "激遅");
  // Row 2 of the speed menu is checked because the default speed is normal.
  EXPECT_TRUE(f.menus[2].items[2].checked);
  EXPECT_EQ(f.menus[3].items[1].caption, "お金　９９９");
  EXPECT_EQ(f.caption, "ZORVANE Ver1.1");
}

}  // namespace
}  // namespace zv
