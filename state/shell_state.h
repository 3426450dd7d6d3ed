// State of the running program: screen number, keys, settings, debug toggles.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "state/hooks.h"
#include "state/keys.h"
#include "state/settings.h"
namespace zv {

enum GameStateValue : int16_t {
  StateField = 0, StateTitle = 1, StateOpening = 2, StateFinalVictory = 3,
  StateAbduction = 4, StateRescue = 5, StateFinalDuel = 6, StateEnding = 7,
  StateCaptivity = 8, StateLogo = 15, StateScripted = 99,
};

// What the game is waiting for at the moment, so tests and bots can drive it
// by looking instead of by timing.
enum class WaitKind { None, Message, Choice, ItemList, Field, Scene, Other };
struct WaitInfo {
  WaitKind kind = WaitKind::None;
  std::string text;   // the message being shown, or the screen's name
  int menuId = -1;    // choice list id
  int row = 0;        // cursor row
  bool keyWait = false;  // a message is waiting for Z or X right now
};

// Shown in the window caption and the menu bar while fast-forward is on.
inline constexpr const char* kFastForwardMark = "▶▶";
// After the speed in the caption's mark: "▶▶ 8×".
inline constexpr const char* kTimesMark = "×";

struct ShellState {
  int16_t GameState = StateLogo;
  int16_t KeyFlags[kKeyFlagCount] = {};
  int16_t Settings[setting::Count] = {kSoundOn, kSoundOn, kSpeedNormal, kScreenWindow, 0, 0};
  int16_t DebugFlags[10] = {};
  int16_t MidiPlaying = 0;

  // Menu bar check marks (the settings file may disagree with them until read).
  bool bgmChecked[2] = {true, false};
  bool seChecked[2] = {true, false};
  bool speedChecked[5] = {false, false, true, false, false};
  bool debugChecked[5] = {};
  bool debugMenuVisible = false;
  bool menusVisible = true;
  std::string caption = "ZORVANE";
  bool fullscreen = false;
  int windowScale = 1;  // as the window is enlarged now (kept in zorvane.ini)

  // Short taps. A key released before the game has looked at its flag
  // keeps the flag up until the game has looked once, so a press and
  // release that arrive together are still seen. `keyLooks` counts the
  // times the game took over from event pumping (after a wait, and at each
  // main-loop pass).
  uint32_t keyLooks = 0;
  uint32_t keyDownLook[kKeyFlagCount] = {};
  bool keyUpPending[kKeyFlagCount] = {};

  // Fast-forward: while Tab is held (or, in toggle mode, from one press of
  // Tab to the next) the game's clock runs fastForwardSpeed times faster
  // than the real one. Recordings switch it off with fastForwardAllowed.
  static constexpr int kFastForward = 4;  // the speed until the player picks one
  bool fastForwardAllowed = true;
  bool fastForwardHeld = false;    // on (held, or toggled on)
  bool fastForwardKeyDown = false;  // Tab is down now
  bool fastForwardToggle = false;   // false: on while Tab is held
  int fastForwardSpeed = kFastForward;  // 2, 4 or 8

  // Loudness of music and of sound effects, 0-100 % in steps of 10 (kept
  // in the settings file beside "opti.dat"; the on/off switches stay apart).
  int musicVolume = 100;
  int effectsVolume = 100;
  uint32_t gameClock = 0, lastRealMs = 0;
  bool gameClockStarted = false;

  // The calls that go up a floor, installed by the program's top.
  LoopHooks loopHooks;
  StoryHooks storyHooks;

  uint32_t lastTimerTick = 0;
  bool timerStarted = false;
  WaitInfo Waiting;

  // The settings files ("opti.dat", "zorvane.ini") whose last write
  // failed, with what went wrong; a later write that succeeds takes its file
  // off. What is left when the game ends is told where the player looks.
  std::map<std::string, std::string> settingsNotSaved;
};

// Everything the menu bar and caption depend on.
struct MenuSnapshot {
  bool bgm[2] = {}, se[2] = {}, speed[5] = {}, debug[5] = {};
  bool debugVisible = false, menusVisible = false, fullscreen = false, fastForward = false;
  int scale = 0;
  int musicVolume = 0, effectsVolume = 0, fastForwardSpeed = 0;
  bool fastForwardToggle = false;
  std::string caption;
  std::string language;
  bool operator==(const MenuSnapshot&) const = default;
};

// Everything the client picture depends on: the versions of the surfaces it
// shows, and where and whether they show.
struct PictureSnapshot {
  uint64_t screen = 0, status = 0, menu = 0, message = 0;
  std::array<int, 13> place{};
  bool operator==(const PictureSnapshot&) const = default;
};

// Thrown to leave every nested loop at once when the program quits.
struct QuitGame {
  bool savedSettings;
};

}  // namespace zv
