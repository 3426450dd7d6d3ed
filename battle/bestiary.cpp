// The monster house: a page per enemy, with its picture and numbers once the
// hero has beaten it, a question mark before that.
#include "battle/bestiary.h"

#include "battle/battle_scene.h"
#include "data/choice_lists.h"
#include "data/tables.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

constexpr int kFirstEnemy = 1, kLastEnemy = 26;
constexpr int kBackgrounds = 6;  // HAI 0..5

// Story flags 200..225 remember which enemies have been beaten at least once.
bool Beaten(const Game& g, int e) { return g.StoryFlags[flag::BestiaryMark(e)] != 0; }

void DrawPage(Game& g, int e, int background) {
  // The picture: the background with the enemy, or a big red question mark.
  g.DISPLAY.Fill(0);
  BitBlt(g.DISPLAY, 0, 0, 288, 288, g.HAI[background], 0, 0, Rop::SrcCopy);
  bool beaten = Beaten(g, e);
  if (beaten) {
    BitBlt(g.DISPLAY, g.EnemyPicX, g.EnemyPicY, g.EnemyPicW, g.EnemyPicH, g.ENM[e], 0, 0, Rop::SrcPaint);
    BitBlt(g.DISPLAY, g.EnemyPicX, g.EnemyPicY, g.EnemyPicW, g.EnemyPicH, g.EN[e], 0, 0, Rop::SrcAnd);
  } else {
    DrawText(g, g.DISPLAY, Tr(g, "bestiary", "？"), 200, 0, 46, 56);
    DrawText(g, g.DISPLAY, Tr(g, "bestiary", "？"), 200, 4, 43, 53);
    DrawText(g, g.DISPLAY, Tr(g, "bestiary", "？"), 200, 12, 40, 50);
  }
  DrawBox(g.DISPLAY, 0, 0, 287, 287, QbColor(15));

  // The numbers in the message window (ChooseMenu left it empty).
  Surface& w = g.MESW.pic;
  const bool debug = g.DebugFlags[9] != 0;
  DrawText(g, w, Tr(g, "bestiary", "ＨＰ"), 15, 11, 5, 15);
  DrawText(g, w, Tr(g, "bestiary", "ＴＰ"), 15, 11, 105, 15);
  if (debug) {
    DrawText(g, w, Tr(g, "bestiary", "攻撃力"), 15, 11, 5, 30);
    DrawText(g, w, Tr(g, "bestiary", "防御力"), 15, 11, 105, 30);
    DrawText(g, w, Tr(g, "bestiary", "すばやさ"), 15, 11, 205, 30);
    DrawText(g, w, Tr(g, "bestiary", "経験値"), 15, 11, 5, 45);
    DrawText(g, w, Tr(g, "bestiary", "お金"), 15, 11, 105, 45);
  } else {
    DrawText(g, w, Tr(g, "bestiary", "経験値"), 15, 11, 5, 30);
    DrawText(g, w, Tr(g, "bestiary", "お金"), 15, 11, 105, 30);
  }
  if (!beaten) {
    DrawText(g, w, Tr(g, "bestiary", "{n}：？？？", {{"n", Num(e)}}), 15, 15, 5, 0);
    return;
  }
  const int16_t* row = g.EnemyData[e];
  DrawText(g, w, Tr(g, "bestiary", "{n}：{enemy}", {{"n", Num(e)}, {"enemy", g.EnemyNames[e]}}), 15, 15, 5, 0);
  DrawText(g, w, Num(row[kEnemyHp]), 15, 15, 55, 15);
  DrawText(g, w, Num(row[kEnemyTp]), 15, 15, 155, 15);
  if (debug) {
    DrawText(g, w, Num(row[kEnemyAttack]), 15, 15, 55, 30);
    DrawText(g, w, Num(row[kEnemyDefense]), 15, 15, 155, 30);
    DrawText(g, w, Num(row[kEnemySpeed]), 15, 15, 275, 30);
    DrawText(g, w, Num(row[kEnemyExp]), 15, 15, 55, 45);
    DrawText(g, w, Num(row[kEnemyGold]), 15, 15, 155, 45);
  } else {
    DrawText(g, w, Num(row[kEnemyExp]), 15, 15, 55, 30);
    DrawText(g, w, Num(row[kEnemyGold]), 15, 15, 155, 30);
  }
}

}  // namespace

void Bestiary(Game& g) {
  int entry = kFirstEnemy, background = 0;
  bool drawn = false;
  for (;;) {
    if (!drawn) {
      PlaceEnemyPicture(g, entry);
      DrawPage(g, entry, background);
      ScreenTransition(g, 1);
      drawn = true;
    } else {
      int row = ChooseMenu(g, choice::Bestiary);
      if (row == -1) row = 3;
      switch (row) {
        case 0:
          entry = entry == kLastEnemy ? kFirstEnemy : entry + 1;
          PlaceEnemyPicture(g, entry);
          break;
        case 1:
          entry = entry == kFirstEnemy ? kLastEnemy : entry - 1;
          PlaceEnemyPicture(g, entry);
          break;
        case 2:
          background = (background + 1) % kBackgrounds;
          break;
        default:
          return;  // "やめる"
      }
      DrawPage(g, entry, background);
      ScreenTransition(g, 1);
    }
    WaitMs(g, 20);
  }
}

}  // namespace zv
