// The player's bindings between a back end and the game. The back end
// reports the keys and pad buttons themselves; this layer hands the game
// the actions they are bound to, so what the game sees (and a recording
// keeps) is the same under any bindings. It also runs the key-settings
// screen, drawn over the game's picture: while it is open no input reaches
// the game.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/font.h"
#include "platform/key_bindings.h"
#include "platform/platform.h"

namespace zv {

// The key-settings screen's bottom lines: 14 px, smaller down to 11 px for
// a longer text, from 14 px inside the 440 px panel to 8 px before its edge.
inline constexpr int kKeyNoteRoom = 440 - 1 - 8 - 14;
// A note as the screen draws it: one line if it fits at 11 px at least,
// otherwise two, split at the blank (or, in a text without blanks, the
// character) nearest the middle; each line with the size it is drawn at.
struct NoteLine {
  std::string text;
  int size;
};
std::vector<NoteLine> KeyNoteLines(Font& font, const std::string& note, int room = kKeyNoteRoom);

// The words of the key-settings screen, in the language being played.
struct KeyScreenTexts {
  std::string title;
  std::string actions[kActionCount];
  std::string keyColumn, padColumn;
  std::string none;        // an action without a button
  std::string defaults;    // the row that restores the defaults
  std::string padSwap;     // the switch's row
  std::string on, off;     // the switch's states
  std::string help;        // the bottom line while choosing
  std::string press;       // the bottom line while waiting for a key; "{action}" is the action's name
  std::string stop;        // the line under it: how to give up waiting
  std::string bound;       // after a bind; "{action}", "{input}"
  std::string swapped;     // after a bind that took another action's key; "{action}", "{other}", "{input}",
                           // "{old}" (the key the other action has now)
  std::string refused;     // Escape, Back, a button in the key column, ...; "{input}"
  std::string taken;       // wanted by another action, nothing to give back; "{other}", "{input}"
  std::string restored;    // after the defaults row
};

class BoundInput : public Platform {
 public:
  explicit BoundInput(Platform& inner);
  ~BoundInput() override;

  void SetBindings(const Bindings& b) { bindings_ = b; }
  const Bindings& bindings() const { return bindings_; }
  // Called with the new bindings whenever the screen changes them.
  std::function<void(const Bindings&)> onChanged;
  // The screen's words, asked for each time it opens.
  std::function<KeyScreenTexts()> texts;
  // The face the screen is drawn with ("" lets fontconfig choose).
  void SetFontPath(const std::string& path) { fontPath_ = path; }

  bool ScreenOpen() const { return open_; }
  // Where the screen's cursor is: an action's row (0-9), then the defaults
  // row and the switch; column 0 keys, 1 pad buttons.
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool Capturing() const { return capturing_; }
  // The bottom line now (a hint, or what the last press did).
  const std::string& Note() const { return note_; }

  uint32_t Millis() override { return inner_.Millis(); }
  void Poll(std::vector<InputEvent>& out) override;
  void Idle() override { inner_.Idle(); }
  void IdleFor(int ms) override { inner_.IdleFor(ms); }
  void Present(const FrameSource& frame) override;
  bool WindowPicture(Surface& out) override { return inner_.WindowPicture(out); }
  void SetFullscreen(bool on) override { inner_.SetFullscreen(on); }
  int WindowScale() override { return inner_.WindowScale(); }
  void SetWindowScale(int s) override { inner_.SetWindowScale(s); }
  int LargestWindowScale() override { return inner_.LargestWindowScale(); }
  bool PacedFast() override { return inner_.PacedFast(); }
  Audio& GetAudio() override { return inner_.GetAudio(); }
  void OpenMenuBar() override { inner_.OpenMenuBar(); }

  static constexpr int kRows = kActionCount + 2, kDefaultsRow = kActionCount, kSwapRow = kActionCount + 1;

 private:
  void OpenScreen(std::vector<InputEvent>& out);
  void CloseScreen();
  void ScreenKey(const InputEvent& e);
  void Choose();
  void Changed();
  void DrawScreen(Surface& s);
  std::string Named(int physical) const;

  Platform& inner_;
  Bindings bindings_ = DefaultBindings();
  // Keys and buttons held now, with the action each went down as (a change
  // of the bindings meanwhile does not change what its release means).
  std::map<int, int> held_;
  // The screen.
  bool open_ = false, capturing_ = false;
  int row_ = 0, column_ = 0;
  std::map<int, bool> heldOnScreen_;  // to tell a held key's repeats from a new press
  KeyScreenTexts words_;
  std::string note_;
  std::string fontPath_;
  Font font_;
  bool fontTried_ = false;
  uint64_t gameStamp_ = 0, stamp_ = 0;
  bool dirty_ = true;
};

}  // namespace zv
