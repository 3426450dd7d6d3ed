// "zorvane.ini": the volumes and the fast-forward settings, chosen from the
// menu bar, heard at once, kept across starts; a damaged or hand-edited file
// costs only its bad lines, each told on one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/settings_ini.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::TestGame;

// Uses the string's length, not a terminator, so embedded NUL bytes are kept.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Reads the whole file in binary mode; a missing file gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Each expected problem is only a prefix of the message told, and every message must also contain
// "the line is ignored".
TEST(SettingsIni, EachBadLineIsLeftOutWithOneLineSayingWhereAndWhy) {
  struct Case {
    const char* name;
    std::string text;
    SettingsIni want;
    std::vector<std::string> problems;  // the start of each line told
  };
  // Holds the value given to each key in the "every key" case text.
  SettingsIni all;
  all.musicVolume = 40;
  all.effectsVolume = 0;
  all.fastForwardToggle = 1;
  all.fastForwardSpeed = 8;
  all.scale = 2;
  all.fullscreen = 0;
  SettingsIni music70;
  music70.musicVolume = 70;
  // english is music70 with a language added, so the two differ only in that field.
  SettingsIni english = music70;
  english.language = "en";
  // In several cases a good music_volume line follows bad ones, so the bad lines are left out
  // while the good line still counts. Binary junk needs the explicit length 22 because of its
  // leading NUL. Expected messages show the NUL, \x01 and \x02 as '?', while \xff is left as it
  // is; "\?" is an escaped '?'.
  const Case cases[] = {
      {"a language", "language=en\nmusic_volume=70\n", english, {}},
      {"a language that is no code", "language=../../x\nlanguage=\nmusic_volume=70\n", music70,
       {"zorvane.ini line 1: language is '../../x', not a language code", "zorvane.ini line 2: language is ''"}},
      {"every key, CRLF, spaces around", "music_volume=40\r\n effects_volume = 0\nfast_forward=toggle\n"
       "fast_forward_speed=8\nscale=2\nfullscreen=0", all, {}},
      {"comments and blank lines", "# mine\n\n   \nmusic_volume=70\n", music70, {}},
      {"not a step of ten", "music_volume=55\nmusic_volume=70\n", music70,
       {"zorvane.ini line 1: music_volume is '55', not 0 to 100 in steps of 10"}},
      {"out of range and not numbers", "effects_volume=110\nmusic_volume=70\neffects_volume=-10\nscale=x\n", music70,
       {"zorvane.ini line 1: effects_volume is '110'", "zorvane.ini line 3: effects_volume is '-10'",
        "zorvane.ini line 4: scale is 'x', not 1 to 8"}},
      {"words and speeds", "fast_forward=fast\nfast_forward_speed=3\nmusic_volume=70\n", music70,
       {"zorvane.ini line 1: fast_forward is 'fast', not hold or toggle",
        "zorvane.ini line 2: fast_forward_speed is '3', not 2, 4 or 8"}},
      {"unknown keys and no value", "volume=7\nmusic_volume=70\njust words\n", music70,
       {"zorvane.ini line 1: unknown key 'volume'", "zorvane.ini line 3: 'just words' is not key=value"}},
      {"binary junk", std::string("\0\xff=\n\x01\x02\nmusic_volume=70", 22), music70,
       {"zorvane.ini line 1: unknown key '?\xff'", "zorvane.ini line 2: '?\?' is not key=value"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    // Problems are collected through the pointer, one string per bad line, in file order.
    EXPECT_EQ(ParseSettingsIni(Bytes(c.text), kSettingsIniFile, &problems), c.want) << c.name;
    ASSERT_EQ(problems.size(), c.problems.size()) << c.name;
    for (size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << c.name << ": " << problems[i];
      EXPECT_NE(problems[i].find("the line is ignored"), std::string::npos) << problems[i];
    }
  }
  // What is written reads back the same.
  EXPECT_EQ(ParseSettingsIni(SettingsIniBytes(all), kSettingsIniFile), all);
  EXPECT_EQ(ParseSettingsIni(SettingsIniBytes(music70), kSettingsIniFile), music70);
  EXPECT_EQ(ParseSettingsIni(SettingsIniBytes(english), kSettingsIniFile), english);
}

// Picked from the menu bar: the output's gains change at once, the file
// keeps them, and "opti.dat" and the on/off switches stay as they were.
TEST(SettingsIni, VolumesFromTheMenuBarAreHeardAtOnceAndKept) {
  TestGame t("ini-volume");
  t.StartUp();
  EXPECT_EQ(t.platform.audio.musicGain, 1.0);
  EXPECT_EQ(t.platform.audio.effectsGain, 1.0);
  // Each step is one menu command and the gains expected afterwards. A volume command's offset is
  // its step of ten percent, so MUSIC_VOLUME0 + 5 gives 0.5, and the other channel's gain stays
  // unchanged.
  struct Step { int command; double music, effects; };
  const Step steps[] = {
      {CMD_MUSIC_VOLUME0 + 5, 0.5, 1.0},
      {CMD_EFFECTS_VOLUME0 + 3, 0.5, 0.3},
      {CMD_MUSIC_VOLUME0, 0.0, 0.3},
      {CMD_EFFECTS_VOLUME100, 0.0, 1.0},
  };
  for (const Step& s : steps) {
    MenuCommand(t.game, s.command);
    EXPECT_DOUBLE_EQ(t.platform.audio.musicGain, s.music) << s.command;
    EXPECT_DOUBLE_EQ(t.platform.audio.effectsGain, s.effects) << s.command;
  }
  const FrameSource f = t.BuildFrame();
  // Items 2 to 12 are the volume levels, with caption 120 - 10 * i percent: item 2 is 100% and
  // item 12 is 0%. So music at 0 checks item 12 of menu 0, and effects at 100 checks item 2 of
  // menu 1.
  ASSERT_EQ(f.menus[0].items.size(), 13u);
  for (size_t i = 2; i < 13; ++i) {
    EXPECT_EQ(f.menus[0].items[i].caption, "音量 " + std::to_string(120 - 10 * int(i)) + "%");
    EXPECT_EQ(f.menus[0].items[i].checked, i == 12) << "music " << f.menus[0].items[i].caption;
    EXPECT_EQ(f.menus[1].items[i].checked, i == 2) << "effects " << f.menus[1].items[i].caption;
  }
  // Setting music volume to 0 leaves the separate music on/off switch on.
  EXPECT_TRUE(f.menus[0].items[0].checked) << "music is still on";
  EXPECT_EQ(t.game.Settings[setting::Music], kSoundOn);
  const std::string text = FileText(t.game.ConfigPath(kSettingsIniFile));
  EXPECT_NE(text.find("music_volume=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("effects_volume=100\n"), std::string::npos) << text;

  // The next start hears the same; a saving quit writes "opti.dat" as ever.
  HeadlessPlatform p2;
  // A second game on the same folder reads the ini at StartUp and applies its gain at once.
  Game again(p2, t.dir);
  FillTables(again);
  StartOptions opt;
  opt.seed = 1;
  StartUp(again, opt);
  EXPECT_EQ(again.musicVolume, 0);
  EXPECT_EQ(p2.audio.musicGain, 0.0);
  // QuitWithSaving leaves by throwing QuitGame, which is caught so the test can check the file it
  // wrote.
  try {
    QuitWithSaving(again);
  } catch (const QuitGame&) {
  }
  EXPECT_EQ(fs::file_size(again.ConfigPath("opti.dat")), 12u);
}

// A hand-edited file with bad lines: the good ones count, each bad one is
// told once on stderr with the file and its line, and the game plays on.
TEST(SettingsIni, ADamagedFileKeepsItsGoodLines) {
  TestGame t("ini-damaged");
  std::ofstream(t.game.ConfigPath(kSettingsIniFile), std::ios::binary)
      << "music_volume=30\nmusic_volume=loud\nfast_forward_speed=8\n\x01garbage\nfast_forward=toggle\n";
  testing::internal::CaptureStderr();
  t.StartUp();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(t.game.musicVolume, 30);
  EXPECT_EQ(t.game.effectsVolume, 100);
  EXPECT_EQ(t.game.fastForwardSpeed, 8);
  EXPECT_TRUE(t.game.fastForwardToggle);
  EXPECT_DOUBLE_EQ(t.platform.audio.musicGain, 0.3);
  EXPECT_NE(err.find("zorvane: zorvane.ini line 2: music_volume is 'loud'"), std::string::npos) << err;
  EXPECT_NE(err.find("zorvane: zorvane.ini line 4: '?garbage' is not key=value"), std::string::npos) << err;
  // Exactly two stderr lines, each prefixed "zorvane: ": one per bad line, and nothing else
  // printed during start-up.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

}  // namespace
}  // namespace zv
