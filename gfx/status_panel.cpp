#include "gfx/status_panel.h"

#include <algorithm>

#include "gfx/screen.h"
#include "gfx/text.h"
#include "state/game.h"
#include "state/text.h"

namespace zv {

namespace {

constexpr int kSize = 14;
// The frame picture's border is three pixels wide.
constexpr int kFrameBorder = 3;

// Draws a line of the panel at (x, y); a line that would run into the frame
// on the right (a long name, 9999 G) moves left just far enough to stay clear
// of it, leaving a pixel of ground before the border.
// Returns the x just after the text.
int PanelText(Game& g, Surface& s, const std::string& text, int colour, int x, int y, int size = kSize) {
  const int room = s.w - kFrameBorder - 1;
  const int width = g.font.TextWidth(text, size);
  x = std::min(x, room - width);
  DrawText(g, s, text, size, colour, x, y);
  return x + width;
}

// A label and its value: the value starts at its column, or one blank after
// a label that reaches into it ("EXP" in bold is as wide as its column).
void LabelAndValue(Game& g, Surface& s, const std::string& label, int y, const std::string& value, int colour) {
  const int end = PanelText(g, s, label, 11, 10, y);
  PanelText(g, s, value, colour, std::max(40, end + g.font.Advance(U' ', kSize)), y);
}

}  // namespace

void DrawStatusPanel(Game& g) {
  int c = g.Hp < g.MaxHp / 4 ? 12 : 15;
  std::string name = g.MinaFlag() != 0 ? Tr(g, "name.person", "ミナ") : g.HeroName;
  Surface& s = g.STWI.pic;
  Cls(g.STWI);
  DrawBox(s, 0, 0, 160, 96, QbColor(15));
  // A name too long to end a blank before the level (ten wide Latin
  // letters) has the top line to itself: the level moves to the right end
  // of the HP line below, and the name is drawn smaller if it needs to.
  const std::string level = Tr(g, "status", "ＬＶ {level}", {{"level", Num(g.Level)}});
  const int blank = g.font.Advance(U' ', kSize);
  int levelX = 100, levelY = 3, nameSize = kSize;
  if (10 + g.font.TextWidth(name, kSize) + blank > levelX) {
    levelX = s.w;  // PanelText keeps it clear of the frame
    levelY = 23;
    nameSize = FittingSize(g, name, kSize, s.w - kFrameBorder - 1 - 10, 12);
  }
  PanelText(g, s, name, 11, 10, 5, nameSize);
  // The state line: its label and the three marks, smaller when they are
  // too long for the panel together.
  const std::string stateLabel = Tr(g, "status", "状態");
  const std::string marks[3] = {Tr(g, "status", "毒"), Tr(g, "status", "眠"), Tr(g, "status", "封")};
  // The marks' places: 20 px apart from x=50, or further apart and later
  // for longer marks and label.
  int stateSize = kSize, marksX = 50, pitch = 20;
  auto place = [&](int size) {
    const int gap = g.font.Advance(U' ', size);
    int widest = 0;
    for (const std::string& m : marks) widest = std::max(widest, g.font.TextWidth(m, size));
    marksX = std::max(50, 10 + g.font.TextWidth(stateLabel, size) + gap);
    pitch = std::max(20, widest + gap);
    return marksX + 2 * pitch + widest;  // the line's right end
  };
  // Too long at 14 px: 12 px (13 px would make an accented i a plain one).
  if (place(stateSize) > s.w - kFrameBorder - 1) place(stateSize = 12);
  if (g.InBattle == -1) {
    const Combatant& h = g.Combatants[0];
    if (h.poisonTurns > 0) PanelText(g, s, marks[0], 14, marksX, 77, stateSize);
    if (h.sleepTurns > 0) PanelText(g, s, marks[1], 14, marksX + pitch, 77, stateSize);
    if (h.sealTurns > 0) PanelText(g, s, marks[2], 14, marksX + 2 * pitch, 77, stateSize);
  }
  PanelText(g, s, level, c, levelX, levelY);
  LabelAndValue(g, s, "HP", 23, Num(g.Hp) + "/" + Num(g.MaxHp), c);
  LabelAndValue(g, s, "TP", 41, Num(g.Tp) + "/" + Num(g.MaxTp), c);
  LabelAndValue(g, s, "EXP", 59, Num(g.Exp), c);
  PanelText(g, s, Num(g.Gold) + " G", c, 100, 59);
  PanelText(g, s, stateLabel, 11, 10, 77, stateSize);
}

}  // namespace zv
