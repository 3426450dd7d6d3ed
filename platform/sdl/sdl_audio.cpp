// Music through FluidSynth and effects through SDL, mixed in one SDL audio
// callback with a short buffer so the cursor sound is heard at once.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"

namespace zv {

// "" when `path` is a regular file that can be read, else a few words on
// what it is. It is opened without waiting, so a FIFO cannot hold the game.
static std::string SoundFontProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "does not exist";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "cannot be read";
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular ? "" : "is not a regular file";
}

std::string FindSoundFont(const std::string& option, std::string* problem) {
  if (!option.empty()) return SoundFontProblem(option).empty() ? option : "";
  // The player's list comes first; when it names files but none is usable,
  // the music stays silent rather than playing another SoundFont unasked.
  if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) {
    std::stringstream ss(env);
    std::string p, first;
    while (std::getline(ss, p, ':')) {
      if (p.empty()) continue;
      const std::string why = SoundFontProblem(p);
      if (why.empty()) return p;
      if (first.empty()) first = p + " " + why;
    }
    if (!first.empty()) {
      if (problem) *problem = "SDL_SOUNDFONTS names no SoundFont that can be used (" + first + "); music is silent";
      return "";
    }
  }
  const char* paths[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                         "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/soundfonts/default.sf2",
                         "/usr/share/sounds/sf3/default-GM.sf3"};
  for (const char* p : paths)
    if (SoundFontProblem(p).empty()) return p;
  return "";
}

namespace {
constexpr int kRate = SdlAudio::kRate;

// The ticks per quarter note of a MIDI file, read from its header.
int MidiDivision(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[14];
  if (!f.read(reinterpret_cast<char*>(h), 14) || std::memcmp(h, "MThd", 4) != 0) return 480;
  int div = (h[12] << 8) | h[13];
  return (div & 0x8000) || div == 0 ? 480 : div;
}
}  // namespace

struct SdlAudio::Impl {
  SDL_AudioDeviceID dev = 0;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::string path;
  std::map<std::string, std::vector<int16_t>> waves;  // stereo frames
  const std::vector<int16_t>* effect = nullptr;
  size_t effectPos = 0;
  std::atomic<uint64_t> mixedFrames{0};
  std::function<void()> pacer;
  // The player's volumes as amplitude factors (1 leaves the sound untouched).
  double musicGain = 1, effectsGain = 1;
  // The SoundFont loads on a thread of its own while the game starts; what
  // the game asks of the music meanwhile is kept and done once it is ready.
  std::thread loader;
  bool loading = false;
  std::condition_variable loadedCv;
  std::string wantPath;
  bool wantPlay = false;
  int wantFrom = -1;
  // Guards everything the mixer thread reads: the synthesizer, the player
  // and the effect.
  std::mutex mu;

  // The piece is over once the player's position reaches the song's length.
  // The player's own status stays "playing" for a few seconds more, while
  // the last notes ring out, which would hold up the loop.
  bool Finished() const {
    if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) return true;
    int total = fluid_player_get_total_ticks(player);
    return total > 0 && fluid_player_get_current_tick(player) >= total;
  }

  // A player that has reached its end starts over cleanly only when made anew.
  void Reload() { OpenPiece(path); }

  // A new player for the piece in `file` (none when it cannot be read).
  void OpenPiece(std::string file) {
    if (player) delete_fluid_player(player);
    player = new_fluid_player(synth);
    if (player && fluid_player_add(player, file.c_str()) != FLUID_OK) {
      delete_fluid_player(player);
      player = nullptr;
    }
    path = player ? std::move(file) : "";
  }

  void Load(const std::string& sf) {
    fluid_settings_t* set = new_fluid_settings();
    fluid_synth_t* syn = nullptr;
    std::string failed;
    if (set) {
      fluid_settings_setnum(set, "synth.sample-rate", kRate);
      fluid_settings_setnum(set, "synth.gain", 0.6);
      fluid_settings_setint(set, "synth.reverb.active", 1);
      fluid_settings_setint(set, "synth.chorus.active", 0);
      syn = new_fluid_synth(set);
    }
    if (!syn || fluid_synth_sfload(syn, sf.c_str(), 1) == FLUID_FAILED) {
      if (syn) delete_fluid_synth(syn);
      syn = nullptr;
      failed = "the SoundFont " + sf + " could not be loaded; music is silent";
    }
    {
      std::lock_guard<std::mutex> lock(mu);
      settings = set;
      synth = syn;
      loading = false;
      if (synth && !wantPath.empty()) {
        OpenPiece(wantPath);
        if (player && wantPlay) {
          if (wantFrom > 0) fluid_player_seek(player, wantFrom * MidiDivision(path) / 500);
          fluid_player_play(player);
        }
      }
      wantPath.clear();
      wantPlay = false;
      wantFrom = -1;
    }
    loadedCv.notify_all();
    if (!failed.empty()) std::fprintf(stderr, "zorvane: %s\n", failed.c_str());
  }

  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Impl*>(user);
    std::function<void()> pace;
    {
      std::lock_guard<std::mutex> lock(self->mu);
      pace = self->pacer;
    }
    if (pace) pace();
    std::lock_guard<std::mutex> lock(self->mu);
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = len / 4;
    self->mixedFrames.fetch_add(static_cast<uint64_t>(frames), std::memory_order_release);
    if (self->synth) {
      fluid_synth_write_s16(self->synth, frames, out, 0, 2, out, 1, 2);
      // The music's volume scales what the synthesizer made, reverb and all.
      if (self->musicGain != 1)
        for (int i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::lround(out[i] * self->musicGain));
    } else {
      std::memset(stream, 0, static_cast<size_t>(len));
    }
    if (self->effect) {
      const std::vector<int16_t>& e = *self->effect;
      const double gain = self->effectsGain;
      for (int i = 0; i < frames * 2 && self->effectPos < e.size(); ++i, ++self->effectPos) {
        const long v = out[i] + (gain == 1 ? e[self->effectPos] : std::lround(e[self->effectPos] * gain));
        out[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
      }
      if (self->effectPos >= e.size()) self->effect = nullptr;
    }
  }
};

SdlAudio::SdlAudio() : impl_(new Impl) {}

SdlAudio::~SdlAudio() {
  if (impl_->loader.joinable()) impl_->loader.join();
  if (impl_->dev) SDL_CloseAudioDevice(impl_->dev);
  if (impl_->player) delete_fluid_player(impl_->player);
  if (impl_->synth) delete_fluid_synth(impl_->synth);
  if (impl_->settings) delete_fluid_settings(impl_->settings);
}

bool SdlAudio::Open(const std::string& soundfontOption, std::string& note) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    note = std::string("no audio (") + SDL_GetError() + "); the game runs silently";
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  impl_->dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!impl_->dev) {
    note = std::string("no audio device (") + SDL_GetError() + "); the game runs silently";
    return false;
  }
  std::string problem;
  std::string sf = FindSoundFont(soundfontOption, &problem);
  if (!problem.empty()) {
    note = problem;
  } else if (sf.empty()) {
    note = "no General MIDI SoundFont found (install timgm6mb-soundfont or use --soundfont); music is silent";
  } else {
    // Effects play from the first moment; music once the SoundFont is in.
    impl_->loading = true;
    try {
      impl_->loader = std::thread([impl = impl_.get(), sf, gate = beforeSoundFontLoad] {
        if (gate) gate();
        impl->Load(sf);
      });
    } catch (const std::system_error&) {
      impl_->Load(sf);
    }
  }
  SDL_PauseAudioDevice(impl_->dev, 0);
  return true;
}

void SdlAudio::WaitUntilLoaded() {
  std::unique_lock<std::mutex> lock(impl_->mu);
  impl_->loadedCv.wait(lock, [this] { return !impl_->loading; });
}

void SdlAudio::OpenMidi(const std::string& path) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) return;  // a missing file only means silence
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (impl_->loading) {
    impl_->wantPath = path;
    impl_->wantPlay = false;
    impl_->wantFrom = -1;
    return;
  }
  if (!impl_->synth) return;
  impl_->OpenPiece(path);
}

void SdlAudio::CloseMidi() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (impl_->loading) {
    impl_->wantPath.clear();
    impl_->wantPlay = false;
    return;
  }
  if (!impl_->synth) return;
  if (impl_->player) {
    fluid_player_stop(impl_->player);
    delete_fluid_player(impl_->player);
    impl_->player = nullptr;
  }
  impl_->path.clear();
  fluid_synth_all_sounds_off(impl_->synth, -1);
  fluid_synth_system_reset(impl_->synth);
}

void SdlAudio::PlayMidi(int fromMs) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (impl_->loading) {
    if (!impl_->wantPath.empty()) {
      impl_->wantPlay = true;
      if (fromMs >= 0) impl_->wantFrom = fromMs;
    }
    return;
  }
  if (!impl_->player) return;
  if (fromMs >= 0) fluid_player_seek(impl_->player, fromMs * MidiDivision(impl_->path) / 500);
  if (fluid_player_get_status(impl_->player) != FLUID_PLAYER_PLAYING) fluid_player_play(impl_->player);
}

void SdlAudio::StopMidi() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (impl_->loading) {
    impl_->wantPlay = false;
    return;
  }
  if (!impl_->player) return;
  fluid_player_stop(impl_->player);
  fluid_synth_all_notes_off(impl_->synth, -1);
}

void SdlAudio::SeekMidiToStart() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (impl_->loading) {
    impl_->wantFrom = 0;
    return;
  }
  if (!impl_->player) return;
  if (impl_->Finished()) impl_->Reload();
  else fluid_player_seek(impl_->player, 0);
}

std::string SdlAudio::MidiMode() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  if (impl_->loading) return impl_->wantPath.empty() ? "" : impl_->wantPlay ? "playing" : "stopped";
  if (!impl_->player) return "";
  bool finished = impl_->Finished();
  return finished ? "stopped" : "playing";
}

void SdlAudio::PlayWave(const std::string& path) {
  if (!impl_->dev) return;
  auto it = impl_->waves.find(path);
  if (it == impl_->waves.end()) {
    std::vector<int16_t> frames;
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
      SDL_AudioCVT cvt;
      if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 2, kRate) >= 0) {
        cvt.len = static_cast<int>(len);
        std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
          int outLen = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
          frames.assign(reinterpret_cast<int16_t*>(work.data()),
                        reinterpret_cast<int16_t*>(work.data()) + outLen / 2);
        }
      }
      SDL_FreeWAV(buf);
    }
    it = impl_->waves.emplace(path, std::move(frames)).first;
  }
  if (it->second.empty()) return;
  std::lock_guard<std::mutex> lock(impl_->mu);
  // A new effect cuts off the one still playing.
  impl_->effect = &it->second;
  impl_->effectPos = 0;
}

void SdlAudio::SetGains(double music, double effects) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->musicGain = std::clamp(music, 0.0, 1.0);
  impl_->effectsGain = std::clamp(effects, 0.0, 1.0);
}

uint64_t SdlAudio::MixedFrames() const { return impl_->mixedFrames.load(std::memory_order_acquire); }

void SdlAudio::SetPacer(std::function<void()> pacer) {
  if (!impl_->dev) return;
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->pacer = std::move(pacer);
}

}  // namespace zv
