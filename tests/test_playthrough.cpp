// The whole story played headless from the logo to the ending and back to the
// title, by a bot that presses keys like a player (tests/test_playthrough_bot.h).
// To keep the run short and the same on every machine it uses two developer
// toggles of the デバック menu, switched on through the menu bar at start-up:
// "敵のＨＰ１" (every enemy starts with 1 HP) and "その場復活" (a beaten hero
// gets up on the spot); random battles stay on. The game runs on a scratch
// data folder that links the real pictures, maps and sounds, so its save and
// settings files never land in the build's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "playthrough_data.h"
#include "test_playthrough_bot.h"
#include "test_support.h"

namespace zv {
namespace {

using test::PlayBot;
using LinkedData = test::PlaythroughData;

constexpr uint32_t kDeadlineMs = 90 * 60 * 1000;  // virtual time; the run needs far less

// Whether the bot was told the game's line `ja` (in the language played),
// with the hero's name where the line has it.
bool SaidLine(const PlayBot& bot, const Game& g, const char* context, const char* ja) {
  for (const std::string& s : bot.said) {
    std::string hero;
    if (test::IsGameText(g, context, ja, s, "hero", &hero) && hero == bot.name) return true;
  }
  return false;
}

struct Language {
  const char* code;
  const char* hero;  // typed on the language's own name grid
};
void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }

class PlaythroughIn : public ::testing::TestWithParam<Language> {};

TEST_P(PlaythroughIn, TheHeroPlaysTheStoryToTheEndingAndBackToTheTitle) {
  LinkedData d(std::string("playthrough-") + GetParam().code);
  Game& g = d.t.game;
  PlayBot bot(d.t.platform, g);
  bot.name = GetParam().hero;
  bot.framePrefix = std::string("playthrough_") + GetParam().code + "_";
  d.t.platform.SetDeadline(kDeadlineMs);
  StartOptions opt;
  opt.seed = 20240;
  opt.debugMenu = true;
  opt.language = GetParam().code;
  GameMain(g, opt);
  EXPECT_EQ(g.language, GetParam().code);

  ASSERT_TRUE(bot.finished) << "the bot got stuck:\n" << bot.Where();
  EXPECT_TRUE(bot.problem.empty()) << bot.problem;
  std::printf("[playthrough] %u virtual ms, %d steps, %d battles, %d defeats, %d items used, %d inn nights, level %d\n",
              d.t.platform.Millis(), bot.steps, bot.battles, bot.defeats, bot.itemsUsed, bot.innRests, g.Level);

  // The screens in the order of the story: logo, title, opening, the castle;
  // the cave beast won and the abduction; the princess found; the villain's
  // duel; the last battle and the farewell; the ending; the title again.
  std::vector<int> states;
  for (const auto& m : bot.milestones) states.push_back(m.state);
  const std::vector<int> story = {StateLogo,  StateTitle, StateOpening,  StateField,        StateAbduction,
                                  StateField, StateRescue, StateField,   StateFinalDuel,    StateField,
                                  StateFinalVictory, StateEnding, StateTitle};
  EXPECT_EQ(states, story) << bot.Where();

  // The flags at each turn of the story, as they stood when the screen began.
  auto at = [&](int state, int nth = 1) -> const test::Milestone* {
    for (const auto& m : bot.milestones)
      if (m.state == state && --nth == 0) return &m;
    return nullptr;
  };
  const test::Milestone* abduction = at(StateAbduction);
  ASSERT_NE(abduction, nullptr);
  EXPECT_EQ(abduction->flags[16], 1);  // the beast is beaten
  EXPECT_EQ(abduction->map, 6);
  const test::Milestone* afterAbduction = at(StateField, 2);
  ASSERT_NE(afterAbduction, nullptr);
  EXPECT_EQ(afterAbduction->flags[16], 2);
  EXPECT_EQ(afterAbduction->map, 1);
  const test::Milestone* rescue = at(StateRescue);
  ASSERT_NE(rescue, nullptr);
  EXPECT_EQ(rescue->map, 12);
  EXPECT_EQ(rescue->flags[31], 0);
  for (int guardian : {17, 21, 22, 24}) EXPECT_EQ(rescue->flags[guardian], 1) << guardian;
  const test::Milestone* afterRescue = at(StateField, 3);
  ASSERT_NE(afterRescue, nullptr);
  EXPECT_EQ(afterRescue->flags[31], 1);
  EXPECT_EQ(afterRescue->map, 1);
  const test::Milestone* duel = at(StateFinalDuel);
  ASSERT_NE(duel, nullptr);
  EXPECT_EQ(duel->flags[23], 1);
  const test::Milestone* last = at(StateFinalVictory);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->flags[29], 1);  // the clear is recorded
  EXPECT_EQ(last->flags[28], 1);
  EXPECT_EQ(last->flags[24 + g.Specialty], 1);
  const test::Milestone* ending = at(StateEnding);
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(ending->flags[35], 1);
  EXPECT_EQ(ending->flags[31], 1);
  EXPECT_EQ(ending->flags[0], 0);

  // The new hero as the bot made him, and what he went through.
  EXPECT_EQ(g.HeroName, bot.name);
  EXPECT_EQ(g.Specialty, bot.specialtyRow + 1);
  EXPECT_GE(bot.statPoints, 6);
  EXPECT_GE(bot.battles, 6);  // the beast, four guardians, the villain, the demon at least
  // The abduction leaves the hero with 1 HP: he heals with an item in battle
  // or at an inn (or falls and gets up again) before the villain's castle.
  EXPECT_GE(bot.itemsUsed + bot.innRests + bot.defeats, 1);
  EXPECT_TRUE(SaidLine(bot, g, "message", "s{hero}s&青い体毛の魔物！おまえのことか！覚悟しろ！！"));
  EXPECT_TRUE(SaidLine(bot, g, "scene", "こうして、{hero}王子は、ミナを連れて、国へ帰って行った。"));

  // The ending saved the settings in the scratch folder (six 16-bit numbers,
  // the message speed the bot chose among them); no save slot was written.
  namespace fs = std::filesystem;
  const fs::path opti = fs::path(d.t.dir) / "opti.dat";
  ASSERT_TRUE(fs::exists(opti));
  EXPECT_FALSE(fs::is_symlink(opti));
  EXPECT_EQ(fs::file_size(opti), 12u);
  std::ifstream in(opti, std::ios::binary);
  unsigned char bytes[12] = {};
  in.read(reinterpret_cast<char*>(bytes), 12);
  // The file's own numbers, not the names: the message speed 最速 is 0 and
  // the window is 1.
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 0);
  EXPECT_EQ(bytes[6] | bytes[7] << 8, 1);
  for (int slot = 1; slot <= 9; ++slot) EXPECT_FALSE(fs::exists(fs::path(d.t.dir) / ("data0" + std::to_string(slot) + ".zv1")));

  // Well inside the deadline: about a quarter of an hour of game time.
  EXPECT_LT(d.t.platform.Millis(), kDeadlineMs / 3);
}

// The whole story in Japanese and in English: the bot reads no text, so the
// same run plays in both; the lines it checks are looked up in each.
INSTANTIATE_TEST_SUITE_P(EachLanguage, PlaythroughIn,
                         ::testing::Values(Language{"ja", "ゼクト"}, Language{"en", "Zekt"}),
                         [](const ::testing::TestParamInfo<Language>& i) { return std::string(i.param.code); });

// The secret name starts the princess's own game in her cell; she escapes,
// walks home through the cave, and reaching the castle gate ends it in the
// dream.
TEST(Playthrough, TheSecretNamePlaysThePrincessHomeIntoTheDream) {
  LinkedData d("playthrough-mina");
  Game& g = d.t.game;
  PlayBot bot(d.t.platform, g);
  bot.name = "ヌケ";
  bot.framePrefix = "playthrough_mina_";
  d.t.platform.SetDeadline(kDeadlineMs);
  StartOptions opt;
  opt.seed = 777;
  opt.debugMenu = true;
  GameMain(g, opt);

  ASSERT_TRUE(bot.finished) << "the bot got stuck:\n" << bot.Where();
  EXPECT_TRUE(bot.problem.empty()) << bot.problem;
  std::printf("[playthrough] %u virtual ms, %d steps, %d battles, level %d\n", d.t.platform.Millis(), bot.steps,
              bot.battles, g.Level);
  std::vector<int> states;
  for (const auto& m : bot.milestones) states.push_back(m.state);
  const std::vector<int> story = {StateLogo, StateTitle, StateCaptivity, StateField, StateEnding, StateTitle};
  EXPECT_EQ(states, story) << bot.Where();
  const test::Milestone* ending = bot.First(StateEnding);
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(ending->flags[0], 1);    // still the princess
  EXPECT_EQ(ending->flags[30], 1);   // her captivity was played
  EXPECT_EQ(ending->flags[38], 55);  // the dream
  EXPECT_EQ(g.HeroName, "ルイディア");
  EXPECT_EQ(bot.statPoints, 0);      // the secret name skips the specialty and the points
  EXPECT_TRUE(bot.Said("sミナs&なんとか、ウォルゼン城に戻れたわ。"));
  EXPECT_TRUE(bot.Said("sミナs&・・・夢だったの・・・"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(d.t.dir) / "opti.dat"));
}

}  // namespace
}  // namespace zv
