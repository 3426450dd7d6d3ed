// Battle rules at their edges: the poison tick's share of the maximum HP,
// the opening moves of the three enemies that act before anybody else, the
// bosses' HP thresholds one point either side, and the clear marks that the
// last victory writes into the save slot last used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "menus/save_slots.h"
#include "test_battle_support.h"

namespace zv {
namespace {

using test::BattleTest;
using Move = std::pair<int, int>;  // action, cost

// ------------------------------------------------------------ poison tick

TEST(BattleEdges, PoisonTakesAFifteenthOfTheMaximumPlusUpToTwo) {
  // Maxima where a fifteenth differs from a sixteenth (and from a fourteenth).
  BattleTest t("poison-share");
  for (int side : {0, 1}) {
    for (int maxHp : {720, 1000, 31}) {
      SCOPED_TRACE("side " + std::to_string(side) + " max HP " + std::to_string(maxHp));
      std::set<int> seen;
      for (uint32_t seed = 1; seed <= 30; ++seed) {
        t.Reset();
        Game& g = t.game;
        BattleRun b = t.Records(1);
        Combatant& c = g.Combatants[side];
        c.hp = c.maxHp = static_cast<int16_t>(maxHp);
        if (side == 0) g.Hp = g.MaxHp = c.hp;
        c.poisonTurns = 4;
        g.rng.seed(seed);
        StatusTick(g, b, side);
        const int lost = maxHp - c.hp;
        seen.insert(lost);
        EXPECT_TRUE(t.Said("B" + c.name + "Wは、毒によってB" + Num(lost) + "Wのダメージをうけた！！")) << t.Log();
        if (side == 0) {
          EXPECT_EQ(g.Hp, c.hp);
        }
      }
      const int base = maxHp / 15;
      EXPECT_EQ(seen, (std::set<int>{base, base + 1, base + 2}));
    }
  }
}

// ---------------------------------------------------------- opening moves

// The hero side's TP, poison and seal, and the enemy's TP, when the hero is
// first asked for a command.
struct AtFirstCommand {
  int heroTp = -99, partyTp = -99, poison = -99, seal = -99, sleep = -99, enemyTp = -99;
};

TEST(BattleEdges, TheThreeEnemiesThatActFirstLeaveOnlyTheirOwnMark) {
  struct Case {
    int enemy;
    AtFirstCommand want;
    std::vector<std::string> said;
    std::string sound;  // the animation's sound
  };
  const Case cases[] = {
      {18, {0, 0, -1, -1, -1, 6},
       {"BサキュバスWは、ルイディアのＴＰを吸い取った。", "BルイディアWのＴＰが全てなくなった。"}, "s18.wav"},
      {19, {40, 40, -1, 99, -1, 6},
       {"BデスナイトWは、結界を張った。", "BルイディアWの特殊技が封じられた。"}, "s20.wav"},
      {20, {40, 40, 99, -1, -1, 8},
       {"BドラゴネッドWは、毒霧を吐いた", "BルイディアWは、毒に侵された。"}, "s19.wav"},
      {17, {40, 40, -1, -1, -1, 6}, {}, ""},  // any other enemy does nothing first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemy);
    BattleTest t("opening");
    Game& g = t.game;
    t.Hero(999, 40, 900, 300, 250, 20);
    AtFirstCommand seen;
    bool asked = false;
    t.pick = [&](int menu) {
      if (menu == 35 && !asked) {
        asked = true;
        const Combatant& h = g.Combatants[0];
        seen = {h.tp, g.Tp, h.poisonTurns, h.sealTurns, h.sleepTurns, g.Combatants[1].tp};
      }
      return 0;  // attack: one blow ends it
    };
    EXPECT_EQ(RunBattle(g, static_cast<int16_t>(c.enemy), 99), 1);
    ASSERT_TRUE(asked);
    EXPECT_EQ(seen.heroTp, c.want.heroTp);
    EXPECT_EQ(seen.partyTp, c.want.partyTp);
    EXPECT_EQ(seen.poison, c.want.poison);
    EXPECT_EQ(seen.seal, c.want.seal);
    EXPECT_EQ(seen.sleep, c.want.sleep);
    EXPECT_EQ(seen.enemyTp, c.want.enemyTp) << "the opening move costs the enemy nothing";
    // The lines come right after the enemy appears, in this order.
    const std::string appears = "B" + g.Combatants[1].name + "Wが現れた！！";
    auto at = std::find(t.messages.begin(), t.messages.end(), appears);
    ASSERT_NE(at, t.messages.end()) << t.Log();
    for (const std::string& line : c.said) {
      ASSERT_NE(++at, t.messages.end()) << t.Log();
      EXPECT_EQ(*at, line);
    }
    if (!c.sound.empty()) {
      EXPECT_TRUE(t.Played(c.sound)) << "the opening move is animated";
    }
  }
}

// ------------------------------------------------------ boss thresholds

enum HeroBoost { Unboosted, Boosted };

struct BossCase {
  int enemy, hp, c1, c2, c3;
  HeroBoost boost;
  std::set<Move> want;  // every move seen over many draws
};

std::set<Move> BossMoves(BattleTest& t, const BossCase& c) {
  std::set<Move> seen;
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    t.Reset();
    Game& g = t.game;
    BattleRun b = t.Records(c.enemy);
    g.Combatants[1].hp = static_cast<int16_t>(c.hp);
    if (c.boost == Boosted) g.Combatants[0].attackBoost = 10;
    b.bossCounter1 = static_cast<int16_t>(c.c1);
    b.bossCounter2 = static_cast<int16_t>(c.c2);
    b.bossCounter3 = static_cast<int16_t>(c.c3);
    g.rng.seed(seed);
    ChooseEnemyMove(g, b);
    seen.insert({b.action, b.enemyCost});
  }
  return seen;
}

TEST(BattleEdges, BossesChangeTheirWaysAtTheExactHitPoint) {
  const Move A{0, 0};
  // Each threshold at the value where it applies and one point beside it;
  // the enemies have their full TP, the hero no status.
  const BossCase cases[] = {
      // 18: drains all TP once at 69 HP or less.
      {18, 69, 0, 0, 0, Unboosted, {{43, 3}}},
      {18, 70, 0, 0, 0, Unboosted, {A, {30, 3}}},
      // 21: heals once at 69 HP or less.
      {21, 69, 0, 0, 0, Unboosted, {{38, 3}}},
      {21, 70, 0, 0, 0, Unboosted, {A, {25, 3}}},
      // 22: curse at 110 or less; TP loss below 341 and at 200 or less;
      // HP halving below 281, below 151 and at 50 or less; 39 below 200.
      {22, 110, 0, 0, 0, Unboosted, {{27, 1}}},
      {22, 111, 0, 0, 0, Unboosted, {{43, 1}}},
      {22, 340, 1, 0, 0, Unboosted, {{43, 1}}},
      {22, 341, 1, 0, 0, Unboosted, {A}},
      {22, 200, 1, 1, 0, Unboosted, {{43, 1}}},
      {22, 201, 1, 1, 0, Unboosted, {{26, 1}}},
      {22, 280, 1, 2, 0, Unboosted, {{26, 1}}},
      {22, 281, 1, 2, 0, Unboosted, {A}},
      {22, 150, 1, 2, 1, Unboosted, {{26, 1}}},
      {22, 151, 1, 2, 1, Unboosted, {A, {39, 3}}},
      {22, 50, 1, 2, 2, Unboosted, {{26, 1}}},
      {22, 51, 1, 2, 2, Unboosted, {A, {39, 3}}},
      {22, 199, 1, 2, 3, Unboosted, {A, {39, 3}}},
      {22, 200, 1, 2, 3, Unboosted, {A}},
      // 23: bands at 270 and 100; the curse once below 100.
      {23, 270, 0, 0, 0, Unboosted, {A, {35, 3}}},
      {23, 269, 0, 0, 0, Unboosted, {A, {15, 3}}},
      {23, 100, 0, 0, 0, Unboosted, {A, {15, 3}}},
      {23, 99, 0, 0, 0, Unboosted, {{27, 1}}},
      {23, 99, 1, 0, 0, Unboosted, {A, {35, 3}}},
      // 24: heals at 99 or less; marks below 400, 200 and 50; bands at
      // 470, 280 and 100.
      {24, 99, 0, 3, 0, Unboosted, {{38, 1}}},
      {24, 100, 0, 3, 0, Unboosted, {A, {36, 3}}},
      {24, 399, 1, 0, 0, Unboosted, {{37, 1}}},
      {24, 400, 1, 0, 0, Unboosted, {A, {13, 3}, {36, 3}}},
      {24, 199, 1, 1, 0, Unboosted, {{37, 1}}},
      {24, 200, 1, 1, 0, Unboosted, {A, {36, 3}}},
      {24, 49, 1, 2, 0, Unboosted, {{37, 1}}},
      {24, 50, 1, 2, 0, Unboosted, {A, {36, 3}}},
      {24, 470, 1, 3, 0, Unboosted, {A, {13, 3}}},
      {24, 469, 1, 3, 0, Unboosted, {A, {13, 3}, {36, 3}}},
      {24, 280, 1, 3, 0, Unboosted, {A, {13, 3}, {36, 3}}},
      {24, 279, 1, 3, 0, Unboosted, {A, {36, 3}}},
      // 25: heals below 270 and below 120; bands at 550, 270 and 120.
      {25, 269, 0, 0, 0, Unboosted, {{38, 1}}},
      {25, 270, 0, 0, 0, Unboosted, {A, {28, 3}, {40, 3}}},
      {25, 119, 1, 0, 0, Unboosted, {{38, 1}}},
      {25, 120, 1, 0, 0, Unboosted, {A, {28, 3}, {41, 3}}},
      {25, 119, 2, 0, 0, Unboosted, {A, {41, 3}}},
      {25, 550, 2, 0, 0, Unboosted, {A, {28, 3}, {25, 3}}},
      {25, 549, 2, 0, 0, Unboosted, {A, {28, 3}, {40, 3}}},
      // 26: curses below 551 and at 150 or less; marks below 700, 500, 300
      // and 100; its flames below 450, against a boosted hero below 150.
      {26, 550, 0, 4, 0, Unboosted, {{27, 1}}},
      {26, 551, 0, 4, 0, Unboosted, {A}},
      {26, 150, 1, 4, 0, Unboosted, {{27, 1}}},
      {26, 151, 1, 4, 0, Unboosted, {A, {42, 4}}},
      {26, 699, 2, 0, 0, Unboosted, {{37, 1}}},
      {26, 700, 2, 0, 0, Unboosted, {A}},
      {26, 499, 2, 1, 0, Unboosted, {{37, 1}}},
      {26, 500, 2, 1, 0, Unboosted, {A}},
      {26, 299, 2, 2, 0, Unboosted, {{37, 1}}},
      {26, 300, 2, 2, 0, Unboosted, {A, {42, 4}}},
      {26, 99, 2, 3, 0, Unboosted, {{37, 1}}},
      {26, 100, 2, 3, 0, Unboosted, {A, {42, 4}}},
      {26, 449, 2, 4, 0, Unboosted, {A, {42, 4}}},
      {26, 450, 2, 4, 0, Unboosted, {A}},
      {26, 149, 2, 4, 0, Boosted, {A, {42, 4}}},
      {26, 150, 2, 4, 0, Boosted, {A, {32, 1}}},
  };
  BattleTest t("boss-edges");
  for (const BossCase& c : cases) {
    std::set<Move> seen = BossMoves(t, c);
    EXPECT_EQ(seen, c.want) << "enemy " << c.enemy << " at " << c.hp << " HP, counters " << c.c1 << "/" << c.c2
                            << "/" << c.c3 << (c.boost == Boosted ? ", boosted hero" : "");
  }
}

// --------------------------------------------------- the last victory

std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
int16_t At16(const std::vector<uint8_t>& b, size_t offset) {
  return static_cast<int16_t>(b.at(offset) | (b.at(offset + 1) << 8));
}

// Every slot file under the game's scratch folder, wherever it is kept.
std::vector<std::filesystem::path> SlotFiles(const std::string& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.path().extension() == ".zv1") out.push_back(entry.path());
  return out;
}

TEST(BattleEdges, BeatingTheLastBossMarksTheSlotLastUsed) {
  for (int lastSlot : {4, -1}) {
    SCOPED_TRACE("last slot " + std::to_string(lastSlot));
    BattleTest t("last-victory");
    // The slot file is real: the folder goes when the case ends.
    struct RemoveAfter {
      std::string dir;
      ~RemoveAfter() { std::filesystem::remove_all(dir); }
    } cleanup{t.dir};
    Game& g = t.game;
    t.Hero(999, 40, 3000, 300, 250, 24);
    g.Specialty = 2;
    g.Gold = 321;
    for (int i = 0; i <= 250; ++i) g.StoryFlags[i] = 0;
    g.StoryFlags[flag::WarpCount] = 7;    // progress of the saved game
    g.StoryFlags[flag::BestiaryMark(6)] = 1;   // a bestiary mark already saved
    std::vector<uint8_t> saved;
    std::filesystem::path slotFile;
    if (lastSlot >= 0) {
      CopySaveRecord(g, SaveCopy::IntoRecord);
      SaveSlot(g, lastSlot);
      g.LastSlot = static_cast<int16_t>(lastSlot);
      std::vector<std::filesystem::path> files = SlotFiles(t.dir);
      ASSERT_EQ(files.size(), 1u);
      slotFile = files[0];
      EXPECT_EQ(slotFile.filename(), "data0" + std::to_string(lastSlot + 1) + ".zv1");
      saved = FileBytes(slotFile);
    } else {
      g.LastSlot = -1;
    }
    // Play on after saving: more gold and marks, then the final battle.
    g.Gold = 4000;
    g.StoryFlags[flag::WarpCount] = 9;
    g.StoryFlags[flag::BestiaryMark(11)] = 1;
    g.StoryFlags[flag::BestiaryMark(51)] = 3;
    g.Object(8, 4) = 3;
    EXPECT_EQ(RunBattle(g, 26, 10), 1);
    EXPECT_EQ(g.StoryFlags[flag::ClearedWithMagic], 1) << "cleared with magic";
    EXPECT_EQ(g.StoryFlags[flag::ClearCount], 1);
    EXPECT_EQ(g.StoryFlags[flag::EndingReached], 1);
    EXPECT_EQ(g.StoryFlags[flag::BestiaryMark(26)], 1) << "the great demon's bestiary mark";

    if (lastSlot < 0) {
      EXPECT_TRUE(SlotFiles(t.dir).empty()) << "no slot was used, none is written";
      continue;
    }
    std::vector<uint8_t> now = FileBytes(slotFile);
    ASSERT_EQ(now.size(), saved.size());
    // Story flags 25-29 and 200-250 now; everything else as saved.
    for (int i = 0; i <= 250; ++i) {
      const bool marked = (i >= 25 && i <= 29) || i >= 200;
      EXPECT_EQ(At16(now, 2 * i), marked ? g.StoryFlags[i] : At16(saved, 2 * i)) << "story flag " << i;
    }
    for (size_t i = 502; i < now.size(); ++i) ASSERT_EQ(now[i], saved[i]) << "byte " << i << " beyond the flags";
    const size_t block = 708 + static_cast<size_t>(At16(now, 706));
    EXPECT_EQ(At16(now, block + 2 * 12), 321) << "the gold of the saved game";
  }
}

}  // namespace
}  // namespace zv
