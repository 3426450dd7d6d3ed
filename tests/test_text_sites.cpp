// The game's own sites looked up through the text layer: in English each
// line comes from the built catalogue with its values (names, prices, the
// quiz option, the save slot) where the English puts them; in Japanese the
// same sites give the lines as they always were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_machine.h"
#include "data/random.h"
#include "field/quiz_bank.h"
#include "gfx/message.h"
#include "menus/save_slots.h"
#include "menus/shop.h"
#include "state/text.h"
#include "test_menus_support.h"

namespace zv {
namespace {

using test::ClearInventory;
using test::MenuDriver;
using test::ReadyGame;
using test::TestGame;

// Plays in English from the catalogue the build compiled from po/en.po. The
// names a case shows are put in the tables the way the language switch
// fills them: from their own entries.
void English(Game& g) {
  std::string error;
  ASSERT_TRUE(g.catalogue.Load(std::string(ZV_TEST_DATA_DIR) + "/locale/en/LC_MESSAGES/zorvane.mo", error)) << error;
  g.language = "en";
  g.HeroName = "Luidia";
  g.ItemNames[13] = Tr(g, "name.item", g.ItemNames[13]);
  g.TechniqueNames[8] = Tr(g, "name.technique", g.TechniqueNames[8]);
}

// The hero casts ファライア (technique 8) at the enemy.
void CastFaraia(TestGame& t) {
  Game& g = t.game;
  g.Tp = g.MaxTp = 30;
  BattleRun b;
  b.enemyId = b.enemy = 7;
  FillCombatants(g, b);
  SetInBattle(g, true);
  b.actor = 0;
  b.action = 8;
  ActionStep(g, b);
}

// A quiz statement with its first option drawn.
void AskWhereWestanLies(TestGame& t) {
  Game& g = t.game;
  uint32_t seed = 1;
  for (;; ++seed) {
    g.rng.seed(seed);
    if (RandomRange(g, 0, 1) == 0) break;
  }
  g.rng.seed(seed);
  ShowMessage(g, g.MESW, BuildQuizStatement(g, 3, 1).text);
}

struct Site {
  const char* what;
  std::vector<int> keys;  // for the menus the site waits in
  std::function<void(TestGame&)> run;
  std::string ja, en;     // a line the site says
};

const std::vector<Site>& Sites() {
  static const std::vector<Site> kSites = {
      {"battle: actor and technique", {}, CastFaraia, "BルイディアWは、BファライアWを唱えた！！",
       "<B>Luidia<W> casts <B>Faraia<W>!!"},
      {"shop: the item bought", {VK_Z, VK_Z, VK_X, VK_X},
       [](TestGame& t) {
         t.game.Gold = 30;
         ShopMenu(t.game, 2, 1);
       },
       "Bライフエール" "W" "ですね。ありがとうございます。", "The <B>Life Ale<W>? Thank you very much."},
      {"inn: the price", {VK_Z},
       [](TestGame& t) {
         t.game.Gold = 30;
         ShopMenu(t.game, 2, 2);
       },
       "宿屋へようこそ。一晩B3ＧWです。K", "Welcome to the inn. It's <B>3 G<W> a night.<K>"},
      {"inn: the hero speaking", {VK_Z},
       [](TestGame& t) {
         t.game.Gold = 30;
         ShopMenu(t.game, 2, 2);
       },
       "sルイディアs&ＺＺＺＺＺｚｚｚｚｚｚ・・・・・・", "<s>Luidia<s>&ZZZZZzzzzzz......"},
      {"quiz: statement and its option", {}, AskWhereWestanLies, "ウェスタンの町は、ウォルゼン城からB西Wにある。",
       "The town of Westan lies <B>west<W> of Wolzen Castle."},
      {"save: the slot", {VK_DOWN, VK_DOWN, VK_Z, VK_DOWN, VK_Z}, [](TestGame& t) { SaveLoadMenu(t.game, 0); },
       "BDATA 3WにBセーブWします。よろしいですか？L", "<B>Save<W> to <B>DATA 3<W>. Is that all right?<L>"},
  };
  return kSites;
}

std::string Lines(const std::vector<std::string>& said) {
  std::string s;
  for (const std::string& l : said) s += l + "\n";
  return s;
}

TEST(TextSites, EnglishPutsTheValuesWhereTheEnglishWantsThem) {
  for (const Site& site : Sites()) {
    SCOPED_TRACE(site.what);
    TestGame t("text-sites-en");
    ReadyGame(t);
    ClearInventory(t.game);
    English(t.game);
    MenuDriver d(t, site.keys);
    site.run(t);
    EXPECT_NE(std::find(d.messages.begin(), d.messages.end(), site.en), d.messages.end()) << Lines(d.messages);
  }
}

TEST(TextSites, JapaneseIsTheTextAsWrittenWithItsValues) {
  for (const Site& site : Sites()) {
    SCOPED_TRACE(site.what);
    TestGame t("text-sites-ja");
    ReadyGame(t);
    ClearInventory(t.game);
    MenuDriver d(t, site.keys);
    site.run(t);
    EXPECT_NE(std::find(d.messages.begin(), d.messages.end(), site.ja), d.messages.end()) << Lines(d.messages);
  }
}

}  // namespace
}  // namespace zv
