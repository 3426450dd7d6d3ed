// Music and effects on the real audio path: SDL's disk audio driver, the real
// FluidSynth and General MIDI SoundFont, and the game's own music routines
// and one-second loop check, on a clock that is the sound itself. Every check
// reads the samples the driver wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "platform/sdl/sdl_platform.h"
#include "sdl_test_support.h"
#include "shell/handlers.h"
#include "shell/shell.h"
#include "state/game.h"
#include "state/settings.h"

namespace zv {
namespace {

using namespace sdltest;

// Quieter than this is silence (about -60 dB of full scale).
constexpr int kQuiet = 33;
// One mixer buffer: a request takes effect at the next one.
constexpr double kBufferMs = 512 * 1000.0 / SdlAudio::kRate;

// An organ chord held for `ms` milliseconds; the track ends as the chord does.
void WriteChord(const std::string& path, int ms) {
  int end = ms * 960 / 1000;
  MidiTrack t;
  t.At(0, {0xC0, 16}).At(0, {0x90, 60, 100}).At(0, {0x90, 64, 100}).At(0, {0x90, 67, 100});
  t.At(end, {0x80, 60, 0}).At(end, {0x80, 64, 0}).At(end, {0x80, 67, 0});
  ASSERT_TRUE(t.Write(path, end));
}

class SdlAudioTest : public ::testing::Test {
 protected:
  explicit SdlAudioTest(const std::string& dataDir = "") : game(platform, dataDir.empty() ? dir.path() : dataDir) {}
  void SetUp() override {
    ASSERT_TRUE(platform.Opened()) << platform.note;
    InstallHooks(game);
    // The window timer runs from here, as after start-up.
    game.timerStarted = true;
    game.lastTimerTick = platform.Millis();
  }
  Recording Finish() { return platform.Finish(); }
  StampedAudio& Requests() { return platform.Stamped(); }

  ScratchFolder dir{"audio"};
  SoundClockPlatform platform{dir.path()};
  Game game;
};

TEST_F(SdlAudioTest, AFinishedPieceStartsAgainWithinOneLoopCheck) {
  WriteChord(dir.File("bg01.mid"), 1500);
  PlayBgm(game, bgm::Title);
  size_t start = platform.Frame();
  WaitMs(game, 7000);
  std::vector<uint64_t> restarts = Requests().At("play from 0");
  Recording r = Finish();
  size_t end = start + FramesOf(7000);
  ASSERT_GE(r.Frames(), end);

  size_t onset = r.FirstLoud(start, kQuiet);
  EXPECT_LE(MsOf(onset - start), 50) << "the piece starts late";
  // The piece lasts 1.5 s and the check runs every second: it must be heard
  // again at the first check after its end, so no gap reaches a second.
  double gapMs = MsOf(r.LongestQuiet(onset, end, kQuiet));
  EXPECT_LT(gapMs, 1000 + kBufferMs) << "silence between two plays of the piece";
  EXPECT_GE(restarts.size(), 3u) << "a 1.5 s piece starts again every 2 s";
  for (uint64_t f : restarts) {
    EXPECT_LE(MsOf(r.FirstLoud(f, kQuiet) - f), 50) << "restart at " << MsOf(f) << " ms is heard late";
  }
  std::printf("[ loop ] longest silence %.0f ms, %zu restarts\n", gapMs, restarts.size());
}

TEST_F(SdlAudioTest, StoppedMusicStaysSilentAndAnEffectMixesIn) {
  WriteChord(dir.File("bg01.mid"), 20000);
  // A 0.2 s square wave at 441 Hz, louder than the music.
  std::vector<int16_t> tone(FramesOf(200));
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 50) % 2 ? 8000 : -8000;
  ASSERT_TRUE(WriteWave(dir.File("s03.wav"), tone));

  PlayBgm(game, bgm::Title);
  size_t start = platform.Frame();
  WaitMs(game, 1000);
  size_t withMusic = platform.Frame();
  PlaySe(game, se::Confirm);
  WaitMs(game, 500);
  StopMidi(game);
  size_t stopped = platform.Frame();
  WaitMs(game, 3000);
  size_t silentEffect = platform.Frame();
  PlaySe(game, se::Confirm);
  WaitMs(game, 500);
  Recording r = Finish();
  ASSERT_GE(r.Frames(), silentEffect + tone.size());

  // The music plays.
  double music = r.Rms(start + FramesOf(300), withMusic);
  EXPECT_GT(music, 300) << "no music";
  // The effect is added to the music: what is left when the effect is taken
  // away is the music going on at its level.
  double sum = 0;
  for (size_t i = 0; i < tone.size() * 2; ++i) {
    double rest = double(r.s[withMusic * 2 + i]) - tone[i / 2];
    sum += rest * rest;
  }
  double rest = std::sqrt(sum / double(tone.size() * 2));
  EXPECT_GT(rest, music * 0.5) << "the effect replaced the music";
  EXPECT_LT(rest, music * 1.5) << "the effect is not in the mix";
  // After a stop the music falls silent and the loop check leaves it so.
  EXPECT_LE(r.Peak(stopped + FramesOf(1000), silentEffect), kQuiet) << "music after the stop";
  EXPECT_TRUE(Requests().At("play from 0").empty());
  // Over silence the effect comes out sample for sample (give or take the
  // synthesizer's dither).
  for (size_t i = 0; i < tone.size() * 2; ++i)
    ASSERT_NEAR(r.s[silentEffect * 2 + i], tone[i / 2], 2) << "sample " << i;
  std::printf("[ mix ] music RMS %.0f, music under the effect %.0f\n", music, rest);
}

TEST_F(SdlAudioTest, MusicSwitchedOffIsSilentUntilANewPieceAfterSwitchingOn) {
  WriteChord(dir.File("bg01.mid"), 20000);
  PlayBgm(game, bgm::Title);
  WaitMs(game, 500);
  MenuCommand(game, CMD_BGM_OFF);
  size_t off = platform.Frame();
  WaitMs(game, 1500);
  PlayBgm(game, bgm::Title);  // while off: nothing
  WaitMs(game, 1500);
  MenuCommand(game, CMD_BGM_ON);
  WaitMs(game, 1500);  // switching on does not restart the piece
  size_t on = platform.Frame();
  PlayBgm(game, bgm::Title);
  WaitMs(game, 500);
  Recording r = Finish();
  ASSERT_GE(r.Frames(), on + FramesOf(500));
  EXPECT_GT(r.Rms(off - FramesOf(300), off), 300) << "no music before switching off";
  EXPECT_LE(r.Peak(off + FramesOf(1000), on), kQuiet) << "music while switched off";
  EXPECT_LE(MsOf(r.FirstLoud(on, kQuiet) - on), 50) << "a new piece after switching on is not heard";
}

// The volumes from the menu bar, heard from the next buffer on: the music's
// level scales after the synthesizer and the effect's before mixing, each on
// its own. 50 % is 6 dB below 100 % and 0 % is silence.
TEST_F(SdlAudioTest, MusicAndEffectVolumesAreGainsOfTheirOwn) {
  WriteChord(dir.File("bg01.mid"), 60000);
  std::vector<int16_t> tone(FramesOf(300));
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 50) % 2 ? 8000 : -8000;
  ASSERT_TRUE(WriteWave(dir.File("s03.wav"), tone));
  PlayBgm(game, bgm::Title);
  WaitMs(game, 1500);  // the organ and its reverb settle

  // Each step sets both volumes, waits a buffer, then plays the effect or
  // lets the music alone sound for one second.
  struct Step { int music, effects; bool effect; size_t set = 0, at = 0; };
  Step steps[] = {
      {100, 0, false},  // the music alone: the reference
      {50, 100, false}, // half the music; the effects' volume changes nothing of it
      {0, 100, true},   // no music: the effect alone at full volume
      {0, 50, true},    // and at half
      {0, 0, true},     // and silent
      {100, 50, false}, // the music back as it was
  };
  for (Step& st : steps) {
    st.set = platform.Frame();
    MenuCommand(game, CMD_MUSIC_VOLUME0 + st.music / 10);
    MenuCommand(game, CMD_EFFECTS_VOLUME0 + st.effects / 10);
    WaitMs(game, 0);
    st.at = platform.Frame();
    if (st.effect) PlaySe(game, se::Confirm);
    WaitMs(game, 1000);
  }
  Recording r = Finish();
  ASSERT_GE(r.Frames(), steps[5].at + FramesOf(1000));
  // Measured from one buffer after the request to the end of the step.
  const size_t lag = FramesOf(2 * kBufferMs);
  auto level = [&](const Step& st, size_t length) { return r.Rms(st.at + lag, st.at + length); };
  auto db = [](double a, double b) { return 20 * std::log10(a / b); };
  const double music100 = level(steps[0], FramesOf(1000)), music50 = level(steps[1], FramesOf(1000));
  ASSERT_GT(music100, 300) << "no music";
  EXPECT_NEAR(db(music50, music100), -6.02, 0.5) << "music at 50 %";
  EXPECT_NEAR(db(level(steps[5], FramesOf(1000)), music100), 0, 0.5) << "music back at 100 %";
  // Music at 0 % is silent after each effect (and, below, under it).
  for (int i = 2; i < 5; ++i)
    EXPECT_EQ(r.Peak(steps[i].at + tone.size() + lag, steps[i + 1].set), 0) << "music at 0 % heard in step " << i;
  // The effect's level only where it plays (the music is silent there).
  const size_t effectLength = tone.size() - lag;
  const double effect100 = level(steps[2], effectLength), effect50 = level(steps[3], effectLength);
  EXPECT_NEAR(effect100, 8000, 2) << "the effect at 100 % comes out as made";
  EXPECT_NEAR(db(effect50, effect100), -6.02, 0.5) << "effect at 50 %";
  EXPECT_EQ(r.Peak(steps[4].at, steps[5].set), 0) << "the effect at 0 % is heard";
  std::printf("[ volume ] music 50 %%: %.2f dB, effect 50 %%: %.2f dB below 100 %%\n", db(music50, music100),
              db(effect50, effect100));
}

// Every piece of the game, started the way the game starts it, is heard at once.
// The SoundFont loads while the game starts: what the game asks of the music
// meanwhile is done once it is in, and effects play from the first moment.
TEST(SdlAudioStart, MusicAskedForWhileTheSoundFontLoadsPlaysOnceItIsIn) {
  ScratchFolder dir{"audio-start"};
  WriteChord(dir.File("bg01.mid"), 20000);
  WriteChord(dir.File("bg02.mid"), 20000);
  const std::string raw = dir.File("out.raw");
  ScopedEnv env({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.c_str()}, {"SDL_DISKAUDIODELAY", "0"}});
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  uint64_t loadedAt = 0;
  {
    SdlAudio a;
    a.beforeSoundFontLoad = [&] {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return release; });
    };
    std::string note;
    ASSERT_TRUE(a.Open("/usr/share/sounds/sf2/TimGM6mb.sf2", note)) << note;
    EXPECT_EQ(a.MidiMode(), "");
    a.OpenMidi(dir.File("bg01.mid"));
    EXPECT_EQ(a.MidiMode(), "stopped");
    a.PlayMidi(0);
    EXPECT_EQ(a.MidiMode(), "playing") << "the loop check would start it again and again";
    a.StopMidi();
    EXPECT_EQ(a.MidiMode(), "stopped");
    a.OpenMidi(dir.File("bg02.mid"));  // the last piece asked for is the one that plays
    a.PlayMidi(0);
    {
      std::lock_guard<std::mutex> lock(m);
      release = true;
    }
    cv.notify_all();
    a.WaitUntilLoaded();
    loadedAt = a.MixedFrames();
    EXPECT_EQ(a.MidiMode(), "playing");
    while (a.MixedFrames() < loadedAt + FramesOf(400)) std::this_thread::yield();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The driver writes silence of its own for as long as the device starts
  // up, so the file is not lined up with the mixer: what counts is that the
  // music asked for during the loading is heard at all (nothing else sounds).
  Recording r = ReadRecording(raw);
  ASSERT_GE(r.Frames(), loadedAt + FramesOf(400));
  EXPECT_LT(r.FirstLoud(0, kQuiet), r.Frames()) << "the music asked for while loading was never heard";
}

// SDL_SOUNDFONTS is checked as --soundfont is: only a regular file that can
// be read is taken. A FIFO, a folder or a missing file gets one line and
// music stays silent; nothing waits on a FIFO (it is held open for writing
// here, so that a check that opened it would not hang but take it).
TEST(SdlAudioStart, SoundFontsFromTheEnvironmentMustBeRegularFiles) {
  ScratchFolder dir{"audio-sf-env"};
  const std::string fifo = dir.File("fifo.sf2"), folder = dir.File("folder.sf2");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const int holder = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  std::filesystem::create_directory(folder);
  const std::string good = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  struct Case {
    std::string env, want, problem;
  } cases[] = {
      {fifo, "", "SDL_SOUNDFONTS names no SoundFont that can be used (" + fifo + " is not a regular file)"},
      {folder + ":" + dir.File("none.sf2"), "", "(" + folder + " is not a regular file)"},
      {dir.File("none.sf2"), "", "(" + dir.File("none.sf2") + " does not exist)"},
      {fifo + ":" + good, good, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv env({{"SDL_SOUNDFONTS", c.env.c_str()}});
    std::string problem;
    ASSERT_EQ(FindSoundFont("", &problem), c.want) << c.env;
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.env << ": " << problem;
    }
  }
  // The game plays on: the device opens, the line is given, the music is silent.
  WriteChord(dir.File("bg01.mid"), 2000);
  const std::string raw = dir.File("out.raw");
  ScopedEnv env({{"SDL_SOUNDFONTS", fifo.c_str()}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.c_str()},
                 {"SDL_DISKAUDIODELAY", "0"}});
  {
    SdlAudio a;
    std::string note;
    ASSERT_TRUE(a.Open("", note)) << note;
    EXPECT_NE(note.find("SDL_SOUNDFONTS"), std::string::npos) << note;
    EXPECT_NE(note.find("music is silent"), std::string::npos) << note;
    a.WaitUntilLoaded();
    a.OpenMidi(dir.File("bg01.mid"));
    a.PlayMidi(0);
    const uint64_t from = a.MixedFrames();
    while (a.MixedFrames() < from + FramesOf(500)) std::this_thread::yield();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ::close(holder);
  Recording r = ReadRecording(raw);
  ASSERT_GE(r.Frames(), FramesOf(500));
  EXPECT_EQ(r.FirstLoud(0, kQuiet), r.Frames()) << "music played from a SoundFont nobody asked for";
}

class SdlMusicFiles : public SdlAudioTest {
 protected:
  SdlMusicFiles() : SdlAudioTest(ZV_TEST_DATA_DIR) {}
};

TEST_F(SdlMusicFiles, EveryPieceIsHeardWithin50Milliseconds) {
  std::vector<std::pair<int, size_t>> starts;
  for (int n : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
    PlayBgm(game, n);
    starts.push_back({n, platform.Frame()});
    WaitMs(game, 300);
    CloseMidi(game);
    WaitMs(game, 5000);  // the reverb dies away
  }
  Recording r = Finish();
  for (size_t i = 0; i < starts.size(); ++i) {
    auto [n, start] = starts[i];
    ASSERT_GE(r.Frames(), start + FramesOf(300));
    // Before the first piece there is only the recording's own marker.
    if (i > 0) {
      EXPECT_LE(r.Peak(start - FramesOf(500), start), kQuiet) << "music " << n << ": the one before still sounds";
    }
    double onsetMs = MsOf(r.FirstLoud(start, kQuiet) - start);
    EXPECT_LE(onsetMs, 50) << "music " << n << " (" << BgmFile(n) << ") starts late";
    std::printf("[ onset ] music %2d %s: %.1f ms\n", n, BgmFile(n).c_str(), onsetMs);
  }
}

// The opening on the real data, every message answered at once, on the sound
// clock: up to two seconds after the hero has pushed the rock up (the rock
// push effect started every second frame over the title's music, which plays
// on). With effects switched off the same run gives the music alone.
struct OpeningRun {
  Recording r;                   // from the start of the opening on
  std::vector<uint64_t> pushes;  // where the rock push effect was started
};

OpeningRun RunOpeningPastTheRock(bool effects) {
  ScratchFolder dir{"opening"};
  // The real pictures, maps and sounds; settings and saves of its own.
  for (const auto& e : std::filesystem::directory_iterator(ZV_TEST_DATA_DIR)) {
    std::string file = e.path().filename().string();
    if (file.ends_with(".zv1") || file == "opti.dat") continue;
    std::error_code ec;
    std::filesystem::create_symlink(e.path(), dir.File(file), ec);
  }
  OpeningRun run;
  SoundClockPlatform platform{dir.path()};
  EXPECT_TRUE(platform.Opened()) << platform.note;
  if (!platform.Opened()) return run;
  Game g(platform, dir.path());
  StartOptions opt;
  opt.seed = 1;
  StartUp(g, opt);
  g.Settings[setting::Effects] = effects ? kSoundOn : kSoundOff;
  g.GameState = StateOpening;
  // The title's music plays on into the opening.
  PlayBgm(g, bgm::Title);
  // The mixer ran freely while the SoundFont loaded, for however long that
  // took: the runs are lined up at the start of the opening.
  const uint64_t start = platform.Frame();
  int64_t pushedAt = -1;
  platform.onPoll = [&](std::vector<InputEvent>& out) {
    if (g.ViewX == 35 && g.ViewY == 2 && g.SceneActorY == 49 && pushedAt < 0) pushedAt = platform.Frame();
    if (pushedAt >= 0 && platform.Frame() > uint64_t(pushedAt) + FramesOf(2000)) {
      out.push_back({EventType::Close});
    } else if ((g.Waiting.kind == WaitKind::Message || g.Waiting.kind == WaitKind::Scene) && g.Waiting.keyWait &&
               g.KeyFlags[key::Confirm] == 0) {
      out.push_back({EventType::KeyDown, VK_Z});
    } else if (platform.Millis() > 5 * 60 * 1000) {
      out.push_back({EventType::Close});  // stuck: the checks below say so
    }
  };
  try {
    OpeningScene(g);
  } catch (const QuitGame&) {
  }
  platform.onPoll = nullptr;
  for (uint64_t f : platform.Stamped().At("wave s15.wav")) run.pushes.push_back(f - start);
  if (effects) {
    EXPECT_EQ(run.pushes.size(), 28u) << "the rock push is not where it was";
  }
  run.r = platform.Finish();
  run.r.s.erase(run.r.s.begin(), run.r.s.begin() + static_cast<long>(std::min(run.r.s.size(), size_t(2 * start))));
  return run;
}

double Db(double rms) { return 20 * std::log10(std::max(rms, 1e-3) / 32768); }

// Writes frames [from, to) of a recording as a WAVE file, when sounds are
// asked for (ZV_SOUNDS), into sounds/ under the working folder (the build).
void KeepSound(const Recording& r, size_t from, size_t to, const std::string& name) {
  const char* ask = std::getenv("ZV_SOUNDS");
  if (!ask || !*ask || std::string(ask) == "0") return;
  std::filesystem::create_directories("sounds");
  std::vector<uint8_t> f;
  to = std::min(to, r.Frames());
  auto le = [&](uint32_t x, int n) {
    for (int i = 0; i < n; ++i) f.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  uint32_t data = static_cast<uint32_t>((to - from) * 4);
  for (char c : std::string("RIFF")) f.push_back(static_cast<uint8_t>(c));
  le(36 + data, 4);
  for (char c : std::string("WAVEfmt ")) f.push_back(static_cast<uint8_t>(c));
  le(16, 4); le(1, 2); le(2, 2); le(SdlAudio::kRate, 4); le(SdlAudio::kRate * 4, 4); le(4, 2); le(16, 2);
  for (char c : std::string("data")) f.push_back(static_cast<uint8_t>(c));
  le(data, 4);
  for (size_t i = from * 2; i < to * 2; ++i) le(static_cast<uint16_t>(r.s[i]), 2);
  std::ofstream out("sounds/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  std::printf("[ sound ] %s\n", ("sounds/" + name).c_str());
}

TEST(SdlEffectLevels, TheRockPushSitsAtTheLevelOfTheMusicAroundIt) {
  OpeningRun with = RunOpeningPastTheRock(true);
  OpeningRun without = RunOpeningPastTheRock(false);
  ASSERT_EQ(with.pushes.size(), 28u);
  // The push: from its first start to the end of the last, one push apart.
  size_t from = with.pushes.front();
  size_t to = with.pushes.back() + (with.pushes.back() - from) / (with.pushes.size() - 1);
  ASSERT_GE(with.r.Frames(), to + FramesOf(1000));
  ASSERT_GE(without.r.Frames(), to + FramesOf(1000));
  KeepSound(with.r, from - FramesOf(3000), to + FramesOf(1000), "rock_push.wav");
  KeepSound(without.r, from - FramesOf(3000), to + FramesOf(1000), "rock_push_music_only.wav");

  // Up to the first push both runs hear the same music at the same level
  // (not sample for sample: the synthesizer's blocks fall a little
  // differently after the free run while the SoundFont loads).
  const size_t earlier = from - FramesOf(3000);
  ASSERT_NEAR(Db(with.r.Rms(earlier, from)), Db(without.r.Rms(earlier, from)), 0.2);
  // Effect and music are unrelated sounds, so their powers add: the effect's
  // share of the mix is what the mix has over the music alone.
  double mixedPower = std::pow(with.r.Rms(from, to), 2), musicPower = std::pow(without.r.Rms(from, to), 2);
  double effect = Db(std::sqrt(std::max(mixedPower - musicPower, 0.0)));
  double under = Db(without.r.Rms(from, to));
  double around = Db(without.r.Rms(earlier, to));
  double mixed = Db(with.r.Rms(from, to));
  int peak = with.r.Peak(from, to);
  std::printf("[ rock push ] %.2f s: the effect %.1f dB RMS; the music under it %.1f dB, around it (with the 3 s "
              "before) %.1f dB; the mix %.1f dB, peak %.1f dBFS\n",
              MsOf(to - from) / 1000, effect, under, around, mixed, Db(peak));
  // At the music's level: no more over it than one piece of music may lie
  // over another, and not lost under it.
  EXPECT_LE(effect, around + 3) << "the rock push drowns the music";
  EXPECT_GE(effect, around - 8) << "the rock push is lost under the music";
  EXPECT_LT(peak, 32767) << "the mix clips";
}

}  // namespace
}  // namespace zv
