#include "gfx/message.h"

#include <algorithm>
#include <vector>

#include "audio/audio.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/settings.h"
#include "state/text.h"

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

// A mark-up character kept as a letter (a name's B in a Japanese message)
// is the character itself.
char32_t Letter(char32_t ch) { return ch >= kLiteralBase && ch < kLiteralBase + 0x80 ? ch - kLiteralBase : ch; }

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


// Messages in a Latin language: the mark-up is written <B>, <W>, <s>, <K>
// and <L> (the bare letters are letters there), and lines wrap between
// words at the window's pixel width. A page holds three lines; a page that
// would run longer waits with the ▼ mark and goes on in a fresh window, with
// the speaker's name repeated on its first line.
struct LatinStep {
  enum Kind { Char, NewLine, Page, Colour, SoundEnd, QuietEnd } kind;
  char32_t ch = 0;  // Char: the character; Colour: the QB colour
  bool autoPage = false;
};

constexpr int kLinesPerPage = 3;

// One mark at `i`, or 0 when the text there is no mark.
char32_t LatinMark(const std::u32string& t, size_t i) {
  if (t[i] != U'<' || i + 2 >= t.size() || t[i + 2] != U'>') return 0;
  switch (t[i + 1]) {
    case U'B': case U'W': case U's': case U'K': case U'L': return t[i + 1];
    default: return 0;
  }
}

std::vector<LatinStep> LayoutLatin(Game& g, int width, const std::string& text) {
  const std::u32string t = Utf8ToU32(text);
  const int limit = width - 10, indent = g.font.Advance(U' ', kSize);
  std::vector<LatinStep> out;
  int x = indent, line = 0, colour = 15;
  std::u32string speaker;  // the name on the page's first line, if any
  bool inSpeaker = false, speakerLine = false;
  bool blank = false;  // a blank waits for the word after it
  auto newLine = [&]() {
    if (line + 1 >= kLinesPerPage) {
      // Runs past the page: a new page, the speaker's name again on top.
      out.push_back({LatinStep::Page, 0, true});
      x = indent;
      line = 0;
      if (!speaker.empty()) {
        for (char32_t c : speaker) {
          out.push_back({LatinStep::Char, c});
          x += g.font.Advance(c, kSize);
        }
        out.push_back({LatinStep::NewLine});
        x = indent;
        line = 1;
      }
      if (colour != 15) out.push_back({LatinStep::Colour, static_cast<char32_t>(colour)});
      return;
    }
    out.push_back({LatinStep::NewLine});
    x = indent;
    ++line;
  };
  size_t i = 0;
  while (i < t.size()) {
    if (char32_t m = LatinMark(t, i)) {
      i += 3;
      switch (m) {
        case U'B': colour = 11; out.push_back({LatinStep::Colour, 11}); break;
        case U'W': colour = 15; out.push_back({LatinStep::Colour, 15}); break;
        case U'K': out.push_back({LatinStep::SoundEnd}); break;
        case U'L': out.push_back({LatinStep::QuietEnd}); break;
        case U's':
          inSpeaker = !inSpeaker;
          if (inSpeaker) speaker.clear();
          speakerLine = !inSpeaker;
          break;
      }
      continue;
    }
    const char32_t ch = t[i];
    if (ch == U'&') {
      ++i;
      blank = false;
      if (speakerLine) {
        // The speaker's own line break: never a page of its own.
        speakerLine = false;
        out.push_back({LatinStep::NewLine});
        x = indent;
        ++line;
      } else {
        newLine();
      }
      continue;
    }
    if (ch == U'@') {
      ++i;
      blank = false;
      out.push_back({LatinStep::Page});
      x = indent;
      line = 0;
      speaker.clear();
      continue;
    }
    if (ch == U' ') {
      ++i;
      // A blank goes with the word after it, and not at all at the start
      // or the end of a line.
      blank = x > indent;
      continue;
    }
    // A word: everything up to the next blank, line or page mark. Marks
    // inside it take no room.
    size_t end = i;
    int w = 0;
    while (end < t.size() && t[end] != U' ' && t[end] != U'&' && t[end] != U'@') {
      if (LatinMark(t, end)) {
        end += 3;
        continue;
      }
      w += g.font.Advance(t[end], kSize);
      ++end;
    }
    const int blankW = blank ? g.font.Advance(U' ', kSize) : 0;
    if (x > indent && x + blankW + w >= limit) {
      newLine();
    } else if (blank) {
      out.push_back({LatinStep::Char, U' '});
      x += blankW;
    }
    blank = false;
    for (; i < end;) {
      if (char32_t m = LatinMark(t, i)) {
        // Colour marks inside a word; others are handled by the outer loop.
        if (m == U'B' || m == U'W') {
          colour = m == U'B' ? 11 : 15;
          out.push_back({LatinStep::Colour, static_cast<char32_t>(colour)});
          i += 3;
          continue;
        }
        break;
      }
      // A word longer than a whole line is cut where the line ends.
      if (x > indent && x + g.font.Advance(t[i], kSize) >= limit) newLine();
      out.push_back({LatinStep::Char, t[i]});
      if (inSpeaker) speaker += t[i];
      x += g.font.Advance(t[i], kSize);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::vector<std::vector<std::string>> LatinMessagePages(Game& g, int width, const std::string& text) {
  std::vector<std::vector<std::string>> pages(1, std::vector<std::string>(1));
  for (const LatinStep& st : LayoutLatin(g, width, text)) {
    switch (st.kind) {
      case LatinStep::NewLine: pages.back().emplace_back(); break;
      case LatinStep::Page: pages.emplace_back(1); break;
      case LatinStep::Char: pages.back().back() += U32ToUtf8(std::u32string(1, st.ch)); break;
      default: break;
    }
  }
  return pages;
}

int MessageInkBottom(Game& g, int width, const std::string& text) {
  const int lineHeight = g.font.LineHeight(kSize), limit = width - 10;
  if (!Japanese(g)) {
    int y = 0, bottom = 0;
    for (const LatinStep& st : LayoutLatin(g, width, text)) {
      if (st.kind == LatinStep::NewLine) y += lineHeight;
      if (st.kind == LatinStep::Page) y = bottom = 0;
      if (st.kind == LatinStep::Char) bottom = std::max(bottom, y + g.font.InkBottom(st.ch, kSize));
    }
    return bottom;
  }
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
      default: {
        const char32_t c = Letter(ch);
        if (BreaksBefore(g, x, c, limit)) {
          y += lineHeight;
          x = g.font.Advance(U' ', kSize);
        }
        x += g.font.Advance(c, kSize);
        bottom = std::max(bottom, y + g.font.InkBottom(c, kSize));
        break;
      }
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
  // A page waits with the ▼ mark, then the window starts afresh.
  auto nextPage = [&]() {
    WaitForKey(g, p, 220);
    Cls(fs);
    p.x = 0;
    p.y = 0;
    p.Print(U' ');
  };
  if (!Japanese(g)) {
    for (const LatinStep& st : LayoutLatin(g, fs.pic.w, text)) {
      switch (st.kind) {
        case LatinStep::NewLine: p.NewLine(); break;
        case LatinStep::Colour: p.colour = static_cast<int>(st.ch); break;
        case LatinStep::SoundEnd: end = SoundReturn; break;
        case LatinStep::QuietEnd: end = Return; break;
        case LatinStep::Page: nextPage(); break;
        case LatinStep::Char:
          p.Print(st.ch);
          break;
      }
      // Letters type at the window's pace; marks and breaks cost nothing
      // extra, and a blank goes by with its word.
      if (st.kind == LatinStep::Char && st.ch != U' ') WaitMs(g, delay);
    }
  } else {
    for (char32_t ch : Utf8ToU32(text)) {
      switch (ch) {
        case U'&': p.NewLine(); break;
        case U's': break;
        case U'B': p.colour = 11; break;
        case U'W': p.colour = 15; break;
        case U'K': end = SoundReturn; break;
        case U'L': end = Return; break;
        case U'@': nextPage(); break;
        default:
          if (BreaksBefore(g, p.x, Letter(ch), limit)) p.NewLine();
          p.Print(Letter(ch));
          if (ch == U'・') WaitMs(g, 70);
          break;
      }
      WaitMs(g, delay);
    }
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
