// Music and effects on the real audio path: SDL's disk audio driver, the real
// FluidSynth and General MIDI SoundFont, and the game's own music routines
// and one-second loop check, on a clock that is the sound itself. Every check
// reads the samples the driver wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "audio/audio.h"
#include "game.h"
#include "shell/shell.h"
#include "platform/sdl/sdl_platform.h"
#include "sdl_test_support.h"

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
  PlayBgm(game, 1);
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

  PlayBgm(game, 1);
  size_t start = platform.Frame();
  WaitMs(game, 1000);
  size_t withMusic = platform.Frame();
  PlaySe(game, 3);
  WaitMs(game, 500);
  StopMidi(game);
  size_t stopped = platform.Frame();
  WaitMs(game, 3000);
  size_t silentEffect = platform.Frame();
  PlaySe(game, 3);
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
  PlayBgm(game, 1);
  WaitMs(game, 500);
  MenuCommand(game, CMD_BGM_OFF);
  size_t off = platform.Frame();
  WaitMs(game, 1500);
  PlayBgm(game, 1);  // while off: nothing
  WaitMs(game, 1500);
  MenuCommand(game, CMD_BGM_ON);
  WaitMs(game, 1500);  // switching on does not restart the piece
  size_t on = platform.Frame();
  PlayBgm(game, 1);
  WaitMs(game, 500);
  Recording r = Finish();
  ASSERT_GE(r.Frames(), on + FramesOf(500));
  EXPECT_GT(r.Rms(off - FramesOf(300), off), 300) << "no music before switching off";
  EXPECT_LE(r.Peak(off + FramesOf(1000), on), kQuiet) << "music while switched off";
  EXPECT_LE(MsOf(r.FirstLoud(on, kQuiet) - on), 50) << "a new piece after switching on is not heard";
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

}  // namespace
}  // namespace zv
