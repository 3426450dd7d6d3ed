#include <gtest/gtest.h>

#include "shell/cli.h"

namespace zv {
namespace {

TEST(CommandLine, OptionsAndClearErrors) {
  struct Case { std::vector<std::string> args; const char* errorPart; };
  const Case cases[] = {
      {{}, nullptr},
      {{"--window", "--no-audio", "--debug-menu", "--seed", "7", "--data-dir", "/tmp/x"}, nullptr},
      {{"--map", "2", "--flags", "16=2,31=1"}, nullptr},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 8"},
      {{"--seed", "abc"}, "--seed needs a non-negative whole number"},
      {{"--map", "99"}, "--map needs a map number"},
      {{"--flags", "16=2,x"}, "--flags needs items like 16=2"},
      {{"--flags", "251=1"}, "--flags needs items like 16=2"},
  };
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.args);
    if (c.errorPart) {
      EXPECT_NE(cl.error.find(c.errorPart), std::string::npos) << cl.error;
    } else {
      EXPECT_EQ(cl.error, "");
    }
  }
  CommandLine cl = ParseCommandLine({"--fullscreen", "--seed", "7", "--data-dir", "/tmp/x", "--map", "2"});
  EXPECT_EQ(cl.start.forceScreenMode, 0);
  EXPECT_EQ(cl.start.seed, 7);
  EXPECT_EQ(cl.dataDir, "/tmp/x");
  EXPECT_EQ(cl.start.startMap, 2);
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
}

}  // namespace
}  // namespace zv
