// The real window code on SDL's offscreen video driver: the menu bar (mouse
// and keyboard), the key mapping with auto-repeat and short taps, F2 full
// screen, the close box, Escape; and what happens when there is no display.
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/surface.h"
#include "platform/sdl/sdl_platform.h"
#include "sdl_test_support.h"
#include "shell/shell.h"
#include "state/game.h"
#include "state/settings.h"

extern char** environ;

namespace zv {
namespace {

using namespace sdltest;

// The game on the real SDL back end, in a window of scale 1, silent, with a
// scratch data folder (so quitting may write its settings there).
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlOptions opt;
    opt.noAudio = true;
    opt.scale = 1;
    // Every change shown at once, so what the test reads back never depends
    // on how fast the machine runs.
    opt.presentIntervalMs = 0;
    std::string error;
    platform = CreateSdlPlatform(opt, error);
    ASSERT_TRUE(platform) << error;
    window = SdlWindowOf(*platform);
    ASSERT_TRUE(window);
    game = std::make_unique<Game>(*platform, dir.path());
    game->font.Open();
    StartOptions so;
    so.seed = 1;
    so.forceScreenMode = 1;
    StartUp(*game, so);
    Look();
  }
  void TearDown() override {
    game.reset();
    platform.reset();
  }

  // One event pump, after which the game looks at its key flags: the way
  // WaitMs hands over to a screen, without waiting.
  void Look() { WaitMs(*game, -1); }

  void Key(SDL_Keycode k, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void Tap(SDL_Keycode k) {
    Key(k, true);
    Key(k, false);
  }
  void Click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  // What the window shows now.
  Surface Shown() {
    Surface s;
    int w = 0, h = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(window)) {
      if (SDL_GetRendererOutputSize(r, &w, &h) != 0) return s;
      s.Resize(w, h);
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_XRGB8888, s.px.data(), w * 4);
    } else if (SDL_Surface* ws = SDL_GetWindowSurface(window)) {
      // The software path draws straight into the window's own buffer.
      w = ws->w; h = ws->h;
      s.Resize(w, h);
      SDL_ConvertPixels(w, h, ws->format->format, ws->pixels, ws->pitch, SDL_PIXELFORMAT_XRGB8888, s.px.data(), w * 4);
    } else {
      return s;
    }
    for (uint32_t& p : s.px) p &= 0xFFFFFF;
    if (const char* frames = std::getenv("ZV_FRAMES"); frames && *frames) {
      std::filesystem::create_directories("frames");
      SavePng("frames/sdl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png", s);
    }
    return s;
  }

  // The x ranges of the captions on the menu bar, found from their ink;
  // none when there is no bar (its light grey) at the top of the window.
  std::vector<std::pair<int, int>> Captions(const Surface& s) {
    std::vector<std::pair<int, int>> spans;
    if (s.w < 100 || s.At(s.w - 2, 1) != 0xD4D0C8) return spans;
    int gap = 99;
    for (int x = 0; x < s.w; ++x) {
      bool ink = false;
      for (int y = 2; y < 18 && !ink; ++y) ink = (s.At(x, y) & 0xFF) < 0x60;
      if (ink && gap > 8) spans.push_back({x, x});
      if (ink) spans.back().second = x;
      gap = ink ? 0 : gap + 1;
    }
    return spans;
  }
  std::pair<int, int> Caption(int k) {
    auto spans = Captions(Shown());
    return k < static_cast<int>(spans.size()) ? spans[k] : std::pair{-1, -1};
  }

  ScratchFolder dir{"window"};
  ScopedEnv env{{"SDL_VIDEODRIVER", "offscreen"}};
  std::unique_ptr<Platform> platform;
  SDL_Window* window = nullptr;
  std::unique_ptr<Game> game;
};

TEST_F(SdlWindowTest, TheMenuBarShowsItsMenusAndItsCommandsReachTheGame) {
  ASSERT_EQ(Captions(Shown()).size(), 8u) << "音楽, 効果音, メッセージスピード, 画面変更, 倍率, 早送り, 設定, 終了";
  // Mouse: open a menu by its caption, pick an entry by its row.
  struct Case { int menu, row, setting, want; };
  const Case cases[] = {{0, 1, 0, 1}, {1, 1, 1, 1}, {2, 4, 2, 4}, {2, 0, 2, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    auto [x0, x1] = Caption(c.menu);
    ASSERT_GE(x0, 0);
    Click((x0 + x1) / 2, 10);
    Look();
    // The drop-down opens below the caption's left end, one 20-pixel row an entry.
    Click(x0 + 4, 20 + 2 + 20 * c.row + 10);
    Look();
    EXPECT_EQ(game->Settings[c.setting], c.want) << "menu " << c.menu << " row " << c.row;
  }
  EXPECT_TRUE(game->bgmChecked[0]);
  EXPECT_TRUE(game->speedChecked[0]);
  // Keyboard: F10 opens the first menu, arrows move, Return picks.
  for (SDL_Keycode k : {SDLK_F10, SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}) Tap(k);
  Look();
  EXPECT_EQ(game->Settings[setting::MessageSpeed], kSpeedSlow) << "メッセージスピード, fourth entry";
  for (int16_t f : game->KeyFlags) EXPECT_EQ(f, 0) << "keys given to the menu bar reach the game";
  // A direct entry acts at once: 画面変更 switches to full screen.
  Click(Caption(3).first + 4, 10);
  Look();
  EXPECT_EQ(game->Settings[setting::ScreenMode], kScreenFull);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// With the developer's menu shown the bar holds nine captions; they move
// closer together so that the last, 終了, still stands inside the window.
TEST_F(SdlWindowTest, TheDevelopersMenuKeepsEveryCaptionInsideTheWindow) {
  game->debugMenuVisible = true;
  game->Settings[setting::MessageSpeed] = kSpeedNormal;
  Look();
  const Surface shown = Shown();
  const auto spans = Captions(shown);
  ASSERT_EQ(spans.size(), 9u);
  EXPECT_LT(spans.back().second, shown.w - 4) << "終了 runs past the window";
  // Every caption still opens its own menu: the third is the message speed.
  Click((spans[2].first + spans[2].second) / 2, 10);
  Look();
  Click(spans[2].first + 4, 20 + 2 + 20 * 0 + 10);
  Look();
  EXPECT_EQ(game->Settings[setting::MessageSpeed], kSpeedFastest);
}

// The volumes sit under the on/off entries, 100 % first; the fast-forward
// menu picks the mode and the speed. Picked with the mouse, they reach the
// game and the check marks follow; the caption shows the speed while on.
TEST_F(SdlWindowTest, VolumesAndFastForwardArePickedFromTheMenuBar) {
  auto pick = [&](int menu, int row) {
    auto [x0, x1] = Caption(menu);
    ASSERT_GE(x0, 0);
    Click((x0 + x1) / 2, 10);
    Look();
    Click(x0 + 4, 20 + 2 + 20 * row + 10);
    Look();
  };
  pick(0, 7);  // 音楽: あり, なし, 100 %, 90 %, ... 50 %
  pick(1, 12);  // 効果音: ... 0 %
  pick(5, 1);  // 早送り: 押して切替
  pick(5, 4);  // 8倍速
  EXPECT_EQ(game->musicVolume, 50);
  EXPECT_EQ(game->effectsVolume, 0);
  EXPECT_TRUE(game->fastForwardToggle);
  EXPECT_EQ(game->fastForwardSpeed, 8);
  EXPECT_EQ(game->Settings[setting::Music], kSoundOn) << "the on/off switch is a setting of its own";
  Tap(SDLK_TAB);
  Look();
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "ZORVANE Ver1.1 ▶▶ 8×");
  // The music menu open, for looking at.
  Click((Caption(0).first + Caption(0).second) / 2, 10);
  Look();
  Surface open = Shown();
  EXPECT_GT(open.h, 20 + 13 * 20) << "the whole drop-down fits in the window";
}

// SDL's offscreen display is 1024 x 768: a window twice the game's size
// (946 x 852) is already too tall. A larger scale asked for falls back to the
// largest that fits, the 倍率 menu offers no more, a larger one picked is not
// taken, and the window lies wholly on the display.
TEST(SdlWindowScale, OnlyScalesThatFitTheDesktopAreUsed) {
  ScopedEnv env{{"SDL_VIDEODRIVER", "offscreen"}};
  for (int asked : {3, 8, 1}) {
    SdlOptions opt;
    opt.noAudio = true;
    opt.scale = asked;
    opt.presentIntervalMs = 0;
    std::string error;
    auto platform = CreateSdlPlatform(opt, error);
    ASSERT_TRUE(platform) << error;
    SDL_Window* window = SdlWindowOf(*platform);
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    ASSERT_EQ(screen.h, 768) << "the offscreen driver's display changed; this case needs a screen below 852 rows";
    EXPECT_EQ(platform->WindowScale(), 1) << "asked for " << asked;
    EXPECT_EQ(platform->LargestWindowScale(), 1);
    platform->SetWindowScale(2);
    EXPECT_EQ(platform->WindowScale(), 1) << "a scale that does not fit was taken";
    int x, y, w, h;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_GE(x, screen.x);
    EXPECT_GE(y, screen.y);
    EXPECT_LE(x + w, screen.x + screen.w);
    EXPECT_LE(y + h, screen.y + screen.h);
    ScratchFolder dir("scale");
    Game game(*platform, dir.path());
    StartOptions so;
    so.seed = 1;
    so.forceScreenMode = 1;
    StartUp(game, so);
    FrameSource f = BuildFrameSource(game);
    auto menu = std::find_if(f.menus.begin(), f.menus.end(), [](const MenuView& m) { return m.caption == "倍率"; });
    ASSERT_NE(menu, f.menus.end());
    ASSERT_EQ(menu->items.size(), 1u) << "the 倍率 menu offers factors that do not fit";
    EXPECT_EQ(menu->items[0].caption, "1倍");
    EXPECT_TRUE(menu->items[0].checked);
  }
}

TEST_F(SdlWindowTest, KeysMapToTheirFlagsAndRepeatWhileHeld) {
  const std::pair<SDL_Keycode, int> keys[] = {{SDLK_DOWN, 2}, {SDLK_LEFT, 4}, {SDLK_RIGHT, 6},
                                              {SDLK_UP, 8},   {SDLK_x, 9},    {SDLK_z, 10}};
  for (auto [k, flag] : keys) {
    Key(k, true, false, KMOD_LSHIFT);  // shift makes no difference
    Look();
    EXPECT_EQ(game->KeyFlags[flag], 1) << SDL_GetKeyName(k);
    // A screen takes the press; the key's auto-repeat gives it another.
    game->KeyFlags[flag] = 0;
    Look();
    EXPECT_EQ(game->KeyFlags[flag], 0) << SDL_GetKeyName(k);
    Key(k, true, true);
    Look();
    EXPECT_EQ(game->KeyFlags[flag], 1) << SDL_GetKeyName(k) << " auto-repeat";
    Key(k, false);
    Look();
    EXPECT_EQ(game->KeyFlags[flag], 0) << SDL_GetKeyName(k) << " released";
    // A tap whose press and release arrive together is seen once.
    Tap(k);
    Look();
    EXPECT_EQ(game->KeyFlags[flag], 1) << SDL_GetKeyName(k) << " quick tap";
    Look();
    EXPECT_EQ(game->KeyFlags[flag], 0) << SDL_GetKeyName(k) << " quick tap";
  }
  for (SDL_Keycode k : {SDLK_a, SDLK_SPACE, SDLK_RETURN, SDLK_KP_2}) Tap(k);
  Look();
  for (int16_t f : game->KeyFlags) EXPECT_EQ(f, 0);
}

// Forwards everything to a back end and counts the game's looks for input.
class CountingPlatform : public Platform {
 public:
  explicit CountingPlatform(Platform& p) : p_(p) {}
  uint32_t Millis() override { return p_.Millis(); }
  void Poll(std::vector<InputEvent>& out) override {
    ++polls;
    p_.Poll(out);
  }
  void Idle() override { p_.Idle(); }
  void IdleFor(int ms) override { p_.IdleFor(ms); }
  void Present(const FrameSource& f) override { p_.Present(f); }
  void SetFullscreen(bool on) override { p_.SetFullscreen(on); }
  Audio& GetAudio() override { return p_.GetAudio(); }
  int polls = 0;

 private:
  Platform& p_;
};

// A game standing still sleeps through its waits and wakes for input or at
// the end, instead of looking every millisecond.
TEST_F(SdlWindowTest, AWaitSleepsUntilItIsOver) {
  CountingPlatform counting(*platform);
  game->platform = &counting;
  const uint32_t start = SDL_GetTicks();
  WaitMs(*game, 300);
  const uint32_t took = SDL_GetTicks() - start;
  game->platform = platform.get();
  EXPECT_GT(took, 300u) << "the wait ended early";
  // The wait's end and the one-second music check are all it wakes for.
  EXPECT_LE(counting.polls, 10) << "a 300 ms wait looked for input " << counting.polls << " times";
}

TEST_F(SdlWindowTest, F2SwitchesToFullScreenAndBack) {
  int w0, h0;
  SDL_GetWindowSize(window, &w0, &h0);
  EXPECT_EQ(w0, 473);
  EXPECT_EQ(h0, 406 + 20) << "the client area and the menu bar";
  Tap(SDLK_F2);
  Look();
  EXPECT_EQ(game->Settings[setting::ScreenMode], kScreenFull);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  Surface full = Shown();
  EXPECT_TRUE(Captions(full).empty()) << "no menu bar in full screen";
  Tap(SDLK_F2);
  Look();
  EXPECT_EQ(game->Settings[setting::ScreenMode], kScreenWindow);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  int w1, h1;
  SDL_GetWindowSize(window, &w1, &h1);
  EXPECT_EQ(w1, w0);
  EXPECT_EQ(h1, h0);
  Look();
  EXPECT_EQ(Captions(Shown()).size(), 8u) << "the menu bar is back";
}

TEST_F(SdlWindowTest, TheCloseBoxQuitsWithoutSavingAndEscapeSaves) {
  struct Case { const char* name; Uint32 type; Uint8 windowEvent; bool saved; };
  const Case cases[] = {{"close box", SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, false},
                        {"last window closed", SDL_QUIT, 0, false},
                        {"Escape", SDL_KEYDOWN, 0, true}};
  for (const Case& c : cases) {
    std::filesystem::remove(dir.File("opti.dat"));
    SDL_Event e{};
    e.type = c.type;
    if (c.type == SDL_WINDOWEVENT) {
      e.window.windowID = SDL_GetWindowID(window);
      e.window.event = c.windowEvent;
    } else if (c.type == SDL_KEYDOWN) {
      e.key.windowID = SDL_GetWindowID(window);
      e.key.keysym.sym = SDLK_ESCAPE;
    }
    SDL_PushEvent(&e);
    bool quit = false, saved = false;
    try {
      Look();
    } catch (const QuitGame& q) {
      quit = true;
      saved = q.savedSettings;
    }
    EXPECT_TRUE(quit) << c.name;
    EXPECT_EQ(saved, c.saved) << c.name;
    EXPECT_EQ(std::filesystem::exists(dir.File("opti.dat")), c.saved) << c.name;
  }
}

// Without a display nothing may run unseen: the platform says what failed
// and what to try, and the program stops with an error status.
TEST(SdlNoDisplay, NoWindowMeansAClearMessage) {
  ScratchFolder runtime("runtime");
  ScopedEnv env{{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr},
                {"XDG_RUNTIME_DIR", runtime.path().c_str()}};
  SdlOptions opt;
  opt.noAudio = true;
  std::string error;
  auto p = CreateSdlPlatform(opt, error);
  EXPECT_FALSE(p);
  EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
  EXPECT_NE(error.find("SDL_VIDEODRIVER"), std::string::npos) << error;
  // Asked for by name, the offscreen driver is fine.
  ScopedEnv asked{{"SDL_VIDEODRIVER", "offscreen"}};
  p = CreateSdlPlatform(opt, error);
  EXPECT_TRUE(p) << error;
}

TEST(SdlNoDisplay, TheProgramPrintsOneLineAndFails) {
  ScratchFolder dir("nodisplay");
  std::string errFile = dir.File("stderr.txt");
  // A login session without a display: a runtime folder, but no DISPLAY.
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.path()};
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 && v.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
        v.rfind("XDG_RUNTIME_DIR=", 0) != 0)
      env.push_back(v);
  }
  // A guard against the old fault (running unseen for ever), not a timing.
  std::vector<std::string> args = {"timeout", "-s", "KILL", "60", ZV_GAME_PROGRAM, "--no-audio",
                                   "--data-dir", ZV_TEST_DATA_DIR, "--save-dir", dir.path()};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  ASSERT_EQ(posix_spawnp(&pid, "timeout", &fa, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "killed: the program ran on without a display";
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(WEXITSTATUS(status), 137) << "killed: the program ran on without a display";
  std::ifstream in(errFile);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("zorvane: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("DISPLAY"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("SDL_VIDEODRIVER"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace zv
