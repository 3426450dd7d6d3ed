// A platform without a window for tests: a virtual millisecond clock that
// moves while the game waits, scripted input, recorded audio calls, and
// frames saved as PNG when they were asked for.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zv {

class HeadlessAudio : public Audio {
 public:
  void OpenMidi(const std::string& path) override;
  void CloseMidi() override;
  void PlayMidi(int fromMs) override;
  void StopMidi() override;
  void SeekMidiToStart() override;
  std::string MidiMode() override;
  void PlayWave(const std::string& path) override;
  void SetGains(double music, double effects) override {
    musicGain = music;
    effectsGain = effects;
  }

  // Pretends the open piece has played to its end.
  void FinishPiece();

  // The requests in order, e.g. "open /d/bg01.mid", and the file names of
  // the effects played: the latest ones only, at least kLogKept and never
  // more than twice that, so hours of play without a window keep no more
  // memory than the first minutes.
  static constexpr size_t kLogKept = 4096;
  std::vector<std::string> calls;
  std::vector<std::string> waves;
  std::string openFile;             // "" when nothing is open
  bool playing = false;
  // The gains last set (as a real back end would apply them).
  double musicGain = 1, effectsGain = 1;
};

// Frames for looking at go to one folder, and only when one is set (the test
// program sets it when frames are asked for); empty means no frames at all.
std::string& FrameFolder();
// Writes `picture` as a PNG under the file name part of `name` (".png" added
// when missing) in the frame folder, or does nothing when there is none.
// False only when a frame was to be written and could not be.
bool SaveFramePng(const std::string& name, const Surface& picture);

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(uint32_t startMs = 0) : now_(startMs) {}

  uint32_t Millis() override { return now_; }
  void Poll(std::vector<InputEvent>& out) override;
  void Idle() override { now_ += 1; }
  void Present(const FrameSource& frame) override;
  void SetFullscreen(bool on) override { fullscreen = on; }
  // The client picture (this back end draws no menu bar).
  bool WindowPicture(Surface& out) override {
    out = Capture();
    return out.w > 0;
  }
  int WindowScale() override { return scale; }
  void SetWindowScale(int s) override { scale = s; }
  Audio& GetAudio() override { return audio; }

  // Input scheduled at a virtual time (delivered by the first poll at or after it).
  void KeyAt(uint32_t ms, int key, bool down);
  // Press and release: down at `ms`, up 30 ms later.
  void TapAt(uint32_t ms, int key);
  void MenuAt(uint32_t ms, int command);
  void CloseAt(uint32_t ms);
  // Input pushed straight away (for callbacks).
  void Push(const InputEvent& e) { pending_.push_back(e); }
  // Called at every poll, before scheduled input is delivered; it may look at
  // the game and push input.
  std::function<void(HeadlessPlatform&)> onPoll;
  // Ends a run that never quits: once the virtual clock passes the deadline
  // every poll reports the close box.
  void SetDeadline(uint32_t ms) { deadline_ = ms; hasDeadline_ = true; }

  // Composes the picture the window would show now.
  Surface Capture();
  // Saves the picture the window shows now for looking at: see SaveFramePng.
  bool SaveFrame(const std::string& name);

  void Advance(uint32_t ms) { now_ += ms; }

  HeadlessAudio audio;
  bool fullscreen = false;
  int scale = 1;
  std::function<void(Surface&)> lastCompose;
  uint64_t polls = 0;

 private:
  struct Scheduled {
    uint32_t at;
    InputEvent e;
  };
  void Schedule(uint32_t ms, const InputEvent& e);
  uint32_t now_;
  uint32_t deadline_ = 0;
  bool hasDeadline_ = false;
  std::vector<Scheduled> script_;
  std::deque<InputEvent> pending_;
};

}  // namespace zv
