// The whole story won fairly, once per specialty: a bot that presses keys
// like a player (tests/fair_bot.h) with none of the developer toggles and
// random battles on, from the title to the ending and the credits. It shows
// that the tables, the shops, the maps and the battle rules still make a
// winnable game, and how long and hard it is: each run prints its log (and
// writes it to build/fair_play_<specialty>.txt when ZV_FAIR_REPORT is set).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "fair_bot.h"
#include "playthrough_data.h"
#include "test_support.h"

namespace zv {
namespace {

using test::FairBot;

struct FairCase {
  const char* name;
  int specialtyRow;  // 0 剣術, 1 魔法, 2 気功
  uint32_t seed;
  const char* language = "ja";
};

void PrintTo(const FairCase& c, std::ostream* os) { *os << c.name; }

class FairPlay : public ::testing::TestWithParam<FairCase> {};

// Virtual time. The runs need four to six and a half hours; one that needs
// ten has lost its way, or the game has become absurdly grindy.
constexpr uint32_t kDeadlineMs = 10u * 60 * 60 * 1000;

TEST_P(FairPlay, TheHeroWinsTheStoryByTheRules) {
  const FairCase& c = GetParam();
  test::PlaythroughData d(std::string("fair-") + c.name);
  Game& g = d.t.game;
  FairBot bot(d.t.platform, g);
  bot.specialtyRow = c.specialtyRow;
  d.t.platform.SetDeadline(kDeadlineMs);
  StartOptions opt;
  opt.seed = c.seed;
  opt.language = c.language;
  GameMain(g, opt);
  EXPECT_EQ(g.language, c.language);

  const std::string report = "[fair " + std::string(c.name) + "] " + std::to_string(d.t.platform.Millis() / 60000) +
                             " virtual minutes, level " + std::to_string(g.Level) + "\n" + bot.Report();
  std::printf("%s", report.c_str());
  if (const char* ask = std::getenv("ZV_FAIR_REPORT"); ask && *ask && std::string(ask) != "0") {
    std::ofstream out(std::string(ZV_FAIR_REPORT_DIR) + "/fair_play_" + c.name + ".txt");
    out << report;
  }

  ASSERT_TRUE(bot.finished) << "the run did not reach the credits:\n" << bot.Where() << "\n" << report;
  EXPECT_TRUE(bot.problem.empty()) << bot.problem;
  // By the rules: no developer menu, no toggle ever on.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g.DebugFlags[i], 0) << i;
  EXPECT_EQ(g.Specialty, c.specialtyRow + 1);
  // Every guardian of the story fell to this hero, and the clear is recorded
  // for this specialty.
  for (int enemy : {16, 17, 18, 19, 20, 21, 22})
    EXPECT_GE(bot.bosses[enemy].wins, 1) << g.EnemyNames[enemy];
  const test::Milestone* ending = bot.First(StateEnding);
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(ending->flags[24 + g.Specialty], 1);
  EXPECT_EQ(ending->flags[29], 1);
  // A fair run fights its way up: random battles happened and paid.
  EXPECT_GT(bot.grindBattles, 0);
  EXPECT_FALSE(bot.bought.empty());
  EXPECT_GE(bot.saves, 1);
}

INSTANTIATE_TEST_SUITE_P(EachSpecialty, FairPlay,
                         ::testing::Values(FairCase{"sword", 0, 11}, FairCase{"magic", 1, 22}, FairCase{"ki", 2, 33},
                                           FairCase{"sword_en", 0, 11, "en"}, FairCase{"magic_en", 1, 22, "en"},
                                           FairCase{"ki_en", 2, 33, "en"}),
                         [](const ::testing::TestParamInfo<FairCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zv
