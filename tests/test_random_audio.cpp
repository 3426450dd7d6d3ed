/*
 * Tests the random-number helper and the sound layer: the bounds and seeding of RandomRange, which
 * MIDI file each music number opens and what audio calls a change of piece makes, the loop check
 * that restarts a finished piece, and sound-effect numbering and the effects switch. Each test
 * builds its own TestGame and checks the calls the headless audio records.
 */
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "data/random.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

TEST(RandomRange, StaysInBoundsAndReachesBothEnds) {
  TestGame t("rnd");
  struct Case { int lo, hi; };
  for (const Case& c : {Case{2, 3}, Case{1, 100}, Case{5, 5}, Case{-10, 10}, Case{0, 32767}}) {
    // Both start outside every case's range, so the first draw replaces them.
    int lowest = 1 << 20, highest = -(1 << 20);
    for (int i = 0; i < 20000; ++i) {
      int v = RandomRange(t.game, c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    // The ends are only required for spans of up to 101 values, where 20000 draws should hit both;
    // {5, 5} has one value, and 0..32767 is only bounds-checked.
    if (c.hi - c.lo <= 100) {
      EXPECT_EQ(lowest, c.lo);
      EXPECT_EQ(highest, c.hi);
    }
  }
}

TEST(RandomRange, SameSeedSameSequence) {
  TestGame a("rnda"), b("rndb");
  SeedRandom(a.game, 77);
  SeedRandom(b.game, 77);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomRange(a.game, 1, 100), RandomRange(b.game, 1, 100));
}

TEST(Music, NumbersFilesAndSilence) {
  TestGame t("bgm");
  t.StartUp();
  auto& calls = t.platform.audio.calls;
  struct Case { int n; const char* file; };
  for (const Case& c : {Case{1, "bg01.mid"}, Case{2, "bg03.mid"}, Case{6, "bg05.mid"}, Case{13, "bg13.mid"},
                        Case{14, "bg14.mid"}}) {
    calls.clear();
    PlayBgm(t.game, c.n);
    // Every change of piece closes twice, opens the numbered file and then plays.
    std::vector<std::string> want = {"close", "close", "open " + t.game.DataPath(c.file), "play"};
    EXPECT_EQ(calls, want) << c.n;
    EXPECT_EQ(t.game.MidiPlaying, -1);
  }
  calls.clear();
  PlayBgm(t.game, 11);
  // Piece 11 opens bg02.mid and seeks to 15 before playing.
  std::vector<std::string> want11 = {"close", "close", "open " + t.game.DataPath("bg02.mid"), "play from 15", "play"};
  EXPECT_EQ(calls, want11);
  calls.clear();
  PlayBgm(t.game, 5);  // silence: the old piece is closed, nothing is opened
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "play"}));
  EXPECT_EQ(t.platform.audio.MidiMode(), "");
  // Music switched off still closes what plays.
  PlayBgm(t.game, bgm::Title);
  t.game.Settings[setting::Music] = kSoundOff;
  calls.clear();
  // With music off, the change only closes the playing piece.
  PlayBgm(t.game, bgm::TownAndCastle);
  EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

TEST(Music, TheLoopCheckRestartsOnlyWhatShouldRepeat) {
  TestGame t("loop");
  t.StartUp();
  auto& a = t.platform.audio;
  PlayBgm(t.game, bgm::FieldLate);
  // Marks the piece as ended, so LoopBgm seeks back to the start and plays it again.
  a.FinishPiece();
  a.calls.clear();
  LoopBgm(t.game);
  EXPECT_EQ(a.calls, (std::vector<std::string>{"seek start", "play from 0"}));
  // Stopped on purpose: stays silent.
  StopMidi(t.game);
  a.calls.clear();
  LoopBgm(t.game);
  EXPECT_TRUE(a.calls.empty());
  // The ending plays its music once.
  PlayBgm(t.game, bgm::Ending);
  a.FinishPiece();
  // State 7 is the ending's state, in which a finished piece is not repeated.
  t.game.GameState = 7;
  a.calls.clear();
  LoopBgm(t.game);
  EXPECT_TRUE(a.calls.empty());
}

TEST(Music, TheWindowTimerRunsTheLoopCheckEverySecond) {
  TestGame t("timer");
  t.StartUp();
  PlayBgm(t.game, bgm::Title);
  t.platform.audio.FinishPiece();
  t.platform.audio.calls.clear();
  // Just over one second of waiting lets the window timer run the loop check at least once.
  WaitMs(t.game, 1100);
  ASSERT_FALSE(t.platform.audio.calls.empty());
  EXPECT_EQ(t.platform.audio.calls.back(), "play from 0");
}

TEST(SoundEffects, NumbersAndSwitch) {
  TestGame t("se");
  t.StartUp();
  auto& w = t.platform.audio.waves;
  // 0, 29 and -1 play nothing, while 1 and 28 below each play their numbered wave.
  for (int n : {0, 29, -1}) PlaySe(t.game, n);
  EXPECT_TRUE(w.empty());
  PlaySe(t.game, 1);
  PlaySe(t.game, 28);
  EXPECT_EQ(w, (std::vector<std::string>{"s01.wav", "s28.wav"}));
  t.game.Settings[setting::Effects] = kSoundOff;
  PlaySe(t.game, se::Confirm);
  // With effects off, no new wave is recorded.
  EXPECT_EQ(w.size(), 2u);
}

}  // namespace
}  // namespace zv
