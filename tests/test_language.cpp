// Playing in another language: which one the environment asks for, the
// tables and the menu bar in it, and Latin messages wrapped between words
// and paged in the window made for Japanese.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/font.h"
#include "base/read_file.h"
#include "data/language.h"
#include "data/tables.h"
#include "field/quiz.h"
#include "field/quiz_bank.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "menus/music_room.h"
#include "shell/language_choice.h"
#include "shell/shell.h"
#include "state/text.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

TEST(Language, TheEnvironmentAsksAsGettextReadsIt) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string want;
  };
  const std::vector<std::string> available = {"ja", "en", "fr"};
  const Case cases[] = {
      {{}, "ja"},
      {{{"LANG", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "en_GB.UTF-8@euro"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "ja"},                                   // no catalogue: Japanese
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, "ja"},                   // the C locale ignores LANGUAGE
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:fr:en"}}, "fr"},         // the first one available
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, "ja"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en"},   // LC_MESSAGES before LANG
      {{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "fr"},       // LC_ALL before both
      {{{"LC_ALL", "POSIX"}, {"LANG", "en_US"}}, "ja"},
      {{{"LANG", "../../etc"}}, "ja"},
  };
  for (const Case& c : cases) {
    const std::string got = LanguageFromEnvironment(available, [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    std::string said;
    for (const auto& [k, v] : c.env) said += k + "=" + v + " ";
    EXPECT_EQ(got, c.want) << said;
  }
}

TEST(Language, CodesThatCannotBeAPathOrAnythingElse) {
  for (const char* good : {"ja", "en", "pt_BR"}) EXPECT_TRUE(LanguageCodeValid(good)) << good;
  for (const char* bad : {"", "e", "../en", "en/..", "en.UTF-8", "_en", "en_", "a_b_c", "en us"})
    EXPECT_FALSE(LanguageCodeValid(bad)) << bad;
}

// A game on the build's data folder, which holds the compiled catalogues,
// keeping its settings and saves in a scratch folder.
struct RealGame {
  explicit RealGame(const std::string& name) : files(name), t(name, true) {
    t.game.saveDir = t.game.configDir = files.path();
    t.StartUp();
  }
  test::ScratchDir files;
  TestGame t;
};

struct English : RealGame {
  English() : RealGame("lang") {
    std::string error;
    ok = SetLanguage(t.game, "en", error);
    EXPECT_TRUE(ok) << error;
  }
  bool ok = false;
};

TEST(Language, TablesFollowTheLanguageAndComeBackWhole) {
  English e;
  ASSERT_TRUE(e.ok);
  Game& g = e.t.game;
  GameTables ja;
  FillTables(ja);
  // Every name and help line that has a text is in English now.
  for (int i = 0; i < kItemRows; ++i)
    if (!ja.ItemNames[i].empty()) EXPECT_NE(g.ItemNames[i], ja.ItemNames[i]) << i;
  for (int i = 0; i < kEnemyRows; ++i)
    if (!ja.EnemyNames[i].empty()) EXPECT_NE(g.EnemyNames[i], ja.EnemyNames[i]) << i;
  // A sword's help line names its technique in English.
  EXPECT_NE(g.ItemDescriptions[1].find(g.TechniqueNames[1]), std::string::npos) << g.ItemDescriptions[1];
  EXPECT_EQ(g.ItemDescriptions[1].find('{'), std::string::npos);
  std::string error;
  ASSERT_TRUE(SetLanguage(g, "ja", error));
  for (int i = 0; i < kItemRows; ++i) EXPECT_EQ(g.ItemNames[i], ja.ItemNames[i]);
  for (int i = 0; i < kItemRows; ++i) EXPECT_EQ(g.ItemDescriptions[i], ja.ItemDescriptions[i]);
  for (int i = 0; i < kTechniqueRows; ++i) EXPECT_EQ(g.TechniqueNames[i], ja.TechniqueNames[i]);
  // A language the game does not have leaves it as it was.
  EXPECT_FALSE(SetLanguage(g, "xx", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(g.language, "ja");
  EXPECT_FALSE(SetLanguage(g, "../locale/en", error));
}

TEST(Language, PlaceholdersFilledAfterLookingUp) {
  English e;
  ASSERT_TRUE(e.ok);
  Game& g = e.t.game;
  // The value goes where the language puts it, and a name with mark-up
  // letters in it stays a name.
  EXPECT_EQ(Tr(g, "battle", "B{actor}Wの攻撃！！", {{"actor", "Bob"}}), "<B>Bob<W> attacks!!");
  EXPECT_EQ(FillText("{a}{b}{a}{c}", {{"a", "1"}, {"b", "{a}"}}), "1{a}1{c}");
  std::string error;
  ASSERT_TRUE(SetLanguage(g, "ja", error));
  EXPECT_EQ(Tr(g, "battle", "B{actor}Wの攻撃！！", {{"actor", "ミナ"}}), "BミナWの攻撃！！");
  EXPECT_EQ(Tr(g, "battle", ""), "");
}

TEST(Language, TheMenuBarSpeaksTheLanguageAndListsEachInItself) {
  RealGame r("langbar");
  TestGame& t = r.t;
  auto captions = [&]() {
    std::vector<std::string> out;
    for (const MenuView& m : t.BuildFrame().menus) out.push_back(m.caption);
    return out;
  };
  const std::vector<std::string> ja = captions();
  ASSERT_FALSE(ja.empty());
  EXPECT_EQ(ja.front(), "音楽");
  // The settings menu holds the keys and then each language named in itself.
  const MenuView* settings = nullptr;
  FrameSource f = t.BuildFrame();
  for (const MenuView& m : f.menus)
    if (m.caption == "設定") settings = &m;
  ASSERT_NE(settings, nullptr);
  ASSERT_GE(settings->items.size(), 3u);
  EXPECT_EQ(settings->items[0].command, CMD_KEY_SETTINGS);
  EXPECT_EQ(settings->items[1].caption, "日本語");
  EXPECT_TRUE(settings->items[1].checked);
  EXPECT_EQ(settings->items[2].caption, "English");
  EXPECT_FALSE(settings->items[2].checked);
  // Chosen from the bar: everything in English at once, and kept.
  MenuCommand(t.game, settings->items[2].command);
  EXPECT_EQ(t.game.language, "en");
  EXPECT_TRUE(t.game.languageChosen);
  const std::vector<std::string> en = captions();
  EXPECT_EQ(en.front(), "Music");
  EXPECT_NE(std::find(en.begin(), en.end(), "Setup"), en.end());
  EXPECT_EQ(en.size(), ja.size());
  // Kept in the player's settings file, and the next start plays in it
  // (while --lang still has the last word for one run).
  std::vector<uint8_t> ini;
  ASSERT_EQ(ReadRegularFile(r.files.path() + "/zorvane.ini", 4096, ini), ReadStatus::Ok);
  EXPECT_NE(std::string(ini.begin(), ini.end()).find("language=en\n"), std::string::npos);
  {
    TestGame next("langbar-next", true);
    next.game.saveDir = next.game.configDir = r.files.path();
    next.StartUp();
    EXPECT_EQ(next.game.language, "en");
    EXPECT_EQ(next.game.ItemNames[1], t.game.ItemNames[1]);
  }
  {
    TestGame once("langbar-once", true);
    once.game.saveDir = once.game.configDir = r.files.path();
    once.StartUp(StartOptions{.language = "ja"});
    EXPECT_EQ(once.game.language, "ja");
  }
}

// What a Latin message looks like, page by page, line by line.
using Pages = std::vector<std::vector<std::string>>;

TEST(Language, LatinMessagesWrapBetweenWordsAndPageByThemselves) {
  English e;
  ASSERT_TRUE(e.ok);
  Game& g = e.t.game;
  const int width = g.MESW.pic.w, limit = width - 10;
  std::string words;
  for (int i = 0; i < 40; ++i) words += (i ? " " : "") + std::string(i % 3 ? "word" : "longerword") + std::to_string(i);
  const Pages pages = LatinMessagePages(g, width, "<s>Elder<s>&" + words);
  ASSERT_GE(pages.size(), 2u);
  std::string again;
  for (size_t p = 0; p < pages.size(); ++p) {
    ASSERT_LE(pages[p].size(), 3u) << "page " << p;
    // Every page begins with the speaker, the first as written and the
    // others repeated.
    EXPECT_EQ(pages[p][0], "Elder") << "page " << p;
    for (size_t l = 1; l < pages[p].size(); ++l) {
      const std::string& line = pages[p][l];
      EXPECT_LT(g.font.Advance(U' ', 15) + g.font.TextWidth(line, 15), limit) << line;
      EXPECT_NE(line.front(), ' ') << line;
      again += (again.empty() ? "" : " ") + line;
    }
  }
  // No word was cut or lost.
  EXPECT_EQ(again, words);
  // Mark-up takes no room: marked words break where the bare ones do.
  std::string marked;
  for (int i = 0; i < 40; ++i) marked += (i ? " " : "") + std::string("<B>word<W>") + std::to_string(i);
  std::string bare;
  for (int i = 0; i < 40; ++i) bare += (i ? " " : "") + std::string("word") + std::to_string(i);
  EXPECT_EQ(LatinMessagePages(g, width, marked), LatinMessagePages(g, width, bare));
  // The writer's own breaks hold; letters that are marks in Japanese are
  // letters here.
  EXPECT_EQ(LatinMessagePages(g, width, "Be Well&Keep Looking@So long"),
            (Pages{{"Be Well", "Keep Looking"}, {"So long"}}));
}

TEST(Language, LatinMarkUpHighlightsAndEnds) {
  English e;
  ASSERT_TRUE(e.ok);
  Game& g = e.t.game;
  // Opening the face a second time releases the first (no leak) and
  // measures on the new one.
  const int before = g.font.Advance(U'W', 15);
  ASSERT_TRUE(g.font.Open(g.font.Path()));
  EXPECT_EQ(g.font.Advance(U'W', 15), before);
  const uint32_t cyan = QbColor(11);
  auto hasCyan = [&]() {
    for (uint32_t px : g.MESW.pic.px)
      if (px == cyan) return true;
    return false;
  };
  // A choice follows <K>: the window returns at once with the text shown.
  ShowMessage(g, g.MESW, "<B>Bob<W> says Well<K>");
  EXPECT_TRUE(hasCyan());
  ShowMessage(g, g.MESW, "Bob says BWKL<L>");
  EXPECT_FALSE(hasCyan());
  EXPECT_NE(g.MESW.pic.px, g.MESW.frame.px);
}

// A name typed on the Latin grid in a game played in Japanese, whose
// mark-up is the bare letters B, W, s, K and L: the Japanese window draws
// the name letter for letter as the English window does (the same pixels
// on the name's line), as a speaker and highlighted in a battle line.
TEST(Language, ALatinNameKeepsItsLettersInJapaneseMessages) {
  English e;
  ASSERT_TRUE(e.ok);
  Game& g = e.t.game;
  struct Site {
    const char* context;
    const char* ja;
    const char* placeholder;
  };
  const Site sites[] = {
      {"shop", "s{hero}s&ＺＺＺＺＺｚｚｚｚｚｚ・・・・・・", "hero"},
      {"battle", "B{actor}Wの攻撃！！", "actor"},
  };
  for (const std::string name : {"Bill", "Lisa", "sKyWaLK"})
    for (const Site& site : sites) {
      SCOPED_TRACE(name + " in " + site.ja);
      // The name's line as a language draws it; the window returns at once.
      auto nameLine = [&](const char* language) {
        std::string error;
        EXPECT_TRUE(SetLanguage(g, language, error)) << error;
        const std::string text = Tr(g, site.context, site.ja, {{site.placeholder, name}});
        ShowMessage(g, g.MESW, text + (Japanese(g) ? "L" : "<L>"));
        const int right = g.font.Advance(U' ', 15) + g.font.TextWidth(name, 15);
        std::vector<uint32_t> line;
        for (int y = 0; y < g.font.LineHeight(15); ++y)
          for (int x = 0; x < right; ++x) line.push_back(g.MESW.pic.At(x, y));
        return line;
      };
      const std::vector<uint32_t> english = nameLine("en");
      ASSERT_NE(std::count(english.begin(), english.end(), english.front()), static_cast<long>(english.size()))
          << "the name is drawn";
      EXPECT_TRUE(english == nameLine("ja")) << "the Japanese window drew the name otherwise";
    }
}

// Texts the code ends with a mark-up letter of its own: in English the
// music room's title and a quiz question stay in the window while the list
// or the time bar waits, and never wait for a key themselves.
TEST(Language, TitlesAndQuestionsStayWithoutWaitingForAKey) {
  English e;
  ASSERT_TRUE(e.ok);
  Game& g = e.t.game;
  int keyWaits = 0, listWaits = 0, inked = 0;
  e.t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.Waiting.keyWait) {
      ++keyWaits;
      p.Push({EventType::KeyDown, VK_Z});
    } else if (g.Waiting.kind == WaitKind::Choice && g.KeyFlags[key::Cancel] == 0) {
      ++listWaits;
      inked += g.MESW.pic.px != g.MESW.frame.px;
      p.Push({EventType::KeyDown, VK_X});
    }
  };
  MusicRoom(g);
  EXPECT_EQ(keyWaits, 0);
  EXPECT_GT(listWaits, 0);
  EXPECT_EQ(inked, listWaits) << "the title stays while the list waits";

  ShowMessage(g, g.MESW, QuizPage(g, {Tr(g, "quiz.statement", "ウォルゼン城に、魔法陣はBないW。"), 1}));
  EXPECT_EQ(keyWaits, 0);
  EXPECT_NE(g.MESW.pic.px, g.MESW.frame.px) << "the question stays for the time bar";
  e.t.platform.onPoll = nullptr;
}

// Whether a text has Japanese letters in it (kana or kanji).
bool HasJapanese(const std::string& text) {
  for (char32_t c : Utf8ToU32(text))
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF)) return true;
  return false;
}

// The quiz in English: every statement, its answer hint and the verdicts
// are read in English.
TEST(Language, TheQuizAsksAndAnswersInEnglish) {
  English e;
  ASSERT_TRUE(e.ok);
  Game& g = e.t.game;
  std::vector<std::string> shown;
  e.t.platform.onPoll = [&](HeadlessPlatform& p) {
    const WaitInfo& w = g.Waiting;
    if ((w.kind == WaitKind::Other || w.kind == WaitKind::Message) && (shown.empty() || shown.back() != w.text)) {
      shown.push_back(w.text);
    }
    if (w.kind == WaitKind::Other || w.keyWait) p.Push({EventType::KeyDown, VK_Z});
  };
  QuizGame(g, 15);
  e.t.platform.onPoll = nullptr;
  ASSERT_GE(shown.size(), 15u);
  // The hero keeps the name he was given (here the Japanese default: the
  // game was begun before the language changed); everything else is English.
  for (std::string s : shown) {
    for (size_t at; (at = s.find(g.HeroName)) != std::string::npos;) s.erase(at, g.HeroName.size());
    EXPECT_FALSE(HasJapanese(s)) << s;
  }
}

}  // namespace
}  // namespace zv
