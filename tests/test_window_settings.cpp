// The window remembers its scale and screen mode in "zorvane.ini" beside
// "opti.dat", which keeps exactly its six integers; an older version's
// "window.ini" is still read until the new file has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menus/save_slots.h"
#include "shell/settings_ini.h"
#include "shell/window_settings.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::TestGame;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The window's entries as the settings file holds them now.
WindowSettings Kept(const Game& g) {
  const SettingsIni s = ReadSettingsIni(g.ConfigPath(kSettingsIniFile), "", false);
  return {s.scale, s.fullscreen};
}

std::string FileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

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
  ASSERT_EQ(f.menus.size(), 9u);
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
  EXPECT_EQ(Kept(t.game), (WindowSettings{3, 0}));
  EXPECT_FALSE(fs::exists(g.ConfigPath("opti.dat"))) << "the settings file is written only on a saving quit";

  // A full-screen switch by F2 is kept too; the scale stays.
  KeyDown(g, VK_F2);
  EXPECT_EQ(Kept(t.game), (WindowSettings{3, 1}));
  MenuCommand(g, CMD_SCREEN_MODE);
  EXPECT_EQ(Kept(t.game), (WindowSettings{3, 0}));
}

TEST(WindowSettings, TheNextStartComesUpAsTheWindowWasLeft) {
  TestGame first("window-restart");
  first.StartUp();
  MenuCommand(first.game, CMD_SCALE2);
  KeyDown(first.game, VK_F2);
  // Closed with the close box: "opti.dat" is not written, the settings file was.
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
  EXPECT_NE(FileText(first.dir + "/" + kSettingsIniFile).find("scale=2\n"), std::string::npos);
}

TEST(WindowSettings, AScaleGivenAtStartIsKept) {
  TestGame t("window-option");
  t.platform.scale = 4;  // what the back end was opened with
  StartOptions opt;
  opt.scale = 4;
  t.StartUp(opt);
  EXPECT_EQ(t.game.windowScale, 4);
  EXPECT_EQ(Kept(t.game), (WindowSettings{4, 0}));
  // Without the option nothing is written at start.
  TestGame u("window-nooption");
  u.StartUp();
  EXPECT_FALSE(fs::exists(u.game.ConfigPath(kSettingsIniFile)));
}

// The entries an older version left in "window.ini" are read once, written
// into "zorvane.ini" at the start, and from then on the new file counts.
TEST(WindowSettings, TheOlderWindowFileMovesIntoTheSettingsFile) {
  TestGame t("window-move");
  WriteText(t.game.ConfigPath(kWindowSettingsFile), "scale=2\nfullscreen=1\n");
  WriteText(t.game.ConfigPath(kSettingsIniFile), "music_volume=30\n");
  t.platform.scale = 2;
  t.StartUp();
  EXPECT_TRUE(t.platform.fullscreen);
  EXPECT_EQ(t.game.musicVolume, 30);
  EXPECT_EQ(Kept(t.game), (WindowSettings{2, 1}));
  EXPECT_NE(FileText(t.game.ConfigPath(kSettingsIniFile)).find("music_volume=30\n"), std::string::npos);
  // The new file wins over what is left in the old one.
  MenuCommand(t.game, CMD_SCREEN_MODE);
  TestGame again("window-move-2");
  fs::copy_file(t.game.ConfigPath(kSettingsIniFile), again.game.ConfigPath(kSettingsIniFile));
  fs::copy_file(t.game.ConfigPath(kWindowSettingsFile), again.game.ConfigPath(kWindowSettingsFile));
  again.StartUp();
  EXPECT_FALSE(again.platform.fullscreen);
}

}  // namespace
}  // namespace zv
