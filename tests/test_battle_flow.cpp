// Whole battles and their ends: the enemy of an area, ambushes, fleeing,
// victory rewards, defeat, story battles and a fight played by keys.
#include <gtest/gtest.h>

#include <set>

#include "audio/audio.h"
#include "menus/inventory.h"
#include "test_battle_support.h"

namespace zv {
namespace {

using test::BattleTest;
using test::Draw;
using test::SeedWhere;

// ---------------------------------------------------------------- whole fights

TEST(BattleFlow, AttackingUntilTheSlimeFallsWinsItsRewards) {
  // With the default pick answering 0 at every menu, the hero only attacks.
  BattleTest t("win");
  Game& g = t.game;
  g.Hp = 25;  // a little hurt already
  g.Gold = 40;
  g.Exp = 30;
  // Result 1 is a win, 2 a defeat and 0 a flight, as the other tests check.
  const int16_t result = RunBattle(g, 1, 0);
  EXPECT_EQ(result, 1);
  ASSERT_FALSE(t.commands.empty());
  for (int c : t.commands) EXPECT_EQ(c, 0) << "only attacks were chosen";
  EXPECT_TRUE(t.Said("BスライムWが現れた！！"));
  EXPECT_TRUE(t.Said("BルイディアWの攻撃！！"));
  EXPECT_TRUE(t.Said("BスライムWを倒した！！")) << t.Log();
  EXPECT_TRUE(t.Said("B2Wの経験値を獲得！！ B2W　Ｇ手に入れた！！")) << t.Log();
  // Gold rises by the slime's 2 while Exp falls by 2, so Exp counts what is left to the next
  // level.
  EXPECT_EQ(g.Gold, 42);
  EXPECT_EQ(g.Exp, 28);
  EXPECT_EQ(g.StoryFlags[flag::BestiaryMark(1)], 1) << "the bestiary learns the slime";
  EXPECT_EQ(g.InBattle, 0);
  EXPECT_EQ(g.StepCounter, 0);
  EXPECT_EQ(g.GameState, StateField);
  // Whatever the slime did, the party's HP is the record's HP.
  EXPECT_EQ(g.Hp, g.Combatants[0].hp);
  EXPECT_GT(g.Hp, 0);
  EXPECT_LE(g.Hp, 25);
  EXPECT_EQ(g.Combatants[1].hp, -1) << "the beaten enemy is taken off the scene";
  EXPECT_TRUE(t.MusicOpened(BgmFile(6))) << "random encounter music";
  EXPECT_TRUE(t.MusicOpened(BgmFile(7))) << "victory music";
  // openFile holds the most recently opened file, so this shows the map's music was opened after
  // the victory music.
  EXPECT_TRUE(t.platform.audio.openFile.ends_with(BgmFile(2))) << "the map's music comes back";
  EXPECT_EQ(g.Waiting.kind, WaitKind::None);
}

// Sum of the numbers in the messages that start with `head` and end with `tail`.
int SumOf(const std::vector<std::string>& log, const std::string& head, const std::string& tail) {
  // rfind(head, 0) == 0 tests that m starts with head; stoi reads the digits right after head and
  // stops at the first non-digit, so the tail is not parsed. Messages missing head or tail are
  // skipped, and no match gives 0.
  int sum = 0;
  for (const std::string& m : log)
    if (m.rfind(head, 0) == 0 && m.ends_with(tail)) sum += std::stoi(m.substr(head.size()));
  return sum;
}

TEST(BattleFlow, ALongerFightKeepsThePartyInStepWithTheRecords) {
  // Four seeds give four different fights with the same checks.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    BattleTest t("long");
    Game& g = t.game;
    t.Hero(200, 10, 20, 20, 10, 5);
    g.rng.seed(seed);
    const int16_t result = RunBattle(g, 6, 0);  // the skeleton
    ASSERT_EQ(result, 1) << t.Log();
    const int taken = SumOf(t.messages, "BルイディアWはB", "Wのダメージをうけた！！");
    const int dealt = SumOf(t.messages, "BスケルトンWにB", "Wのダメージを与えた！！");
    // At least 28 damage is reported before the skeleton falls.
    EXPECT_GE(dealt, 28) << t.Log();
    EXPECT_GT(t.commands.size(), 3u) << "several rounds";
    // The HP left must equal 200 minus every damage message, tying the log to the state.
    EXPECT_EQ(g.Hp, 200 - taken) << t.Log();
    EXPECT_EQ(g.Combatants[0].hp, g.Hp);
    // Only attacks are picked, so TP is untouched; the reward takes 9 from Exp and adds 8 to Gold.
    EXPECT_EQ(g.Tp, 10);
    EXPECT_EQ(g.Exp, 500 - 9);
    EXPECT_EQ(g.Gold, 30 + 8);
    EXPECT_EQ(t.CountSaid("BスケルトンWを倒した！！"), 1);
  }
}

// ------------------------------------------------------ enemy of the area

TEST(BattleFlow, TheEnemyOfTheAreaComesFromTheMapAndItsColour) {
  struct Case { int map, colour, viewX, viewY; std::set<int> want; };
  const Case cases[] = {
      {0, 9, 10, 10, {1, 2}},
      {0, 10, 10, 10, {1, 2, 3}},
      {0, 11, 10, 10, {2, 3, 4}},
      {0, 14, 10, 10, {4, 6}},
      {0, 12, 10, 10, {7, 10}},
      {0, 13, 10, 10, {7, 8, 10}},
      {0, 2, 10, 10, {1}},    // a colour of no region
      {0, 15, 10, 10, {1}},
      {6, 0, 10, 10, {5, 6}},
      {7, 0, 10, 10, {5, 6}},
      {9, 0, 16, 10, {7, 8}},
      {9, 0, 17, 10, {9, 11}},
      {10, 0, 10, 10, {3, 10, 14}},
      {11, 0, 10, 10, {3, 10, 14}},
      {12, 0, 10, 26, {12, 13, 15}},
      {12, 0, 10, 27, {11, 12}},
      {1, 0, 10, 10, {0}},
  };
  BattleTest t("area");
  Game& g = t.game;
  for (const Case& c : cases) {
    g.MapNumber = static_cast<int16_t>(c.map);
    g.ViewX = static_cast<int16_t>(c.viewX);
    g.ViewY = static_cast<int16_t>(c.viewY);
    g.HeroPxX = 96;   // cell viewX + 4
    g.HeroPxY = 160;  // cell viewY + 6
    // The whole map is filled with colour 10 and only the hero's cell is painted, so any other
    // cell that were read would give colour 10's enemies.
    g.AMAP.Fill(QbColor(10));
    SetPixel(g.AMAP, c.viewX + 4, c.viewY + 6, QbColor(c.colour));
    std::set<int> seen;
    // Counts enemy 14 over 300 seeds; on map 10 its share must fall between 120 and 180, that is
    // 40% to 60%.
    int fourteen = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      g.rng.seed(seed);
      int e = ChooseEnemyByArea(g);
      seen.insert(e);
      fourteen += e == 14;
    }
    EXPECT_EQ(seen, c.want) << "map " << c.map << " colour " << c.colour << " view " << c.viewX << "," << c.viewY;
    // Maps 10 and 11 give the same three enemies; only map 10's share of 14 is bounded.
    if (c.map == 10) {
      EXPECT_GT(fourteen, 120) << "about half are the wild trees";
      EXPECT_LT(fourteen, 180);
    }
  }
}

TEST(BattleFlow, TheAreaColourIsReadUnderTheHerosCell) {
  BattleTest t("areacell");
  Game& g = t.game;
  g.MapNumber = 0;
  g.ViewX = -1;
  g.ViewY = 35;
  // ViewX -1 plus 6 cells is 5 and ViewY 35 plus 6 is 41, the painted cell.
  g.HeroPxX = g.HeroPxY = 160;  // cell (5, 41)
  // Colour 14 gives enemies 4 and 6 in the area table, so seeing only 1 or 2 proves the colour 9
  // under the hero was read.
  g.AMAP.Fill(QbColor(14));
  SetPixel(g.AMAP, 5, 41, QbColor(9));
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    g.rng.seed(seed);
    int e = ChooseEnemyByArea(g);
    EXPECT_TRUE(e == 1 || e == 2) << e;
  }
}

// ---------------------------------------------------------------- ambush

TEST(BattleFlow, AmbushesHappenOnlyInRandomEncounters) {
  BattleTest t("ambush");
  Game& g = t.game;
  struct Case { int heroSpeed, enemySpeed, kind; int wantMin, wantMax; };
  const Case cases[] = {
      {10, 60, 0, 200, 200},  // 50 faster: always
      {10, 60, 1, 0, 0},      // a story battle: never
      {10, 60, 90, 0, 0},
      {60, 10, 0, 2, 20},     // only the 5% second roll
      {10, 20, 0, 40, 80},    // 2 x 10 = 20%, or the 5%
  };
  for (const Case& c : cases) {
    BattleRun b = t.Records(1, c.kind);
    g.Combatants[0].agility = static_cast<int16_t>(c.heroSpeed);
    g.Combatants[1].agility = static_cast<int16_t>(c.enemySpeed);
    int ambushes = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      g.rng.seed(seed);
      // The copy advanced by two must equal the rng afterwards, so AmbushRoll draws exactly two
      // numbers whatever the outcome, and later draws stay aligned.
      std::mt19937 two = g.rng;
      ambushes += AmbushRoll(g, b);
      two.discard(2);
      EXPECT_TRUE(g.rng == two) << "both rolls are drawn";
    }
    // With a speed gap of 10 the chance is about 20% or else 5%, near 24%, or 48 of 200 seeds; the
    // bounds 40 to 80 allow for the spread.
    EXPECT_GE(ambushes, c.wantMin) << c.heroSpeed << " against " << c.enemySpeed << " kind " << c.kind;
    EXPECT_LE(ambushes, c.wantMax) << c.heroSpeed << " against " << c.enemySpeed << " kind " << c.kind;
  }
}

TEST(BattleFlow, AnAmbushLetsTheEnemyStrikeFirst) {
  BattleTest t("ambushrun");
  Game& g = t.game;
  t.Hero(300, 10, 200, 50, 1, 5);  // very slow, very strong
  const int16_t result = RunBattle(g, 5, 0);  // the bat: 37 faster
  EXPECT_EQ(result, 1);
  ASSERT_GE(t.messages.size(), 3u);
  // messages[0] is the appearance line, so the ambush line comes second, and the next line is
  // already the bat's action.
  EXPECT_EQ(t.messages[1], "BこうもりWが先に攻撃をしかけてきた。") << t.Log();
  EXPECT_EQ(t.messages[2].rfind("Bこうもり", 0), 0u) << "the bat acts before the hero: " << t.messages[2];
}

// ---------------------------------------------------------------- commands

TEST(BattleFlow, FleeingSucceedsAboveTwenty) {
  for (int roll : {20, 21, 100}) {
    BattleTest t("flee");
    Game& g = t.game;
    BattleRun b = t.Records(1);
    // Menu 35 is the command list; answering 3 picks flight.
    t.pick = [](int menu) { return menu == 35 ? 3 : 0; };
    // SeedFor picks a seed whose first draw from 1 to 100 is exactly roll, so 20 and 21 sit on
    // either side of the threshold.
    g.rng.seed(test::SeedFor({test::Exactly(1, 100, roll)}));
    b.actor = 0;
    b.phase = BattlePhase::HeroCommand;
    HeroCommandStep(g, b);
    EXPECT_TRUE(t.Said("BルイディアWは逃げだした！！"));
    EXPECT_TRUE(t.Played("s01.wav"));
    if (roll <= 20) {
      EXPECT_TRUE(t.Said("しかし、逃げられなかった！！"));
      // A failed flight spends the turn and moves on to AfterAction.
      EXPECT_EQ(b.phase, BattlePhase::AfterAction);
    } else {
      EXPECT_EQ(b.phase, BattlePhase::Over);
      EXPECT_EQ(b.result, 0);
      EXPECT_EQ(g.InBattle, 0);
      EXPECT_EQ(g.GameState, StateField);
      EXPECT_TRUE(t.platform.audio.openFile.ends_with(BgmFile(2)));
    }
  }
}

TEST(BattleFlow, SomeFoesCannotBeFledAndAFailedFlightKeepsTheSecondAction) {
  BattleTest t("noflee");
  Game& g = t.game;
  t.Hero(999, 10, 400, 200, 80, 20);  // twice as fast as the foe: two actions
  // Flee twice, then fight.
  t.pick = [&](int menu) { return menu == 35 && t.commands.size() < 2 ? 3 : 0; };
  const int16_t result = RunBattle(g, 21, 5);
  EXPECT_EQ(result, 1) << t.Log();
  EXPECT_EQ(t.CountSaid("しかし、逃げられなかった！！"), 2) << t.Log();
  // Both flights fall in the hero's first turn: nothing of the foe between them.
  auto first = std::find(t.messages.begin(), t.messages.end(), "しかし、逃げられなかった！！");
  ASSERT_NE(first, t.messages.end());
  // The line after the first failure is the hero fleeing again, not the foe acting.
  EXPECT_EQ(*(first + 1), "BルイディアWは逃げだした！！") << t.Log();
  EXPECT_EQ(g.StoryFlags[flag::SuccubusBeaten], 1) << "story battle 5 marks its foe beaten";

  for (int foe : {22, 26}) {
    BattleTest u("noflee2");
    BattleRun b = u.Records(foe, 10);
    u.pick = [](int menu) { return menu == 35 ? 3 : 0; };
    // Ten seeds, each a failed flight, show foes 22 and 26 in battle kind 10 cannot be fled.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      u.game.rng.seed(seed);
      b.phase = BattlePhase::HeroCommand;
      HeroCommandStep(u.game, b);
      EXPECT_EQ(b.phase, BattlePhase::AfterAction);
    }
  }
}

TEST(BattleFlow, TechniqueAndItemCommands) {
  BattleTest t("commands");
  Game& g = t.game;
  BattleRun b = t.Records(1);
  g.KnownTechniques[0] = 8;  // 6 TP
  g.KnownTechniqueCount = 1;
  g.TechniqueCursor = 0;
  t.pick = [](int menu) { return menu == 35 ? 1 : 0; };
  g.Tp = g.Combatants[0].tp = 5;
  b.phase = BattlePhase::HeroCommand;
  HeroCommandStep(g, b);
  EXPECT_TRUE(t.Said("ＴＰが足りない！"));
  // Too little TP keeps the hero at the command list with TP unchanged.
  EXPECT_EQ(b.phase, BattlePhase::HeroCommand);
  EXPECT_EQ(g.Tp, 5);

  g.Tp = g.Combatants[0].tp = 10;
  HeroCommandStep(g, b);
  EXPECT_EQ(b.phase, BattlePhase::Action);
  EXPECT_EQ(b.action, 8);
  // 10 minus the cost of 6 is 4, written to both the party and its battle record.
  EXPECT_EQ(g.Tp, 4);
  EXPECT_EQ(g.Combatants[0].tp, 4);

  // Cancelling the technique list goes back to the commands.
  t.pick = [](int menu) { return menu == 35 ? 1 : -1; };
  b.phase = BattlePhase::HeroCommand;
  HeroCommandStep(g, b);
  EXPECT_EQ(b.phase, BattlePhase::HeroCommand);
  EXPECT_EQ(g.Tp, 4);

  // Sealed: no techniques.
  g.Combatants[0].sealTurns = 3;
  HeroCommandStep(g, b);
  EXPECT_TRUE(t.Said("封じられていて使えない。"));
  EXPECT_EQ(b.phase, BattlePhase::HeroCommand);

  // Nothing carried.
  t.pick = [](int menu) { return menu == 35 ? 2 : 0; };
  // An empty inventory shows a message and returns to the command list.
  g.InventorySize = 0;
  HeroCommandStep(g, b);
  EXPECT_TRUE(t.Said("何も持っていない。"));
  EXPECT_EQ(b.phase, BattlePhase::HeroCommand);

  // Cancelling the command list shows it again.
  t.pick = [](int) { return -1; };
  HeroCommandStep(g, b);
  EXPECT_EQ(b.phase, BattlePhase::HeroCommand);
}

TEST(BattleFlow, TheSealingKnightSealsAtOnce) {
  BattleTest t("knight");
  Game& g = t.game;
  t.Hero(999, 30, 400, 200, 10, 20);
  g.KnownTechniques[0] = 7;
  g.KnownTechniqueCount = 1;
  // The technique is picked only on the first command; every later command is an attack.
  t.pick = [&](int menu) { return menu == 35 && t.commands.empty() ? 1 : 0; };
  EXPECT_EQ(RunBattle(g, 19, 3), 1);
  EXPECT_TRUE(t.Said("BデスナイトWは、結界を張った。")) << t.Log();
  EXPECT_TRUE(t.Said("BルイディアWの特殊技が封じられた。"));
  EXPECT_TRUE(t.Said("封じられていて使えない。"));
  // A seal of at least 90 turns outlasts the fight.
  EXPECT_GE(g.Combatants[0].sealTurns, 90) << "the seal lasts the whole battle";
  EXPECT_EQ(g.Tp, 30) << "no technique was used";
  EXPECT_TRUE(t.MusicOpened(BgmFile(14)));
  EXPECT_EQ(g.StoryFlags[flag::RuinsDragon2Beaten], 1);
}


TEST(BattleFlow, BattleItemsActAsTechniquesAndOthersAreUsed) {
  BattleTest t("items");
  Game& g = t.game;
  BattleRun b = t.Records(5);
  g.InventorySize = 0;
  g.ItemListTop = g.ItemListRow = 0;
  // Items are added in this order, so the slots are 0 powder, 1 charm, 2 herb.
  AddItem(g, 20, 2);  // sleeping powder
  AddItem(g, 19, 1);  // seal charm
  AddItem(g, 13, 1);  // a herb: 23..28 HP
  g.Hp = g.Combatants[0].hp = 5;
  t.pick = [](int menu) { return menu == 35 ? 2 : 0; };
  int want = 0;
  t.pickItem = [&] { return want; };
  b.phase = BattlePhase::HeroCommand;
  HeroCommandStep(g, b);
  EXPECT_EQ(b.phase, BattlePhase::Action);
  EXPECT_EQ(b.action, 30);
  // The powder becomes action 30 and its count falls from 2 to 1.
  EXPECT_EQ(g.InventoryCounts[20], 1);

  want = 1;
  b.phase = BattlePhase::HeroCommand;
  HeroCommandStep(g, b);
  EXPECT_EQ(b.action, 29);
  // Using the only charm removes its slot, so three slots become two.
  EXPECT_EQ(g.InventorySize, 2) << "the last charm is gone";

  want = 1;  // the herb moved up a slot
  b.phase = BattlePhase::HeroCommand;
  HeroCommandStep(g, b);
  // The herb acts at once instead of becoming an action, so the phase goes straight to
  // AfterAction.
  EXPECT_EQ(b.phase, BattlePhase::AfterAction);
  EXPECT_GE(g.Hp, 5 + 23);
  EXPECT_EQ(g.Combatants[0].hp, g.Hp) << "the record follows the party";

  want = -1;  // cancelling the list goes back to the commands
  b.phase = BattlePhase::HeroCommand;
  HeroCommandStep(g, b);
  EXPECT_EQ(b.phase, BattlePhase::HeroCommand);
}

TEST(BattleFlow, AVictoryThatEmptiesTheExperienceGainsOneLevel) {
  BattleTest t("level");
  Game& g = t.game;
  t.Hero(40, 12, 10, 10, 10, 3);
  g.Specialty = 2;
  g.KnownTechniques[0] = 7;
  g.KnownTechniqueCount = 1;
  // Exp 5 minus 13 would be -8; it stops at 0, the level goes from 3 to 4, and the 48 needed for
  // the next level replaces it.
  g.Exp = 5;  // the harpy gives 13: the surplus is lost
  BattleRun b = t.Records(7);
  g.Combatants[1].hp = 0;
  VictoryStep(g, b);
  EXPECT_EQ(g.Level, 4);
  EXPECT_EQ(g.Exp, 48);
  EXPECT_EQ(g.KnownTechniqueCount, 2);
  // Specialty 2 at the new level adds technique 8 after the known 7.
  EXPECT_EQ(g.KnownTechniques[1], 8);
  EXPECT_EQ(g.Strength + g.Defense + g.Agility, 30 + 3) << "three points were handed out";
  EXPECT_TRUE(t.Said("BルイディアWのレベルがB4Wになった！！")) << t.Log();
  EXPECT_EQ(b.phase, BattlePhase::Over);

  // At the last level nothing more is gained.
  BattleTest u("top");
  u.game.Level = 25;
  u.game.Exp = 0;
  BattleRun c = u.Records(7);
  u.game.Combatants[1].hp = 0;
  VictoryStep(u.game, c);
  EXPECT_EQ(u.game.Level, 25);
  // At level 25, Exp 0 stays 0 and nothing is gained.
  EXPECT_EQ(u.game.Exp, 0);
}

// ---------------------------------------------------------------- victory

TEST(BattleFlow, VictoryRewardsWithQuickModeArmourAndDebugFlags) {
  struct Case { const char* what; int armor, quick, debugExp, debugGold, gold0, exp0; int wantGold, wantExp; bool message; };
  // The bat gives 5 experience and 10 gold.
  const Case cases[] = {
      {"plain", 0, 0, 0, 0, 100, 50, 110, 45, true},
      {"the golden armour doubles gold", 26, 0, 0, 0, 100, 50, 120, 45, true},
      {"quick mode doubles both", 0, 1, 0, 0, 100, 50, 120, 40, true},
      {"both doublings", 26, 1, 0, 0, 100, 50, 140, 40, true},
      {"debug experience replaces it", 0, 1, -1, 0, 100, 50, 120, 0, true},
      {"debug gold replaces it", 26, 1, 0, -1, 100, 50, 1099, 40, true},
      {"gold stops at 9999", 0, 0, 0, 0, 9995, 50, 9999, 45, true},
      {"experience stops at 0", 0, 0, 0, 0, 100, 3, 110, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleTest t("victory");
    Game& g = t.game;
    // Level 25 keeps an emptied Exp from raising the level and resetting Exp.
    g.Level = 25;  // no level gain in the way
    g.ArmorId = static_cast<int16_t>(c.armor);
    g.StoryFlags[flag::QuickMode] = static_cast<int16_t>(c.quick);
    g.DebugFlags[0] = static_cast<int16_t>(c.debugExp);
    g.DebugFlags[1] = static_cast<int16_t>(c.debugGold);
    g.Gold = static_cast<int16_t>(c.gold0);
    g.Exp = static_cast<int16_t>(c.exp0);
    BattleRun b = t.Records(5);
    g.Combatants[1].hp = 0;
    VictoryStep(g, b);
    EXPECT_EQ(b.result, 1);
    EXPECT_EQ(b.phase, BattlePhase::Over);
    EXPECT_EQ(g.Gold, c.wantGold);
    EXPECT_EQ(g.Exp, c.wantExp);
    EXPECT_EQ(g.StoryFlags[flag::BestiaryMark(5)], 1);
    EXPECT_TRUE(t.Said("BこうもりWを倒した！！"));
    EXPECT_TRUE(t.Played("s07.wav"));
    EXPECT_TRUE(t.MusicOpened(BgmFile(7)));
    EXPECT_EQ(g.Combatants[1].hp, -1);
    // The message shows the reward before any limit: a debug flag makes it 9999 experience or 999
    // gold, so "debug gold" gives 100 + 999 = 1099.
    int exp = c.debugExp ? 9999 : 5 * (c.quick ? 2 : 1);
    int gold = c.debugGold ? 999 : 10 * (c.armor == 26 ? 2 : 1) * (c.quick ? 2 : 1);
    EXPECT_TRUE(t.Said("B" + Num(exp) + "Wの経験値を獲得！！ B" + Num(gold) + "W　Ｇ手に入れた！！")) << t.Log();
  }
}

TEST(BattleFlow, TheLastBossesGiveNothingAndGroan) {
  BattleTest t("lastboss");
  Game& g = t.game;
  g.Gold = 100;
  g.Exp = 50;
  // Battle kind 92 with enemy 22 gives no rewards and no victory sound.
  BattleRun b = t.Records(22, 92);
  g.Combatants[1].hp = 0;
  VictoryStep(g, b);
  EXPECT_EQ(b.result, 1);
  EXPECT_EQ(g.Gold, 100);
  EXPECT_EQ(g.Exp, 50);
  EXPECT_TRUE(t.Said("sデモニオs&ウゴゴゴゴォォォォォォ！！！！！！！！L")) << t.Log();
  EXPECT_EQ(t.messages.size(), 1u) << "no rewards message";
  EXPECT_EQ(g.StoryFlags[flag::Trials], 6);
  EXPECT_EQ(g.StoryFlags[flag::BestiaryMark(22)], 1);
  EXPECT_FALSE(t.Played("s07.wav"));
}

TEST(BattleFlow, StoryBattleConsequences) {
  struct Case { int kind, flag, flagValue, cellX, cellY; };
  // Kinds 2 to 9 each set their flag to 1 and clear an object cell set to 5 beforehand; kinds 90
  // to 92 set flag 51 to 2, 4 and 6 and touch no cell.
  const Case cases[] = {
      {2, 18, 1, 22, 38}, {3, 19, 1, 31, 38}, {4, 20, 1, 40, 38}, {5, 21, 1, 22, 4},
      {6, 22, 1, 40, 4},  {7, 17, 1, 13, 47}, {9, 24, 1, 31, 5},  {90, 51, 2, -1, -1},
      {91, 51, 4, -1, -1}, {92, 51, 6, -1, -1},
  };
  for (const Case& c : cases) {
    BattleTest t("story");
    Game& g = t.game;
    g.Level = 25;
    if (c.cellX >= 0) g.Object(c.cellX, c.cellY) = 5;
    BattleRun b = t.Records(16, c.kind);
    g.Combatants[1].hp = 0;
    VictoryStep(g, b);
    EXPECT_EQ(g.StoryFlags[c.flag], c.flagValue) << "kind " << c.kind;
    if (c.cellX >= 0) { EXPECT_EQ(g.Object(c.cellX, c.cellY), 0) << "kind " << c.kind; }
    EXPECT_EQ(g.GameState, StateField);
    EXPECT_FALSE(t.MusicOpened(BgmFile(7))) << "the lion falls in silence";
  }
}

TEST(BattleFlow, StoryBattlesThatStartScenes) {
  {
    BattleTest t("abduction");
    Game& g = t.game;
    g.Level = 25;
    BattleRun b = t.Records(4, 1);
    g.Combatants[1].hp = 0;
    VictoryStep(g, b);
    EXPECT_EQ(g.StoryFlags[flag::BeastFallen], 1);
    EXPECT_EQ(g.ObjectTable[1].sheet, 10);
    EXPECT_EQ(g.Object(3, 7), 1);
    EXPECT_EQ(g.GameState, StateAbduction);
    EXPECT_EQ(g.ViewX, -2);
    EXPECT_EQ(g.ViewY, 2);
    EXPECT_EQ(g.HeroPxX, 128);
    EXPECT_EQ(g.HeroPxY, 160);
    EXPECT_EQ(g.CameraMaxX, -2);
    EXPECT_EQ(g.CameraMaxY, 2);
  }
  {
    BattleTest t("duel");
    Game& g = t.game;
    g.Level = 25;
    BattleRun b = t.Records(20, 8);
    g.Combatants[1].hp = 0;
    VictoryStep(g, b);
    EXPECT_EQ(g.StoryFlags[flag::VillainDuelWon], 1);
    EXPECT_EQ(g.GameState, StateFinalDuel);
  }
  struct Clear { int mina, specialty, flag28; int wantFlag, want28; };
  // With flag::Mina at 0, specialty 2 sets flag 26 and specialty 3 flag 27, each adding one to the
  // clear count; with it at 1, a count of 0 becomes 1 and 3 stays 3.
  const Clear clears[] = {
      {0, 2, 1, 26, 2},  // a first clear with magic
      {0, 3, 0, 27, 1},
      {1, 4, 0, -1, 1},  // the princess's game counts only the first clear
      {1, 4, 3, -1, 3},
  };
  for (const Clear& c : clears) {
    BattleTest t("clear");
    Game& g = t.game;
    g.Level = 25;
    g.StoryFlags[flag::Mina] = static_cast<int16_t>(c.mina);
    g.Specialty = static_cast<int16_t>(c.specialty);
    g.StoryFlags[flag::ClearCount] = static_cast<int16_t>(c.flag28);
    // Setting LastSlot to -1 before the clear runs is part of each case's setup.
    g.LastSlot = -1;
    g.Object(8, 4) = 3;
    BattleRun b = t.Records(26, 10);
    g.Combatants[1].hp = 0;
    VictoryStep(g, b);
    EXPECT_EQ(g.GameState, StateFinalVictory);
    EXPECT_EQ(g.Object(8, 4), 0);
    if (c.wantFlag > 0) { EXPECT_EQ(g.StoryFlags[c.wantFlag], 1); }
    EXPECT_EQ(g.StoryFlags[flag::ClearCount], c.want28);
    EXPECT_EQ(g.StoryFlags[flag::EndingReached], 1);
    EXPECT_EQ(g.BattleBackground, 0);
  }
  // Clearing twice with the same specialty counts once.
  BattleTest t("again");
  Game& g = t.game;
  g.Specialty = 1;
  g.StoryFlags[flag::ClearedWithSword] = 1;
  g.StoryFlags[flag::ClearCount] = 1;
  BattleRun b = t.Records(26, 10);
  g.Combatants[1].hp = 0;
  VictoryStep(g, b);
  // ClearedWithSword is already 1 for specialty 1, so the count stays at 1.
  EXPECT_EQ(g.StoryFlags[flag::ClearCount], 1);
}

TEST(BattleFlow, BackgroundByPlace) {
  struct Case { int map, rough, viewX, kind, want; };
  // Map 0 gives 2 on rough ground (-1) and 0 otherwise; map 9 splits between view 16 and 17 as the
  // area table does; map 12 gives 5 only in battle kind 10.
  const Case cases[] = {
      {0, -1, 0, 0, 2}, {0, 0, 0, 0, 0}, {10, 0, 0, 0, 2}, {11, -1, 0, 0, 2}, {3, -1, 0, 0, 0},
      {6, 0, 0, 0, 1}, {7, 0, 0, 0, 1}, {9, 0, 16, 0, 1}, {9, 0, 17, 0, 4}, {12, 0, 0, 0, 3},
      {12, 0, 0, 10, 5}, {8, 0, 0, 0, 0},
  };
  BattleTest t("bg");
  Game& g = t.game;
  for (const Case& c : cases) {
    g.MapNumber = static_cast<int16_t>(c.map);
    g.RoughGround = static_cast<int16_t>(c.rough);
    g.ViewX = static_cast<int16_t>(c.viewX);
    // A default BattleRun with only battleKind set shows the background depends on nothing else in
    // the run.
    BattleRun b;
    b.battleKind = static_cast<int16_t>(c.kind);
    EXPECT_EQ(ChooseBattleBackground(g, b), c.want) << "map " << c.map << " rough " << c.rough;
  }
}

// ----------------------------------------------------------------- defeat

TEST(BattleFlow, DefeatReturnsToTheTitle) {
  BattleTest t("defeat");
  Game& g = t.game;
  t.Hero(1, 5, 1, 0, 1, 1);
  g.Gold = 77;
  const int16_t result = RunBattle(g, 13, 0);  // the giant soldier
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(t.Said("BルイディアWは、力尽きてしまった！")) << t.Log();
  EXPECT_TRUE(t.Said("この後、ウォルゼン王国は、未曾有の危機に直面する。"));
  EXPECT_EQ(g.GameState, StateTitle);
  EXPECT_EQ(g.InBattle, 0);
  EXPECT_EQ(g.Hp, 0);
  // A defeat without the revive switch leaves gold as it was.
  EXPECT_EQ(g.Gold, 77);
  EXPECT_FALSE(t.platform.audio.openFile.ends_with(BgmFile(2))) << "no field music on the way to the title";
}

TEST(BattleFlow, DefeatWithTheReviveSwitchGoesOnWithHalfTheGold) {
  BattleTest t("revive");
  Game& g = t.game;
  g.DebugFlags[4] = -1;
  g.Gold = 77;
  g.MinaFlag() = 1;
  BattleRun b = t.Records(26, 10);
  g.Hp = g.Combatants[0].hp = 0;
  g.Tp = 2;
  g.InventorySize = 0;
  DefeatStep(g, b);
  EXPECT_EQ(b.result, 2);
  // Half of 77 is 38: the odd coin is dropped.
  EXPECT_EQ(g.Gold, 38);
  EXPECT_EQ(g.Hp, g.MaxHp);
  EXPECT_EQ(g.Tp, g.MaxTp);
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_TRUE(t.Said("BミナWは、力尽きてしまった！")) << t.Log();
  EXPECT_TRUE(t.Said("後に、復興したネバレイス王国は、ウォルゼン王国に宣戦布告。両国は、戦争状態になる・・・"));
  EXPECT_EQ(g.InventorySize, 0) << "the princess gets no keepsake";
  EXPECT_EQ(g.ObjectTable[1].facing, 0);
  EXPECT_TRUE(t.platform.audio.openFile.ends_with(BgmFile(2)));
}

TEST(BattleFlow, LosingToTheGreatDemonLeavesAKeepsake) {
  BattleTest t("keepsake");
  Game& g = t.game;
  g.InventorySize = 0;
  g.ObjectTable[1].facing = 2;
  g.ObjectTable[2].facing = 3;
  BattleRun b = t.Records(26, 10);
  DefeatStep(g, b);
  EXPECT_EQ(g.InventorySize, 1);
  EXPECT_EQ(g.InventoryIds[0], 33);
  EXPECT_EQ(g.ObjectTable[1].facing, 0);
  EXPECT_EQ(g.ObjectTable[2].facing, 3);
  // Story battle 5 against enemy 21 resets object 2's facing, which the demon's defeat left at 3.
  b = t.Records(21, 5);
  DefeatStep(g, b);
  EXPECT_EQ(g.ObjectTable[2].facing, 0);
}

// --------------------------------------------------------- odd arguments

TEST(BattleFlow, OddArgumentsDoNotCrash) {
  // Enemy ids out of range and an unknown kind 150 are run in full.
  for (auto [id, kind] : std::vector<std::pair<int, int>>{{5, 150}, {40, 3}, {-7, 3}, {-1, 7}}) {
    BattleTest t("odd");
    const int16_t result = RunBattle(t.game, static_cast<int16_t>(id), static_cast<int16_t>(kind));
    EXPECT_EQ(result, 1) << "an empty row falls at the first blow";
    // Each of these runs leaves the enemy record with an empty name.
    EXPECT_EQ(t.game.Combatants[1].name, "");
  }
}

}  // namespace
}  // namespace zv
