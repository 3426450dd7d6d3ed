// The main window: menu bar commands, screen modes, settings, the client picture.
#include <algorithm>
#include <iterator>
#include "audio/audio.h"
#include "data/language.h"
#include "gfx/status_panel.h"
#include "menus/save_slots.h"
#include "platform/platform.h"
#include "shell/language_choice.h"
#include "shell/settings_ini.h"
#include "shell/shell.h"
#include "state/game.h"
#include "state/settings.h"
#include "state/text.h"

namespace zv {

// Any non-zero flag counts as on and is cleared; a zero flag becomes -1. The menu's check mark is
// set to match either way.
static void ToggleDebug(Game& g, int i) {
  if (g.DebugFlags[i] != 0) {
    g.DebugFlags[i] = 0;
    g.debugChecked[i] = false;
  } else {
    g.DebugFlags[i] = -1;
    g.debugChecked[i] = true;
  }
}

// Stores each setting together with its menu check marks. CurrentFrameSource rebuilds the menu bar
// from those mark arrays, so a setting changed without its marks would show the old choice.
void MenuCommand(Game& g, int command) {
  switch (command) {
    case CMD_BGM_ON:
      g.Settings[setting::Music] = kSoundOn;
      g.bgmChecked[0] = true; g.bgmChecked[1] = false;
      break;
    case CMD_BGM_OFF:
      g.Settings[setting::Music] = kSoundOff;
      g.bgmChecked[0] = false; g.bgmChecked[1] = true;
      // Turning music off also closes the MIDI output, not just the flag.
      CloseMidi(g);
      break;
    case CMD_SE_ON:
      g.Settings[setting::Effects] = kSoundOn;
      g.seChecked[0] = true; g.seChecked[1] = false;
      break;
    case CMD_SE_OFF:
      g.Settings[setting::Effects] = kSoundOff;
      g.seChecked[0] = false; g.seChecked[1] = true;
      break;
    case CMD_SPEED0: case CMD_SPEED1: case CMD_SPEED2: case CMD_SPEED3: case CMD_SPEED4: {
      // The offset from CMD_SPEED0 is the speed that gets stored, 0 to 4, and exactly one of the
      // five marks is set.
      int i = command - CMD_SPEED0;
      g.Settings[setting::MessageSpeed] = static_cast<int16_t>(i);
      for (int k = 0; k < 5; ++k) g.speedChecked[k] = k == i;
      break;
    }
    case CMD_DEBUG0: case CMD_DEBUG1: case CMD_DEBUG2: case CMD_DEBUG3: case CMD_DEBUG4:
      // The developer menu only answers while it is shown.
      if (g.debugMenuVisible) ToggleDebug(g, command - CMD_DEBUG0);
      break;
    // Unlike the first five debug entries, this one and the next act once when chosen and keep no
    // check mark.
    case CMD_DEBUG5:
      if (!g.debugMenuVisible) break;
      g.Gold = 9999;
      DrawStatusPanel(g);
      break;
    case CMD_DEBUG6:
      if (!g.debugMenuVisible) break;
      g.Hp = g.MaxHp;
      g.Tp = g.MaxTp;
      DrawStatusPanel(g);
      // In a battle the hero's combatant keeps its own copy of the points, so it is refilled too;
      // otherwise the battle would go on with the old values.
      if (g.InBattle == -1) {
        g.Combatants[0].hp = g.Hp;
        g.Combatants[0].maxHp = g.MaxHp;
        g.Combatants[0].tp = g.Tp;
        g.Combatants[0].maxTp = g.MaxTp;
      }
      break;
    case CMD_SCREEN_MODE:
      SwitchScreenMode(g);
      break;
    case CMD_SCALE1: case CMD_SCALE2: case CMD_SCALE3: case CMD_SCALE4:
      // CMD_SCALE3 asks for scale 3. The scale is then read back from the platform, so windowScale
      // holds what the platform reports.
      g.platform->SetWindowScale(command - CMD_SCALE1 + 1);
      g.windowScale = g.platform->WindowScale();
      RememberSettings(g);
      break;
    case CMD_FF_HOLD: case CMD_FF_TOGGLE:
      g.fastForwardToggle = command == CMD_FF_TOGGLE;
      g.fastForwardHeld = false;  // a change of mode starts at the normal pace
      RememberSettings(g);
      break;
    case CMD_FF_SPEED2: case CMD_FF_SPEED4: case CMD_FF_SPEED8:
      // 2 shifted by the offset gives 2, 4 or 8 times speed.
      g.fastForwardSpeed = 2 << (command - CMD_FF_SPEED2);
      RememberSettings(g);
      break;
    case CMD_QUIT:
      QuitWithSaving(g);
    default:
      // The index counts into the list of languages found in the data folder; an index past its
      // end is ignored.
      if (command >= CMD_LANGUAGE0 && command <= CMD_LANGUAGE_LAST) {
        const std::vector<std::string> languages = AvailableLanguages(g.dataDir);
        const size_t i = static_cast<size_t>(command - CMD_LANGUAGE0);
        if (i < languages.size()) ChooseLanguage(g, languages[i]);
        break;
      }
      if (command >= CMD_MUSIC_VOLUME0 && command <= CMD_MUSIC_VOLUME100) {
        // Each step is 10 %: CMD_MUSIC_VOLUME0 + 7 sets 70.
        g.musicVolume = (command - CMD_MUSIC_VOLUME0) * 10;
      } else if (command >= CMD_EFFECTS_VOLUME0 && command <= CMD_EFFECTS_VOLUME100) {
        g.effectsVolume = (command - CMD_EFFECTS_VOLUME0) * 10;
      } else {
        // A command in none of these ranges changes nothing and saves nothing.
        break;
      }
      ApplyVolumes(g);
      RememberSettings(g);
      break;
  }
}

// Places the status, menu and message surfaces and the screen offset for the mode, sets caption
// and menu visibility, and then tells the platform. A mode that is neither value leaves everything
// as it is.
void ApplyScreenMode(Game& g, int mode) {
  if (mode == kScreenFull) {
    g.caption = "";
    g.fullscreen = true;
    g.menusVisible = false;
    g.MENUW.x = 388; g.MENUW.y = 152;
    g.MESW.x = 92; g.MESW.y = 344;
    g.STWI.x = 388; g.STWI.y = 48;
    g.MscreenX = 84; g.MscreenY = 40;
    g.platform->SetFullscreen(true);
  } else if (mode == kScreenWindow) {
    g.MENUW.x = 304; g.MENUW.y = 112;
    g.MESW.x = 8; g.MESW.y = 304;
    g.STWI.x = 304; g.STWI.y = 8;
    g.caption = "ZORVANE Ver1.1";
    g.menusVisible = true;
    g.fullscreen = false;
    g.MscreenX = 0; g.MscreenY = 0;
    g.platform->SetFullscreen(false);
  }
}

// Order matters here: the defaults come first, LoadSlot(g, 10) may then overwrite them, and only
// afterwards is the ini applied. That way the ini's screen mode and window values win over the
// slot's.
void LoadSettings(Game& g) {
  for (int i = 0; i < setting::kInUse; ++i) g.Settings[i] = kSettingDefaults[i];
  // The screen mode last chosen, kept in "zorvane.ini" as soon as it
  // changes, overrides the one "opti.dat" kept at the last saving quit.
  // A settings file that is no regular file is told about and not opened.
  const SettingsIni ini = ReadSettingsIni(g, true);
  LoadSlot(g, 10);
  // A fullscreen of -1 in the ini means it was not recorded, so the mode loaded from the slot
  // stays.
  if (ini.fullscreen >= 0) g.Settings[setting::ScreenMode] = ini.fullscreen == 1 ? kScreenFull : kScreenWindow;
  ApplySettingsIni(g, ini);
  ApplyVolumes(g);
  // Marks are derived last, so they match the settings every earlier step left behind.
  CheckMarksFromSettings(g);
}

void CheckMarksFromSettings(Game& g) {
  // Mark i is set when the stored value equals i; a value outside the range leaves every mark in
  // that group cleared.
  for (int i = 0; i < 2; ++i) g.bgmChecked[i] = g.Settings[setting::Music] == i;
  for (int i = 0; i < 2; ++i) g.seChecked[i] = g.Settings[setting::Effects] == i;
  for (int i = 0; i < 5; ++i) g.speedChecked[i] = g.Settings[setting::MessageSpeed] == i;
}

void SwitchScreenMode(Game& g) {
  g.Settings[setting::ScreenMode] = OtherScreenMode(g.Settings[setting::ScreenMode]);
  ApplyScreenMode(g, g.Settings[setting::ScreenMode]);
  RememberSettings(g);
}

// A hidden surface is skipped; a shown one is copied whole at its own position plus the offset.
static void DrawFrameSurface(Surface& out, const FrameSurface& f, int ox, int oy) {
  if (f.visible) BitBlt(out, f.x + ox, f.y + oy, f.pic.w, f.pic.h, f.pic, 0, 0, Rop::SrcCopy);
}

// Sizes the output to 640x480 in full screen or 473x406 in a window. It fills the background only
// where the screen surface does not cover, then draws the screen, and then the status, menu and
// message surfaces in that order, so later ones are drawn over earlier ones.
void ComposeClient(const Game& g, Surface& out) {
  int w = g.fullscreen ? 640 : 473, h = g.fullscreen ? 480 : 406;
  if (out.w != w || out.h != h) out.Resize(w, h);
  // The window's background shows only around the screen surface.
  uint32_t back = QbColor(g.WindowBackColour);
  // The screen's rectangle is clipped to the output; x1 and y1 are exclusive ends.
  int x0 = std::max(g.MscreenX, 0), y0 = std::max(g.MscreenY, 0);
  int x1 = std::min(g.MscreenX + g.MSCREEN.w, w), y1 = std::min(g.MscreenY + g.MSCREEN.h, h);
  auto band = [&](int bx0, int by0, int bx1, int by1) {  // end points excluded
    if (bx0 < bx1 && by0 < by1) FillBox(out, bx0, by0, bx1 - 1, by1 - 1, back);
  };
  // A screen lying wholly outside the output leaves nothing covered, so the whole client is
  // filled.
  if (x0 >= x1 || y0 >= y1) {
    band(0, 0, w, h);
  } else {
    // Top and bottom bands span the full width; the left and right bands only span the rows
    // between them, so no pixel is filled twice.
    band(0, 0, w, y0);
    band(0, y1, w, h);
    band(0, y0, x0, y1);
    band(x1, y0, w, y1);
  }
  BitBlt(out, g.MscreenX, g.MscreenY, g.MSCREEN.w, g.MSCREEN.h, g.MSCREEN, 0, 0, Rop::SrcCopy);
  DrawFrameSurface(out, g.STWI, 0, 0);
  DrawFrameSurface(out, g.MENUW, 0, 0);
  DrawFrameSurface(out, g.MESW, 0, 0);
}

// Gathers everything the menu bar and caption depend on into a snapshot. A new frame source with a
// fresh menuStamp is built only when that snapshot differs from the last one. The picture is
// stamped separately: surface versions and placements are compared, and pictureStamp moves
// whenever any of them changed, so whoever presents the frame can tell which part is new.
const FrameSource& CurrentFrameSource(Game& g) {
  MenuSnapshot now;
  std::copy(std::begin(g.bgmChecked), std::end(g.bgmChecked), now.bgm);
  std::copy(std::begin(g.seChecked), std::end(g.seChecked), now.se);
  std::copy(std::begin(g.speedChecked), std::end(g.speedChecked), now.speed);
  std::copy(std::begin(g.debugChecked), std::end(g.debugChecked), now.debug);
  now.debugVisible = g.debugMenuVisible;
  now.menusVisible = g.menusVisible;
  now.fullscreen = g.fullscreen;
  now.caption = g.caption;
  now.fastForward = FastForwardShown(g);
  now.scale = g.windowScale;
  now.musicVolume = g.musicVolume;
  now.effectsVolume = g.effectsVolume;
  now.fastForwardSpeed = g.fastForwardSpeed;
  now.fastForwardToggle = g.fastForwardToggle;
  now.language = g.language;
  // The first call always builds, because frameBuilt starts false.
  if (!g.frameBuilt || !(now == g.frameState)) {
    g.frame = BuildFrameSource(g);
    g.frame.menuStamp = NextSurfaceVersion();
    g.frameState = std::move(now);
    g.frameBuilt = true;
    g.frame.pictureStamp = 0;  // a new composition: the picture counts as new too
  }
  PictureSnapshot pic;
  pic.screen = g.MSCREEN.version;
  // A hidden panel counts as version 0, so redrawing it while hidden does not mark the picture as
  // new.
  pic.status = g.STWI.visible ? g.STWI.pic.version : 0;
  pic.menu = g.MENUW.visible ? g.MENUW.pic.version : 0;
  pic.message = g.MESW.visible ? g.MESW.pic.version : 0;
  pic.place = {g.STWI.x, g.STWI.y, g.STWI.visible, g.MENUW.x, g.MENUW.y, g.MENUW.visible, g.MESW.x, g.MESW.y,
               g.MESW.visible, g.MscreenX, g.MscreenY,
               g.WindowBackColour, g.fullscreen};
  // A stamp of 0, set just after a rebuild, forces a fresh picture stamp.
  if (g.frame.pictureStamp == 0 || !(pic == g.pictureState)) {
    g.frame.pictureStamp = NextSurfaceVersion();
    g.pictureState = pic;
  }
  return g.frame;
}

// The compose function keeps a pointer to g, so the Game must outlive the returned frame; here it
// is stored inside g itself. Without menus only the caption and mode are filled in. Otherwise the
// menus go in this order: music, effects, message speed, debug, screen change, scale,
// fast-forward, settings, quit, and then the fast-forward mark when it is shown.
FrameSource BuildFrameSource(Game& g) {
  FrameSource f;
  const Game* cg = &g;
  f.compose = [cg](Surface& out) { ComposeClient(*cg, out); };
  f.caption = g.caption;
  f.fullscreen = g.fullscreen;
  // Fast-forward shows as a mark with its speed after the caption, and as
  // the mark alone at the end of the bar (which has no room for more).
  const std::string mark = std::string(kFastForwardMark) + " " + std::to_string(FastForwardSpeed(g)) + kTimesMark;
  // An empty caption, as in full screen, gets no mark.
  if (FastForwardShown(g) && !f.caption.empty()) f.caption += " " + mark;
  if (!g.menusVisible) return f;
  auto tr = [&g](const char* ja) { return Tr(g, "menu-bar", ja); };
  auto item = [&tr](const char* ja, int cmd, bool checked) { return MenuItemView{tr(ja), cmd, checked}; };
  // The on/off switch, then the volume in steps of 10 %.
  auto sound = [&](const char* caption, int on, const bool* checked, int volume0, int volume) {
    MenuView m{tr(caption), true, -1, {item("あり", on, checked[0]), item("なし", on + 1, checked[1])}};
    for (int n = 100; n >= 0; n -= 10)
      m.items.push_back({Tr(g, "menu-bar", "音量 {n}%", {{"n", std::to_string(n)}}), volume0 + n / 10, volume == n});
    return m;
  };
  f.menus.push_back(sound("音楽", CMD_BGM_ON, g.bgmChecked, CMD_MUSIC_VOLUME0, g.musicVolume));
  f.menus.push_back(sound("効果音", CMD_SE_ON, g.seChecked, CMD_EFFECTS_VOLUME0, g.effectsVolume));
  const char* speeds[5] = {"最速", "速", "普通", "遅", "激遅"};
  MenuView speed{tr("メッセージスピード"), true, -1, {}};
  for (int i = 0; i < 5; ++i) speed.items.push_back(item(speeds[i], CMD_SPEED0 + i, g.speedChecked[i]));
  f.menus.push_back(speed);
  const char* debug[7] = {"経験値９９９", "お金　９９９", "敵出現しない", "敵のＨＰ１",
                          "その場復活", "所持金9999", "ＨＰとＴＰ全快"};
  // The debug menu is always built but carries the visibility flag; MenuCommand checks the same
  // flag before acting.
  MenuView dbg{tr("デバック"), g.debugMenuVisible, -1, {}};
  // Only the first five entries toggle, so only they can show a mark.
  for (int i = 0; i < 7; ++i) dbg.items.push_back(item(debug[i], CMD_DEBUG0 + i, i < 5 && g.debugChecked[i]));
  f.menus.push_back(dbg);
  f.menus.push_back({tr("画面変更"), true, CMD_SCREEN_MODE, {}});
  MenuView scale{tr("倍率"), true, -1, {}};
  const char* factors[4] = {"1倍", "2倍", "3倍", "4倍"};
  // Only the factors whose window fits the desktop.
  const int largest = std::clamp(g.platform->LargestWindowScale(), 1, 4);
  for (int i = 0; i < largest; ++i) scale.items.push_back(item(factors[i], CMD_SCALE1 + i, g.windowScale == i + 1));
  f.menus.push_back(scale);
  f.menus.push_back({tr("早送り"), true, -1,
                     {item("押す間", CMD_FF_HOLD, !g.fastForwardToggle),
                      item("押して切替", CMD_FF_TOGGLE, g.fastForwardToggle),
                      item("2倍速", CMD_FF_SPEED2, g.fastForwardSpeed == 2),
                      item("4倍速", CMD_FF_SPEED4, g.fastForwardSpeed == 4),
                      item("8倍速", CMD_FF_SPEED8, g.fastForwardSpeed == 8)}});
  // Settings: the keys, and the languages, each named in itself so a player
  // finds their own whatever the game is showing now.
  MenuView settings{tr("設定"), true, -1, {item("キー設定", CMD_KEY_SETTINGS, false)}};
  const std::vector<std::string> languages = AvailableLanguages(g.dataDir);
  // Language items appear only when more than one language exists, and never past the last
  // language command number.
  for (size_t i = 0; languages.size() > 1 && i < languages.size() && i <= CMD_LANGUAGE_LAST - CMD_LANGUAGE0; ++i)
    settings.items.push_back(
        {LanguageName(g, languages[i]), CMD_LANGUAGE0 + static_cast<int>(i), languages[i] == g.language});
  f.menus.push_back(settings);
  f.menus.push_back({tr("終了"), true, CMD_QUIT, {}});
  if (FastForwardShown(g)) f.menus.push_back({kFastForwardMark, true, -1, {}});
  return f;
}

}  // namespace zv
