// The SDL back end's input on SDL's dummy video driver, through the player's
// bindings as the program has them: game pads through a virtual controller
// (plugged in and out while running), remapped keys, and F12 saving the
// picture the window shows, menu bar included.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/surface.h"
#include "platform/bound_input.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/shell.h"
#include "state/game.h"
#include "state/keys.h"
#include "sdl_test_support.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Environment variables set for one test and put back afterwards.
class Env {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value.c_str(), 1);
  }
  ~Env() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_AUDIODRIVER", "dummy");
    // The dummy window never has the focus; pads must still be heard.
    env.Set("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    SdlOptions opt;
    opt.noAudio = true;
    opt.scale = 1;
    std::string error;
    sdl = CreateSdlPlatform(opt, error);
    ASSERT_TRUE(sdl) << error;
    platform = std::make_unique<BoundInput>(*sdl);
  }
  void TearDown() override {
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    platform.reset();
    sdl.reset();
  }

  // Plugs in a virtual pad with SDL's standard button layout and returns its
  // joystick, opened so the test can move its buttons and sticks.
  SDL_Joystick* PlugIn() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    Poll();
    return j;
  }
  void PullOut(SDL_Joystick* j) {
    SDL_JoystickID id = SDL_JoystickInstanceID(j);
    SDL_JoystickClose(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

  std::vector<InputEvent> Poll() {
    std::vector<InputEvent> out;
    platform->Poll(out);
    return out;
  }
  // First and last key event for `code` in `ev` ("+" down, "-" up, "" none):
  // a slow machine may see extra repeats in between, never other orders.
  static std::string Edges(const std::vector<InputEvent>& ev, int code) {
    std::string first, last;
    for (const InputEvent& e : ev) {
      if (e.type != EventType::KeyDown && e.type != EventType::KeyUp) continue;
      if (e.code != code) continue;
      std::string s = e.type == EventType::KeyDown ? "+" : "-";
      if (first.empty()) first = s;
      last = s;
    }
    return first + last;
  }

  static void PushKey(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }

  Env env;
  std::unique_ptr<Platform> sdl;          // the back end
  std::unique_ptr<BoundInput> platform;   // the default bindings over it
};

TEST_F(SdlInput, PadButtonsAndStickAreTheGameKeys) {
  SDL_Joystick* pad = PlugIn();
  struct Case { const char* what; int button; int axis; int value; int key; };
  const Case cases[] = {
      {"A", SDL_CONTROLLER_BUTTON_A, -1, 0, VK_Z},
      {"B", SDL_CONTROLLER_BUTTON_B, -1, 0, VK_X},
      {"Back", SDL_CONTROLLER_BUTTON_BACK, -1, 0, VK_ESCAPE},
      {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, -1, 0, VK_TAB},
      {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0, VK_UP},
      {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0, VK_DOWN},
      {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0, VK_LEFT},
      {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, 0, VK_RIGHT},
      {"stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -32768, VK_LEFT},
      {"stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, VK_RIGHT},
      {"stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -32768, VK_UP},
      {"stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 32767, VK_DOWN},
  };
  for (const Case& c : cases) {
    auto set = [&](bool on) {
      if (c.button >= 0) SDL_JoystickSetVirtualButton(pad, c.button, on ? 1 : 0);
      else SDL_JoystickSetVirtualAxis(pad, c.axis, static_cast<Sint16>(on ? c.value : 0));
    };
    set(true);
    std::vector<InputEvent> down = Poll();
    set(false);
    std::vector<InputEvent> up = Poll();
    EXPECT_EQ(Edges(down, c.key), "++") << c.what;
    EXPECT_EQ(Edges(up, c.key), "--") << c.what;
    // Nothing else was pressed.
    for (const InputEvent& e : down) EXPECT_EQ(e.code, c.key) << c.what;
  }
  // A stick resting a little off centre is no arrow.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 8000);
  EXPECT_TRUE(Poll().empty());
}

TEST_F(SdlInput, PadsComeAndGoWhileTheGameRuns) {
  // Pulled out while an arrow is held: the arrow is let go, as a key would be.
  SDL_Joystick* pad = PlugIn();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  EXPECT_EQ(Edges(Poll(), VK_RIGHT), "++");
  PullOut(pad);
  EXPECT_EQ(Edges(Poll(), VK_RIGHT), "--");
  // A pad plugged in afterwards works, and so does a second one beside it.
  SDL_Joystick* again = PlugIn();
  SDL_Joystick* second = PlugIn();
  SDL_JoystickSetVirtualButton(again, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(Edges(Poll(), VK_Z), "++");
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
  EXPECT_EQ(Edges(Poll(), VK_X), "++");
  // Held on both: released only when both let go.
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 1);
  Poll();
  SDL_JoystickSetVirtualButton(again, SDL_CONTROLLER_BUTTON_A, 0);
  EXPECT_EQ(Edges(Poll(), VK_Z), "");
  PullOut(second);
  std::vector<InputEvent> ev = Poll();
  EXPECT_EQ(Edges(ev, VK_Z), "--");
  EXPECT_EQ(Edges(ev, VK_X), "--");
  PullOut(again);
}

TEST_F(SdlInput, StartOpensTheMenuBarAndThePadWorksInIt) {
  FrameSource f;
  f.compose = [](Surface& s) { s.Resize(473, 406); };
  f.caption = "ZORVANE Ver1.1";
  f.menus.push_back({"音楽", true, -1, {{"あり", CMD_BGM_ON, true}, {"なし", CMD_BGM_OFF, false}}});
  f.menus.push_back({"終了", true, CMD_QUIT, {}});
  platform->Present(f);
  SDL_Joystick* pad = PlugIn();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  EXPECT_TRUE(Poll().empty());
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
  Poll();
  // Down to "なし", A chooses it; the game sees the command, not the keys.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  std::vector<InputEvent> ev = Poll();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  for (const InputEvent& e : Poll()) ev.push_back(e);
  ASSERT_FALSE(ev.empty());
  int menus = 0;
  for (const InputEvent& e : ev) {
    if (e.type == EventType::Menu) {
      EXPECT_EQ(e.code, CMD_BGM_OFF);
      ++menus;
    }
    EXPECT_NE(e.type, EventType::KeyDown) << e.code;
  }
  EXPECT_EQ(menus, 1);
  // The menu bar closed: A is Z for the game again.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  Poll();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(Edges(Poll(), VK_Z), "++");
}

// Keys of the player's choice in the real window: Return bound to confirm
// sets the game's confirm flag and Z no longer does; the menu bar opens with
// the key chosen for it and takes the chosen directions and confirm.
TEST_F(SdlInput, ARemappedKeyReachesTheGameAsItsAction) {
  Bindings b = DefaultBindings();
  Bind(b, Action::Confirm, false, 13);
  Bind(b, Action::Left, false, 'J');
  Bind(b, Action::Down, false, 'S');
  Bind(b, Action::MenuBar, false, 'M');
  platform->SetBindings(b);
  Game g(*platform, ZV_TEST_DATA_DIR);
  StartUp(g, {});
  struct Case { SDL_Keycode key; int flag; int want; } cases[] = {
      {SDLK_RETURN, key::Confirm, 1}, {SDLK_z, key::Confirm, 0}, {SDLK_j, key::Left, 1},
      {SDLK_LEFT, key::Left, 0},      {SDLK_x, key::Cancel, 1},
  };
  for (const Case& c : cases) {
    PumpEvents(g);
    for (int16_t& f : g.KeyFlags) f = 0;
    PushKey(c.key, true);
    PumpEvents(g);
    EXPECT_EQ(g.KeyFlags[c.flag], c.want) << SDL_GetKeyName(c.key);
    PushKey(c.key, false);
  }
  PumpEvents(g);
  FrameSource f;
  f.compose = [](Surface& s) { s.Resize(473, 406); };
  f.caption = "ZORVANE Ver1.1";
  f.menus.push_back({"音楽", true, -1, {{"あり", CMD_BGM_ON, true}, {"なし", CMD_BGM_OFF, false}}});
  platform->Present(f);
  PushKey(SDLK_m, true);
  PushKey(SDLK_m, false);
  EXPECT_TRUE(Poll().empty());
  PushKey(SDLK_s, true);
  PushKey(SDLK_RETURN, true);
  std::vector<InputEvent> ev = Poll();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, EventType::Menu);
  EXPECT_EQ(ev[0].code, CMD_BGM_OFF);
  g.platform->SetFullscreen(false);
}

TEST_F(SdlInput, F12SavesTheWindowPictureWithItsMenuBar) {
  sdltest::ScratchFolder shots("shot");
  ASSERT_FALSE(shots.path().empty());
  const std::string pattern = shots.path();
  env.Set("XDG_PICTURES_DIR", pattern);
  Game g(*platform, ZV_TEST_DATA_DIR);
  g.font.Open();
  StartUp(g, {});
  struct Case { int mode; int w, h; };
  for (const Case& c : {Case{1, 473, 426}, Case{0, 640, 480}}) {
    ApplyScreenMode(g, c.mode);
    PumpEvents(g);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&key);
    testing::internal::CaptureStderr();
    PumpEvents(g);
    std::string said = testing::internal::GetCapturedStderr();
    std::string dir = pattern + "/zorvane";
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
    ASSERT_EQ(files.size(), 1u) << said;
    EXPECT_NE(said.find(files[0]), std::string::npos) << said;
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    ASSERT_TRUE(LoadPngRgba(files[0], w, h, argb));
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    // The client picture sits below the bar (window) or fills it all (full screen).
    Surface client;
    ComposeClient(g, client);
    int top = c.h - client.h;
    size_t differ = 0;
    for (int y = 0; y < client.h; ++y)
      for (int x = 0; x < client.w; ++x)
        differ += (argb[static_cast<size_t>(y + top) * w + x] & 0xFFFFFF) != (client.At(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0u) << c.mode;
    // In a window the bar is there: its light grey behind the captions.
    if (top > 0) {
      EXPECT_EQ(argb[static_cast<size_t>(2) * w + 1] & 0xFFFFFF, 0xD4D0C8u);
    }
    fs::remove(files[0]);
  }
  g.platform->SetFullscreen(false);
}

}  // namespace
}  // namespace zv
