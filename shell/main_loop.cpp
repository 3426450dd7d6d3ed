// Start-up, the main loop with its 20 ms frame, waiting and event pumping.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "audio/audio.h"
#include "data/new_game.h"
#include "field/load_map.h"
#include "game.h"
#include "gfx/status_panel.h"
#include "menus/save_slots.h"
#include "platform/platform.h"
#include "shell/data_files.h"
#include "shell/handlers.h"
#include "shell/screenshot.h"
#include "shell/shell.h"
#include "shell/stop_signals.h"
#include "shell/window_settings.h"
#include "state/settings.h"

namespace zv {

static std::string InFolder(const std::string& dir, const std::string& file) {
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

std::string Game::DataPath(const std::string& file) const { return InFolder(dataDir, file); }
std::string Game::SavePath(const std::string& file) const {
  return saveDir.empty() ? DataPath(file) : InFolder(saveDir, file);
}
std::string Game::ConfigPath(const std::string& file) const {
  return configDir.empty() ? DataPath(file) : InFolder(configDir, file);
}

// Development start: straight onto a map, with the given story flags, the
// three frame windows shown and the hero walking.
static void StartOnMap(Game& g, const StartOptions& opt) {
  size_t p = 0;
  const std::string& list = opt.startFlags;
  while (p < list.size()) {
    size_t comma = list.find(',', p);
    std::string item = list.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
    size_t eq = item.find('=');
    if (eq != std::string::npos) {
      int n = std::atoi(item.substr(0, eq).c_str());
      if (n >= 0 && n <= 250) g.StoryFlags[n] = static_cast<int16_t>(std::atoi(item.substr(eq + 1).c_str()));
    }
    p = comma == std::string::npos ? list.size() : comma + 1;
  }
  g.STWI.visible = g.MENUW.visible = g.MESW.visible = true;
  Cls(g.STWI);
  Cls(g.MENUW);
  Cls(g.MESW);
  DrawStatusPanel(g);
  g.GameState = StateField;
  int16_t map = static_cast<int16_t>(opt.startMap);
  LoadMap(g, map);
}

void StartUp(Game& g, const StartOptions& opt) {
  // 1. One generator for all chance in the game, seeded from the clock.
  uint32_t seed = opt.seed >= 0 ? static_cast<uint32_t>(opt.seed)
                                : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  g.rng.seed(seed);
  // 2. The window's load handler: surfaces in place, tables, pictures.
  g.MscreenX = 0;
  g.MscreenY = 0;
  g.MENUW.x = 304; g.MENUW.y = 112;
  g.MESW.x = 8; g.MESW.y = 304;
  g.STWI.x = 304; g.STWI.y = 8;
  g.MENUW.visible = g.MESW.visible = g.STWI.visible = false;
  FillTables(g);
  g.missingPictures = LoadPictures(g);
  TellDataFileProblems(g, !opt.noAudio);
  if (!g.font.IsOpen()) g.font.Open();
  // 4. Debug toggles off; the developer menu follows toggle 9.
  for (auto& f : g.DebugFlags) f = 0;
  if (opt.debugMenu) g.DebugFlags[9] = -1;
  g.debugMenuVisible = g.DebugFlags[9] == -1;
  // 5, 6. Settings, then the screen mode they ask for.
  LoadSettings(g);
  if (opt.forceScreenMode == kScreenFull || opt.forceScreenMode == kScreenWindow)
    g.Settings[setting::ScreenMode] = static_cast<int16_t>(opt.forceScreenMode);
  if (opt.settingsRead) opt.settingsRead(g);
  ApplyScreenMode(g, g.Settings[setting::ScreenMode]);
  g.windowScale = g.platform->WindowScale();
  if (opt.scale > 0) RememberWindow(g);
  // 7-9.
  NewGame(g, 0);
  g.GameState = StateLogo;
  if (opt.startMap >= 0) StartOnMap(g, opt);
  g.lastTimerTick = g.platform->Millis();
  g.timerStarted = true;
}

void RunStateHandler(Game& g) {
  switch (g.GameState) {
    case StateField: FieldStep(g); break;
    case StateTitle: TitleScreen(g); break;
    case StateOpening: OpeningScene(g); break;
    case StateFinalVictory: FinalVictoryScene(g); break;
    case StateAbduction: AbductionScene(g); break;
    case StateRescue: RescueScene(g); break;
    case StateFinalDuel: FinalDuelScene(g); break;
    case StateEnding: EndingScene(g); break;
    case StateCaptivity: CaptivityScene(g); break;
    case StateLogo: LogoScreen(g); break;
    default: break;  // no handler: the pass only pumps and waits
  }
}

void MainLoopPass(Game& g) {
  uint32_t t0 = GameMillis(g);
  ++g.keyLooks;
  RunStateHandler(g);
  PumpEvents(g);
  int32_t elapsed = static_cast<int32_t>(GameMillis(g) - t0);
  if (elapsed < 20) WaitMs(g, 20 - elapsed);
}

int GameMain(Game& g, const StartOptions& opt) {
  try {
    StartUp(g, opt);
    for (;;) MainLoopPass(g);
  } catch (const QuitGame&) {
    // Every quit path has already closed the music and written what it must.
  }
  return 0;
}

bool FastForwarding(const Game& g) { return g.fastForwardHeld && g.fastForwardAllowed; }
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
    g.gameClock += FastForwarding(g) ? step * ShellState::kFastForward : step;
  }
  g.lastRealMs = now;
  return g.gameClock;
}

// How long a wait may sleep in one go, in real milliseconds, when `left`
// game milliseconds remain: no longer than the wait, and no longer than the
// one-second timer that restarts finished music. Input wakes it earlier.
static int IdleSpan(Game& g, int left) {
  if (FastForwarding(g)) left = (left + ShellState::kFastForward - 1) / ShellState::kFastForward;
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
  for (int i = 0; i < 16; ++i) {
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
      case EventType::Menu: MenuCommand(g, e.code); break;
      case EventType::Close: QuitWithoutSaving(g);
    }
  }
  // Ctrl+C or a polite kill, when no tape took it as its close box.
  if (TakeStopRequest()) QuitWithoutSaving(g);
  // The one-second window timer that restarts finished music.
  if (g.timerStarted && static_cast<uint32_t>(p.Millis() - g.lastTimerTick) >= 1000) {
    g.lastTimerTick = p.Millis();
    LoopBgm(g);
  }
  p.Present(CurrentFrameSource(g));
}

static int KeyIndex(int key) {
  switch (key) {
    case VK_DOWN: return 2;
    case VK_LEFT: return 4;
    case VK_RIGHT: return 6;
    case VK_UP: return 8;
    case VK_X: return 9;
    case VK_Z: return 10;
    default: return -1;
  }
}

void KeyDown(Game& g, int key) {
  int i = KeyIndex(key);
  if (i >= 0) {
    g.KeyFlags[i] = 1;
    g.keyDownLook[i] = g.keyLooks;
    g.keyUpPending[i] = false;
  } else if (key == VK_F12) {
    TakeScreenshot(g);
  } else if (key == VK_TAB) {
    g.fastForwardHeld = true;
  } else if (key == VK_F2) {
    g.Settings[setting::ScreenMode] = OtherScreenMode(g.Settings[setting::ScreenMode]);
    ApplyScreenMode(g, g.Settings[setting::ScreenMode]);
    RememberWindow(g);
  } else if (key == VK_ESCAPE) {
    QuitWithSaving(g);
  }
}

void KeyUp(Game& g, int key) {
  int i = KeyIndex(key);
  if (i < 0) {
    if (key == VK_TAB) g.fastForwardHeld = false;
    return;
  }
  // Released before the game could see the press: keep it for one look.
  if (g.KeyFlags[i] != 0 && g.keyDownLook[i] == g.keyLooks) g.keyUpPending[i] = true;
  else g.KeyFlags[i] = 0;
}

void QuitWithSaving(Game& g) {
  CloseMidi(g);
  SaveSlot(g, 10);
  g.platform->SetFullscreen(false);
  throw QuitGame{true};
}

void QuitWithoutSaving(Game& g) {
  CloseMidi(g);
  g.platform->SetFullscreen(false);
  throw QuitGame{false};
}

}  // namespace zv
