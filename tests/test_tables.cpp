// Checks of the fixed item, enemy and technique tables.
#include "data/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zv {
namespace {

// Built once with FillTables on first use; every test that only reads shares it, and the
// fill-method tests work on their own GameTables so this copy stays as filled.
const GameTables& Tables() {
  static const GameTables tables = [] {
    GameTables t;
    FillTables(t);
    return t;
  }();
  return tables;
}

// The full-width numbers written in a help line, in order ("敵に１４～１８…"
// gives {14, 18}). Full-width digits are EF BC 90-99 in UTF-8.
std::vector<int> FullWidthNumbers(const std::string& s) {
  std::vector<int> out;
  bool in_number = false;
  for (size_t i = 0; i < s.size();) {
    // A full-width digit is three bytes, so at least two more must follow i; a lone lead byte near
    // the end falls to the else branch.
    if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF &&
        static_cast<unsigned char>(s[i + 1]) == 0xBC &&
        static_cast<unsigned char>(s[i + 2]) >= 0x90 &&
        static_cast<unsigned char>(s[i + 2]) <= 0x99) {
      int digit = static_cast<unsigned char>(s[i + 2]) - 0x90;
      // A digit after any other character starts a new number at 0; "１４" adds 1, then turns it
      // into 1*10+4 = 14.
      if (!in_number) out.push_back(0);
      out.back() = out.back() * 10 + digit;
      in_number = true;
      i += 3;
    } else {
      // Any other byte, such as one of the bytes of ～, ends the number, so "１４～１８" gives two
      // entries.
      in_number = false;
      ++i;
    }
  }
  return out;
}

// Each row's case is named after its number ("Row12").
const auto RowName = [](const auto& info) { return "Row" + std::to_string(info.param.no); };

// ---------------------------------------------------------------- items

struct ItemRow {
  // Both the row index and the value expected in column kItemNo.
  int no;
  const char* name;
  int kind, power, price;
};

class ItemRowTest : public testing::TestWithParam<ItemRow> {};

TEST_P(ItemRowTest, RowMatches) {
  const ItemRow& r = GetParam();
  const GameTables& t = Tables();
  EXPECT_EQ(t.ItemNames[r.no], r.name);
  EXPECT_EQ(t.ItemData[r.no][kItemNo], r.no);
  EXPECT_EQ(t.ItemData[r.no][kItemKind], r.kind);
  EXPECT_EQ(t.ItemData[r.no][kItemPower], r.power);
  EXPECT_EQ(t.ItemData[r.no][kItemPrice], r.price);
}

// A sample of rows, each reported as "Row<no>" through RowName.
INSTANTIATE_TEST_SUITE_P(
    SpotRows, ItemRowTest,
    testing::Values(ItemRow{1, "青銅の剣", kItemKindWeapon, 10, 50},
                    ItemRow{6, "デスブレイド", kItemKindWeapon, 41, 1000},
                    ItemRow{8, "ヘヴィアーマー", kItemKindArmor, 13, 60},
                    ItemRow{12, "ライフアーマー", kItemKindArmor, 37, 1000},
                    ItemRow{17, "テクエリアップ", kItemKindRecovery, 29, 40},
                    ItemRow{18, "毒消し草", kItemKindAntidote, 0, 10},
                    ItemRow{20, "眠りの粉", kItemKindBattle, 0, 10},
                    ItemRow{21, "アイスロード", kItemKindIceRod, 0, 0},
                    ItemRow{23, "フルエリアス", kItemKindRecovery, 0, 300},
                    ItemRow{25, "天使の翼", kItemKindWarp, 0, 250},
                    ItemRow{26, "ラックアーマー", kItemKindArmor, 32, 600},
                    ItemRow{28, "奇跡水", kItemKindWater, 40, 800},
                    ItemRow{29, "退魔の鎧", kItemKindArmor, 5, 350},
                    ItemRow{30, "寝袋", kItemKindSleepingBag, 0, 30},
                    ItemRow{32, "ウィナードＶ２", kItemKindWeapon, 52, 0},
                    ItemRow{33, "解放の水晶", kItemKindCrystal, 0, 0}),
    RowName);

TEST(ItemTable, UnusedRowsAreEmpty) {
  const GameTables& t = Tables();
  // Row 0 and every row from 34 up must be empty: no name, no help line, every column 0, so the
  // used rows are 1 to 33.
  std::vector<int> unused{0};
  for (int n = 34; n < kItemRows; ++n) unused.push_back(n);
  for (int n : unused) {
    SCOPED_TRACE(n);
    EXPECT_EQ(t.ItemNames[n], "");
    EXPECT_EQ(t.ItemDescriptions[n], "");
    for (int c = 0; c < kItemColumns; ++c) EXPECT_EQ(t.ItemData[n][c], 0);
  }
}

TEST(ItemTable, EveryRealItemHasNumberNameAndDescription) {
  const GameTables& t = Tables();
  for (int n = 1; n <= 33; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(t.ItemData[n][kItemNo], n);
    // Every used row has a nonzero kind, unlike an empty row, whose columns are all 0.
    EXPECT_NE(t.ItemData[n][kItemKind], 0);
    EXPECT_FALSE(t.ItemNames[n].empty());
    EXPECT_FALSE(t.ItemDescriptions[n].empty());
  }
}

TEST(ItemTable, OnlyTheUnsellableItemsHavePriceZero) {
  const GameTables& t = Tables();
  std::set<int> free;
  for (int n = 1; n <= 33; ++n)
    if (t.ItemData[n][kItemPrice] == 0) free.insert(n);
  // Set equality fails both when one of these gets a price and when any other item drops to 0.
  EXPECT_EQ(free, (std::set<int>{5, 11, 21, 31, 32, 33}));
}

TEST(ItemTable, SwordDescriptionsNameTheirTechnique) {
  const GameTables& t = Tables();
  EXPECT_EQ(t.ItemDescriptions[1],
            std::string("攻撃力　１０：剣術なら") + "真空斬り" + "が使える。");
  EXPECT_EQ(t.ItemDescriptions[2], "攻撃力　１６：剣術なら十字斬が使える。");
  EXPECT_EQ(t.ItemDescriptions[3], "攻撃力　２３：剣術なら疾風波が使える。");
  EXPECT_EQ(t.ItemDescriptions[4],
            "攻撃力　３３：剣術ならフリーズショットが使える。");
  EXPECT_EQ(t.ItemDescriptions[5], "攻撃力　４３：剣術ならＶシャインが使える。");
  EXPECT_EQ(t.ItemDescriptions[32],
            "攻撃力　５２：剣術ならＶシャインⅡが使える。");
}

// The help line of weapons and armour shows the power column, except for
// ラックアーマー (26), whose line says 30 while it really gives 32, and
// 退魔の鎧 (29), whose line tells only its effect.
TEST(ItemTable, EquipmentHelpShowsItsPower) {
  const GameTables& t = Tables();
  for (int n = 1; n <= 33; ++n) {
    const int16_t kind = t.ItemData[n][kItemKind];
    if (kind != kItemKindWeapon && kind != kItemKindArmor) continue;
    SCOPED_TRACE(n);
    std::vector<int> numbers = FullWidthNumbers(t.ItemDescriptions[n]);
    if (n == 29) {
      EXPECT_TRUE(numbers.empty());
      continue;
    }
    // ASSERT returns from the whole test body, so a weapon or armour without a number ends the
    // test there instead of moving on to the next item.
    ASSERT_FALSE(numbers.empty());
    if (n == 26) {
      EXPECT_EQ(numbers[0], 30);
      EXPECT_EQ(t.ItemData[n][kItemPower], 32);
    } else {
      EXPECT_EQ(numbers[0], t.ItemData[n][kItemPower]);
    }
  }
}

// Shared by the item and technique help-line cases.
struct TextRow {
  int no;
  const char* text;
};

class ItemDescriptionTest : public testing::TestWithParam<TextRow> {};

TEST_P(ItemDescriptionTest, TextIsExact) {
  EXPECT_EQ(Tables().ItemDescriptions[GetParam().no], GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    SpotRows, ItemDescriptionTest,
    testing::Values(
        TextRow{6, "攻撃力　４１"}, TextRow{7, "防御力　８"},
        TextRow{12, "防御力　３７：歩くとＨＰが回復する。"},
        TextRow{15, "ＨＰが８８～９６回復する。"},
        TextRow{22, "洞窟などを出たり、一度行った町へ行く事ができる。"},
        // The shown defence of item 26 differs from its real power (32).
        TextRow{26, "防御力　３０：お金が２倍手に入る。"},
        TextRow{27, "攻撃力　３８：５％の確立で５倍のダメージ。"},
        TextRow{30, "ＨＰとＴＰが全回復する。フィールド、魔法陣で使用できる。"},
        TextRow{33, "闇の召還獣の蘇生能力をなくす。"}),
    RowName);

TEST(ItemTable, FullWidthCharactersAreKept) {
  const GameTables& t = Tables();
  // Ideographic space U+3000, full-width digits, full-width tilde U+FF5E.
  EXPECT_EQ(t.ItemDescriptions[6], "攻撃力\xE3\x80\x80\xEF\xBC\x94\xEF\xBC\x91");
  EXPECT_EQ(t.ItemDescriptions[13],
            "ＨＰが\xEF\xBC\x92\xEF\xBC\x93\xEF\xBD\x9E\xEF\xBC\x92\xEF\xBC\x98"
            "回復する。");
  EXPECT_EQ(t.ItemNames[32], "ウィナード\xEF\xBC\xB6\xEF\xBC\x92");
}

// -------------------------------------------------------------- enemies

struct EnemyRow {
  int no;
  const char* name;
  // In column order: hp, tp, attack, defence, speed, exp and gold.
  int hp, tp, ap, dp, sp, ep, go;
};

class EnemyRowTest : public testing::TestWithParam<EnemyRow> {};

TEST_P(EnemyRowTest, RowMatches) {
  const EnemyRow& r = GetParam();
  const GameTables& t = Tables();
  EXPECT_EQ(t.EnemyNames[r.no], r.name);
  const int16_t* row = t.EnemyData[r.no];
  EXPECT_EQ(row[kEnemyNo], r.no);
  EXPECT_EQ(row[kEnemyHp], r.hp);
  EXPECT_EQ(row[kEnemyTp], r.tp);
  EXPECT_EQ(row[kEnemyAttack], r.ap);
  EXPECT_EQ(row[kEnemyDefense], r.dp);
  EXPECT_EQ(row[kEnemySpeed], r.sp);
  EXPECT_EQ(row[kEnemyExp], r.ep);
  EXPECT_EQ(row[kEnemyGold], r.go);
}

INSTANTIATE_TEST_SUITE_P(
    SpotRows, EnemyRowTest,
    testing::Values(EnemyRow{1, "スライム", 13, 0, 10, 5, 6, 2, 2},
                    EnemyRow{5, "こうもり", 18, 3, 15, 10, 38, 5, 10},
                    EnemyRow{11, "ムンササビー", 31, 6, 43, 23, 53, 12, 24},
                    EnemyRow{16, "ライオネッド", 85, 6, 32, 21, 14, 22, 20},
                    EnemyRow{22, "デモニオ", 390, 15, 88, 55, 34, 0, 0},
                    EnemyRow{24, "デスクィーン", 591, 22, 97, 60, 55, 89, 80},
                    EnemyRow{25, "アーク", 738, 38, 101, 52, 62, 123, 92},
                    EnemyRow{26, "デモニオグレート", 850, 38, 127, 75, 60, 0,
                             0}),
    RowName);

TEST(EnemyTable, UnusedRowsAreEmpty) {
  const GameTables& t = Tables();
  // Rows 0 and 27 to 30 are the ones checked as empty; the enemies are 1 to 26.
  for (int n : {0, 27, 28, 29, 30}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(t.EnemyNames[n], "");
    for (int c = 0; c < kEnemyColumns; ++c) EXPECT_EQ(t.EnemyData[n][c], 0);
  }
}

TEST(EnemyTable, OnlyDemonioFormsGiveNoRewards) {
  const GameTables& t = Tables();
  for (int n = 1; n <= 26; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(t.EnemyData[n][kEnemyNo], n);
    EXPECT_FALSE(t.EnemyNames[n].empty());
    EXPECT_GT(t.EnemyData[n][kEnemyHp], 0);
    // Exp and gold are each checked against the same flag, so a zero in only one of them, or a
    // reward on 22 or 26, fails.
    const bool no_reward = (n == 22 || n == 26);
    EXPECT_EQ(t.EnemyData[n][kEnemyExp] == 0, no_reward);
    EXPECT_EQ(t.EnemyData[n][kEnemyGold] == 0, no_reward);
  }
}

// ----------------------------------------------------------- techniques

struct TechniqueRow {
  int no;
  const char* name;
  // cost is the TP column; low and high bound the effect range, and both are 0 for the techniques
  // without a range.
  int cost, low, high, kind;
};

class TechniqueRowTest : public testing::TestWithParam<TechniqueRow> {};

TEST_P(TechniqueRowTest, RowMatches) {
  const TechniqueRow& r = GetParam();
  const GameTables& t = Tables();
  EXPECT_EQ(t.TechniqueNames[r.no], r.name);
  const int16_t* row = t.TechniqueData[r.no];
  EXPECT_EQ(row[kTechNo], r.no);
  EXPECT_EQ(row[kTechCost], r.cost);
  EXPECT_EQ(row[kTechLow], r.low);
  EXPECT_EQ(row[kTechHigh], r.high);
  EXPECT_EQ(row[kTechKind], r.kind);
}

INSTANTIATE_TEST_SUITE_P(
    SpotRows, TechniqueRowTest,
    testing::Values(
        TechniqueRow{1, "真空斬り", 5, 14, 18, kTechKindDamage},
        TechniqueRow{6, "ルーインフォース", 33, 1, 100, kTechKindCurse},
        TechniqueRow{9, "フルラリオン", 7, 95, 105, kTechKindHeal},
        TechniqueRow{12, "シールド", 2, 3, 6, kTechKindRaiseDefense},
        TechniqueRow{13, "スピーダ", 3, 5, 8, kTechKindRaiseAgility},
        TechniqueRow{15, "トゥワイス", 5, 7, 9, kTechKindRaiseStrength},
        TechniqueRow{17, "９９スロット", 23, 1, 99, kTechKindDamage},
        TechniqueRow{20, "吸収", 3, 0, 0, kTechKindDamage},
        TechniqueRow{26, "精気吸収", 5, 0, 0, kTechKindHalveHp},
        TechniqueRow{28, "毒", 3, 0, 0, kTechKindPoison},
        TechniqueRow{29, "封印", 3, 0, 0, kTechKindSeal},
        TechniqueRow{30, "眠り", 3, 0, 0, kTechKindSleep},
        TechniqueRow{32, "不気味な光", 5, 0, 0, kTechKindCancelBoosts},
        TechniqueRow{33, "ＴＰ吸収", 5, 0, 0, kTechKindHalveTp},
        TechniqueRow{34, "ＶシャインⅡ", 50, 97, 102, kTechKindDamage},
        TechniqueRow{37, "キラーウィング", 3, 0, 0, kTechKindHalveHpTp},
        TechniqueRow{42, "清める炎", 3, 95, 103, kTechKindDamage},
        TechniqueRow{43, "ＴＰ０", 5, 0, 0, kTechKindDrainTp}),
    RowName);

TEST(TechniqueTable, UnusedRowsAreEmpty) {
  const GameTables& t = Tables();
  std::vector<int> unused{0, 18, 19};
  // Unused rows are 0, 18, 19 and every row from 44 up.
  for (int n = 44; n < kTechniqueRows; ++n) unused.push_back(n);
  for (int n : unused) {
    SCOPED_TRACE(n);
    EXPECT_EQ(t.TechniqueNames[n], "");
    EXPECT_EQ(t.TechniqueDescriptions[n], "");
    for (int c = 0; c < kTechniqueColumns; ++c)
      EXPECT_EQ(t.TechniqueData[n][c], 0);
  }
}

TEST(TechniqueTable, DescriptionsOnlyForTheHerosFirstSeventeen) {
  const GameTables& t = Tables();
  for (int n = 1; n < kTechniqueRows; ++n) {
    SCOPED_TRACE(n);
    // Only rows 1 to 17 have a help line, and any later row with one fails. The number and name
    // check skips 18 and 19, which are empty.
    EXPECT_EQ(t.TechniqueDescriptions[n].empty(), n > 17);
    if (n <= 17 || (n >= 20 && n <= 43)) {
      EXPECT_EQ(t.TechniqueData[n][kTechNo], n);
      EXPECT_FALSE(t.TechniqueNames[n].empty());
    }
  }
}

TEST(TechniqueTable, SharedNamesAreStillDistinctTechniques) {
  const GameTables& t = Tables();
  // Each pair holds the same name under two numbers.
  const std::pair<int, int> pairs[] = {{1, 21},  {12, 24}, {11, 25},
                                       {13, 31}, {9, 38},  {36, 37}};
  for (auto [a, b] : pairs) {
    SCOPED_TRACE(testing::Message() << a << " / " << b);
    EXPECT_EQ(t.TechniqueNames[a], t.TechniqueNames[b]);
    EXPECT_EQ(t.TechniqueData[a][kTechNo], a);
    EXPECT_EQ(t.TechniqueData[b][kTechNo], b);
    bool differ = false;
    // Column 0 is skipped because it holds the row's own number, which differs in every pair and
    // would make the check always pass.
    for (int c = 1; c < kTechniqueColumns; ++c)
      differ |= t.TechniqueData[a][c] != t.TechniqueData[b][c];
    EXPECT_TRUE(differ);
  }
}

// Every ranged help line of the hero's techniques shows exactly its range.
TEST(TechniqueTable, HelpShowsTheRange) {
  const GameTables& t = Tables();
  for (int n = 1; n <= 17; ++n) {
    // Row 1 reads "敵に１４～１８…", giving {14, 18} against low 14 and high 18. The comparison is of
    // whole vectors, so an extra or missing number fails too.
    if (n == 6) continue;  // the curse line has no numbers
    SCOPED_TRACE(n);
    EXPECT_EQ(FullWidthNumbers(t.TechniqueDescriptions[n]),
              (std::vector<int>{t.TechniqueData[n][kTechLow],
                                t.TechniqueData[n][kTechHigh]}));
  }
  // The curse line must still hold no numbers at all.
  EXPECT_TRUE(FullWidthNumbers(t.TechniqueDescriptions[6]).empty());
}

class TechniqueDescriptionTest : public testing::TestWithParam<TextRow> {};

TEST_P(TechniqueDescriptionTest, TextIsExact) {
  EXPECT_EQ(Tables().TechniqueDescriptions[GetParam().no], GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    SpotRows, TechniqueDescriptionTest,
    testing::Values(TextRow{1, "敵に１４～１８のダメージを与える。"},
                    TextRow{6, "敵に呪いをかける。"},
                    TextRow{9, "ＨＰが９５～１０５回復する。"},
                    TextRow{12, "守備力が３～６あがる。"},
                    TextRow{15, "腕力が７～９上がる。"},
                    // This line has no を before 与える.
                    TextRow{16, "敵に３８～４７のダメージ与える。"},
                    TextRow{17, "敵に１～９９のダメージを与える。"}),
    RowName);

// Every text of the tables is written in full-width characters only; a
// half-width space or digit is a typing slip.
TEST(AllTables, TextsHaveNoHalfWidthCharacters) {
  const GameTables& t = Tables();
  // Every UTF-8 byte of a multi-byte character is 0x80 or above, so any byte below that is a
  // half-width character. An empty text passes, which lets the empty rows through.
  auto check = [](const std::string& s) {
    for (char c : s)
      if (static_cast<unsigned char>(c) < 0x80) return false;
    return true;
  };
  for (int n = 0; n < kItemRows; ++n) {
    EXPECT_TRUE(check(t.ItemNames[n])) << "item " << n;
    EXPECT_TRUE(check(t.ItemDescriptions[n])) << "item help " << n;
  }
  for (int n = 0; n < kEnemyRows; ++n)
    EXPECT_TRUE(check(t.EnemyNames[n])) << "enemy " << n;
  for (int n = 0; n < kTechniqueRows; ++n) {
    EXPECT_TRUE(check(t.TechniqueNames[n])) << "technique " << n;
    EXPECT_TRUE(check(t.TechniqueDescriptions[n])) << "technique help " << n;
  }
}

// -------------------------------------------------------- fill methods

TEST(TablesFillMethods, StoreNameAndColumns) {
  GameTables t;
  // SETITME writes the given number into column 0 as well; row 40 is otherwise not used by the
  // game.
  t.SETITME("テスト", 40, 8, 3, 99);
  EXPECT_EQ(t.ItemNames[40], "テスト");
  EXPECT_EQ(t.ItemData[40][kItemNo], 40);
  EXPECT_EQ(t.ItemData[40][kItemKind], 8);
  EXPECT_EQ(t.ItemData[40][kItemPower], 3);
  EXPECT_EQ(t.ItemData[40][kItemPrice], 99);

  // Columns 1 to 7 get the values 1 to 7, so each column c holds c except column 0, which holds
  // the row number 30.
  t.SETENEMY("テキ", 30, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(t.EnemyNames[30], "テキ");
  for (int c = 0; c < kEnemyColumns; ++c)
    EXPECT_EQ(t.EnemyData[30][c], c == 0 ? 30 : c);

  // Row 0 and the negative low -1 are stored as given.
  t.SETWAZA("ワザ", 0, 9, -1, 1, 26);
  EXPECT_EQ(t.TechniqueNames[0], "ワザ");
  EXPECT_EQ(t.TechniqueData[0][kTechNo], 0);
  EXPECT_EQ(t.TechniqueData[0][kTechCost], 9);
  EXPECT_EQ(t.TechniqueData[0][kTechLow], -1);
  EXPECT_EQ(t.TechniqueData[0][kTechHigh], 1);
  EXPECT_EQ(t.TechniqueData[0][kTechKind], 26);
}

// Compares every name, help line and column of all three tables, stopping at the first difference.
bool SameTables(const GameTables& a, const GameTables& b) {
  for (int n = 0; n < kItemRows; ++n) {
    if (a.ItemNames[n] != b.ItemNames[n]) return false;
    if (a.ItemDescriptions[n] != b.ItemDescriptions[n]) return false;
    for (int c = 0; c < kItemColumns; ++c)
      if (a.ItemData[n][c] != b.ItemData[n][c]) return false;
  }
  for (int n = 0; n < kEnemyRows; ++n) {
    if (a.EnemyNames[n] != b.EnemyNames[n]) return false;
    for (int c = 0; c < kEnemyColumns; ++c)
      if (a.EnemyData[n][c] != b.EnemyData[n][c]) return false;
  }
  for (int n = 0; n < kTechniqueRows; ++n) {
    if (a.TechniqueNames[n] != b.TechniqueNames[n]) return false;
    if (a.TechniqueDescriptions[n] != b.TechniqueDescriptions[n]) return false;
    for (int c = 0; c < kTechniqueColumns; ++c)
      if (a.TechniqueData[n][c] != b.TechniqueData[n][c]) return false;
  }
  return true;
}

TEST(TablesFillMethods, NumberOutsideTheTableIsIgnored) {
  GameTables t;
  FillTables(t);
  // Both negative and large numbers, down to -32768 and past the last row, must leave the filled
  // tables exactly as Tables() holds them.
  for (int no : {-1, -32768, kItemRows, 1000}) {
    SCOPED_TRACE(no);
    t.SETITME("ダメ", no, 1, 1, 1);
    t.SETWAZA("ダメ", no, 1, 1, 1, 1);
  }
  for (int no : {-1, kEnemyRows, 51, 32767}) {
    SCOPED_TRACE(no);
    t.SETENEMY("ダメ", no, 1, 1, 1, 1, 1, 1, 1);
  }
  EXPECT_TRUE(SameTables(t, Tables()));
}

TEST(TablesFill, StartsFromEmptyTablesAndIsRepeatable) {
  GameTables t;
  // Leftovers are written into rows that FillTables leaves empty (item 50, enemy 27, technique 18
  // and the help line of item 0), so matching Tables() shows that filling clears them.
  t.SETITME("ゴミ", 50, 1, 2, 3);
  t.SETENEMY("ゴミ", 27, 1, 1, 1, 1, 1, 1, 1);
  t.SETWAZA("ゴミ", 18, 1, 1, 1, 1);
  t.ItemDescriptions[0] = "ゴミ";
  FillTables(t);
  EXPECT_TRUE(SameTables(t, Tables()));
  // A second fill on already filled tables must change nothing.
  FillTables(t);
  EXPECT_TRUE(SameTables(t, Tables()));
}

}  // namespace
}  // namespace zv
