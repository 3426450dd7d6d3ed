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
  // A label, and where its number goes: `column` px on, or a blank after
  // a label that reaches the column.
  auto label = [&](const std::string& text, int x, int y, int column = 50) {
    DrawText(g, w, text, 15, 11, x, y);
    const int width = g.font.TextWidth(text, 15);
    return width < column ? x + column : x + width + g.font.Advance(U' ', 15);
  };
  const int hpX = label(Tr(g, "bestiary", "ＨＰ"), 5, 15), tpX = label(Tr(g, "bestiary", "ＴＰ"), 105, 15);
  int attackX = 0, defenseX = 0, speedX = 0, expX = 0, goldX = 0;
  const int lastY = debug ? 45 : 30;
  if (debug) {
    attackX = label(Tr(g, "bestiary", "攻撃力"), 5, 30);
    defenseX = label(Tr(g, "bestiary", "防御力"), 105, 30);
    speedX = label(Tr(g, "bestiary", "すばやさ"), 205, 30, 70);
  }
  expX = label(Tr(g, "bestiary", "経験値"), 5, lastY);
  goldX = label(Tr(g, "bestiary", "お金"), 105, lastY);
  if (!beaten) {
    DrawText(g, w, Tr(g, "bestiary", "{n}：？？？", {{"n", Num(e)}}), 15, 15, 5, 0);
    return;
  }
  const int16_t* row = g.EnemyData[e];
  DrawText(g, w, Tr(g, "bestiary", "{n}：{enemy}", {{"n", Num(e)}, {"enemy", g.EnemyNames[e]}}), 15, 15, 5, 0);
  DrawText(g, w, Num(row[kEnemyHp]), 15, 15, hpX, 15);
  DrawText(g, w, Num(row[kEnemyTp]), 15, 15, tpX, 15);
  if (debug) {
    DrawText(g, w, Num(row[kEnemyAttack]), 15, 15, attackX, 30);
    DrawText(g, w, Num(row[kEnemyDefense]), 15, 15, defenseX, 30);
    DrawText(g, w, Num(row[kEnemySpeed]), 15, 15, speedX, 30);
  }
  DrawText(g, w, Num(row[kEnemyExp]), 15, 15, expX, lastY);
  DrawText(g, w, Num(row[kEnemyGold]), 15, 15, goldX, lastY);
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
