#include "gfx/message.h"

#include <algorithm>

#include "audio/audio.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/settings.h"

namespace zv {

int MessageDelay(const Game& g) {
  static const int kField[5] = {10, 20, 30, 40, 50};
  static const int kBattle[5] = {1, 10, 20, 30, 40};
  int speed = g.Settings[setting::MessageSpeed];
  if (speed < kSpeedFastest || speed > kSpeedSlowest) speed = kSpeedNormal;
  return g.MessageWindowPace == MessagePace::Battle ? kBattle[speed] : kField[speed];
}

namespace {

constexpr int kSize = 15;

struct Printer {
  Game& g;
  Surface& s;
  int x = 0, y = 0;
  int colour = 15;
  void Print(char32_t ch) { x = g.font.DrawChar(s, ch, kSize, QbColor(colour), x, y); }
  void NewLine() {
    y += g.font.LineHeight(kSize);
    x = 0;
    Print(U' ');
  }
  void PrintAt(int px, int py, char32_t ch) {
    x = px;
    y = py;
    Print(ch);
  }
};

// A character that would reach the last 10 pixels of the line starts a new
// one, except the punctuation that may hang into the margin.
bool BreaksBefore(Game& g, int x, char32_t ch, int limit) {
  return x + g.font.Advance(ch, kSize) >= limit && ch != U'、' && ch != U'。';
}

// Waits until Z or X is pressed, consumes both, then pauses briefly.
void WaitForKey(Game& g, Printer& p, int markX) {
  g.Waiting.keyWait = true;
  for (;;) {
    int saveX = p.x, saveY = p.y;
    // The mark's line is row 60, but the font may set ▼ low in its line:
    // then it is raised until its point ends a row above the window's
    // three-row bottom border, still clear of the third line's ink.
    const int y = std::min(60, p.s.h - 4 - p.g.font.InkBottom(U'▼', kSize));
    p.PrintAt(markX, y, U'▼');
    p.x = saveX;
    p.y = saveY;
    WaitMs(g, 20);
    if (g.KeyFlags[key::Confirm] != 0 || g.KeyFlags[key::Cancel] != 0) break;
  }
  g.KeyFlags[key::Cancel] = g.KeyFlags[key::Confirm] = 0;
  g.Waiting.keyWait = false;
  WaitMs(g, 200);
}

}  // namespace

int MessageInkBottom(Game& g, int width, const std::string& text) {
  const int lineHeight = g.font.LineHeight(kSize), limit = width - 10;
  int x = g.font.Advance(U' ', kSize), y = 0, bottom = 0;
  for (char32_t ch : Utf8ToU32(text)) {
    switch (ch) {
      case U'&':
        y += lineHeight;
        x = g.font.Advance(U' ', kSize);
        break;
      case U's': case U'B': case U'W': case U'K': case U'L': break;
      case U'@':
        x = g.font.Advance(U' ', kSize);
        y = bottom = 0;
        break;
      default:
        if (BreaksBefore(g, x, ch, limit)) {
          y += lineHeight;
          x = g.font.Advance(U' ', kSize);
        }
        x += g.font.Advance(ch, kSize);
        bottom = std::max(bottom, y + g.font.InkBottom(ch, kSize));
        break;
    }
  }
  return bottom;
}

void ShowMessage(Game& g, FrameSurface& fs, const std::string& text) {
  WaitInfo saved = g.Waiting;
  g.Waiting = {WaitKind::Message, text, -1, 0};
  Cls(fs);
  Printer p{g, fs.pic};
  p.Print(U' ');
  enum { None, SoundReturn, Return } end = None;
  const int delay = MessageDelay(g);
  const int limit = fs.pic.w - 10;
  for (char32_t ch : Utf8ToU32(text)) {
    switch (ch) {
      case U'&': p.NewLine(); break;
      case U's': break;
      case U'B': p.colour = 11; break;
      case U'W': p.colour = 15; break;
      case U'K': end = SoundReturn; break;
      case U'L': end = Return; break;
      case U'@':
        WaitForKey(g, p, 220);
        Cls(fs);
        p.x = 0;
        p.y = 0;
        p.Print(U' ');
        break;
      default:
        if (BreaksBefore(g, p.x, ch, limit)) p.NewLine();
        p.Print(ch);
        if (ch == U'・') WaitMs(g, 70);
        break;
    }
    WaitMs(g, delay);
  }
  if (end == SoundReturn) {
    PlaySe(g, se::Confirm);
  } else if (end == None) {
    WaitMs(g, delay);
    if (g.MessageWindowPace == MessagePace::Battle) {
      WaitMs(g, 600);
      Cls(fs);
    } else {
      WaitForKey(g, p, 200);
      Cls(fs);
    }
  }
  g.Waiting = saved;
}

}  // namespace zv
