// The player's keys and pad buttons: binding swaps rather than loses, the way
// out is nobody's to take, names read back as written; the layer below the
// game hands it actions (a remapped confirm drives the title screen, the old
// key no longer does); the key-settings screen binds by a press, swaps,
// restores the defaults and is left with Escape, all kept in zorvane.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bound_input.h"
#include "platform/key_bindings.h"
#include "playthrough_data.h"
#include "shell/key_settings.h"
#include "shell/settings_ini.h"
#include "state/game.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

std::string FileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// ---- the bindings ------------------------------------------------------------

TEST(KeyBindings, DefaultsAreTheKeysOfOldAndThePadsButtons) {
  const Bindings b = DefaultBindings();
  struct Case { int physical, action; } cases[] = {
      {VK_UP, VK_UP},       {VK_DOWN, VK_DOWN},       {VK_LEFT, VK_LEFT}, {VK_RIGHT, VK_RIGHT},
      {'Z', VK_Z},          {'X', VK_X},              {9, VK_TAB},        {123, VK_F12},
      {113, VK_F2},         {121, VK_F10},            {27, VK_ESCAPE},    {13, 0},
      {'A', 0},             {PadCode(PadA), VK_Z},    {PadCode(PadB), VK_X}, {PadCode(PadUp), VK_UP},
      {PadCode(PadRight), VK_RIGHT}, {PadCode(PadRightShoulder), VK_TAB}, {PadCode(PadStart), VK_F10},
      {PadCode(PadBack), VK_ESCAPE}, {PadCode(PadX), 0}, {kNoInput, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ActionCodeOf(b, c.physical), c.action) << InputName(c.physical);
}

TEST(KeyBindings, ABindSwapsTakesOrIsRefusedAndNoActionLosesItsInput) {
  struct Case {
    const char* what;
    Action action;
    bool pad;
    int physical;
    BindResult want;
    Action other;
    const char* after;  // the confirm / cancel / screenshot keys and pad buttons afterwards
  } cases[] = {
      {"a free key", Action::Confirm, false, 13, BindResult::Bound, Action::Confirm, "Return X F12 | PadA PadB None"},
      {"the cancel key", Action::Confirm, false, 'X', BindResult::Swapped, Action::Cancel, "X Z F12 | PadA PadB None"},
      {"its own key", Action::Confirm, false, 'Z', BindResult::Same, Action::Confirm, "Z X F12 | PadA PadB None"},
      {"Escape", Action::Cancel, false, VK_ESCAPE, BindResult::Refused, Action::Cancel, "Z X F12 | PadA PadB None"},
      {"the pad's Back", Action::Cancel, true, PadCode(PadBack), BindResult::Refused, Action::Cancel,
       "Z X F12 | PadA PadB None"},
      {"a button for the key column", Action::Confirm, false, PadCode(PadY), BindResult::Refused, Action::Confirm,
       "Z X F12 | PadA PadB None"},
      {"a key for the pad column", Action::Confirm, true, 'Q', BindResult::Refused, Action::Confirm,
       "Z X F12 | PadA PadB None"},
      {"a code without a name", Action::Confirm, false, 255, BindResult::Refused, Action::Confirm,
       "Z X F12 | PadA PadB None"},
      {"a button to swap", Action::Cancel, true, PadCode(PadA), BindResult::Swapped, Action::Confirm,
       "Z X F12 | PadB PadA None"},
      {"nothing to give back", Action::Screenshot, true, PadCode(PadA), BindResult::Taken, Action::Confirm,
       "Z X F12 | PadA PadB None"},
      {"a free button", Action::Screenshot, true, PadCode(PadY), BindResult::Bound, Action::Screenshot,
       "Z X F12 | PadA PadB PadY"},
      {"the screenshot key to the up action", Action::Up, false, 123, BindResult::Swapped, Action::Screenshot,
       "Z X Up | PadA PadB None"},
  };
  for (const Case& c : cases) {
    Bindings b = DefaultBindings();
    Action other = c.action;
    EXPECT_EQ(Bind(b, c.action, c.pad, c.physical, &other), c.want) << c.what;
    if (c.want == BindResult::Swapped || c.want == BindResult::Taken) {
      EXPECT_EQ(other, c.other) << c.what;
    }
    auto name = [&](int code) { return InputName(code); };
    const int confirm = static_cast<int>(Action::Confirm), cancel = static_cast<int>(Action::Cancel),
              shot = static_cast<int>(Action::Screenshot);
    EXPECT_EQ(name(b.key[confirm]) + " " + name(b.key[cancel]) + " " + name(b.key[shot]) + " | " +
                  name(b.pad[confirm]) + " " + name(b.pad[cancel]) + " " + name(b.pad[shot]),
              c.after)
        << c.what;
    // Every key still does exactly one action.
    for (int i = 0; i < kActionCount; ++i) {
      EXPECT_NE(b.key[i], kNoInput) << c.what;
      for (int j = i + 1; j < kActionCount; ++j) {
        EXPECT_NE(b.key[i], b.key[j]) << c.what;
        if (b.pad[i] != kNoInput) {
          EXPECT_NE(b.pad[i], b.pad[j]) << c.what;
        }
      }
    }
  }
}

TEST(KeyBindings, ThePadSwapTurnsConfirmAndCancelOnPadsOnly) {
  Bindings b = DefaultBindings();
  b.padSwapConfirmCancel = true;
  EXPECT_EQ(ActionCodeOf(b, PadCode(PadA)), VK_X);
  EXPECT_EQ(ActionCodeOf(b, PadCode(PadB)), VK_Z);
  EXPECT_EQ(ActionCodeOf(b, PadCode(PadUp)), VK_UP);
  EXPECT_EQ(ActionCodeOf(b, 'Z'), VK_Z);
  EXPECT_EQ(ActionCodeOf(b, 'X'), VK_X);
}

TEST(KeyBindings, EveryNameReadsBackAsItsCode) {
  int named = 0;
  for (int code = 0; code < kPadBase + PadButtonCount; ++code) {
    const std::string name = InputName(code);
    if (name.empty()) continue;
    ++named;
    int back = -1;
    EXPECT_TRUE(ParseInputName(name, back)) << name;
    EXPECT_EQ(back, code) << name;
  }
  EXPECT_GE(named, 26 + 10 + 12 + 4 + PadButtonCount);
  struct Case { const char* name; int code; } cases[] = {
      {"Z", 'Z'}, {"Return", 13}, {"F12", 123}, {"Left", VK_LEFT}, {"Space", 32}, {"PadA", PadCode(PadA)},
      {"PadStart", PadCode(PadStart)}, {"None", kNoInput},
  };
  for (const Case& c : cases) EXPECT_EQ(InputName(c.code), c.name);
  int out = 0;
  for (const char* bad : {"", "z", "return", "Pad", "F13", "PadZ", "Z "}) EXPECT_FALSE(ParseInputName(bad, out)) << bad;
}

// ---- the layer below the game --------------------------------------------------

// A headless back end that counts its menu bar's openings.
struct BarCounting : HeadlessPlatform {
  void OpenMenuBar() override { ++barOpened; }
  int barOpened = 0;
};

std::string Describe(const std::vector<InputEvent>& ev) {
  std::string s;
  for (const InputEvent& e : ev) {
    s += e.type == EventType::KeyDown ? "+" : e.type == EventType::KeyUp ? "-" : e.type == EventType::Menu ? "m" : "c";
    s += std::to_string(e.code) + " ";
  }
  return s;
}

TEST(BoundInput, TheGameGetsActionsAndTheMenuBarActionOpensTheBar) {
  BarCounting back;
  BoundInput in(back);
  Bindings b = DefaultBindings();
  Bind(b, Action::Confirm, false, 13);
  Bind(b, Action::Up, false, 'W');
  Bind(b, Action::MenuBar, false, 'M');
  in.SetBindings(b);
  auto poll = [&](std::initializer_list<InputEvent> events) {
    for (const InputEvent& e : events) back.Push(e);
    std::vector<InputEvent> out;
    in.Poll(out);
    return Describe(out);
  };
  // Return confirms, Z is nothing now, W is up, the arrow up nothing.
  EXPECT_EQ(poll({{EventType::KeyDown, 13}, {EventType::KeyUp, 13}}), "+90 -90 ");
  EXPECT_EQ(poll({{EventType::KeyDown, 'Z'}, {EventType::KeyUp, 'Z'}}), "");
  EXPECT_EQ(poll({{EventType::KeyDown, 'W'}, {EventType::KeyDown, VK_UP}, {EventType::KeyUp, 'W'}}), "+38 -38 ");
  // Escape and Back are the way out whatever the bindings; menu commands and
  // the close box pass.
  EXPECT_EQ(poll({{EventType::KeyDown, VK_ESCAPE}, {EventType::KeyDown, PadCode(PadBack)}}), "+27 +27 ");
  EXPECT_EQ(poll({{EventType::Menu, CMD_SPEED2}, {EventType::Close, 0}}), "m" + std::to_string(CMD_SPEED2) + " c0 ");
  // The menu-bar action goes to the back end, never to the game.
  EXPECT_EQ(poll({{EventType::KeyDown, 'M'}, {EventType::KeyUp, 'M'}, {EventType::KeyDown, 121}}), "");
  EXPECT_EQ(back.barOpened, 1);
  EXPECT_EQ(poll({{EventType::KeyDown, PadCode(PadStart)}}), "");
  EXPECT_EQ(back.barOpened, 2);
  // A key held while the bindings change lets go of what it pressed; a key
  // and a button of one action held together let go once both are up.
  EXPECT_EQ(poll({{EventType::KeyDown, 13}}), "+90 ");
  in.SetBindings(DefaultBindings());
  EXPECT_EQ(poll({{EventType::KeyDown, PadCode(PadA)}, {EventType::KeyUp, 13}}), "+90 ");
  EXPECT_EQ(poll({{EventType::KeyUp, PadCode(PadA)}}), "-90 ");
  // With the pad swap, A cancels.
  b = DefaultBindings();
  b.padSwapConfirmCancel = true;
  in.SetBindings(b);
  EXPECT_EQ(poll({{EventType::KeyDown, PadCode(PadA)}, {EventType::KeyUp, PadCode(PadA)}}), "+88 -88 ");
}

// ---- the game through the layer -------------------------------------------------

// With confirm bound to Return in zorvane.ini, Return starts a game on the
// title screen and Z, pressed first, does nothing there.
TEST(BoundInput, ARemappedConfirmDrivesTheTitleScreenAndTheOldKeyDoesNot) {
  test::PlaythroughData d("keys-title");
  std::ofstream(d.t.dir + "/zorvane.ini") << "key_confirm=Return\n";
  BoundInput in(d.t.platform);
  Game& g = d.t.game;
  g.platform = &in;
  StartOptions opt;
  ConnectKeySettings(g, in, opt);
  uint32_t titleSince = 0;
  int phase = 0;
  std::string afterZ;
  d.t.platform.onPoll = [&](HeadlessPlatform& p) {
    const std::string screen = g.Waiting.text;
    if (phase == 0 && screen == "title") {
      titleSince = p.Millis();
      p.Push({EventType::KeyDown, 'Z'});
      p.Push({EventType::KeyUp, 'Z'});
      phase = 1;
    } else if (phase == 1 && p.Millis() - titleSince > 2000) {
      afterZ = screen;
      p.Push({EventType::KeyDown, 13});
      p.Push({EventType::KeyUp, 13});
      phase = 2;
    } else if (phase == 2 && screen == "name entry") {
      phase = 3;
      p.Push({EventType::Close, 0});
    }
  };
  d.t.platform.SetDeadline(120000);
  GameMain(g, opt);
  d.t.platform.onPoll = nullptr;
  EXPECT_EQ(afterZ, "title") << "Z still confirmed";
  EXPECT_EQ(phase, 3) << "Return never left the title screen (at " << g.Waiting.text << ")";
  EXPECT_EQ(in.bindings().key[static_cast<int>(Action::Confirm)], 13);
}

// ---- the key-settings screen -----------------------------------------------------

// The screen over a started game, with the game's words and zorvane.ini.
struct KeyScreen {
  explicit KeyScreen(const std::string& name) : t(name), in(t.platform) {
    t.game.platform = &in;
    ConnectKeySettings(t.game, in, opt);
    t.StartUp(opt);
  }
  // Presses (down and up) through the layer; returns what reached the game.
  std::string Press(std::initializer_list<int> keys) {
    for (int k : keys) {
      t.platform.Push({EventType::KeyDown, k});
      t.platform.Push({EventType::KeyUp, k});
    }
    return Poll();
  }
  std::string Poll() {
    std::vector<InputEvent> out;
    in.Poll(out);
    in.Present(CurrentFrameSource(t.game));
    return Describe(out);
  }
  void Frame(const std::string& name) { t.platform.SaveFrame(name); }
  std::string Ini() { return FileText(t.dir + "/zorvane.ini"); }
  StartOptions opt;
  TestGame t;
  BoundInput in;
};

TEST(KeyScreen, OpensFromTheMenuBindsByAPressSwapsRestoresAndLeavesWithEscape) {
  KeyScreen k("keys-screen");
  // Z held down in the game when the screen opens is let go for the game.
  k.t.platform.Push({EventType::KeyDown, 'Z'});
  EXPECT_EQ(k.Poll(), "+90 ");
  k.t.platform.Push({EventType::Menu, CMD_KEY_SETTINGS});
  EXPECT_EQ(k.Poll(), "-90 ");
  ASSERT_TRUE(k.in.ScreenOpen());
  k.Frame("key_screen_open");
  // Down to confirm (row 4), Z chooses the key cell, Return is pressed:
  // nothing of it reaches the game, and confirm is Return.
  EXPECT_EQ(k.Press({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}), "");
  EXPECT_EQ(k.in.CursorRow(), static_cast<int>(Action::Confirm));
  k.t.platform.Push({EventType::KeyUp, 'Z'});  // the Z held at the opening, let go
  EXPECT_EQ(k.Press({'Z'}), "");
  EXPECT_TRUE(k.in.Capturing());
  k.Frame("key_screen_waiting");
  EXPECT_EQ(k.Press({13}), "");
  EXPECT_FALSE(k.in.Capturing());
  EXPECT_EQ(k.in.bindings().key[static_cast<int>(Action::Confirm)], 13);
  EXPECT_NE(k.in.Note().find("Return"), std::string::npos) << k.in.Note();
  EXPECT_NE(k.Ini().find("key_confirm=Return\n"), std::string::npos) << k.Ini();
  // Now Return chooses; down to cancel, bind Return there: a swap, told.
  EXPECT_EQ(k.Press({VK_DOWN, 13, 13}), "");
  EXPECT_EQ(k.in.bindings().key[static_cast<int>(Action::Cancel)], 13);
  EXPECT_EQ(k.in.bindings().key[static_cast<int>(Action::Confirm)], 'X');
  EXPECT_NE(k.in.Note().find("「決定」をX"), std::string::npos) << k.in.Note();
  k.Frame("key_screen_swapped");
  EXPECT_NE(k.Ini().find("key_confirm=X\nkey_cancel=Return\n"), std::string::npos) << k.Ini();
  // Escape while waiting for a key takes nothing; Escape is never bound.
  EXPECT_EQ(k.Press({'X', VK_ESCAPE}), "");
  EXPECT_TRUE(k.in.ScreenOpen());
  EXPECT_FALSE(k.in.Capturing());
  EXPECT_EQ(k.in.bindings().key[static_cast<int>(Action::Cancel)], 13);
  // The pad column: right, then A (confirm on the pad) and Y for cancel.
  EXPECT_EQ(k.Press({VK_RIGHT, PadCode(PadA), PadCode(PadY)}), "");
  EXPECT_EQ(k.in.bindings().pad[static_cast<int>(Action::Cancel)], PadCode(PadY));
  // The pad-only path to the switch: d-pad down twice past "menu bar" and
  // the defaults row (rows wrap), A toggles it.
  for (int i = k.in.CursorRow(); i != BoundInput::kSwapRow; i = (i + 1) % BoundInput::kRows) k.Press({PadCode(PadDown)});
  EXPECT_EQ(k.Press({PadCode(PadA)}), "");
  EXPECT_TRUE(k.in.bindings().padSwapConfirmCancel);
  EXPECT_NE(k.Ini().find("pad_swap_confirm_cancel=1\n"), std::string::npos) << k.Ini();
  // Up to the defaults row: everything as it was, the file says nothing more.
  k.Press({VK_UP});
  EXPECT_EQ(k.in.CursorRow(), BoundInput::kDefaultsRow);
  k.Frame("key_screen_pad_swap");
  EXPECT_EQ(k.Press({'X'}), "");  // X is confirm now
  EXPECT_EQ(k.in.bindings(), DefaultBindings());
  EXPECT_EQ(k.Ini().find("key_"), std::string::npos) << k.Ini();
  EXPECT_EQ(k.Ini().find("pad_"), std::string::npos) << k.Ini();
  // Escape leaves; the game has heard nothing since the screen opened, and
  // the keys are the game's again.
  EXPECT_EQ(k.Press({VK_ESCAPE}), "");
  EXPECT_FALSE(k.in.ScreenOpen());
  EXPECT_EQ(k.Press({'Z'}), "+90 -90 ");
  k.Frame("key_screen_closed");
}

TEST(KeyScreen, AHeldKeysRepeatIsNoPressAndTheScreenIsDrawnOverTheGame) {
  KeyScreen k("keys-screen-repeat");
  k.Poll();
  Surface before = k.t.platform.Capture();
  k.t.platform.Push({EventType::Menu, CMD_KEY_SETTINGS});
  k.Poll();
  Surface open = k.t.platform.Capture();
  ASSERT_EQ(open.w, before.w);
  ASSERT_EQ(open.h, before.h);
  EXPECT_FALSE(open.px == before.px) << "the screen was not drawn";
  // Z held down chooses the cell; its keyboard repeats bind nothing.
  k.t.platform.Push({EventType::KeyDown, 'Z'});
  k.t.platform.Push({EventType::KeyDown, 'Z'});
  k.t.platform.Push({EventType::KeyDown, 'Z'});
  k.Poll();
  EXPECT_TRUE(k.in.Capturing());
  EXPECT_EQ(k.in.bindings(), DefaultBindings());
  k.t.platform.Push({EventType::KeyUp, 'Z'});
  k.Press({'W'});
  EXPECT_EQ(k.in.bindings().key[static_cast<int>(Action::Up)], 'W');
  // The close box leaves the screen and reaches the game.
  k.t.platform.Push({EventType::Close, 0});
  EXPECT_EQ(k.Poll(), "c0 ");
  EXPECT_FALSE(k.in.ScreenOpen());
  EXPECT_TRUE(k.t.platform.Capture().px == before.px) << "the screen stayed on the picture";
}

// ---- zorvane.ini ---------------------------------------------------------------------

TEST(KeyBindingsIni, EntriesReadBackAndABadOneIsToldOnceAndDefaulted) {
  SettingsIni want;
  want.key[static_cast<int>(Action::Confirm)] = 13;
  want.pad[static_cast<int>(Action::Cancel)] = PadCode(PadY);
  want.pad[static_cast<int>(Action::MenuBar)] = kNoInput;
  want.padSwapConfirmCancel = 1;
  EXPECT_EQ(ParseSettingsIni(SettingsIniBytes(want), kSettingsIniFile), want);
  const std::string text =
      "key_confirm=Return\npad_cancel=PadY\npad_menu_bar=None\npad_swap_confirm_cancel=1\n"
      "key_cancel=Escape\npad_up=Z\nkey_left=PadA\nkey_down=None\nkey_jump=J\npad_swap_confirm_cancel=2\n";
  std::vector<std::string> problems;
  EXPECT_EQ(ParseSettingsIni(std::vector<uint8_t>(text.begin(), text.end()), kSettingsIniFile, &problems), want);
  const char* told[] = {"zorvane.ini line 5: key_cancel is 'Escape', not the name of a key",
                        "zorvane.ini line 6: pad_up is 'Z', not the name of a pad button",
                        "zorvane.ini line 7: key_left is 'PadA', not the name of a key",
                        "zorvane.ini line 8: key_down is 'None', not the name of a key",
                        "zorvane.ini line 9: unknown key 'key_jump'",
                        "zorvane.ini line 10: pad_swap_confirm_cancel is '2', not 0 or 1"};
  ASSERT_EQ(problems.size(), std::size(told));
  for (size_t i = 0; i < problems.size(); ++i) EXPECT_EQ(problems[i].rfind(told[i], 0), 0u) << problems[i];
  // What the bindings become: the good entries, the defaults elsewhere.
  const Bindings b = BindingsFromIni(want);
  EXPECT_EQ(b.key[static_cast<int>(Action::Confirm)], 13);
  EXPECT_EQ(b.key[static_cast<int>(Action::Cancel)], 'X');
  EXPECT_EQ(b.pad[static_cast<int>(Action::Cancel)], PadCode(PadY));
  EXPECT_EQ(b.pad[static_cast<int>(Action::MenuBar)], kNoInput);
  EXPECT_TRUE(b.padSwapConfirmCancel);
  // One key given to two actions: each still has a key of its own.
  SettingsIni twice;
  twice.key[static_cast<int>(Action::Confirm)] = 'X';
  twice.key[static_cast<int>(Action::Cancel)] = 'X';
  const Bindings t = BindingsFromIni(twice);
  EXPECT_NE(t.key[static_cast<int>(Action::Confirm)], t.key[static_cast<int>(Action::Cancel)]);
  // The order of the actions does not matter: a button wanted by an action
  // that had none (screenshot), held by one that is read after it and moves
  // away (the menu bar).
  SettingsIni order;
  order.pad[static_cast<int>(Action::Screenshot)] = PadCode(PadStart);
  order.pad[static_cast<int>(Action::MenuBar)] = PadCode(PadY);
  const Bindings o = BindingsFromIni(order);
  EXPECT_EQ(o.pad[static_cast<int>(Action::Screenshot)], PadCode(PadStart));
  EXPECT_EQ(o.pad[static_cast<int>(Action::MenuBar)], PadCode(PadY));
}

// The start reads the file once and tells a bad line once; a later write
// of another setting keeps the bindings' lines.
TEST(KeyBindingsIni, TheStartTellsABadLineOnceAndOtherSettingsKeepTheBindings) {
  TestGame t("keys-ini-start");
  std::ofstream(t.dir + "/zorvane.ini") << "key_confirm=Return\nkey_cancel=Bogus\n";
  BoundInput in(t.platform);
  t.game.platform = &in;
  StartOptions opt;
  ConnectKeySettings(t.game, in, opt);
  testing::internal::CaptureStderr();
  t.StartUp(opt);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "zorvane: zorvane.ini line 2: key_cancel is 'Bogus', not the name of a key (Z, Return, F12, Left, "
                  "...) that can be bound; the line is ignored\n");
  EXPECT_EQ(in.bindings().key[static_cast<int>(Action::Confirm)], 13);
  EXPECT_EQ(in.bindings().key[static_cast<int>(Action::Cancel)], 'X');
  MenuCommand(t.game, CMD_MUSIC_VOLUME0 + 5);
  EXPECT_NE(FileText(t.dir + "/zorvane.ini").find("key_confirm=Return\n"), std::string::npos);
  EXPECT_NE(FileText(t.dir + "/zorvane.ini").find("music_volume=50\n"), std::string::npos);
}

}  // namespace
}  // namespace zv
