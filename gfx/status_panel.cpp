#include "gfx/status_panel.h"

#include "game.h"
#include "gfx/text.h"

namespace zv {

void DrawStatusPanel(Game& g) {
  int c = g.Hp < g.MaxHp / 4 ? 12 : 15;
  std::string name = g.MinaFlag() != 0 ? "ミナ" : g.HeroName;
  Surface& s = g.STWI.pic;
  Cls(g.STWI);
  DrawBox(s, 0, 0, 160, 96, QbColor(15));
  DrawText(g, s, name, 14, 11, 10, 5);
  if (g.InBattle == -1) {
    const Combatant& h = g.Combatants[0];
    if (h.poisonTurns > 0) DrawText(g, s, "毒", 14, 14, 50, 77);
    if (h.sleepTurns > 0) DrawText(g, s, "眠", 14, 14, 70, 77);
    if (h.sealTurns > 0) DrawText(g, s, "封", 14, 14, 90, 77);
  }
  DrawText(g, s, "ＬＶ " + Num(g.Level), 14, c, 100, 3);
  DrawText(g, s, "HP", 14, 11, 10, 23);
  DrawText(g, s, Num(g.Hp) + "/" + Num(g.MaxHp), 14, c, 40, 23);
  DrawText(g, s, "TP", 14, 11, 10, 41);
  DrawText(g, s, Num(g.Tp) + "/" + Num(g.MaxTp), 14, c, 40, 41);
  DrawText(g, s, "EXP", 14, 11, 10, 59);
  DrawText(g, s, Num(g.Exp), 14, c, 40, 59);
  DrawText(g, s, Num(g.Gold) + " G", 14, c, 100, 59);
  DrawText(g, s, "状態", 14, 11, 10, 77);
}

}  // namespace zv
