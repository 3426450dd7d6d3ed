// The maker logo and the title screen with ＳＴＡＲＴ and ＣＯＮＴＩＮＵＥ.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "data/language.h"
#include "data/new_game.h"
#include "field/field_step.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "menus/level_up.h"
#include "menus/save_slots.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/text.h"
#include "story/new_game_screens.h"
#include "story/story_screens.h"

namespace zv {

namespace {

// Form A: the mask cuts the hole, the picture fills it.
void DrawHeroCell(Game& g, int x, int y, int col, int row) {
  BitBlt(g.MSCREEN, x, y, 32, 32, g.PLM[20], 32 * col, 32 * row, Rop::SrcAnd);
  BitBlt(g.MSCREEN, x, y, 32, 32, g.PL[20], 32 * col, 32 * row, Rop::SrcInvert);
}

// Walking frame for each count of the logo walk: 1 1 0 0 0 2 2 2 0 0 0.
int16_t LogoFrame(int count) {
  if (count <= 2) return 1;
  if (count <= 5) return 0;
  if (count <= 8) return 2;
  return 0;
}

// Each title text is drawn twice: a light blue shadow, then white on top.
void ShadowText(Game& g, const std::string& text, int size, int x, int y) {
  DrawText(g, g.MSCREEN, text, size, 9, x + 2, y + 2);
  DrawText(g, g.MSCREEN, text, size, 15, x, y);
}

// The texts in the language being played, and the language itself between
// the arrows that change it.
void DrawTitleTexts(Game& g) {
  FillBox(g.MSCREEN, 170, 245, g.MSCREEN.w - 1, 400, QbColor(0));
  ShadowText(g, Tr(g, "title", "ＴＯＲＶＥＬ"), 15, 380, 370);
  ShadowText(g, Tr(g, "title", "ＳＴＡＲＴ"), 25, 170, 250);
  ShadowText(g, Tr(g, "title", "ＣＯＮＴＩＮＵＥ"), 25, 170, 280);
  if (AvailableLanguages(g.dataDir).size() > 1)
    ShadowText(g, "◀ " + LanguageName(g, g.language) + " ▶", 15, 172, 330);
}

// Left and right go through the languages the game has.
void NextLanguage(Game& g, int direction) {
  const std::vector<std::string> languages = AvailableLanguages(g.dataDir);
  if (languages.size() < 2 || !g.storyHooks.chooseLanguage) return;
  const auto at = std::find(languages.begin(), languages.end(), g.language);
  const int n = static_cast<int>(languages.size());
  const int i = at == languages.end() ? 0 : static_cast<int>(at - languages.begin());
  PlaySe(g, se::Cursor);
  g.storyHooks.chooseLanguage(g, languages[static_cast<size_t>((i + direction + n) % n)]);
  DrawTitleTexts(g);
}

void SetUpTitle(Game& g) {
  g.MSCREEN.Fill(0);
  g.DISPLAY.Fill(0);
  ShowFrameWindows(g, false);
  Cls(g.STWI);
  g.MASTER.Fill(0);
  g.LastSlot = -1;
  // The background of each map as a new game finds it.
  for (int i = 1; i <= 12; ++i) g.BgPictureOfMap[i] = 1;
  g.BgPictureOfMap[0] = 0;
  g.BgPictureOfMap[2] = 0;
  g.BgPictureOfMap[3] = 0;
  g.BgPictureOfMap[6] = 0;
  g.BgPictureOfMap[9] = 2;
  g.BgPictureOfMap[12] = 3;
  g.BgPictureOfMap[10] = 6;
  g.BgPictureOfMap[11] = 6;
  g.BgPictureOfMap[8] = 6;
  // The title picture unfolds upwards from its bottom line.
  const Surface& pic = g.HAI[8];
  for (int h = 1; h <= 177; ++h) StretchBlt(g.MSCREEN, 8, 230 - h, 450, h, pic, 0, 0, 512, 177, Rop::SrcCopy);
  ShadowText(g, "Ver 1.1", 15, 390, 170);
  DrawTitleTexts(g);
  PlayBgm(g, bgm::Title);
}

}  // namespace

void LogoScreen(Game& g) {
  // The walk keeps its position, step count and frame in the hero's values.
  g.MSCREEN.Fill(0);
  g.HeroPxX = 470;
  g.HeroPxY = 0;
  g.HeroFrame = 0;
  g.Waiting = {WaitKind::Scene, "logo", -1, 0};
  for (;;) {
    const int x = g.HeroPxX;
    g.MSCREEN.Fill(0);
    if (x < 54) {
      BitBlt(g.MSCREEN, 85, 170, 310, 65, g.LOGOO, 0, 0, Rop::SrcCopy);
      DrawHeroCell(g, x, 190, 0, 0);
      WaitMs(g, 700);
      g.HeroPxX = g.HeroPxY = g.HeroFrame = 0;
      g.Waiting = {};
      g.GameState = StateTitle;
      return;
    }
    BitBlt(g.MSCREEN, x + 32, 170, 310, 65, g.LOGOO, 0, 0, Rop::SrcCopy);
    DrawHeroCell(g, x, 190, g.HeroFrame, 2);
    g.HeroPxX = static_cast<int16_t>(x - 7);
    ++g.HeroPxY;
    g.HeroFrame = LogoFrame(g.HeroPxY);
    if (g.HeroPxY == 11) g.HeroPxY = 0;
    if (g.KeyFlags[key::Confirm] == 1 || g.KeyFlags[key::Cancel] == 1) {
      g.KeyFlags[key::Confirm] = g.KeyFlags[key::Cancel] = 0;
      g.HeroPxX = 53;
    }
    WaitMs(g, 20);
  }
}

void TitleScreen(Game& g) {
  for (;;) {
    SetUpTitle(g);
    int row = 0;
    bool again = false;
    while (!again) {
      int direction = 0;
      if (g.KeyFlags[key::Down] > 0) { direction = 1; g.KeyFlags[key::Down] = 0; }
      if (g.KeyFlags[key::Up] > 0) { direction = -1; g.KeyFlags[key::Up] = 0; }
      if (direction != 0) {
        PlaySe(g, se::Cursor);
        FillBox(g.MSCREEN, 0, 250, 170, 400, QbColor(0));
        row = (row + direction + 2) % 2;
      }
      if (g.KeyFlags[key::Left] > 0 || g.KeyFlags[key::Right] > 0) {
        NextLanguage(g, g.KeyFlags[key::Right] > 0 ? 1 : -1);
        g.KeyFlags[key::Left] = g.KeyFlags[key::Right] = 0;
      }
      DrawText(g, g.MSCREEN, "■", 25, 11, 140, 250 + 30 * row);
      if (g.KeyFlags[key::Confirm] == 1) {
        PlaySe(g, se::Confirm);
        g.KeyFlags[key::Confirm] = 0;
        g.Waiting = {};  // no longer waiting for the title's keys
        ScreenTransition(g, 2);
        if (row == 0) {
          NameEntry(g);
          if (IsSecretName(g, g.HeroName, "ヌケ")) {
            // The secret name: straight into the princess's game.
            NewGame(g, 2);
            g.HeroName = Tr(g, "name.hero", "ルイディア");
            ShowFrameWindows(g, true);
            g.GameState = StateCaptivity;
            CaptivityScene(g);
            return;
          }
          SpecialtyChoice(g);
          NewGame(g, 0);
          Cls(g.STWI);
          ShowFrameWindows(g, true);
          AllocateStatPoints(g, 6);
          g.GameState = StateOpening;
          return;
        }
        ShowFrameWindows(g, true);
        for (;;) {
          const int result = SaveLoadMenu(g, 1);
          if (result >= 0) {
            DrawStatusPanel(g);
            g.GameState = StateField;
            return;
          }
          if (result == -2) {
            again = true;  // the slot list was cancelled: the whole title again
            break;
          }
          WaitMs(g, 10);
        }
        continue;
      }
      g.Waiting = {WaitKind::Other, "title", -1, row};
      WaitMs(g, 10);
    }
  }
}

}  // namespace zv
