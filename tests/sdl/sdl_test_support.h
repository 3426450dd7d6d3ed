// Helpers for the tests of the SDL back end: scratch folders, environment
// settings, small MIDI and WAVE files written on the spot, and a platform
// whose clock is the sound itself, so the game and the mixer move in step.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_audio.h"

namespace zv::sdltest {

// A folder of its own for one test, removed with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("zorvane-sdl-" + name + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path_ = buf.data();
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets environment variables for the lifetime of the object, then puts the
// old values back. Unset with a null value.
class ScopedEnv {
 public:
  ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
    for (const auto& [name, value] : vars) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value) ::setenv(name, value, 1);
      else ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// One-track Standard MIDI File at 120 beats a minute, 480 ticks a beat, so
// 960 ticks are one second.
class MidiTrack {
 public:
  MidiTrack& At(int tick, std::initializer_list<uint8_t> event) {
    int delta = tick - last_;
    last_ = tick;
    uint8_t vlq[4];
    int n = 0;
    vlq[n++] = static_cast<uint8_t>(delta & 0x7F);
    while (delta >>= 7) vlq[n++] = static_cast<uint8_t>(0x80 | (delta & 0x7F));
    while (n) bytes_.push_back(vlq[--n]);
    bytes_.insert(bytes_.end(), event);
    return *this;
  }
  // Ends the track at `tick` and writes the file.
  bool Write(const std::string& path, int endTick) {
    At(endTick, {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    uint32_t len = static_cast<uint32_t>(bytes_.size());
    for (int s = 24; s >= 0; s -= 8) f.push_back(static_cast<uint8_t>(len >> s));
    f.insert(f.end(), bytes_.begin(), bytes_.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    return static_cast<bool>(out);
  }

 private:
  std::vector<uint8_t> bytes_ = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};  // 500000 us a beat
  int last_ = 0;
};

// A 44.1 kHz 16-bit stereo WAVE file with the given frames (left = right).
inline bool WriteWave(const std::string& path, const std::vector<int16_t>& mono) {
  auto le = [](std::vector<uint8_t>& v, uint32_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  uint32_t data = static_cast<uint32_t>(mono.size() * 4);
  std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
  le(f, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) f.push_back(static_cast<uint8_t>(c));
  le(f, 16, 4); le(f, 1, 2); le(f, 2, 2); le(f, 44100, 4); le(f, 44100 * 4, 4); le(f, 4, 2); le(f, 16, 2);
  for (char c : std::string("data")) f.push_back(static_cast<uint8_t>(c));
  le(f, data, 4);
  for (int16_t s : mono) {
    le(f, static_cast<uint16_t>(s), 2);
    le(f, static_cast<uint16_t>(s), 2);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  return static_cast<bool>(out);
}

// The raw stream SDL's disk driver wrote: interleaved 16-bit stereo frames.
struct Recording {
  std::vector<int16_t> s;
  size_t Frames() const { return s.size() / 2; }
  int Peak(size_t from, size_t to) const {
    int p = 0;
    for (size_t i = from * 2; i < std::min(to * 2, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
    return p;
  }
  double Rms(size_t from, size_t to) const {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from * 2; i < std::min(to * 2, s.size()); ++i, ++n) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
  }
  // First frame at or after `from` louder than `level`; Frames() if none.
  size_t FirstLoud(size_t from, int level) const {
    for (size_t i = from * 2; i < s.size(); ++i)
      if (std::abs(int(s[i])) > level) return i / 2;
    return Frames();
  }
  // The longest stretch of frames no louder than `level` between `from` and `to`.
  size_t LongestQuiet(size_t from, size_t to, int level) const {
    size_t best = 0, run = 0;
    for (size_t f = from; f < std::min(to, Frames()); ++f) {
      bool quiet = std::abs(int(s[2 * f])) <= level && std::abs(int(s[2 * f + 1])) <= level;
      run = quiet ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  }
};

inline Recording ReadRecording(const std::string& path) {
  Recording r;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  r.s.resize(raw.size() / 2);
  for (size_t i = 0; i < r.s.size(); ++i)
    r.s[i] = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) | (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
  return r;
}

constexpr size_t FramesOf(double ms) { return static_cast<size_t>(ms * SdlAudio::kRate / 1000.0); }
constexpr double MsOf(size_t frames) { return double(frames) * 1000.0 / SdlAudio::kRate; }

// The real audio back end on SDL's disk driver, wrapped so that every request
// is stamped with the mixer position at which it takes effect.
class StampedAudio : public Audio {
 public:
  void OpenMidi(const std::string& path) override { if (Stamp("open")) a_->OpenMidi(path); }
  void CloseMidi() override { if (Stamp("close")) a_->CloseMidi(); }
  void PlayMidi(int fromMs) override {
    if (Stamp(fromMs < 0 ? "play" : "play from " + std::to_string(fromMs))) a_->PlayMidi(fromMs);
  }
  void StopMidi() override { if (Stamp("stop")) a_->StopMidi(); }
  void SeekMidiToStart() override { if (Stamp("seek start")) a_->SeekMidiToStart(); }
  std::string MidiMode() override { return a_ ? a_->MidiMode() : ""; }
  void PlayWave(const std::string& path) override {
    if (Stamp("wave " + path.substr(path.find_last_of('/') + 1))) a_->PlayWave(path);
  }
  void SetGains(double music, double effects) override {
    if (Stamp("gains")) a_->SetGains(music, effects);
  }

  struct Request { std::string what; uint64_t frame; };
  std::vector<Request> requests;
  // The mixer positions of every request of one kind.
  std::vector<uint64_t> At(const std::string& what) const {
    std::vector<uint64_t> v;
    for (const auto& r : requests)
      if (r.what == what) v.push_back(r.frame);
    return v;
  }
  SdlAudio* a_ = nullptr;

 private:
  bool Stamp(const std::string& what) {
    if (!a_) return false;
    requests.push_back({what, a_->MixedFrames()});
    return true;
  }
};

// A platform for audio tests: no window, and a millisecond counter that is
// the position of the mixer. The mixer makes one buffer each time the game
// idles in a wait and none while the game runs, so a second of game time is
// exactly a second of sound, however fast or slow the machine is.
class SoundClockPlatform : public Platform {
 public:
  // Opens the audio on SDL's disk driver, writing into `folder`.
  explicit SoundClockPlatform(const std::string& folder)
      : raw_(folder + "/out.raw"),
        env_({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw_.c_str()}, {"SDL_DISKAUDIODELAY", "0"}}),
        audio_(std::make_unique<SdlAudio>()) {
    if (!audio_->Open("/usr/share/sounds/sf2/TimGM6mb.sf2", note)) {
      audio_.reset();
      return;
    }
    // Music is measured from the moment it is asked for, so the SoundFont
    // must be in first.
    audio_->WaitUntilLoaded();
    audio_->SetPacer([this] {
      std::unique_lock<std::mutex> lock(m_);
      cv_.wait(lock, [this] { return tickets_ > 0 || free_; });
      if (tickets_ > 0) --tickets_;
    });
    // The driver writes silence of its own before the mixer first runs; a
    // short known signal at a known mixer position lines the file up.
    for (size_t i = 0; i < 441; ++i) marker_.push_back(static_cast<int16_t>(1000 + (i * 37) % 2000));
    if (!WriteWave(folder + "/marker.wav", marker_)) return;
    markerFrame_ = audio_->MixedFrames();
    audio_->PlayWave(folder + "/marker.wav");
    while (Frame() < markerFrame_ + marker_.size() + 1024) Idle();
    stamped_.a_ = audio_.get();
  }
  ~SoundClockPlatform() override { Close(); }
  // Closes the device, so that the whole recording is on disk.
  void Close() {
    stamped_.a_ = nullptr;
    if (!audio_) return;
    {
      std::lock_guard<std::mutex> lock(m_);
      free_ = true;
    }
    cv_.notify_all();
    audio_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool Opened() const { return stamped_.a_ != nullptr; }

  // Closes the device and reads what it wrote, frame n of the recording
  // being mixer frame n.
  Recording Finish() {
    Close();
    Recording r = ReadRecording(raw_);
    size_t n = marker_.size();
    for (size_t f = 0; f + n <= r.Frames(); ++f) {
      bool match = true;
      // The synthesizer's dither may move a sample by one step.
      for (size_t i = 0; i < n && match; ++i)
        match = std::abs(r.s[2 * (f + i)] - marker_[i]) <= 2 && std::abs(r.s[2 * (f + i) + 1] - marker_[i]) <= 2;
      if (!match) continue;
      if (f < markerFrame_) break;
      r.s.erase(r.s.begin(), r.s.begin() + static_cast<long>(2 * (f - markerFrame_)));
      return r;
    }
    ADD_FAILURE() << "the recording does not hold the marker";
    return {};
  }

  uint32_t Millis() override { return static_cast<uint32_t>(Frame() * 1000 / SdlAudio::kRate); }
  // Input for the game, given by the test at each event pump.
  std::function<void(std::vector<InputEvent>&)> onPoll;
  void Poll(std::vector<InputEvent>& out) override {
    if (onPoll) onPoll(out);
  }
  // Lets the mixer make one buffer and waits until it has begun it; the
  // requests the game makes next take effect in the buffer after.
  void Idle() override {
    if (!audio_) return;
    uint64_t before = audio_->MixedFrames();
    {
      std::lock_guard<std::mutex> lock(m_);
      ++tickets_;
    }
    cv_.notify_all();
    while (audio_->MixedFrames() == before) std::this_thread::yield();
  }
  void Present(const FrameSource&) override {}
  void SetFullscreen(bool) override {}
  Audio& GetAudio() override { return stamped_; }
  uint64_t Frame() const { return audio_ ? audio_->MixedFrames() : 0; }
  StampedAudio& Stamped() { return stamped_; }

  std::string note;

 private:
  std::string raw_;
  ScopedEnv env_;
  std::unique_ptr<SdlAudio> audio_;
  StampedAudio stamped_;
  std::vector<int16_t> marker_;
  uint64_t markerFrame_ = 0;
  std::mutex m_;
  std::condition_variable cv_;
  int tickets_ = 0;
  bool free_ = false;
};

}  // namespace zv::sdltest
