/*
 * Sits between the game and a Platform and turns physical key and pad codes into game action codes
 * through the player's bindings. Poll remembers each pressed physical code with the action it
 * produced, so a release reports that same action, and only once no other held input still gives
 * it. The settings menu command opens a key-binding screen. While the screen is open it takes
 * every key itself, and the game sees no input but Close. Present wraps the frame's compose so the
 * screen is drawn over the game picture, and gives the back end new picture stamps whenever the
 * screen changes.
 */
#include "platform/bound_input.h"

#include <algorithm>

namespace zv {

namespace {

// `text` with each "{name}" put in.
std::string Fill(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
  // Every copy of each mark is replaced. The search goes on past the inserted value, so a value
  // containing its own mark is not replaced again: "{a}-{a}" with a = "x" gives "x-x".
  for (const auto& [name, value] : values) {
    const std::string mark = std::string("{") + name + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

// The screen's fixed ways about, beside the player's own: arrows, the d-pad,
// Return and Space (a player whose bindings went wrong can still find them).
int FixedMeaning(int physical) {
  switch (physical) {
    case VK_UP: case PadCode(PadUp): return VK_UP;
    case VK_DOWN: case PadCode(PadDown): return VK_DOWN;
    case VK_LEFT: case PadCode(PadLeft): return VK_LEFT;
    case VK_RIGHT: case PadCode(PadRight): return VK_RIGHT;
    // Return and Space both act as the confirm action VK_Z.
    case 13: case 32: return VK_Z;
    default: return 0;
  }
}

constexpr uint32_t kPanel = 0x101830, kFrame = 0xFFFFFF, kText = 0xFFFFFF, kDim = 0xA8B0C8, kCursor = 0x3050A0,
                   kWaiting = 0xB05820;
constexpr int kPanelW = 440, kPanelH = 392, kTextSize = 14, kRowH = 22;

}  // namespace

BoundInput::BoundInput(Platform& inner) : inner_(inner) {
  // The reader looks up the current bindings_ on each call, so a change made on the screen takes
  // effect at once.
  inner_.SetActionReader([this](int physical) { return ActionCodeOf(bindings_, physical); });
}

// The destructor removes the reader so the inner platform no longer calls into this object.
BoundInput::~BoundInput() { inner_.SetActionReader(nullptr); }

void BoundInput::Poll(std::vector<InputEvent>& out) {
  std::vector<InputEvent> in;
  inner_.Poll(in);
  for (const InputEvent& e : in) {
    switch (e.type) {
      case EventType::Close:
        // A close shuts the screen first, and the Close event still reaches the game.
        if (open_) CloseScreen();
        out.push_back(e);
        break;
      case EventType::Menu:
        // The settings command opens the screen and is never passed on. Other menu commands are
        // dropped while the screen is open.
        if (e.code == CMD_KEY_SETTINGS) {
          if (!open_) OpenScreen(out);
        } else if (!open_) {
          out.push_back(e);
        }
        break;
      case EventType::KeyDown: {
        if (open_) {
          ScreenKey(e);
          break;
        }
        const int action = ActionCodeOf(bindings_, e.code);
        // A physical code bound to VK_F10 opens the menu bar instead of reaching the game. A code
        // bound to nothing (0) is dropped.
        if (action == VK_F10) {
          inner_.OpenMenuBar();
        } else if (action) {
          // held_ is keyed by the physical code, so its release reports the action it went down
          // as, even if the bindings have changed since.
          held_[e.code] = action;
          out.push_back({EventType::KeyDown, action});
        }
        break;
      }
      case EventType::KeyUp: {
        if (open_) {
          ScreenKey(e);
          break;
        }
        auto it = held_.find(e.code);
        if (it == held_.end()) break;  // went down as nothing, or before the screen opened
        const int action = it->second;
        held_.erase(it);
        // Still held through its other binding (a key and a pad button).
        if (std::none_of(held_.begin(), held_.end(), [&](const auto& h) { return h.second == action; }))
          out.push_back({EventType::KeyUp, action});
        break;
      }
    }
  }
}

void BoundInput::OpenScreen(std::vector<InputEvent>& out) {
  // The game must not think anything stays held while it hears nothing.
  std::vector<int> released;
  // Each distinct action is released once, even when two physical inputs held it.
  for (const auto& [physical, action] : held_)
    if (std::find(released.begin(), released.end(), action) == released.end()) released.push_back(action);
  for (int action : released) out.push_back({EventType::KeyUp, action});
  held_.clear();
  heldOnScreen_.clear();
  // texts is optional; without it every text on the screen is empty.
  words_ = texts ? texts() : KeyScreenTexts{};
  open_ = true;
  capturing_ = false;
  row_ = column_ = 0;
  note_ = words_.help;
  // dirty_ makes the next Present issue a new stamp.
  dirty_ = true;
}

void BoundInput::CloseScreen() {
  open_ = capturing_ = false;
  dirty_ = true;
}

std::string BoundInput::Named(int physical) const {
  if (physical == kNoInput) return words_.none;
  return InputName(physical);
}

void BoundInput::Changed() {
  // onChanged is optional. It gets the whole set of bindings after each change.
  if (onChanged) onChanged(bindings_);
}

void BoundInput::ScreenKey(const InputEvent& e) {
  const bool down = e.type == EventType::KeyDown;
  // A code already marked down is a held key's repeat. A code never seen reads as false, so its
  // first press counts as new.
  const bool repeat = down && heldOnScreen_[e.code];
  heldOnScreen_[e.code] = down;
  // Releases only update heldOnScreen_.
  if (!down) return;
  dirty_ = true;
  if (capturing_) {
    // A held key's repeats (the one that chose the cell, say) are no new press.
    if (repeat) return;
    // Choose starts capturing only on an action row, so row_ here is an action index.
    const Action a = static_cast<Action>(row_);
    const std::string actionName = words_.actions[row_];
    capturing_ = false;
    // A way-out input cancels the capture and leaves the binding as it was.
    if (IsWayOut(e.code)) {
      note_ = words_.help;
      return;
    }
    Action other = a;
    // The bool picks the pad column. other receives the action that Bind reports as involved.
    switch (Bind(bindings_, a, column_ == 1, e.code, &other)) {
      case BindResult::Same:
        note_ = words_.help;
        break;
      case BindResult::Bound:
        note_ = Fill(words_.bound, {{"action", actionName}, {"input", Named(e.code)}});
        Changed();
        break;
      case BindResult::Swapped: {
        // The column is read after Bind, so {old} names the input the other action holds now.
        const int* column = column_ == 1 ? bindings_.pad : bindings_.key;
        note_ = Fill(words_.swapped, {{"action", actionName},
                                      {"other", words_.actions[static_cast<int>(other)]},
                                      {"input", Named(e.code)},
                                      {"old", Named(column[static_cast<int>(other)])}});
        Changed();
        break;
      }
      case BindResult::Refused:
        // An input with no name is shown as "?".
        note_ = Fill(words_.refused, {{"input", InputName(e.code).empty() ? "?" : InputName(e.code)}});
        break;
      case BindResult::Taken:
        note_ = Fill(words_.taken, {{"other", words_.actions[static_cast<int>(other)]}, {"input", Named(e.code)}});
        break;
    }
    return;
  }
  int meaning = ActionCodeOf(bindings_, e.code);
  // Unbound inputs and the menu-bar action fall back to the fixed meanings, so the arrows, the
  // d-pad, Return and Space always work on the screen.
  if (meaning == 0 || meaning == VK_F10) meaning = FixedMeaning(e.code);
  switch (meaning) {
    case VK_ESCAPE: case VK_X:
      CloseScreen();
      break;
    // Moving up from row 0 wraps to the last row.
    case VK_UP: row_ = (row_ + kRows - 1) % kRows; break;
    case VK_DOWN: row_ = (row_ + 1) % kRows; break;
    // There are two columns, so left and right both toggle between them.
    case VK_LEFT: case VK_RIGHT: column_ = 1 - column_; break;
    case VK_Z: Choose(); break;
    default: break;
  }
}

void BoundInput::Choose() {
  // Rows below kActionCount capture an input. The defaults row restores every binding at once. Any
  // later row toggles padSwapConfirmCancel.
  if (row_ < kActionCount) {
    capturing_ = true;
    note_ = Fill(words_.press, {{"action", words_.actions[row_]}});
  } else if (row_ == kDefaultsRow) {
    bindings_ = DefaultBindings();
    note_ = words_.restored;
    Changed();
  } else {
    bindings_.padSwapConfirmCancel = !bindings_.padSwapConfirmCancel;
    note_ = words_.help;
    Changed();
  }
}

void BoundInput::Present(const FrameSource& frame) {
  FrameSource f = frame;
  // Always the same wrapper, so a back end that keeps the compose of its
  // last menu change still draws the screen over the picture.
  f.compose = [this, compose = frame.compose](Surface& s) {
    if (compose) compose(s);
    if (open_) DrawScreen(s);
  };
  // A nonzero stamp_ means the screen was showing in the last frame.
  if (open_ || stamp_) {
    // The screen's changes are news to the back end as much as the game's.
    if (dirty_ || frame.pictureStamp != gameStamp_ || frame.pictureStamp == 0) stamp_ = NextSurfaceVersion();
    gameStamp_ = frame.pictureStamp;
    dirty_ = false;
    f.pictureStamp = stamp_;
    if (!open_) stamp_ = 0;  // the first picture without the screen is new; after it the game's own stamps
  }
  inner_.Present(f);
}

namespace {

constexpr int kSmallest = 11;

// The size shrinks by one pixel at a time from 14. At 11 it stops, even if the text is still too
// wide.
int SizeFor(Font& font, const std::string& text, int room) {
  int size = kTextSize;
  while (size > kSmallest && font.TextWidth(text, size) > room) --size;
  return size;
}

}  // namespace

std::vector<NoteLine> KeyNoteLines(Font& font, const std::string& note, int room) {
  // A note that fits at the smallest size stays on one line, drawn at the largest size that fits.
  if (font.TextWidth(note, kSmallest) <= room) return {{note, SizeFor(font, note, room)}};
  const std::u32string t = Utf8ToU32(note);
  const size_t middle = t.size() / 2;
  size_t cut = middle;
  // The search goes outward from the middle for a blank, trying the right side first at each
  // distance. For "ab cd ef" the middle is index 4, and the blank at 5 wins: "ab cd" and "ef".
  // With no blank the cut falls at the middle, inside a word.
  for (size_t d = 0; d <= middle; ++d) {
    if (middle + d < t.size() && t[middle + d] == U' ') { cut = middle + d; break; }
    if (middle >= d && t[middle - d] == U' ') { cut = middle - d; break; }
  }
  // The blank at the cut is dropped from the second line.
  const bool blank = t[cut] == U' ';
  const std::string first = U32ToUtf8(t.substr(0, cut)), second = U32ToUtf8(t.substr(cut + (blank ? 1 : 0)));
  return {{first, SizeFor(font, first, room)}, {second, SizeFor(font, second, room)}};
}

void BoundInput::DrawScreen(Surface& s) {
  // The font is opened on the first draw, and only once, even if Open fails.
  if (!fontTried_) {
    fontTried_ = true;
    font_.Open(fontPath_);
    font_.SetStyle(/*bold=*/false, /*smooth=*/true);
  }
  // The panel is centred, and pinned to 0 when the surface is smaller than the panel.
  const int x0 = std::max(0, (s.w - kPanelW) / 2), y0 = std::max(0, (s.h - kPanelH) / 2);
  const int x1 = x0 + kPanelW - 1, y1 = y0 + kPanelH - 1;
  FillBox(s, x0, y0, x1, y1, kPanel);
  DrawBox(s, x0, y0, x1, y1, kFrame);
  DrawBox(s, x0 + 2, y0 + 2, x1 - 2, y1 - 2, kDim);
  const int nameX = x0 + 14, keyX = x0 + 168, padX = x0 + 300, cellW = 124;
  const int textDy = (kRowH - font_.LineHeight(kTextSize)) / 2;
  // A text longer than its room (a translation's) is drawn smaller, down to 11 px.
  auto drawAt = [&](const std::string& t, int size, int x, int y, uint32_t c) {
    // A smaller size moves down by half the difference, keeping it centred on the 14 px line: size
    // 11 moves down 1 px.
    font_.Draw(s, t, size, c, x, y + textDy + (kTextSize - size) / 2);
  };
  auto text = [&](const std::string& t, int x, int y, uint32_t c, int room = 0) {
    drawAt(t, room > 0 ? SizeFor(font_, t, room) : kTextSize, x, y, c);
  };
  font_.Draw(s, words_.title, 16, kText, nameX, y0 + 10);
  int y = y0 + 36;
  text(words_.keyColumn, keyX + 6, y, kDim, padX - keyX - 12);
  text(words_.padColumn, padX + 6, y, kDim, x1 - 8 - padX - 6);
  DrawLine(s, x0 + 8, y + kRowH, x1 - 8, y + kRowH, kDim);
  y += kRowH + 4;
  for (int r = 0; r < kRows; ++r, y += kRowH) {
    // A separator line and a 6 px gap come before the defaults row.
    if (r == kDefaultsRow) {
      DrawLine(s, x0 + 8, y + 2, x1 - 8, y + 2, kDim);
      y += 6;
    }
    const bool here = r == row_;
    if (r < kActionCount) {
      for (int c = 0; c < 2; ++c) {
        const int cx = c == 0 ? keyX : padX;
        // The chosen cell takes the waiting colour while it captures, and the cursor colour
        // otherwise.
        if (here && c == column_) FillBox(s, cx, y + 1, cx + cellW - 1, y + kRowH - 2, capturing_ ? kWaiting : kCursor);
        const int code = c == 0 ? bindings_.key[r] : bindings_.pad[r];
        // The pad column shows its buttons without the "Pad" all of them have.
        std::string name = Named(code);
        // A pad name beginning with "Pad" loses those three letters.
        if (IsPadCode(code) && name.rfind("Pad", 0) == 0) name.erase(0, 3);
        text(capturing_ && here && c == column_ ? "…" : name, cx + 6, y, code == kNoInput ? kDim : kText);
      }
      text(words_.actions[r], nameX, y, kText, keyX - 6 - nameX);
    } else {
      if (here) FillBox(s, nameX - 6, y + 1, x1 - 10, y + kRowH - 2, kCursor);
      // On the swap row the label's room ends at the pad column, where on or off is drawn.
      text(r == kDefaultsRow ? words_.defaults : words_.padSwap, nameX, y, kText, (r == kSwapRow ? padX : x1 - 10) - nameX);
      if (r == kSwapRow) text(bindings_.padSwapConfirmCancel ? words_.on : words_.off, padX + 6, y, kText);
    }
  }
  y += 6;
  DrawLine(s, x0 + 8, y, x1 - 8, y, kDim);
  // The note, on two lines when it is too long for one; the line under it
  // (how to give up waiting, or the help) when there is room left.
  const int lineRoom = x1 - 8 - nameX;
  const std::vector<NoteLine> note = KeyNoteLines(font_, note_, lineRoom);
  for (size_t i = 0; i < note.size(); ++i)
    drawAt(note[i].text, note[i].size, nameX, y + 6 + kRowH * static_cast<int>(i), capturing_ ? 0xFFD080 : kText);
  // The hint line is drawn only when the note took one line, so it never overlaps a wrapped note.
  if (note.size() == 1) {
    if (capturing_) text(words_.stop, nameX, y + 6 + kRowH, kDim, lineRoom);
    else if (note_ != words_.help) text(words_.help, nameX, y + 6 + kRowH, kDim, lineRoom);
  }
}

}  // namespace zv
