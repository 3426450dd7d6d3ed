#include "loop/loop.h"

#include <algorithm>
#include <vector>

#include "loop/stop_signals.h"
#include "platform/platform.h"
#include "state/game.h"
#include "state/keys.h"

namespace zv {

// The window closed or a stop signal came: the program above ends the game;
// without it, the loop has nothing to return to.
[[noreturn]] static void Close(Game& g) {
  if (g.loopHooks.close) g.loopHooks.close(g);
  throw QuitGame{false};
}

bool FastForwarding(const Game& g) { return g.fastForwardHeld && g.fastForwardAllowed; }
int FastForwardSpeed(const Game& g) {
  return g.fastForwardSpeed == 2 || g.fastForwardSpeed == 8 ? g.fastForwardSpeed : ShellState::kFastForward;
}
bool FastForwardShown(Game& g) { return FastForwarding(g) || g.platform->PacedFast(); }

uint32_t GameMillis(Game& g) {
  uint32_t now = g.platform->Millis();
  if (!g.gameClockStarted) {
    // Starts equal to the real clock, so without fast-forward the two agree.
    g.gameClock = now;
    g.gameClockStarted = true;
  } else {
    // The real time since the last reading counts at the speed in force now:
    // pressing or releasing Tab changes the pace from this moment on.
    uint32_t step = now - g.lastRealMs;
    g.gameClock += FastForwarding(g) ? step * static_cast<uint32_t>(FastForwardSpeed(g)) : step;
  }
  g.lastRealMs = now;
  return g.gameClock;
}

// How long a wait may sleep in one go, in real milliseconds, when `left`
// game milliseconds remain: no longer than the wait, and no longer than the
// one-second timer that restarts finished music. Input wakes it earlier.
static int IdleSpan(Game& g, int left) {
  if (FastForwarding(g)) left = (left + FastForwardSpeed(g) - 1) / FastForwardSpeed(g);
  if (g.timerStarted) {
    const uint32_t sinceTick = g.platform->Millis() - g.lastTimerTick;
    left = std::min(left, sinceTick >= 1000 ? 1 : static_cast<int>(1000 - sinceTick));
  }
  return std::max(left, 1);
}

void WaitMs(Game& g, int ms) {
  uint32_t start = GameMillis(g);
  for (;;) {
    PumpEvents(g);
    // Unsigned subtraction gives the true distance across a counter wrap.
    const int32_t gone = static_cast<int32_t>(GameMillis(g) - start);
    if (ms < 0 || gone > ms) {
      ++g.keyLooks;  // the caller looks at the keys now
      return;
    }
    g.platform->IdleFor(IdleSpan(g, ms - gone + 1));
  }
}

void PumpEvents(Game& g) {
  Platform& p = *g.platform;
  // Taps held back for the game's look fall now that it has looked.
  for (int i = 0; i < kKeyFlagCount; ++i) {
    if (g.keyUpPending[i] && g.keyDownLook[i] != g.keyLooks) {
      g.KeyFlags[i] = 0;
      g.keyUpPending[i] = false;
    }
  }
  std::vector<InputEvent> events;
  p.Poll(events);
  for (const InputEvent& e : events) {
    switch (e.type) {
      case EventType::KeyDown: KeyDown(g, e.code); break;
      case EventType::KeyUp: KeyUp(g, e.code); break;
      case EventType::Menu:
        if (g.loopHooks.menuCommand) g.loopHooks.menuCommand(g, e.code);
        break;
      case EventType::Close: Close(g);
    }
  }
  // Ctrl+C or a polite kill, when no tape took it as its close box.
  if (TakeStopRequest()) Close(g);
  // The one-second window timer that restarts finished music.
  if (g.timerStarted && static_cast<uint32_t>(p.Millis() - g.lastTimerTick) >= 1000) {
    g.lastTimerTick = p.Millis();
    if (g.loopHooks.everySecond) g.loopHooks.everySecond(g);
  }
  if (g.loopHooks.frame) p.Present(g.loopHooks.frame(g));
}

static int KeyIndex(int key) {
  switch (key) {
    case VK_DOWN: return key::Down;
    case VK_LEFT: return key::Left;
    case VK_RIGHT: return key::Right;
    case VK_UP: return key::Up;
    case VK_X: return key::Cancel;
    case VK_Z: return key::Confirm;
    default: return -1;
  }
}

void KeyDown(Game& g, int key) {
  int i = KeyIndex(key);
  if (i >= 0) {
    g.KeyFlags[i] = 1;
    g.keyDownLook[i] = g.keyLooks;
    g.keyUpPending[i] = false;
  } else if (key == VK_TAB) {
    // Held: on until Tab comes up. Toggled: each press switches it.
    // A key held down repeats its press: only the first one toggles.
    if (!g.fastForwardToggle) g.fastForwardHeld = true;
    else if (!g.fastForwardKeyDown) g.fastForwardHeld = !g.fastForwardHeld;
    g.fastForwardKeyDown = true;
  } else if (g.loopHooks.otherKey) {
    g.loopHooks.otherKey(g, key);
  }
}

void KeyUp(Game& g, int key) {
  int i = KeyIndex(key);
  if (i < 0) {
    if (key == VK_TAB) {
      g.fastForwardKeyDown = false;
      if (!g.fastForwardToggle) g.fastForwardHeld = false;
    }
    return;
  }
  // Released before the game could see the press: keep it for one look.
  if (g.KeyFlags[i] != 0 && g.keyDownLook[i] == g.keyLooks) g.keyUpPending[i] = true;
  else g.KeyFlags[i] = 0;
}

}  // namespace zv
