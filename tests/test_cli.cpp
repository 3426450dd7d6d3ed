/*
 * Checks the command-line parser and the file check that runs on its result. ParseCommandLine
 * turns a list of arguments into a CommandLine holding an error string (empty when the parse
 * succeeds), the help and version switches, the data folder and the start options.
 * CheckCommandLineFiles then takes that parsed result and returns one message about the named
 * folders and files, or an empty string when they all suit. Parse errors are matched by a part of
 * the message, and file-check messages are matched whole.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "shell/cli.h"
#include "test_support.h"

namespace zv {
namespace {

// Each case either parses with an empty error or gives an error that contains errorPart. A part is
// enough because some messages go on to quote the refused value, as in "not '99999'".
TEST(CommandLine, OptionsAndClearErrors) {
  struct Case { std::vector<std::string> args; const char* errorPart; };
  // The edges are in the table: maps run from 0 to 12 plus 20, 21, 22 and 25, so 13 and 24 fall in
  // gaps. Flag numbers run from 0 to 250, so 251 fails. An empty item such as ",," is refused.
  // --headless is refused unless --replay or --until-ms says when the run stops.
  const Case cases[] = {
      {{}, nullptr},
      {{"--window", "--no-audio", "--debug-menu", "--seed", "7", "--data-dir", "/tmp/x"}, nullptr},
      {{"--map", "2", "--flags", "16=2,31=1"}, nullptr},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 8"},
      {{"--seed", "abc"}, "--seed needs a non-negative whole number"},
      {{"--scale", "99999"}, "--scale needs a whole number from 1 to 8, not '99999'"},
      {{"--scale", "2x"}, "--scale needs a whole number from 1 to 8"},
      {{"--map", "-1"}, "--map needs a map that exists (0 to 12, or the scene entries 20, 21, 22, 25), not '-1'"},
      {{"--map", "999"}, "--map needs a map that exists"},
      {{"--map", "13"}, "--map needs a map that exists"},
      {{"--map", "24"}, "--map needs a map that exists"},
      {{"--map", "12"}, nullptr},
      {{"--map", "25"}, nullptr},
      {{"--map", "8"}, nullptr},
      {{"--flags", "garbage"}, "--flags needs items like 16=2 (flag 0-250 = value), not 'garbage'"},
      {{"--flags", "16=2,,1=1"}, "--flags needs items like 16=2"},
      {{"--flags", "16=99999"}, "--flags needs items like 16=2"},
      {{"--seed"}, "--seed needs a value"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--flags", "16=2,x"}, "--flags needs items like 16=2"},
      {{"--flags", "251=1"}, "--flags needs items like 16=2"},
      {{"--headless", "--replay", "run.zvr", "--state-out", "s.json", "--frame-out", "f.png"}, nullptr},
      {{"--headless", "--until-ms", "5000"}, nullptr},
      {{"--record", "run.zvr", "--until-ms", "100"}, nullptr},
      {{"--headless"}, "--headless needs --replay FILE or --until-ms N to know when to stop"},
      {{"--headless", "--record", "run.zvr"}, "--headless needs --replay FILE or --until-ms N"},
      {{"--until-ms", "-5"}, "--until-ms needs a whole number of milliseconds above 0, not '-5'"},
      {{"--until-ms", "9999999999"}, "--until-ms needs a whole number of milliseconds above 0"},
      {{"--record", "a.zvr", "--replay", "b.zvr"}, "--record and --replay cannot be used together"},
      {{"--state-out"}, "--state-out needs a value"},
  };
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.args);
    if (c.errorPart) {
      // The actual message is printed on failure, so a changed wording shows what the parser now
      // says.
      EXPECT_NE(cl.error.find(c.errorPart), std::string::npos) << cl.error;
    } else {
      EXPECT_EQ(cl.error, "");
    }
  }
  // A clean parse is read back field by field: --fullscreen comes out as forceScreenMode 0, and
  // the numbers come out as parsed integers.
  CommandLine cl = ParseCommandLine({"--fullscreen", "--seed", "7", "--data-dir", "/tmp/x", "--map", "2"});
  EXPECT_EQ(cl.start.forceScreenMode, 0);
  EXPECT_EQ(cl.start.seed, 7);
  EXPECT_EQ(cl.dataDir, "/tmp/x");
  EXPECT_EQ(cl.start.startMap, 2);
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  // An error stops the parse: a later bad value does not replace the first message.
  EXPECT_EQ(ParseCommandLine({"--scale", "0", "--bogus"}).error, "--scale needs a whole number from 1 to 8, not '0'");
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
}

// Each case expects the exact message, and an empty string means the files were accepted.
// /dev/null exists but is no folder, so with --data-dir it counts as not existing. With
// --soundfont, a missing file and a folder get different messages.
TEST(CommandLine, NamedFilesMustBeThere) {
  struct Case { std::vector<std::string> args; std::string error; };
  const Case cases[] = {
      {{"--data-dir", "/nonexistent/zv"}, "the data folder '/nonexistent/zv' given with --data-dir does not exist"},
      {{"--data-dir", "/dev/null"}, "the data folder '/dev/null' given with --data-dir does not exist"},
      {{"--soundfont", "/nonexistent/gm.sf2"}, "the SoundFont '/nonexistent/gm.sf2' given with --soundfont does not exist"},
      {{"--soundfont", "/tmp"}, "the SoundFont '/tmp' given with --soundfont is not a file"},
      {{"--data-dir", "/tmp", "--soundfont", "/dev/null"}, "the SoundFont '/dev/null' given with --soundfont is not a file"},
      {{"--data-dir", "/tmp"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCommandLineFiles(ParseCommandLine(c.args)), c.error);
}

// An output that exists but is not a regular file (a device, a FIFO, a link
// to one) is refused before the run: nothing is written into it, nothing
// removed, and no run waits for a reader at its end.
TEST(CommandLine, OutputsThatAreNotRegularFilesAreRefused) {
  test::ScratchDir dir("cli-outputs");
  const std::string fifo = dir.path() + "/fifo", link = dir.path() + "/to-null", plain = dir.path() + "/old.png";
  // mkfifo returns 0 on success. The FIFO must really exist, or the refusal this test checks would
  // come from a missing file instead.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The link checks that the test looks through a link to the device it points at.
  std::filesystem::create_symlink("/dev/null", link);
  // An existing regular file is the allowed case: an older output may be written over.
  std::ofstream(plain) << "an older picture";
  for (const char* option : {"--frame-out", "--state-out", "--record"}) {
    for (const std::string& file : {fifo, link, std::string("/dev/null")}) {
      // Every output option is tried against all three kinds of non-regular file.
      const std::string error = CheckCommandLineFiles(ParseCommandLine({option, file, "--until-ms", "100"}));
      EXPECT_EQ(error, "'" + file + "' given with " + option +
                           " is not a regular file (a device, a FIFO or a socket); the game writes only regular files");
    }
    EXPECT_EQ(CheckCommandLineFiles(ParseCommandLine({option, plain, "--until-ms", "100"})), "") << option;
  }
}

}  // namespace
}  // namespace zv
