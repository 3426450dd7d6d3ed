// The small interface between the game and the machine it runs on: a
// millisecond counter, input events, showing the window picture, and audio.
// Two back ends implement it: SDL2 for play, headless for tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/surface.h"

namespace zv {

// The codes of the actions the game reacts to (the keys that did them
// before keys could be chosen: see key_bindings.h).
enum VKey : int {
  VK_TAB = 9, VK_ESCAPE = 27, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
  VK_X = 88, VK_Z = 90, VK_F2 = 113, VK_F12 = 123,
};

// Commands of the menu bar.
enum MenuCommand : int {
  CMD_BGM_ON, CMD_BGM_OFF, CMD_SE_ON, CMD_SE_OFF,
  CMD_SPEED0, CMD_SPEED1, CMD_SPEED2, CMD_SPEED3, CMD_SPEED4,
  CMD_DEBUG0, CMD_DEBUG1, CMD_DEBUG2, CMD_DEBUG3, CMD_DEBUG4, CMD_DEBUG5, CMD_DEBUG6,
  CMD_SCREEN_MODE, CMD_QUIT,
  CMD_SCALE1, CMD_SCALE2, CMD_SCALE3, CMD_SCALE4,  // window enlarged 1-4 times
  // Music and effect volume, 0 % to 100 % in steps of 10 (recordings keep
  // these numbers, so new commands go at the end).
  CMD_MUSIC_VOLUME0, CMD_MUSIC_VOLUME100 = CMD_MUSIC_VOLUME0 + 10,
  CMD_EFFECTS_VOLUME0, CMD_EFFECTS_VOLUME100 = CMD_EFFECTS_VOLUME0 + 10,
  // Fast-forward while Tab is held or from one press to the next, and its speed.
  CMD_FF_HOLD, CMD_FF_TOGGLE, CMD_FF_SPEED2, CMD_FF_SPEED4, CMD_FF_SPEED8,
  // The key-settings screen (run below the game, by the bindings' layer).
  CMD_KEY_SETTINGS,
  // The language, by its place in the list of languages the game has.
  CMD_LANGUAGE0, CMD_LANGUAGE_LAST = CMD_LANGUAGE0 + 15,
};

enum class EventType { KeyDown, KeyUp, Close, Menu };
struct InputEvent {
  EventType type;
  int code = 0;  // key or pad button (back ends), action (the game), or menu command
};

// What the menu bar shows, rebuilt by the game from its settings.
struct MenuItemView {
  std::string caption;
  int command = -1;
  bool checked = false;
};
struct MenuView {
  std::string caption;
  bool visible = true;
  int command = -1;  // a top-level entry that acts directly (no drop-down)
  std::vector<MenuItemView> items;
};

// Everything the window shows: the client picture (473 x 406 in window mode,
// 640 x 480 in full-screen mode), the caption and the menu bar. The two
// stamps change whenever the picture, or the menus and caption, change, so a
// back end composes and shows only what is new.
struct FrameSource {
  std::function<void(Surface& client)> compose;
  std::vector<MenuView> menus;
  std::string caption;
  bool fullscreen = false;
  uint64_t pictureStamp = 0;
  uint64_t menuStamp = 0;
};

// MIDI music under one device alias, and one-shot WAVE effects.
class Audio {
 public:
  virtual ~Audio() = default;
  virtual void OpenMidi(const std::string& path) = 0;
  virtual void CloseMidi() = 0;
  virtual void PlayMidi(int fromMs) = 0;
  virtual void StopMidi() = 0;
  virtual void SeekMidiToStart() = 0;
  // "stopped", "playing" or "" when no piece is open.
  virtual std::string MidiMode() = 0;
  virtual void PlayWave(const std::string& path) = 0;
  // Amplitude factors, 0 (silent) to 1 (as made): music after the
  // synthesizer, effects before they are mixed in. Heard from the next buffer.
  virtual void SetGains(double music, double effects) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Millisecond counter; wraps around after 2^32 ms.
  virtual uint32_t Millis() = 0;
  // Appends the input events that arrived since the last call.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
  // Called between polls of a wait; may sleep up to 1 ms.
  virtual void Idle() = 0;
  // Called between polls of a wait that has `ms` real milliseconds left (at
  // least 1): may sleep that long, but returns as soon as input arrives. A
  // back end that cannot wait for input sleeps as Idle() does.
  virtual void IdleFor(int ms) {
    (void)ms;
    Idle();
  }
  // Offers the current picture; the back end composes it when it wants a frame.
  virtual void Present(const FrameSource& frame) = 0;
  // The picture the window shows, unscaled: the client area with the menu bar
  // above it in window mode. False when nothing has been shown yet.
  virtual bool WindowPicture(Surface& out) { return false; }
  // Screen mode switched (full screen or window).
  virtual void SetFullscreen(bool on) = 0;
  // The whole factor the window picture is enlarged by (a back end without
  // a window keeps 1); a new one takes effect in window mode.
  virtual int WindowScale() { return 1; }
  virtual void SetWindowScale(int scale) {}
  // The largest factor whose window fits the desktop's usable area (the menu
  // bar offers no more than this).
  virtual int LargestWindowScale() { return 4; }
  // True while the back end itself runs the game's clock faster than real
  // time (a recording or a replay paced with Tab held), so the window shows
  // the fast-forward mark though the game's own switch is off.
  virtual bool PacedFast() { return false; }
  virtual Audio& GetAudio() = 0;
  // Gives the keyboard and pads to the menu bar (the menu-bar action); a
  // back end without one does nothing.
  virtual void OpenMenuBar() {}
  // How the player's bindings read a key or pad button (the action code, 0
  // for none), so an open menu bar takes the player's directions, confirm
  // and cancel as well as its own keys. Empty: the default bindings.
  virtual void SetActionReader(std::function<int(int physical)> read) { (void)read; }
};

}  // namespace zv
