// A level gained after a victory, and the screen where stat points are spent.
#include "menus/level_up.h"

#include <algorithm>

#include "audio/audio.h"
#include "data/choice_lists.h"
#include "gfx/message.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/text.h"

namespace zv {

// Below level 20 the need is 12 per level; from 20 it is 24 per level less 228, which meets the
// lower rule at 19 (228) and gives 252 at 20 and 348 at 24.
int16_t ExpForLevel(int level) {
  if (level >= 25) return 0;
  if (level >= 20) return static_cast<int16_t>(24 * level - 228);
  return static_cast<int16_t>(12 * level);
}

int TechniqueLearnedAt(int specialty, int level) {
  struct Lesson { int specialty, level, technique; };
  // There is at most one lesson per specialty and level; each of specialty 4's lessons matches one
  // of specialty 2 or 3 at the same level, e.g. 13 at level 3 and 8 at level 4.
  static const Lesson kLessons[] = {
      {2, 4, 8},  {2, 8, 9},   {2, 12, 10}, {2, 16, 11},
      {3, 3, 13}, {3, 6, 14},  {3, 9, 15},  {3, 12, 16},
      {4, 3, 13}, {4, 4, 8},   {4, 8, 9},   {4, 9, 15}, {4, 16, 11},
  };
  for (const Lesson& l : kLessons)
    if (l.specialty == specialty && l.level == level) return l.technique;
  return -1;
}

void GainLevel(Game& g) {
  // A hero at 25 gains nothing, so the level never passes 25.
  if (g.Level >= 25) return;
  const bool mina = g.MinaFlag() != 0;
  const std::string name = mina ? Tr(g, "name.person", "ミナ") : g.HeroName;
  const int level = g.Level + 1;
  ShowMessage(g, g.MESW, Tr(g, "level-up", "B{hero}WのレベルがB{level}Wになった！！", {{"hero", name}, {"level", Num(level)}}));
  g.Level = static_cast<int16_t>(level);
  int points = 3;
  int hp = 0, tp = 0;
  const bool fifth = level % 5 == 0;
  // The Mina path gets fixed gains and a point in each stat directly, and no allocation screen.
  if (mina) {
    hp = 5;
    tp = 2;
    ++g.Strength;
    ++g.Defense;
    ++g.Agility;
  } else {
    switch (g.Specialty) {
      case 0: case 1:
        hp = fifth ? 12 : 8;
        tp = 4;
        // Points depend on the new level, e.g. specialty 3 gets 5 on reaching 10 or 20, 4 on 5, 15
        // or 25, and 3 otherwise; a specialty outside 0-3 gains 3 points and no HP or TP.
        points = level == 10 || level == 20 ? 4 : 3;
        break;
      case 2:
        hp = 7;
        tp = fifth ? 6 : 3;
        break;
      case 3:
        hp = 8;
        tp = 2;
        points = level == 10 || level == 20 ? 5 : fifth ? 4 : 3;
        break;
      default: break;
    }
  }
  // The maxima stop at 999; current HP and TP are left as they are.
  g.MaxHp = static_cast<int16_t>(std::min(999, g.MaxHp + hp));
  g.MaxTp = static_cast<int16_t>(std::min(999, g.MaxTp + tp));
  // Exp holds what the next level needs, e.g. 252 after reaching 20.
  g.Exp = ExpForLevel(level);
  DrawStatusPanel(g);
  const int t = TechniqueLearnedAt(g.Specialty, level);
  if (t >= 0) {
    ShowMessage(g, g.MESW, Tr(g, "level-up", "B{hero}WはB{technique}Wを覚えた。", {{"hero", name}, {"technique", g.TechniqueNames[t]}}));
    // A learned technique is listed only while fewer than 21 are known; the message shows either
    // way.
    if (g.KnownTechniqueCount >= 0 && g.KnownTechniqueCount < 21) {
      g.KnownTechniques[g.KnownTechniqueCount] = static_cast<int16_t>(t);
      ++g.KnownTechniqueCount;
    }
  }
  if (!mina) AllocateStatPoints(g, points);
}

namespace {

// The screen's own picture: the labels on a black ground in a white frame,
// kept on DISPLAY and copied to the screen before every redraw.
void DrawAllocationLabels(Game& g) {
  Surface& d = g.DISPLAY;
  d.Fill(QbColor(0));
  // A label ends before the numbers at x=200; a longer one is drawn smaller.
  auto label = [&](const std::string& text, int y) {
    // Each label fits the 99 px between x 100 and the numbers, shrinking from 20 down to 12, and
    // is centred in its 20 px line.
    const int size = FittingSize(g, text, 20, 200 - 100 - 1, 12);
    DrawText(g, d, text, size, 11, 100, y + (20 - size) / 2);
  };
  label(Tr(g, "level-up.label", "腕力"), 102);
  label(Tr(g, "level-up.label", "守備力"), 132);
  label(Tr(g, "level-up.label", "すばやさ "), 162);
  label(Tr(g, "level-up.label", "残り"), 222);
  DrawBox(d, 0, 0, 287, 287, QbColor(15));
}

}  // namespace

void AllocateStatPoints(Game& g, int points) {
  WaitInfo saved = g.Waiting;
  ScreenTransition(g, 0);
  // Declining the confirmation restarts from the party's unchanged stats with all points again.
  for (;;) {
    // Set up, also after a redo: nothing of the party changes before the end.
    int value[3] = {g.Strength, g.Defense, g.Agility};
    int left = points;
    DrawAllocationLabels(g);
    ScreenTransition(g, 1);
    int row = 0;
    for (;;) {
      // Redraw.
      BitBlt(g.MSCREEN, 8, 8, 288, 288, g.DISPLAY, 0, 0, Rop::SrcCopy);
      for (int i = 0; i < 3; ++i) DrawText(g, g.MSCREEN, Num(value[i]), 20, 15, 200, 110 + 30 * i);
      DrawText(g, g.MSCREEN, Num(left), 20, 15, 200, 230);
      if (left == points) ShowMessage(g, g.MESW, Tr(g, "level-up", "各ステータスの増加を行ってください。K"));
      // With points 0 this leaves at once, so the screen goes straight to the confirmation.
      if (left <= 0) break;
      // Choose.
      for (;;) {
        int direction = 0;
        if (g.KeyFlags[key::Down] > 0) { direction = 1; g.KeyFlags[key::Down] = 0; }
        if (g.KeyFlags[key::Up] > 0) { direction = -1; g.KeyFlags[key::Up] = 0; }
        if (direction != 0) {
          PlaySe(g, se::Cursor);
          DrawText(g, g.MSCREEN, "■", 20, 0, 70, 110 + 30 * row);
          row += direction;
          // The cursor wraps around the three rows.
          if (row < 0) row = 2;
          if (row > 2) row = 0;
        }
        DrawText(g, g.MSCREEN, "■", 20, 11, 70, 110 + 30 * row);
        if (g.KeyFlags[key::Confirm] == 1) {
          g.KeyFlags[key::Confirm] = 0;
          g.Waiting = saved;
          PlaySe(g, se::Confirm);
          ++value[row];
          --left;
          WaitMs(g, 75);
          break;
        }
        g.Waiting = {WaitKind::Other, "AllocateStatPoints", 0, row};
        WaitMs(g, 10);
      }
    }
    // Confirm.
    ShowMessage(g, g.MESW, Tr(g, "level-up", "これで、いいですか。K"));
    if (ChooseMenu(g, choice::StatsDone) == 0) {
      // Stats are written only on accepting, each capped at 99.
      g.Strength = static_cast<int16_t>(std::min(99, value[0]));
      g.Defense = static_cast<int16_t>(std::min(99, value[1]));
      g.Agility = static_cast<int16_t>(std::min(99, value[2]));
      break;
    }
  }
  g.Waiting = saved;
}

}  // namespace zv
