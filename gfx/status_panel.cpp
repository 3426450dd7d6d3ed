#include "gfx/status_panel.h"

#include <algorithm>

#include "game.h"
#include "gfx/text.h"

namespace zv {

namespace {

constexpr int kSize = 14;
// The frame picture's border is three pixels wide.
constexpr int kFrameBorder = 3;

// Draws a line of the panel at (x, y); a line that would run into the frame
// on the right (a long name, 9999 G) moves left just far enough to stay clear
// of it, leaving a pixel of ground before the border.
void PanelText(Game& g, Surface& s, const std::string& text, int colour, int x, int y) {
  const int room = s.w - kFrameBorder - 1;
  DrawText(g, s, text, kSize, colour, std::min(x, room - g.font.TextWidth(text, kSize)), y);
}

}  // namespace

void DrawStatusPanel(Game& g) {
  int c = g.Hp < g.MaxHp / 4 ? 12 : 15;
  std::string name = g.MinaFlag() != 0 ? "ミナ" : g.HeroName;
  Surface& s = g.STWI.pic;
  Cls(g.STWI);
  DrawBox(s, 0, 0, 160, 96, QbColor(15));
  PanelText(g, s, name, 11, 10, 5);
  if (g.InBattle == -1) {
    const Combatant& h = g.Combatants[0];
    if (h.poisonTurns > 0) PanelText(g, s, "毒", 14, 50, 77);
    if (h.sleepTurns > 0) PanelText(g, s, "眠", 14, 70, 77);
    if (h.sealTurns > 0) PanelText(g, s, "封", 14, 90, 77);
  }
  PanelText(g, s, "ＬＶ " + Num(g.Level), c, 100, 3);
  PanelText(g, s, "HP", 11, 10, 23);
  PanelText(g, s, Num(g.Hp) + "/" + Num(g.MaxHp), c, 40, 23);
  PanelText(g, s, "TP", 11, 10, 41);
  PanelText(g, s, Num(g.Tp) + "/" + Num(g.MaxTp), c, 40, 41);
  PanelText(g, s, "EXP", 11, 10, 59);
  PanelText(g, s, Num(g.Exp), c, 40, 59);
  PanelText(g, s, Num(g.Gold) + " G", c, 100, 59);
  PanelText(g, s, "状態", 11, 10, 77);
}

}  // namespace zv
