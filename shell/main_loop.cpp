// Start-up, the main loop with its 20 ms frame, waiting and event pumping.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "audio/audio.h"
#include "data/language.h"
#include "data/new_game.h"
#include "data/tables.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "loop/stop_signals.h"
#include "map/load_map.h"
#include "menus/save_slots.h"
#include "platform/platform.h"
#include "shell/cli.h"
#include "shell/data_files.h"
#include "shell/handlers.h"
#include "shell/language_choice.h"
#include "shell/screenshot.h"
#include "shell/settings_ini.h"
#include "shell/shell.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/settings.h"
#include "state/story_flags.h"
#include "story/new_game_screens.h"

namespace zv {

// Development start: straight onto a map, with the given story flags, the
// three frame windows shown and the hero walking.
static void StartOnMap(Game& g, const StartOptions& opt) {
  // A recording made by hand may hold a damaged list: its well-formed
  // items up to the first bad one still apply.
  std::vector<FlagSetting> flags;
  ParseStoryFlags(opt.startFlags, &flags);
  for (const FlagSetting& f : flags) g.StoryFlags[f.flag] = f.value;
  ShowFrameWindows(g, true);
  Cls(g.STWI);
  Cls(g.MENUW);
  Cls(g.MESW);
  DrawStatusPanel(g);
  g.GameState = StateField;
  int16_t map = static_cast<int16_t>(opt.startMap);
  LoadMap(g, map);
}

void StartUp(Game& g, const StartOptions& opt) {
  InstallHooks(g);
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
  ShowFrameWindows(g, false);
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
  // The language: --lang for this run, else the player's own choice, else
  // what the environment asks for; Japanese when that cannot be played.
  const std::string language = !opt.language.empty() ? opt.language
                               : g.languageChosen ? g.language
                               : !opt.environmentLanguage.empty() ? opt.environmentLanguage
                                                                  : "ja";
  if (std::string error; !SetLanguage(g, language, error)) {
    TellOnce(g, error);
    SetLanguage(g, "ja", error);
  }
  if (opt.forceScreenMode == kScreenFull || opt.forceScreenMode == kScreenWindow)
    g.Settings[setting::ScreenMode] = static_cast<int16_t>(opt.forceScreenMode);
  if (opt.settingsRead) opt.settingsRead(g);
  ApplyScreenMode(g, g.Settings[setting::ScreenMode]);
  g.windowScale = g.platform->WindowScale();
  if (opt.scale > 0 || WindowEntriesToMove(g)) RememberSettings(g);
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

// The keys the wait does not use itself.
static void OtherKey(Game& g, int key) {
  if (key == VK_F12) {
    TakeScreenshot(g);
  } else if (key == VK_F2) {
    SwitchScreenMode(g);
  } else if (key == VK_ESCAPE) {
    QuitWithSaving(g);
  }
}

void InstallHooks(Game& g) {
  g.loopHooks.menuCommand = MenuCommand;
  g.loopHooks.otherKey = OtherKey;
  g.loopHooks.close = QuitWithoutSaving;
  g.loopHooks.everySecond = LoopBgm;
  g.loopHooks.frame = CurrentFrameSource;
  g.storyHooks.startOver = StartOver;
  g.storyHooks.startAsPrincess = StartAsPrincess;
  g.storyHooks.chooseLanguage = ChooseLanguage;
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
