#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace zv {

class SdlAudio : public Audio {
 public:
  SdlAudio();
  ~SdlAudio() override;
  // Opens the device and the synthesizer. Returns false without a device;
  // `note` then (or when only the SoundFont is missing) says what is silent.
  // The SoundFont loads in the background: music asked for meanwhile starts
  // once it is in, and a SoundFont that fails to load is told then.
  bool Open(const std::string& soundfontOption, std::string& note);
  // Blocks until the SoundFont has loaded (or failed to).
  void WaitUntilLoaded();

  void OpenMidi(const std::string& path) override;
  void CloseMidi() override;
  void PlayMidi(int fromMs) override;
  void StopMidi() override;
  void SeekMidiToStart() override;
  std::string MidiMode() override;
  void PlayWave(const std::string& path) override;
  void SetGains(double music, double effects) override;

  // Sample frames the mixer has produced since the device opened: a clock
  // that follows the sound itself.
  uint64_t MixedFrames() const;
  // Called by the mixer thread before each buffer, with the device free, so
  // that a caller can let the sound move on one buffer at a time (pass an
  // empty function to let it run freely again).
  void SetPacer(std::function<void()> pacer);
  static constexpr int kRate = 44100;
  // Runs on the loading thread before the SoundFont is read (a test holds
  // the loading back with it to see what the game may ask meanwhile).
  std::function<void()> beforeSoundFontLoad;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class NullAudio : public Audio {
 public:
  void OpenMidi(const std::string&) override {}
  void CloseMidi() override {}
  void PlayMidi(int) override {}
  void StopMidi() override {}
  void SeekMidiToStart() override {}
  std::string MidiMode() override { return ""; }
  void PlayWave(const std::string&) override {}
  void SetGains(double, double) override {}
};

}  // namespace zv
