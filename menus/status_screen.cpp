// The hero's full status sheet, drawn over the map view until Z or X.
#include "menus/status_screen.h"

#include <algorithm>

#include "audio/audio.h"
#include "base/font.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

const char* SpecialtyName(int s) {
  switch (s) {
    case 2: return "魔法";
    case 3: return "気功";
    case 4: return "？？";
    default: return "剣術";
  }
}

std::string ItemName(const Game& g, int id) { return id >= 0 && id < kItemRows ? g.ItemNames[id] : ""; }
int ItemPower(const Game& g, int id) { return id >= 0 && id < kItemRows ? g.ItemData[id][kItemPower] : 0; }

// The sheet is drawn on the map layer's colour surface, which the field
// rebuilds afterwards.
void DrawSheet(Game& g) {
  Surface& m = g.MASTER;
  FillBox(m, 0, 0, 320, 320, QbColor(1));
  DrawBox(m, 32, 32, 319, 319, QbColor(15));
  const std::string name = g.MinaFlag() != 0 ? Tr(g, "name.person", "ミナ") : g.HeroName;
  // Centred on x=184: by its full-width letters in Japanese, by its width
  // in a language whose letters have widths of their own.
  const int chars = static_cast<int>(Utf8ToU32(name).size());
  const int half = Japanese(g) ? 15 * chars / 2 : g.font.TextWidth(name, 15) / 2;
  DrawText(g, m, name, 15, 11, 184 - half, 40);
  struct Line { const char* label; std::string value; };
  const Line lines[] = {
      {"・特技", Tr(g, "name.specialty", SpecialtyName(g.Specialty))},
      {"・レベル ", Num(g.Level)},
      {"・ＨＰ ", Num(g.Hp)},
      {"・最大ＨＰ ", Num(g.MaxHp)},
      {"・ＴＰ ", Num(g.Tp)},
      {"・最大ＴＰ ", Num(g.MaxTp)},
      {"・腕力 ", Num(g.Strength)},
      {"・守備力 ", Num(g.Defense)},
      {"・すばやさ ", Num(g.Agility)},
      {"・武器 ", ItemName(g, g.WeaponId)},
      {"・防具 ", ItemName(g, g.ArmorId)},
      {"・攻撃力 ", Num(ItemPower(g, g.WeaponId)) + " + " + Num(g.Strength)},
      {"・防御力 ", Num(ItemPower(g, g.ArmorId)) + " + " + Num(g.Defense)},
  };
  // Labels longer than their column (Latin ones) start further left, at
  // the box, and the values a blank after the longest.
  int labelX = 92, valueX = 182, widest = 0;
  for (const Line& l : lines) widest = std::max(widest, g.font.TextWidth(Tr(g, "status.sheet", l.label), 15));
  if (labelX + widest > valueX) {
    labelX = 40;
    valueX = std::max(valueX, labelX + widest + g.font.Advance(U' ', 15));
  }
  int y = 60;
  for (const Line& l : lines) {
    const std::string label = Tr(g, "status.sheet", l.label);
    DrawText(g, m, label, 15, 11, labelX, y);
    // A value too long for the box is drawn smaller.
    const int size = FittingSize(g, l.value, 15, 319 - valueX, 12);
    DrawText(g, m, l.value, size, 15, valueX, y + (15 - size) / 2);
    y += 20;
  }
}

std::string ClearMark(const Game& g, int flag) { return flag != 0 ? Tr(g, "status.records", "クリア済") : Tr(g, "status.records", "－－－－"); }

}  // namespace

void StatusScreen(Game& g) {
  WaitInfo saved = g.Waiting;
  ScreenTransition(g, 0);
  DrawSheet(g);
  BitBlt(g.DISPLAY, 0, 0, 352, 352, g.MASTER, 32, 32, Rop::SrcCopy);
  ScreenTransition(g, 1);
  const int16_t* f = g.StoryFlags;
  if (f[flag::ClearCount] > 0) {
    ShowMessage(g, g.MESW,
                (f[flag::QuickMode] != 0 ? Tr(g, "status.records", "ゲームモード:BサクサクモードW&剣術:B{clearedwithsword}W&魔法:B{clearedwithmagic}W&気功:B{clearedwithki}&WL", {{"clearedwithsword", ClearMark(g, f[flag::ClearedWithSword])}, {"clearedwithmagic", ClearMark(g, f[flag::ClearedWithMagic])}, {"clearedwithki", ClearMark(g, f[flag::ClearedWithKi])}}) : Tr(g, "status.records", "ゲームモード:B通常モードW&剣術:B{clearedwithsword}W&魔法:B{clearedwithmagic}W&気功:B{clearedwithki}&WL", {{"clearedwithsword", ClearMark(g, f[flag::ClearedWithSword])}, {"clearedwithmagic", ClearMark(g, f[flag::ClearedWithMagic])}, {"clearedwithki", ClearMark(g, f[flag::ClearedWithKi])}})));
  }
  g.Waiting = {WaitKind::Other, "StatusScreen", -1, 0};
  while (g.KeyFlags[key::Confirm] == 0 && g.KeyFlags[key::Cancel] == 0) WaitMs(g, 10);
  g.KeyFlags[key::Confirm] = g.KeyFlags[key::Cancel] = 0;
  g.Waiting = saved;
  Cls(g.MESW);
  PlaySe(g, se::Confirm);
  ScreenTransition(g, 0);
  BuildMapLayer(g, g.ViewX, g.ViewY);
  ScreenTransition(g, 1);
  ComposeFieldView(g);
  g.Waiting = saved;
}

}  // namespace zv
