// The main window: menu bar commands, screen modes, settings, the client picture.
#include <algorithm>
#include <iterator>
#include "audio/audio.h"
#include "gfx/status_panel.h"
#include "menus/save_slots.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "shell/window_settings.h"
#include "state/game.h"
#include "state/settings.h"

namespace zv {

static void ToggleDebug(Game& g, int i) {
  if (g.DebugFlags[i] != 0) {
    g.DebugFlags[i] = 0;
    g.debugChecked[i] = false;
  } else {
    g.DebugFlags[i] = -1;
    g.debugChecked[i] = true;
  }
}

void MenuCommand(Game& g, int command) {
  switch (command) {
    case CMD_BGM_ON:
      g.Settings[setting::Music] = kSoundOn;
      g.bgmChecked[0] = true; g.bgmChecked[1] = false;
      break;
    case CMD_BGM_OFF:
      g.Settings[setting::Music] = kSoundOff;
      g.bgmChecked[0] = false; g.bgmChecked[1] = true;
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
      int i = command - CMD_SPEED0;
      g.Settings[setting::MessageSpeed] = static_cast<int16_t>(i);
      for (int k = 0; k < 5; ++k) g.speedChecked[k] = k == i;
      break;
    }
    case CMD_DEBUG0: case CMD_DEBUG1: case CMD_DEBUG2: case CMD_DEBUG3: case CMD_DEBUG4:
      // The developer menu only answers while it is shown.
      if (g.debugMenuVisible) ToggleDebug(g, command - CMD_DEBUG0);
      break;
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
      g.platform->SetWindowScale(command - CMD_SCALE1 + 1);
      g.windowScale = g.platform->WindowScale();
      RememberWindow(g);
      break;
    case CMD_QUIT:
      QuitWithSaving(g);
    default:
      break;
  }
}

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

void LoadSettings(Game& g) {
  for (int i = 0; i < setting::kInUse; ++i) g.Settings[i] = kSettingDefaults[i];
  // The screen mode last chosen, kept in the window settings as soon as it
  // changes, overrides the one "opti.dat" kept at the last saving quit.
  // A settings file that is no regular file is told about and not opened.
  const WindowSettings w = ReadWindowSettings(g.ConfigPath(kWindowSettingsFile));
  LoadSlot(g, 10);
  if (w.fullscreen >= 0) g.Settings[setting::ScreenMode] = w.fullscreen == 1 ? kScreenFull : kScreenWindow;
  CheckMarksFromSettings(g);
}

void CheckMarksFromSettings(Game& g) {
  for (int i = 0; i < 2; ++i) g.bgmChecked[i] = g.Settings[setting::Music] == i;
  for (int i = 0; i < 2; ++i) g.seChecked[i] = g.Settings[setting::Effects] == i;
  for (int i = 0; i < 5; ++i) g.speedChecked[i] = g.Settings[setting::MessageSpeed] == i;
}

void SwitchScreenMode(Game& g) {
  g.Settings[setting::ScreenMode] = OtherScreenMode(g.Settings[setting::ScreenMode]);
  ApplyScreenMode(g, g.Settings[setting::ScreenMode]);
  RememberWindow(g);
}

static void DrawFrameSurface(Surface& out, const FrameSurface& f, int ox, int oy) {
  if (f.visible) BitBlt(out, f.x + ox, f.y + oy, f.pic.w, f.pic.h, f.pic, 0, 0, Rop::SrcCopy);
}

void ComposeClient(const Game& g, Surface& out) {
  int w = g.fullscreen ? 640 : 473, h = g.fullscreen ? 480 : 406;
  if (out.w != w || out.h != h) out.Resize(w, h);
  // The window's background shows only around the screen surface.
  uint32_t back = QbColor(g.WindowBackColour);
  int x0 = std::max(g.MscreenX, 0), y0 = std::max(g.MscreenY, 0);
  int x1 = std::min(g.MscreenX + g.MSCREEN.w, w), y1 = std::min(g.MscreenY + g.MSCREEN.h, h);
  auto band = [&](int bx0, int by0, int bx1, int by1) {  // end points excluded
    if (bx0 < bx1 && by0 < by1) FillBox(out, bx0, by0, bx1 - 1, by1 - 1, back);
  };
  if (x0 >= x1 || y0 >= y1) {
    band(0, 0, w, h);
  } else {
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
  if (!g.frameBuilt || !(now == g.frameState)) {
    g.frame = BuildFrameSource(g);
    g.frame.menuStamp = NextSurfaceVersion();
    g.frameState = std::move(now);
    g.frameBuilt = true;
    g.frame.pictureStamp = 0;  // a new composition: the picture counts as new too
  }
  PictureSnapshot pic;
  pic.screen = g.MSCREEN.version;
  pic.status = g.STWI.visible ? g.STWI.pic.version : 0;
  pic.menu = g.MENUW.visible ? g.MENUW.pic.version : 0;
  pic.message = g.MESW.visible ? g.MESW.pic.version : 0;
  pic.place = {g.STWI.x, g.STWI.y, g.STWI.visible, g.MENUW.x, g.MENUW.y, g.MENUW.visible, g.MESW.x, g.MESW.y,
               g.MESW.visible, g.MscreenX, g.MscreenY,
               g.WindowBackColour, g.fullscreen};
  if (g.frame.pictureStamp == 0 || !(pic == g.pictureState)) {
    g.frame.pictureStamp = NextSurfaceVersion();
    g.pictureState = pic;
  }
  return g.frame;
}

FrameSource BuildFrameSource(Game& g) {
  FrameSource f;
  const Game* cg = &g;
  f.compose = [cg](Surface& out) { ComposeClient(*cg, out); };
  f.caption = g.caption;
  f.fullscreen = g.fullscreen;
  // Fast-forward shows as a mark after the caption and at the end of the bar.
  if (FastForwardShown(g) && !f.caption.empty()) f.caption += " " + std::string(kFastForwardMark);
  if (!g.menusVisible) return f;
  auto item = [](const char* c, int cmd, bool checked) { return MenuItemView{c, cmd, checked}; };
  f.menus.push_back({"音楽", true, -1,
                     {item("あり", CMD_BGM_ON, g.bgmChecked[0]), item("なし", CMD_BGM_OFF, g.bgmChecked[1])}});
  f.menus.push_back({"効果音", true, -1,
                     {item("あり", CMD_SE_ON, g.seChecked[0]), item("なし", CMD_SE_OFF, g.seChecked[1])}});
  const char* speeds[5] = {"最速", "速", "普通", "遅", "激遅"};
  MenuView speed{"メッセージスピード", true, -1, {}};
  for (int i = 0; i < 5; ++i) speed.items.push_back(item(speeds[i], CMD_SPEED0 + i, g.speedChecked[i]));
  f.menus.push_back(speed);
  const char* debug[7] = {"経験値９９９", "お金　９９９", "敵出現しない", "敵のＨＰ１",
                          "その場復活", "所持金9999", "ＨＰとＴＰ全快"};
  MenuView dbg{"デバック", g.debugMenuVisible, -1, {}};
  for (int i = 0; i < 7; ++i) dbg.items.push_back(item(debug[i], CMD_DEBUG0 + i, i < 5 && g.debugChecked[i]));
  f.menus.push_back(dbg);
  f.menus.push_back({"画面変更", true, CMD_SCREEN_MODE, {}});
  MenuView scale{"倍率", true, -1, {}};
  const char* factors[4] = {"1倍", "2倍", "3倍", "4倍"};
  // Only the factors whose window fits the desktop.
  const int largest = std::clamp(g.platform->LargestWindowScale(), 1, 4);
  for (int i = 0; i < largest; ++i) scale.items.push_back(item(factors[i], CMD_SCALE1 + i, g.windowScale == i + 1));
  f.menus.push_back(scale);
  f.menus.push_back({"終了", true, CMD_QUIT, {}});
  if (FastForwardShown(g)) f.menus.push_back({kFastForwardMark, true, -1, {}});
  return f;
}

}  // namespace zv
