// The window remembers its scale and screen mode in a file of its own beside
// "opti.dat", which keeps exactly its six integers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menus/save_slots.h"
#include "shell/window_settings.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::TestGame;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string FileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(WindowSettings, ParsingKeepsOnlyWhatIsInRange) {
  struct Case {
    const char* name;
    std::string text;
    int scale, fullscreen;
  };
  const Case cases[] = {
      {"both", "scale=3\nfullscreen=1\n", 3, 1},
      {"window mode, CRLF, no final newline", "fullscreen=0\r\nscale=1", 1, 0},
      {"comments and unknown keys", "# hello\nvolume=7\nscale=4\n", 4, -1},
      {"out of range", "scale=0\nfullscreen=2\n", 0, -1},
      {"too large", "scale=9\n", 0, -1},
      {"not numbers", "scale=two\nfullscreen=-1\nscale=\n", 0, -1},
      {"spaces are not forgiven", " scale=2\nscale = 2\n", 0, -1},
      {"the last one counts", "scale=2\nscale=5\n", 5, -1},
      {"binary junk", std::string("\0\xff=\n=\n\x01scale", 12), 0, -1},
      {"empty", "", 0, -1},
  };
  for (const Case& c : cases) {
    const WindowSettings w = ParseWindowSettings(Bytes(c.text));
    EXPECT_EQ(w.scale, c.scale) << c.name;
    EXPECT_EQ(w.fullscreen, c.fullscreen) << c.name;
  }
  for (int scale : {0, 1, 4, 8})
    for (int full : {-1, 0, 1}) {
      const WindowSettings w{scale, full};
      EXPECT_EQ(ParseWindowSettings(WindowSettingsBytes(w)), w) << scale << " " << full;
    }
}

TEST(WindowSettings, TheScaleMenuResizesAndIsRemembered) {
  TestGame t("window-scale");
  Game& g = t.game;
  t.StartUp();
  EXPECT_EQ(g.windowScale, 1) << "the back end's own scale at start";
  FrameSource f = t.BuildFrame();
  ASSERT_EQ(f.menus.size(), 7u);
  const MenuView& m = f.menus[5];
  EXPECT_EQ(m.caption, "倍率");
  ASSERT_EQ(m.items.size(), 4u);
  const char* captions[4] = {"1倍", "2倍", "3倍", "4倍"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.items[i].caption, captions[i]);
    EXPECT_EQ(m.items[i].command, CMD_SCALE1 + i);
    EXPECT_EQ(m.items[i].checked, i == 0);
  }

  MenuCommand(g, CMD_SCALE3);
  EXPECT_EQ(t.platform.scale, 3);
  EXPECT_EQ(g.windowScale, 3);
  f = CurrentFrameSource(g);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.menus[5].items[i].checked, i == 2) << i;
  EXPECT_EQ(ReadWindowSettings(t.game.ConfigPath(kWindowSettingsFile)), (WindowSettings{3, 0}));
  EXPECT_FALSE(fs::exists(g.ConfigPath("opti.dat"))) << "the settings file is written only on a saving quit";

  // A full-screen switch by F2 is kept too; the scale stays.
  KeyDown(g, VK_F2);
  EXPECT_EQ(ReadWindowSettings(t.game.ConfigPath(kWindowSettingsFile)), (WindowSettings{3, 1}));
  MenuCommand(g, CMD_SCREEN_MODE);
  EXPECT_EQ(ReadWindowSettings(t.game.ConfigPath(kWindowSettingsFile)), (WindowSettings{3, 0}));
}

TEST(WindowSettings, TheNextStartComesUpAsTheWindowWasLeft) {
  TestGame first("window-restart");
  first.StartUp();
  MenuCommand(first.game, CMD_SCALE2);
  KeyDown(first.game, VK_F2);
  // Closed with the close box: "opti.dat" is not written, the window file was.
  EXPECT_FALSE(fs::exists(first.game.ConfigPath("opti.dat")));

  HeadlessPlatform p2;
  Game again(p2, first.dir);
  FillTables(again);
  StartOptions opt;
  opt.seed = 1;
  StartUp(again, opt);
  EXPECT_TRUE(p2.fullscreen);
  EXPECT_EQ(again.Settings[setting::ScreenMode], kScreenFull);

  // Quitting with saving writes opti.dat with its six integers only.
  try {
    QuitWithSaving(again);
  } catch (const QuitGame&) {
  }
  const std::string opti = FileText(again.ConfigPath("opti.dat"));
  ASSERT_EQ(opti.size(), 12u);
  EXPECT_EQ(opti[6], 0) << "full screen";
  EXPECT_NE(FileText(first.dir + "/" + kWindowSettingsFile).find("scale=2\n"), std::string::npos);
}

TEST(WindowSettings, AScaleGivenAtStartIsKept) {
  TestGame t("window-option");
  t.platform.scale = 4;  // what the back end was opened with
  StartOptions opt;
  opt.scale = 4;
  t.StartUp(opt);
  EXPECT_EQ(t.game.windowScale, 4);
  EXPECT_EQ(ReadWindowSettings(t.game.ConfigPath(kWindowSettingsFile)), (WindowSettings{4, 0}));
  // Without the option nothing is written at start.
  TestGame u("window-nooption");
  u.StartUp();
  EXPECT_FALSE(fs::exists(u.game.ConfigPath(kWindowSettingsFile)));
}

}  // namespace
}  // namespace zv
