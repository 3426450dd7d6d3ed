// Screen transitions: how long each takes, and what the player sees at every
// pause: the screen compared pixel by pixel with the pattern the effect must
// have reached by then (lines or copied rows laid down so far, the rest still
// the old screen).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "gfx/transition.h"
#include "test_field_support.h"

namespace zv {
namespace {

using test::FieldTest;
using test::TestGame;

TEST(ScreenTransition, DurationsAndUnknownModes) {
  // Each step waits 50 ms (51 on the counter); flashes wait 40 ms twice.
  struct Case { int mode; uint32_t ms; };
  const Case cases[] = {{0, 5 * 51}, {1, 5 * 51}, {2, 5 * 51}, {3, 5 * 51}, {5, 5 * 51}, {25, 5 * 51},
                        {8, 10 * 501}, {10, 10 * 501}, {13, 9 * 51}, {4, 7 * 2 * 41}, {6, 11 * 2 * 41},
                        {11, 0}, {-1, 0}, {99, 0}};
  for (const Case& c : cases) {
    TestGame t("transition");
    Surface before = t.game.MSCREEN;
    uint32_t t0 = t.platform.Millis();
    ScreenTransition(t.game, c.mode);
    EXPECT_EQ(t.platform.Millis() - t0, c.ms) << "mode " << c.mode;
    if (c.ms == 0) { EXPECT_EQ(t.game.MSCREEN.px, before.px) << "mode " << c.mode; }
  }
}

TEST(ScreenTransition, RevealsShowTheCompositionAndFadesDarken) {
  TestGame t("reveal");
  Game& g = t.game;
  g.DISPLAY.Resize(473, 417, 0x336699);
  ScreenTransition(g, 1);
  EXPECT_EQ(g.MSCREEN.At(150, 150), 0x336699u);
  EXPECT_EQ(g.MSCREEN.At(8, 8), 0xFFFFFFu);     // the frame
  EXPECT_EQ(g.MSCREEN.At(300, 150), 0u);        // outside the play area untouched
  ScreenTransition(g, 0);
  EXPECT_EQ(g.MSCREEN.At(150, 150), 0u);
  ScreenTransition(g, 3);
  EXPECT_EQ(g.MSCREEN.At(400, 380), 0x336699u);  // the whole screen
  ScreenTransition(g, 2);
  EXPECT_EQ(g.MSCREEN.At(400, 380), 0u);
  // Sound of the tremor and the ice flash.
  ScreenTransition(g, 8);
  ScreenTransition(g, 6);
  EXPECT_EQ(t.platform.audio.waves, (std::vector<std::string>{"s13.wav", "s26.wav"}));
}

// A picture of scattered colours, none of them black or white, so a pixel
// copied from or to the wrong place, or drawn over, shows.
uint32_t Noise(int x, int y, uint32_t salt) {
  uint32_t v = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^ salt;
  v *= 2654435761u;
  return ((v >> 8) & 0x7F7F7F) | 0x010101;
}
void FillNoise(Surface& s, uint32_t salt) {
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) s.At(x, y) = Noise(x, y, salt);
}

// The screen at the start of every pause of the effect: a pause starts with a
// poll at the very millisecond the previous one ended (or the first poll).
struct Pauses {
  explicit Pauses(TestGame& t) : t(t) {
    t.platform.onPoll = [this](HeadlessPlatform& p) {
      if (shots.empty() || p.Millis() == lastMs) {
        shots.push_back(this->t.game.MSCREEN);
        sounds.push_back(this->t.platform.audio.waves);
      }
      lastMs = p.Millis();
    };
  }
  ~Pauses() { t.platform.onPoll = nullptr; }
  TestGame& t;
  uint32_t lastMs = 0;
  std::vector<Surface> shots;
  std::vector<std::vector<std::string>> sounds;  // effects played before each pause
};

// Every pixel of `got` against the model; tells the first few that differ.
testing::AssertionResult Matches(const Surface& got, const std::function<uint32_t(int, int)>& want) {
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < got.h; ++y)
    for (int x = 0; x < got.w; ++x)
      if (got.At(x, y) != want(x, y) && ++wrong <= 3)
        first << " (" << x << ", " << y << ") is " << std::hex << got.At(x, y) << " not " << want(x, y) << std::dec;
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ:" << first.str();
}

// The steps done by the k-th pause of an effect whose steps run from `from` down.
std::vector<int> StepsDone(int from, size_t k) {
  std::vector<int> s;
  for (int i = 0; i <= static_cast<int>(k); ++i) s.push_back(from - i);
  return s;
}
bool OnSomeStep(const std::vector<int>& steps, int offset) {
  for (int s : steps)
    if (offset % s == 0) return true;
  return false;
}

bool OnPlayAreaFrame(int x, int y) {
  return ((x == 8 || x == 296) && y >= 8 && y <= 296) || ((y == 8 || y == 296) && x >= 8 && x <= 296);
}

struct EffectRun {
  Surface before;   // the screen before the effect
  Surface display;  // the composition it reveals
  std::vector<Surface> shots;
  std::vector<std::vector<std::string>> sounds;
};

EffectRun RunEffect(int mode, int displayW, int displayH) {
  TestGame t("transition");
  Game& g = t.game;
  FillNoise(g.MSCREEN, 1);
  g.DISPLAY.Resize(displayW, displayH);
  FillNoise(g.DISPLAY, 2);
  EffectRun r{g.MSCREEN, g.DISPLAY, {}, {}};
  Pauses pauses(t);
  ScreenTransition(g, mode);
  r.shots = pauses.shots;
  r.sounds = pauses.sounds;
  return r;
}

// Fades: a grid of lines in the play area, finer at every pause, then the frame.
TEST(TransitionFrames, GridFadesCloseInStepByStep) {
  struct Case { int mode; int from; uint32_t colour; const char* sound; };
  for (const Case& c : {Case{0, 5, 0x000000, nullptr}, Case{5, 5, 0xFFFFFF, nullptr},
                        Case{8, 10, 0xFFFFFF, "s13.wav"}, Case{10, 10, 0x000000, "s13.wav"}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    const EffectRun r = RunEffect(c.mode, 288, 288);
    ASSERT_EQ(r.shots.size(), static_cast<size_t>(c.from));
    for (size_t k = 0; k < r.shots.size(); ++k) {
      const std::vector<int> steps = StepsDone(c.from, k);
      EXPECT_TRUE(Matches(r.shots[k], [&](int x, int y) -> uint32_t {
        if (OnPlayAreaFrame(x, y)) return 0xFFFFFF;
        const bool inside = x >= 9 && x <= 296 && y >= 9 && y <= 296;
        if (inside && ((y <= 295 && OnSomeStep(steps, y - 9)) || (x <= 295 && OnSomeStep(steps, x - 9))))
          return c.colour;
        return r.before.At(x, y);
      })) << "pause " << k;
      if (c.sound) EXPECT_EQ(r.sounds[k], std::vector<std::string>{c.sound}) << "pause " << k;
      else EXPECT_TRUE(r.sounds[k].empty()) << "pause " << k;
    }
  }
}

// Reveals: rows and columns of the composition copied in a closing grid.
TEST(TransitionFrames, RevealsCopyAClosingGridOfRowsAndColumns) {
  {
    SCOPED_TRACE("mode 1, the play area");
    const EffectRun r = RunEffect(1, 288, 288);
    ASSERT_EQ(r.shots.size(), 5u);
    for (size_t k = 0; k < r.shots.size(); ++k) {
      const std::vector<int> steps = StepsDone(5, k);
      EXPECT_TRUE(Matches(r.shots[k], [&](int x, int y) -> uint32_t {
        if (OnPlayAreaFrame(x, y)) return 0xFFFFFF;
        if (x >= 8 && x <= 295 && y >= 8 && y <= 295 && (OnSomeStep(steps, y - 8) || OnSomeStep(steps, x - 8)))
          return r.display.At(x - 8, y - 8);
        return r.before.At(x, y);
      })) << "pause " << k;
    }
  }
  {
    SCOPED_TRACE("mode 3, the whole screen");
    const EffectRun r = RunEffect(3, 473, 417);
    ASSERT_EQ(r.shots.size(), 5u);
    for (size_t k = 0; k < r.shots.size(); ++k) {
      const std::vector<int> steps = StepsDone(5, k);
      EXPECT_TRUE(Matches(r.shots[k], [&](int x, int y) -> uint32_t {
        return OnSomeStep(steps, y) ? r.display.At(x, y) : r.before.At(x, y);
      })) << "pause " << k;
    }
  }
  {
    SCOPED_TRACE("mode 25, the ending's picture");
    const EffectRun r = RunEffect(25, 473, 417);
    ASSERT_EQ(r.shots.size(), 5u);
    for (size_t k = 0; k < r.shots.size(); ++k) {
      const std::vector<int> steps = StepsDone(5, k);
      EXPECT_TRUE(Matches(r.shots[k], [&](int x, int y) -> uint32_t {
        if (((x == 96 || x == 383) && y >= 46 && y <= 333) || ((y == 46 || y == 333) && x >= 96 && x <= 383))
          return 0xFFFFFF;
        const int px = x - 96, py = y - 46;
        const bool row = py >= 0 && py <= 288 && px >= 0 && px <= 287 && OnSomeStep(steps, py);
        const bool column = px >= 0 && px <= 288 && py >= 0 && py <= 287 && OnSomeStep(steps, px);
        return row || column ? r.display.At(px, py) : r.before.At(x, y);
      })) << "pause " << k;
    }
  }
}

TEST(TransitionFrames, WholeScreenBlackouts) {
  {
    SCOPED_TRACE("mode 2, rows closing in");
    const EffectRun r = RunEffect(2, 288, 288);
    ASSERT_EQ(r.shots.size(), 5u);
    for (size_t k = 0; k < r.shots.size(); ++k) {
      const std::vector<int> steps = StepsDone(5, k);
      EXPECT_TRUE(Matches(r.shots[k], [&](int x, int y) -> uint32_t {
        return OnSomeStep(steps, y) ? 0 : r.before.At(x, y);
      })) << "pause " << k;
    }
  }
  {
    SCOPED_TRACE("mode 13, a fine black grid nine times");
    const EffectRun r = RunEffect(13, 288, 288);
    ASSERT_EQ(r.shots.size(), 9u);
    for (size_t k = 0; k < r.shots.size(); ++k)
      EXPECT_TRUE(Matches(r.shots[k], [&](int x, int y) -> uint32_t {
        return x % 2 == 0 || y % 2 == 0 ? 0 : r.before.At(x, y);
      })) << "pause " << k;
  }
}

// Flashes: the map layer in the flash colour, then the field again, by turns.
TEST(TransitionFrames, FlashesAlternateColourAndField) {
  struct Case {
    int mode, times;
    uint32_t colour;
    const char* sound;   // played before the first flash, or before each
    bool soundEachTime;
  };
  const Case cases[] = {
      {4, 7, 0xFFFFFF, nullptr, false},
      {6, 11, 0x5555FF, "s26.wav", false},
      {7, 11, 0xFF5555, "s04.wav", true},
      {9, 11, 0xFF5555, nullptr, false},
  };
  FieldTest t("flash");
  Game& g = t.game;
  t.Load(2);
  t.OpenGround(2, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    t.platform.audio.waves.clear();
    BuildMapLayer(g, g.ViewX, g.ViewY);
    ComposeFieldView(g);
    const Surface field = g.MSCREEN;
    // The hero's cell on the screen: he stays on top of the flash.
    const int hx = 8 + g.HeroPxX, hy = 8 + g.HeroPxY;
    Pauses pauses(t);
    ScreenTransition(g, c.mode);
    ASSERT_EQ(pauses.shots.size(), static_cast<size_t>(2 * c.times));
    for (size_t k = 0; k < pauses.shots.size(); ++k) {
      const Surface& shot = pauses.shots[k];
      if (k % 2 == 1) {
        EXPECT_EQ(shot.px, field.px) << "pause " << k << ": the field is back";
      } else {
        EXPECT_TRUE(Matches(shot, [&](int x, int y) -> uint32_t {
          const bool hero = x >= hx && x < hx + 32 && y >= hy && y < hy + 32;
          return x >= 9 && x <= 294 && y >= 9 && y <= 294 && !hero ? c.colour : shot.At(x, y);
        })) << "pause " << k;
      }
      const size_t played = c.sound == nullptr ? 0 : c.soundEachTime ? k / 2 + 1 : 1;
      EXPECT_EQ(pauses.sounds[k], std::vector<std::string>(played, c.sound ? c.sound : ""))
          << "pause " << k;
    }
  }
}

}  // namespace
}  // namespace zv
