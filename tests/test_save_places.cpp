// Where saves and settings live: the XDG folders under a fake home, the
// --save-dir folder, the one-time copy from the old data folder, and the
// clear refusals when no folder can be had.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/safe_file.h"
#include "menus/save_slots.h"
#include "shell/cli.h"
#include "shell/save_places.h"
#include "test_support.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;

// A scratch folder that goes away with the test.
struct Scratch {
  explicit Scratch(const std::string& name)
      : dir((fs::temp_directory_path() / ("zorvane-test-" + name + "-" + std::to_string(getpid()))).string()) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
};

// A made-up environment; names not in it are unset.
struct Env {
  std::map<std::string, std::string> vars;
  std::function<const char*(const char*)> Lookup() const {
    return [this](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

void Put(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

std::string Get(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(SavePlaces, FoldersFollowTheXdgRules) {
  Scratch s("places-xdg");
  const std::string home = s.dir + "/home";
  fs::create_directory(home);
  struct Case {
    const char* name;
    std::map<std::string, std::string> extra;
    std::string saves, config;
  };
  const Case cases[] = {
      {"home only", {}, home + "/.local/share/zorvane", home + "/.config/zorvane"},
      {"both set", {{"XDG_DATA_HOME", s.dir + "/data"}, {"XDG_CONFIG_HOME", s.dir + "/conf"}},
       s.dir + "/data/zorvane", s.dir + "/conf/zorvane"},
      // A relative path does not count; neither does an empty one.
      {"relative and empty", {{"XDG_DATA_HOME", "rel/data"}, {"XDG_CONFIG_HOME", ""}},
       home + "/.local/share/zorvane", home + "/.config/zorvane"},
  };
  for (const Case& c : cases) {
    Env env{{{"HOME", home}}};
    for (const auto& [k, v] : c.extra) env.vars[k] = v;
    const SavePlaces p = FindSavePlaces("", "", env.Lookup());
    EXPECT_EQ(p.error, "") << c.name;
    EXPECT_EQ(p.saveDir, c.saves) << c.name;
    EXPECT_EQ(p.configDir, c.config) << c.name;
    EXPECT_TRUE(fs::is_directory(c.saves)) << c.name;
    EXPECT_TRUE(fs::is_directory(c.config)) << c.name;
  }
  EXPECT_FALSE(fs::exists("rel")) << "nothing made relative to the working folder";
}

TEST(SavePlaces, SaveDirOptionTakesBothAndIsMadeWhenMissing) {
  Scratch s("places-option");
  const std::string old = s.dir + "/d", chosen = s.dir + "/portable/saves";
  fs::create_directory(old);
  Put(old + "/data01.zv1", "old slot");
  // No HOME at all: the option needs none.
  const SavePlaces p = FindSavePlaces(chosen, old, Env{}.Lookup());
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(p.saveDir, chosen);
  EXPECT_EQ(p.configDir, chosen);
  EXPECT_TRUE(fs::is_directory(chosen));
  EXPECT_EQ(p.note, "") << "a chosen folder is the player's own: nothing is copied into it";
  EXPECT_FALSE(fs::exists(chosen + "/data01.zv1"));

  const CommandLine cl = ParseCommandLine({"--save-dir", chosen});
  EXPECT_EQ(cl.error, "");
  EXPECT_EQ(cl.saveDir, chosen);
  EXPECT_NE(ParseCommandLine({"--save-dir"}).error, "");
}

TEST(SavePlaces, NoUsableFolderIsRefusedWithAClearReason) {
  Scratch s("places-refused");
  Put(s.dir + "/file", "x");
  struct Case {
    const char* name;
    std::string option;
    std::map<std::string, std::string> vars;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"no HOME", "", {}, {"HOME is not set", "--save-dir"}},
      {"empty HOME", "", {{"HOME", ""}}, {"HOME is not set", "--save-dir"}},
      // Relative to the current folder, which holds such a folder just now.
      {"relative HOME", "", {{"HOME", "relhome"}}, {"HOME is relhome, not a full path", "counts as unset", "--save-dir"}},
      {"HOME missing", "", {{"HOME", s.dir + "/gone"}}, {"HOME is " + s.dir + "/gone", "not an existing folder", "--save-dir"}},
      {"data home under a file", "", {{"HOME", s.dir}, {"XDG_DATA_HOME", s.dir + "/file/data"}},
       {"cannot make the folder " + s.dir + "/file/data/zorvane", "--save-dir"}},
      {"option is a file", s.dir + "/file", {{"HOME", s.dir}}, {s.dir + "/file is not a folder"}},
  };
  const fs::path here = fs::current_path();
  fs::create_directory(s.dir + "/relhome");
  fs::current_path(s.dir);
  for (const Case& c : cases) {
    const SavePlaces p = FindSavePlaces(c.option, "", Env{c.vars}.Lookup());
    for (const auto& piece : c.says) EXPECT_NE(p.error.find(piece), std::string::npos) << c.name << ": " << p.error;
    EXPECT_EQ(p.saveDir, "") << c.name;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << c.name;
  }
  fs::current_path(here);
  EXPECT_FALSE(fs::exists(s.dir + "/gone"));
  EXPECT_TRUE(fs::is_empty(s.dir + "/relhome"));
}

TEST(SavePlaces, TheFirstStartCopiesOldSlotsAndSettingsOnceAndLeavesThem) {
  Scratch s("places-copy");
  const std::string home = s.dir + "/home", old = s.dir + "/d";
  fs::create_directories(home);
  fs::create_directories(old + "/gfx");
  Put(old + "/data01.zv1", "slot one");
  Put(old + "/data09.zv1", "slot nine");
  Put(old + "/opti.dat", "settings12by");
  Put(old + "/field.map", "not a save");
  Put(old + "/data10.zv1", "no such slot");
  fs::create_directory(old + "/data05.zv1");  // not a file
  Env env{{{"HOME", home}}};

  const SavePlaces p = FindSavePlaces("", old, env.Lookup());
  ASSERT_EQ(p.error, "");
  const std::string saves = home + "/.local/share/zorvane", config = home + "/.config/zorvane";
  EXPECT_EQ(Get(saves + "/data01.zv1"), "slot one");
  EXPECT_EQ(Get(saves + "/data09.zv1"), "slot nine");
  EXPECT_EQ(Get(config + "/opti.dat"), "settings12by");
  std::vector<std::string> copied;
  for (const auto& e : fs::directory_iterator(saves)) copied.push_back(e.path().filename().string());
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, (std::vector<std::string>{"data01.zv1", "data09.zv1"}));
  EXPECT_FALSE(fs::exists(config + "/data01.zv1"));
  // Copied, not moved.
  EXPECT_EQ(Get(old + "/data01.zv1"), "slot one");
  EXPECT_EQ(Get(old + "/opti.dat"), "settings12by");
  // One line that says what went where.
  EXPECT_EQ(p.note.find('\n'), std::string::npos);
  for (const std::string& piece : {std::string("2 save slots and the settings"), old, saves, config})
    EXPECT_NE(p.note.find(piece), std::string::npos) << p.note;

  // Later starts copy nothing, even when the player has deleted a copy.
  fs::remove(saves + "/data01.zv1");
  Put(old + "/data02.zv1", "made by an old build");
  const SavePlaces again = FindSavePlaces("", old, env.Lookup());
  EXPECT_EQ(again.note, "");
  EXPECT_FALSE(fs::exists(saves + "/data01.zv1"));
  EXPECT_FALSE(fs::exists(saves + "/data02.zv1"));
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A first copy cut short, by a full disk or by the game being killed (its
// half-written temporary file left behind), goes on at the next start: the
// files still missing are copied, none the player has in the new folder
// meanwhile is replaced, the files not copied are named, and once the copy
// is whole later starts copy nothing again.
TEST(SavePlaces, ACopyCutShortGoesOnAtTheNextStart) {
  test::ScratchDir s("places-resume");
  const std::string home = s.path() + "/home", old = s.path() + "/d";
  fs::create_directories(home);
  fs::create_directories(old);
  Put(old + "/data01.zv1", "small");
  Put(old + "/data02.zv1", "a slot too large for the disk that is left");
  Put(old + "/data04.zv1", "another slot too large for the disk left");
  Put(old + "/opti.dat", "settings12by");
  Env env{{{"HOME", home}}};
  const std::string saves = home + "/.local/share/zorvane", config = home + "/.config/zorvane";

  SavePlaces first;
  {
    FileSizeLimit full(16);
    first = FindSavePlaces("", old, env.Lookup());
  }
  ASSERT_EQ(first.error, "");
  EXPECT_TRUE(first.copyUnfinished);
  EXPECT_EQ(first.note.find('\n'), std::string::npos);
  for (const std::string& piece : {std::string("copied 1 save slot and the settings"), std::string("not copied: "),
                                   std::string("data02.zv1 ("), std::string("data04.zv1 ("), std::string("File too large"),
                                   std::string("the next start tries again")})
    EXPECT_NE(first.note.find(piece), std::string::npos) << first.note;
  EXPECT_EQ(Get(saves + "/data01.zv1"), "small");
  EXPECT_FALSE(fs::exists(saves + "/data02.zv1"));
  EXPECT_EQ(Get(config + "/opti.dat"), "settings12by");

  // Meanwhile the player saved slot 2 in the new folder, and a later start
  // was killed while copying slot 4.
  Put(saves + "/data02.zv1", "the player's newer slot");
  Put(TemporaryPrefix(saves + "/data04.zv1") + std::to_string(999999999) + ".0", "half");
  Put(old + "/data01.zv1", "changed in the old folder");
  const SavePlaces second = FindSavePlaces("", old, env.Lookup());
  EXPECT_FALSE(second.copyUnfinished) << second.note;
  EXPECT_NE(second.note.find("copied 1 save slot from"), std::string::npos) << second.note;
  EXPECT_EQ(Get(saves + "/data01.zv1"), "small");
  EXPECT_EQ(Get(saves + "/data02.zv1"), "the player's newer slot");
  EXPECT_EQ(Get(saves + "/data04.zv1"), "another slot too large for the disk left");
  EXPECT_EQ(Names(saves), (std::vector<std::string>{"data01.zv1", "data02.zv1", "data04.zv1"}));
  EXPECT_EQ(Names(config), std::vector<std::string>{"opti.dat"});

  fs::remove(saves + "/data04.zv1");
  const SavePlaces third = FindSavePlaces("", old, env.Lookup());
  EXPECT_EQ(third.note, "");
  EXPECT_FALSE(fs::exists(saves + "/data04.zv1"));
}

TEST(SavePlaces, NothingToCopySaysNothing) {
  Scratch s("places-empty");
  fs::create_directories(s.dir + "/home");
  fs::create_directories(s.dir + "/d");
  const SavePlaces p = FindSavePlaces("", s.dir + "/d", Env{{{"HOME", s.dir + "/home"}}}.Lookup());
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(p.note, "");
}

// The game writes slots into the save folder and the settings into the
// config folder, and nothing into its data folder.
TEST(SavePlaces, TheGameWritesWhereItIsTold) {
  test::TestGame t("places-game");
  Scratch s("places-game-home");
  Game& g = t.game;
  g.saveDir = s.dir + "/saves";
  g.configDir = s.dir + "/config";
  fs::create_directories(g.saveDir);
  fs::create_directories(g.configDir);
  g.HeroName = "ケン";
  CopySaveRecord(g, SaveCopy::IntoRecord);
  ASSERT_EQ(SaveSlot(g, 2), 1);
  ASSERT_EQ(SaveSlot(g, 10), 1);
  EXPECT_TRUE(fs::is_regular_file(g.saveDir + "/data03.zv1"));
  EXPECT_TRUE(fs::is_regular_file(g.configDir + "/opti.dat"));
  EXPECT_TRUE(fs::is_empty(t.dir));
  g.SaveRecord = SaveSlotFile{};
  LoadSlot(g, 2);
  EXPECT_EQ(g.SaveRecord.Name, "ケン");
}

}  // namespace
}  // namespace zv
