/*
 * Fills the item, enemy and technique tables with their Japanese names, numbers and help lines.
 * The three setters each write one row and ignore numbers outside their table. The fill functions
 * call them with fixed rows. FillTables resets the whole GameTables, fills it, passes every name
 * and help line through the given translator, and then puts each sword's technique name into its
 * help line. That last step runs after translation, so the inserted name is already in the
 * language being played.
 */
#include "data/tables.h"

#include "state/text.h"

namespace zv {

// Stores the row's own number in column kItemNo beside kind, power and price; a number outside 0
// to kItemRows-1 writes nothing.
void GameTables::SETITME(std::string_view MM, int NO, int16_t SYURUI,
                         int16_t IRYO, int16_t NEDA) {
  if (NO < 0 || NO >= kItemRows) return;
  ItemNames[NO] = std::string(MM);
  ItemData[NO][kItemNo] = static_cast<int16_t>(NO);
  ItemData[NO][kItemKind] = SYURUI;
  ItemData[NO][kItemPower] = IRYO;
  ItemData[NO][kItemPrice] = NEDA;
}

// The arguments go into the row in parameter order: for row 1 that is HP 13, TP 0, attack 10,
// defence 5, speed 6, exp 2 and gold 2.
void GameTables::SETENEMY(std::string_view MM, int NO, int16_t HP, int16_t TP,
                          int16_t AP, int16_t DP, int16_t SP, int16_t EP,
                          int16_t GO) {
  if (NO < 0 || NO >= kEnemyRows) return;
  EnemyNames[NO] = std::string(MM);
  int16_t* row = EnemyData[NO];
  row[kEnemyNo] = static_cast<int16_t>(NO);
  row[kEnemyHp] = HP;
  row[kEnemyTp] = TP;
  row[kEnemyAttack] = AP;
  row[kEnemyDefense] = DP;
  row[kEnemySpeed] = SP;
  row[kEnemyExp] = EP;
  row[kEnemyGold] = GO;
}

// IRYOl and IRYOh are the low and high ends of the technique's range; technique 1 has 14 and 18,
// the numbers its help line gives.
void GameTables::SETWAZA(std::string_view MM, int NO, int16_t STP,
                         int16_t IRYOl, int16_t IRYOh, int16_t SYU) {
  if (NO < 0 || NO >= kTechniqueRows) return;
  TechniqueNames[NO] = std::string(MM);
  int16_t* row = TechniqueData[NO];
  row[kTechNo] = static_cast<int16_t>(NO);
  row[kTechCost] = STP;
  row[kTechLow] = IRYOl;
  row[kTechHigh] = IRYOh;
  row[kTechKind] = SYU;
}

namespace {

// Items 1-33; 0 and 34-50 stay empty.
// Columns: name, number, kind, power, price.
void FillItems(GameTables& t) {
  t.SETITME("青銅の剣", 1, 1, 10, 50);
  t.SETITME("鋼鉄の剣", 2, 1, 16, 74);
  t.SETITME("エアブレイド", 3, 1, 23, 130);
  t.SETITME("アイスソード", 4, 1, 33, 210);
  t.SETITME("ウィナード", 5, 1, 43, 0);
  t.SETITME("デスブレイド", 6, 1, 41, 1000);
  t.SETITME("青銅の鎧", 7, 2, 8, 50);
  t.SETITME("ヘヴィアーマー", 8, 2, 13, 60);
  t.SETITME("メタルガーダー", 9, 2, 21, 154);
  t.SETITME("ウィングガーダー", 10, 2, 30, 240);
  t.SETITME("マイティガーダー", 11, 2, 40, 0);
  t.SETITME("ライフアーマー", 12, 2, 37, 1000);
  t.SETITME("ライフエール", 13, 4, 29, 8);
  t.SETITME("ラローマ", 14, 4, 48, 18);
  t.SETITME("ハイパーエール", 15, 4, 65, 35);
  t.SETITME("テクエリアス", 16, 4, 18, 15);
  t.SETITME("テクエリアップ", 17, 4, 29, 40);
  t.SETITME("毒消し草", 18, 7, 0, 10);
  t.SETITME("封印の玉", 19, 8, 0, 10);
  t.SETITME("眠りの粉", 20, 8, 0, 10);
  t.SETITME("アイスロード", 21, 20, 0, 0);
  t.SETITME("天使の羽", 22, 5, 0, 15);
  t.SETITME("フルエリアス", 23, 4, 0, 300);
  t.SETITME("天然水", 24, 10, 50, 230);
  t.SETITME("天使の翼", 25, 5, 0, 250);
  t.SETITME("ラックアーマー", 26, 2, 32, 600);
  t.SETITME("ラックソード", 27, 1, 38, 500);
  t.SETITME("奇跡水", 28, 10, 40, 800);
  t.SETITME("退魔の鎧", 29, 2, 5, 350);
  t.SETITME("寝袋", 30, 15, 0, 30);
  t.SETITME("ゴッドガーダー", 31, 2, 49, 0);
  t.SETITME("ウィナードＶ２", 32, 1, 52, 0);
  t.SETITME("解放の水晶", 33, 25, 0, 0);
}

// Enemies 1-26; 0 and 27-30 stay empty. 22 and 26 give no rewards.
// Columns: name, number, HP, TP, attack, defence, speed, exp, gold.
void FillEnemies(GameTables& t) {
  t.SETENEMY("スライム", 1, 13, 0, 10, 5, 6, 2, 2);
  t.SETENEMY("コックローチ", 2, 17, 0, 13, 7, 7, 3, 3);
  t.SETENEMY("キラービー", 3, 14, 0, 10, 5, 30, 3, 6);
  t.SETENEMY("パックン", 4, 20, 3, 19, 12, 8, 7, 5);
  t.SETENEMY("こうもり", 5, 18, 3, 15, 10, 38, 5, 10);
  t.SETENEMY("スケルトン", 6, 28, 0, 27, 16, 8, 9, 8);
  t.SETENEMY("ハーピー", 7, 39, 3, 37, 26, 12, 13, 9);
  t.SETENEMY("ウィングナイト", 8, 40, 3, 44, 31, 15, 16, 14);
  t.SETENEMY("ミステリーメイル", 9, 65, 3, 57, 45, 5, 19, 11);
  t.SETENEMY("誘惑蝶", 10, 25, 3, 25, 15, 40, 8, 15);
  t.SETENEMY("ムンササビー", 11, 31, 6, 43, 23, 53, 12, 24);
  t.SETENEMY("ダークナイト", 12, 63, 6, 64, 40, 17, 23, 18);
  t.SETENEMY("巨人兵", 13, 75, 6, 76, 57, 8, 29, 20);
  t.SETENEMY("暴走樹", 14, 60, 3, 65, 49, 7, 20, 25);
  t.SETENEMY("ドラゴン", 15, 70, 6, 66, 41, 16, 26, 22);
  t.SETENEMY("ライオネッド", 16, 85, 6, 32, 21, 14, 22, 20);
  t.SETENEMY("ガードドア", 17, 110, 6, 65, 65, 10, 30, 45);
  t.SETENEMY("サキュバス", 18, 140, 6, 66, 51, 64, 38, 48);
  t.SETENEMY("デスナイト", 19, 150, 6, 78, 57, 9, 50, 33);
  t.SETENEMY("ドラゴネッド", 20, 200, 8, 76, 48, 20, 63, 40);
  t.SETENEMY("バンブレーガ", 21, 170, 12, 70, 46, 38, 57, 35);
  t.SETENEMY("デモニオ", 22, 390, 15, 88, 55, 34, 0, 0);
  t.SETENEMY("ヘルガード", 23, 420, 14, 90, 58, 25, 72, 57);
  t.SETENEMY("デスクィーン", 24, 591, 22, 97, 60, 55, 89, 80);
  t.SETENEMY("アーク", 25, 738, 38, 101, 52, 62, 123, 92);
  t.SETENEMY("デモニオグレート", 26, 850, 38, 127, 75, 60, 0, 0);
}

// Techniques 1-17 and 34 are the hero's, 20-43 (except 34) the enemies'.
// 0, 18, 19 and 44-50 stay empty.
// Columns: name, number, TP cost, low, high, kind.
void FillTechniques(GameTables& t) {
  // Some names appear twice, as in rows 1 and 21, 9 and 38, or 12 and 24. The hero's version and
  // the enemies' version are separate rows, each with its own cost and range.
  t.SETWAZA("真空斬り", 1, 5, 14, 18, 0);
  t.SETWAZA("十字斬", 2, 7, 20, 25, 0);
  t.SETWAZA("疾風波", 3, 15, 33, 38, 0);
  t.SETWAZA("フリーズショット", 4, 19, 40, 44, 0);
  t.SETWAZA("Ｖシャイン", 5, 25, 53, 58, 0);
  t.SETWAZA("ルーインフォース", 6, 33, 1, 100, 17);
  t.SETWAZA("フルラ", 7, 3, 35, 40, 1);
  t.SETWAZA("ファライア", 8, 6, 18, 23, 0);
  t.SETWAZA("フルラリオン", 9, 7, 95, 105, 1);
  t.SETWAZA("サンディーン", 10, 17, 35, 42, 0);
  t.SETWAZA("ミナネリオン", 11, 26, 57, 62, 0);
  t.SETWAZA("シールド", 12, 2, 3, 6, 3);
  t.SETWAZA("スピーダ", 13, 3, 5, 8, 4);
  t.SETWAZA("気合弾", 14, 6, 24, 28, 0);
  t.SETWAZA("トゥワイス", 15, 5, 7, 9, 2);
  t.SETWAZA("バーンエクセル", 16, 12, 38, 47, 0);
  t.SETWAZA("９９スロット", 17, 23, 1, 99, 0);
  t.SETWAZA("吸収", 20, 3, 0, 0, 0);
  t.SETWAZA("真空斬り", 21, 3, 16, 21, 0);
  t.SETWAZA("黒連斬", 22, 3, 30, 34, 0);
  t.SETWAZA("炎を吐く", 23, 3, 38, 43, 0);
  t.SETWAZA("シールド", 24, 3, 5, 10, 3);
  t.SETWAZA("ミナネリオン", 25, 5, 45, 50, 0);
  t.SETWAZA("精気吸収", 26, 5, 0, 0, 15);
  t.SETWAZA("呪いの言葉", 27, 5, 0, 0, 17);
  t.SETWAZA("毒", 28, 3, 0, 0, 6);
  t.SETWAZA("封印", 29, 3, 0, 0, 8);
  t.SETWAZA("眠り", 30, 3, 0, 0, 7);
  t.SETWAZA("スピーダ", 31, 3, 5, 7, 4);
  t.SETWAZA("不気味な光", 32, 5, 0, 0, 20);
  t.SETWAZA("ＴＰ吸収", 33, 5, 0, 0, 23);
  // Row 34 sits among the enemy rows but is the hero's, and it is the technique named in item 32's
  // help line.
  t.SETWAZA("ＶシャインⅡ", 34, 50, 97, 102, 0);
  t.SETWAZA("ヘルクラッシュ", 35, 3, 55, 60, 0);
  t.SETWAZA("キラーウィング", 36, 3, 64, 69, 0);
  t.SETWAZA("キラーウィング", 37, 3, 0, 0, 16);
  t.SETWAZA("フルラリオン", 38, 3, 100, 110, 1);
  t.SETWAZA("高熱の炎", 39, 3, 48, 55, 0);
  t.SETWAZA("ブリズン", 40, 3, 72, 77, 0);
  t.SETWAZA("灼熱の炎", 41, 3, 80, 85, 0);
  t.SETWAZA("清める炎", 42, 3, 95, 103, 0);
  t.SETWAZA("ＴＰ０", 43, 5, 0, 0, 26);
}

// Help lines of the hero's techniques 1-17.
void FillTechniqueDescriptions(GameTables& t) {
  // Only rows 1-17 get a help line here; the other rows stay empty.
  t.TechniqueDescriptions[1] = "敵に１４～１８のダメージを与える。";
  t.TechniqueDescriptions[2] = "敵に２０～２５のダメージを与える。";
  t.TechniqueDescriptions[3] = "敵に３３～３８のダメージを与える。";
  t.TechniqueDescriptions[4] = "敵に４０～４４のダメージを与える。";
  t.TechniqueDescriptions[5] = "敵に５３～５８のダメージを与える。";
  t.TechniqueDescriptions[6] = "敵に呪いをかける。";
  t.TechniqueDescriptions[7] = "ＨＰが３５～４０回復する。";
  t.TechniqueDescriptions[8] = "敵に１８～２３のダメージを与える。";
  t.TechniqueDescriptions[9] = "ＨＰが９５～１０５回復する。";
  t.TechniqueDescriptions[10] = "敵に３５～４２のダメージを与える。";
  t.TechniqueDescriptions[11] = "敵に５７～６２のダメージを与える。";
  t.TechniqueDescriptions[12] = "守備力が３～６あがる。";
  t.TechniqueDescriptions[13] = "すばやさが５～８あがる。";
  t.TechniqueDescriptions[14] = "敵に２４～２８のダメージを与える。";
  t.TechniqueDescriptions[15] = "腕力が７～９上がる。";
  t.TechniqueDescriptions[16] = "敵に３８～４７のダメージ与える。";
  t.TechniqueDescriptions[17] = "敵に１～９９のダメージを与える。";
}

// Help lines of items 1-33. The sword lines name the technique the weapon
// gives: it is put in once the names are in the language being played.
void FillItemDescriptions(GameTables& t) {
  // {technique} stays a placeholder here and is filled in at the end of FillTables.
  t.ItemDescriptions[1] =
      "攻撃力　１０：剣術なら{technique}が使える。";
  t.ItemDescriptions[2] =
      "攻撃力　１６：剣術なら{technique}が使える。";
  t.ItemDescriptions[3] =
      "攻撃力　２３：剣術なら{technique}が使える。";
  t.ItemDescriptions[4] =
      "攻撃力　３３：剣術なら{technique}が使える。";
  t.ItemDescriptions[5] =
      "攻撃力　４３：剣術なら{technique}が使える。";
  t.ItemDescriptions[6] = "攻撃力　４１";
  t.ItemDescriptions[7] = "防御力　８";
  t.ItemDescriptions[8] = "防御力　１３";
  t.ItemDescriptions[9] = "防御力　２１";
  t.ItemDescriptions[10] = "防御力　３０";
  t.ItemDescriptions[11] = "防御力　４０";
  t.ItemDescriptions[12] = "防御力　３７：歩くとＨＰが回復する。";
  t.ItemDescriptions[13] = "ＨＰが２３～２８回復する。";
  t.ItemDescriptions[14] = "ＨＰが４３～４８回復する。";
  t.ItemDescriptions[15] = "ＨＰが８８～９６回復する。";
  t.ItemDescriptions[16] = "ＴＰが１６～２２回復する。";
  t.ItemDescriptions[17] = "ＴＰが３２～３８回復する。";
  t.ItemDescriptions[18] = "体の毒を治す。";
  t.ItemDescriptions[19] = "敵の特殊技を使えなくする。";
  t.ItemDescriptions[20] = "敵を眠らす。";
  t.ItemDescriptions[21] = "氷の橋を作る。";
  t.ItemDescriptions[22] = "洞窟などを出たり、一度行った町へ行く事ができる。";
  t.ItemDescriptions[23] = "ＨＰとＴＰが全回復する。";
  t.ItemDescriptions[24] = "水がなくなるまで、ＨＰとＴＰが回復する。";
  t.ItemDescriptions[25] = "何回でも洞窟などを出たり、一度行った町へ行く事ができる。";
  t.ItemDescriptions[26] = "防御力　３０：お金が２倍手に入る。";
  t.ItemDescriptions[27] = "攻撃力　３８：５％の確立で５倍のダメージ。";
  t.ItemDescriptions[28] = "水がなくなるまで、ＨＰとＴＰが全回復する。";
  t.ItemDescriptions[29] = "これを身につけると、敵と遭遇しなくなる。";
  t.ItemDescriptions[30] = "ＨＰとＴＰが全回復する。フィールド、魔法陣で使用できる。";
  t.ItemDescriptions[31] = "防御力　４９";
  t.ItemDescriptions[32] =
      "攻撃力　５２：剣術なら{technique}が使える。";
  t.ItemDescriptions[33] = "闇の召還獣の蘇生能力をなくす。";
}

}  // namespace

void FillTables(GameTables& t, const TableTranslator& tr) {
  // Starting from a fresh GameTables refills every row from the Japanese source. A second call
  // therefore translates the Japanese again, not text already translated for an earlier language.
  t = GameTables{};
  FillItems(t);
  FillEnemies(t);
  FillTechniques(t);
  FillTechniqueDescriptions(t);
  FillItemDescriptions(t);
  // Without a translator the tables stay Japanese. Every row is passed, the empty ones included,
  // with one context for each kind of text.
  if (tr) {
    for (auto& name : t.ItemNames) name = tr("name.item", name);
    for (auto& name : t.EnemyNames) name = tr("name.enemy", name);
    for (auto& name : t.TechniqueNames) name = tr("name.technique", name);
    for (auto& line : t.ItemDescriptions) line = tr("help.item", line);
    for (auto& line : t.TechniqueDescriptions) line = tr("help.technique", line);
  }
  // The technique each sword gives, named in its help line.
  static constexpr int kSwordTechnique[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {32, 34}};
  // Items 1-5 name techniques 1-5, and item 32 names technique 34. FillText replaces {technique}
  // in the translated line, so the name appears only if the catalogue keeps that placeholder.
  for (const auto& [item, technique] : kSwordTechnique)
    t.ItemDescriptions[item] = FillText(t.ItemDescriptions[item], {{"technique", t.TechniqueNames[technique]}});
}

}  // namespace zv
