// Recording or watching a replay in a real window (the SDL back end on SDL's
// offscreen video driver): the game's clock moves one millisecond an idle
// call and real time only paces it. Tab held on the keyboard must pace it
// four times faster, as fast-forward does in play, and letting go must bring
// the normal pace back. The pace is read from a pretend real clock that moves
// only when the pacing sleeps on it, so a busy machine cannot change what is
// measured: the real time the pacing asks for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "sdl_test_support.h"
#include "shell/recording.h"
#include "shell/shell.h"
#include "state/game.h"

namespace zv {
namespace {

using namespace sdltest;

// Real time as the pacing sees it: stands still until the pacing sleeps.
struct PretendRealTime {
  int64_t nowUs = 1'000'000;
  InputTape::RealTime Clock() {
    return {[this] { return nowUs; }, [this](int64_t us) { nowUs += us; }};
  }
};

void PushKey(SDL_Window* window, SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
}

TEST(SdlPacedClock, TabHeldPacesRecordingAndReplayFourTimesFaster) {
  for (const InputTape::Mode mode : {InputTape::Mode::Record, InputTape::Mode::Replay}) {
    const char* what = mode == InputTape::Mode::Record ? "recording" : "replay";
    ScratchFolder dir{"paced"};
    ScopedEnv env{{"SDL_VIDEODRIVER", "offscreen"}};
    SdlOptions opt;
    opt.noAudio = true;
    opt.scale = 1;
    std::string error;
    std::unique_ptr<Platform> platform = CreateSdlPlatform(opt, error);
    ASSERT_TRUE(platform) << error;
    SDL_Window* window = SdlWindowOf(*platform);
    ASSERT_TRUE(window);

    // The window's path: the tape keeps its own clock and paces it.
    InputTape tape(*platform, mode, true);
    PretendRealTime real;
    tape.SetRealTime(real.Clock());
    if (mode == InputTape::Mode::Record) {
      tape.RecordIntoMemory();
    } else {
      zv::Recording rec;
      rec.seed = 1;
      rec.endPump = 1u << 30;  // longer than this test watches
      tape.SetReplay(rec);
    }
    auto game = std::make_unique<Game>(tape, dir.path());
    game->font.Open();
    StartOptions so;
    so.seed = 1;
    so.forceScreenMode = 1;
    tape.ApplyToStart(so);
    StartUp(*game, so);

    // Game milliseconds per real millisecond over a one-second wait, with
    // Tab pressed (or let go) on the keyboard just before it.
    auto pace = [&](int tab) {
      if (tab >= 0) PushKey(window, SDLK_TAB, tab == 1);
      const uint32_t game0 = tape.Millis();
      const int64_t real0 = real.nowUs;
      WaitMs(*game, 1000);
      const double gameMs = tape.Millis() - game0, realMs = (real.nowUs - real0) / 1000.0;
      return realMs > 0 ? gameMs / realMs : 1e9;
    };
    struct Step { int tab; double want; const char* what; };
    const Step steps[] = {{-1, 1.0, "Tab up"}, {1, 4.0, "Tab held"}, {-1, 4.0, "Tab still held"},
                          {0, 1.0, "Tab let go"}, {1, 4.0, "Tab held again"}};
    for (const Step& s : steps) {
      EXPECT_NEAR(pace(s.tab), s.want, s.want * 0.01) << what << ", " << s.what;
      // The window says so: the mark after the caption while it runs faster.
      const std::string caption = SDL_GetWindowTitle(window);
      EXPECT_EQ(caption.find(kFastForwardMark) != std::string::npos, s.want > 1.0)
          << what << ", " << s.what << ": caption '" << caption << "'";
    }
    // The game itself saw nothing of Tab: its own clock is the tape's, so a
    // replay's pumps stay where the recording's were.
    EXPECT_FALSE(game->fastForwardAllowed) << what;
    for (int16_t f : game->KeyFlags) EXPECT_EQ(f, 0) << what;
    if (mode == InputTape::Mode::Record) {
      EXPECT_TRUE(tape.recording().events.empty()) << "Tab is not recorded";
    }
    game.reset();
  }
}

}  // namespace
}  // namespace zv
