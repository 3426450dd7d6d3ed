// F12 saves the window's picture as a PNG in the player's pictures folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "base/surface.h"
#include "shell/screenshot.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::TestGame;

// A scratch home folder, and the environment pointing at it, both undone at the end.
class ScratchHome {
 public:
  // Makes a unique folder from the pattern (mkdtemp fills in the XXXXXX in place, so the string
  // must be writable) and leaves path empty if that fails. It then records and unsets all three
  // variables, so every case starts with none of them set, and points HOME at the scratch folder.
  ScratchHome() {
    std::string pattern = (fs::temp_directory_path() / "zorvane-shot-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
      const char* v = std::getenv(name);
      // An unset variable is kept as nullopt, so the destructor can tell a value to put back from
      // a variable to unset again.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("HOME", path.c_str(), 1);
  }
  // Puts each variable back as it was, then removes the folder. The error_code overload keeps a
  // failed removal from throwing out of the destructor.
  ~ScratchHome() {
    for (auto& [name, v] : saved_) {
      if (v) ::setenv(name.c_str(), v->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
  // Parent folders are made first, so a path such as ".config/user-dirs.dirs" can be written into
  // a fresh home; rel is taken as relative to path.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories(fs::path(path + "/" + rel).parent_path());
    std::ofstream(path + "/" + rel) << text;
  }
  // With the error_code overload, a missing folder gives an empty list instead of throwing.
  // Sorting gives a fixed order to compare against.
  std::vector<std::string> Files(const std::string& dir) const {
    std::vector<std::string> v;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) v.push_back(e.path().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  std::string path;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Screenshot, FolderFollowsTheXdgPicturesFolder) {
  struct Case {
    const char* what;
    // Leading "=" sets the rest as is, so "=shots" becomes the relative value "shots"; any other
    // non-empty value is appended to the home path.
    const char* env;           // XDG_PICTURES_DIR, relative to the home ("" unset; "=" keeps it literal)
    const char* configHome;    // XDG_CONFIG_HOME below the home ("" unset: ~/.config)
    const char* userDirs;      // contents of user-dirs.dirs ("" none)
    const char* want;          // expected folder below the home
  };
  const Case cases[] = {
      {"nothing set", "", "", "", "/Pictures/zorvane"},
      {"environment wins", "/shots", "", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/shots/zorvane"},
      {"relative environment ignored", "=shots", "", "", "/Pictures/zorvane"},
      {"user-dirs under $HOME", "", "", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/画像\"\n",
       "/画像/zorvane"},
      {"user-dirs in XDG_CONFIG_HOME", "", "/cfg", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "/Fotos/zorvane"},
      {"user-dirs says the home itself", "", "", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/Pictures/zorvane"},
      {"user-dirs relative entry ignored", "", "", "XDG_PICTURES_DIR=\"Pics\"\n", "/Pictures/zorvane"},
  };
  // Each case builds its own ScratchHome, so variables and files from one case are undone before
  // the next. For "user-dirs in XDG_CONFIG_HOME", XDG_CONFIG_HOME becomes home+"/cfg", the file
  // goes to home/cfg/user-dirs.dirs, and home+"/Fotos/zorvane" is expected.
  for (const Case& c : cases) {
    ScratchHome home;
    std::string env = c.env;
    if (!env.empty()) home.Set("XDG_PICTURES_DIR", env[0] == '=' ? env.substr(1) : home.path + env);
    std::string config = *c.configHome ? home.path + c.configHome : home.path + "/.config";
    if (*c.configHome) home.Set("XDG_CONFIG_HOME", config);
    // Strips the home prefix and its slash, for example home+"/.config" becomes ".config", because
    // Write joins rel onto path itself.
    if (*c.userDirs) home.Write(config.substr(home.path.size() + 1) + "/user-dirs.dirs", c.userDirs);
    EXPECT_EQ(ScreenshotDir(), home.path + c.want) << c.what;
  }
  // A relative HOME counts as unset: the account's home folder is used, and
  // never a folder below the current one.
  ScratchHome home;
  // Overrides the absolute HOME that the constructor set with a relative one.
  home.Set("HOME", "relhome");
  const std::string dir = ScreenshotDir();
  // rfind at position 0 is a prefix test: the folder must not start with "relhome", and it must be
  // empty or absolute.
  EXPECT_EQ(dir.rfind("relhome", 0), std::string::npos) << dir;
  EXPECT_TRUE(dir.empty() || dir[0] == '/') << dir;
}

struct Shot {
  std::string path, stderrText;
};

// Both key down and key up are sent, so no key flag should be left set afterwards. Only stderr is
// filled in; path stays empty.
Shot PressF12(TestGame& t) {
  testing::internal::CaptureStderr();
  KeyDown(t.game, VK_F12);
  KeyUp(t.game, VK_F12);
  Shot s;
  s.stderrText = testing::internal::GetCapturedStderr();
  return s;
}

TEST(Screenshot, F12SavesTheWindowPictureAndChangesNothingElse) {
  // Mode 1 gives the 473-wide window picture and mode 0 the 640-wide one, with fullscreen set only
  // for mode 0.
  for (int mode : {1, 0}) {
    ScratchHome home;
    TestGame t("shot");
    t.StartUp();
    ApplyScreenMode(t.game, mode);
    // Without a shown picture, F12 only reports that nothing was saved (see the last test).
    PumpEvents(t.game);  // the window has shown a picture
    Surface expected = t.platform.Capture();
    ASSERT_EQ(expected.w, mode ? 473 : 640);
    std::string dir = home.path + "/Pictures/zorvane";

    // Two presses in a row can fall within the same second, which is why the name pattern allows
    // an optional "-2".
    Shot first = PressF12(t), second = PressF12(t);
    std::vector<std::string> files = home.Files(dir);
    ASSERT_EQ(files.size(), 2u) << first.stderrText << second.stderrText;
    // Dated names; a second picture within the same second gets its own name.
    const std::regex name(R"(.*/zorvane_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-2)?\.png)");
    for (const std::string& f : files) EXPECT_TRUE(std::regex_match(f, name)) << f;
    // Each press names its own file on stderr, so the two texts must differ.
    EXPECT_NE(first.stderrText, second.stderrText);
    for (const Shot* s : {&first, &second}) {
      bool named = false;
      for (const std::string& f : files) named |= s->stderrText.find(f) != std::string::npos;
      EXPECT_TRUE(named) << s->stderrText;
    }
    for (const std::string& f : files) {
      int w = 0, h = 0;
      std::vector<uint32_t> argb;
      ASSERT_TRUE(LoadPngRgba(f, w, h, argb)) << f;
      ASSERT_EQ(w, expected.w);
      ASSERT_EQ(h, expected.h);
      size_t differ = 0;
      // Only the low 24 colour bits are compared, so any difference in the top byte between the
      // PNG and the surface is ignored.
      for (size_t i = 0; i < argb.size(); ++i) differ += (argb[i] & 0xFFFFFF) != (expected.px[i] & 0xFFFFFF);
      EXPECT_EQ(differ, 0u) << f;
    }
    // No sound, no key flag, no other state touched.
    EXPECT_TRUE(t.platform.audio.waves.empty());
    for (int16_t f : t.game.KeyFlags) EXPECT_EQ(f, 0);
    EXPECT_EQ(t.game.Settings[setting::ScreenMode], kScreenWindow);
    EXPECT_EQ(t.game.fullscreen, mode == 0);
  }
}

TEST(Screenshot, AFolderThatCannotBeMadeIsToldAndNothingIsWritten) {
  ScratchHome home;
  // A plain file stands where the pictures folder should be, so the folder below it cannot be
  // made.
  home.Write("file", "not a folder");
  home.Set("XDG_PICTURES_DIR", home.path + "/file");
  TestGame t("shot-fail");
  t.StartUp();
  PumpEvents(t.game);
  Shot s = PressF12(t);
  EXPECT_NE(s.stderrText.find("screenshot not saved"), std::string::npos) << s.stderrText;
  EXPECT_NE(s.stderrText.find(home.path + "/file/zorvane"), std::string::npos) << s.stderrText;
  // Files is not recursive: the only top-level entry in the home is still "file", so no Pictures
  // folder or other file was made.
  EXPECT_EQ(home.Files(home.path).size(), 1u);
  EXPECT_TRUE(t.platform.audio.waves.empty());
}

// Neither StartUp nor PumpEvents runs, so the window has shown nothing when F12 is pressed.
TEST(Screenshot, NothingShownYetIsToldNotSaved) {
  ScratchHome home;
  TestGame t("shot-none");
  Shot s = PressF12(t);
  EXPECT_NE(s.stderrText.find("screenshot not saved"), std::string::npos) << s.stderrText;
  EXPECT_FALSE(fs::exists(home.path + "/Pictures"));
}

}  // namespace
}  // namespace zv
