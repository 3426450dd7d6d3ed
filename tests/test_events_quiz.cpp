// The ○×-quiz: the statements and their truth, the draw without repeats,
// answering with Z, X or both, the time limit, and the chief's prizes.
#include <gtest/gtest.h>

#include <set>

#include "audio/audio.h"
#include "field/quiz.h"
#include "field/quiz_bank.h"
#include "test_events_support.h"

namespace zv {
namespace {

using test::EventTest;
using test::TestGame;

// The statement with its highlighted parts taken out: the same for every
// draw of one question, different between questions.
std::string Template(const std::string& text) {
  std::string out;
  bool in = false;
  for (char c : text) {
    if (c == 'B') in = true;
    else if (c == 'W') in = false;
    else if (!in) out += c;
  }
  return out;
}

// The statement part of a question as shown (before the key help).
std::string Statement(const std::string& shown) {
  return shown.substr(0, std::min(shown.find("&&「Ｚ」"), shown.find("正解　")));
}

int TrueAnswer(const std::string& shown) {
  if (shown.find("正解　○") != std::string::npos) return 0;
  if (shown.find("正解　×") != std::string::npos) return 1;
  return -1;
}

TEST(QuizBank, EveryStatementExistsAndTheyDifferFromEachOther) {
  TestGame t("bank");
  std::set<std::string> seen;
  for (int q = 1; q <= kQuizBankSize; ++q) {
    QuizStatement s = BuildQuizStatement(t.game, q, 3);
    ASSERT_FALSE(s.text.empty()) << q;
    EXPECT_TRUE(s.answer == 0 || s.answer == 1) << q;
    EXPECT_TRUE(seen.insert(Template(s.text)).second) << "question " << q << " repeats another: " << s.text;
  }
  EXPECT_TRUE(BuildQuizStatement(t.game, 60, 1).text.empty());
}

// Which option makes a statement true, for statements of every kind.
TEST(QuizBank, TheRightAnswerFollowsTheDrawnOption) {
  struct Truth {
    int q;
    std::map<std::string, int> options;  // highlighted option -> right key (0 ○, 1 ×)
  };
  const std::vector<Truth> table = {
      {1, {{"B4W", 0}, {"B5W", 1}}},
      {2, {{"B4W", 1}, {"B5W", 0}}},
      {3, {{"B西W", 1}, {"B東W", 0}}},
      {4, {{"B西W", 0}, {"B東W", 1}}},
      {5, {{"Bウォルゼン城W", 0}, {"Bネバレイス城W", 0}}},
      {6, {{"B6W", 1}, {"B10W", 1}}},
      {7, {{"BないW", 1}}},
      {9, {{"BルイディアW", 0}, {"BわしW", 1}}},
      {10, {{"BライオネッドW", 0}, {"BドラゴネッドW", 1}}},
      {12, {{"BネバレイスW", 1}, {"Bウォルゼン城W", 0}}},
      {19, {{"BウィナードW", 0}, {"BデスブレイドW", 0}}},
      {20, {{"B鋼鉄の剣W", 1}, {"B青銅の剣W", 0}}},
      {25, {{"B鋼鉄の剣W", 1}, {"BエアブレイドW", 0}}},
      {27, {{"Bｗｉｎｎｅｒ", 0}, {"Bｗｉｎｔｅｒ", 1}}},
      {29, {{"B8W", 1}, {"B10W", 0}}},
      {30, {{"BアイスロードW", 1}, {"B封印の玉W", 0}}},
      {35, {{"B鎧W", 0}}},
      {38, {{"B高いW", 1}, {"B低いW", 0}}},
      {41, {{"B4W", 1}, {"B5W", 1}, {"B6W", 0}}},
      {42, {{"B黒いW", 1}, {"B緑のW", 0}}},
      {44, {{"BミミW", 0}, {"BノラW", 1}, {"BシャムW", 1}}},
      {46, {{"B剣W", 1}, {"B鎧W", 1}}},
      {52, {{"B鋼鉄の剣W", 1}, {"BエアブレイドW", 1}}},
      {54, {{"B攻撃力W", 1}, {"BすばやさW", 0}, {"B防御力W", 1}}},
      {57, {{"B13W", 1}, {"B14W", 0}, {"B15W", 1}}},
      {58, {{"B赤W", 1}, {"B緑W", 0}}},
      {59, {{"B4W", 0}, {"B5W", 1}, {"B6W", 1}}},
  };
  TestGame t("truth");
  for (const Truth& row : table) {
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) {
      QuizStatement s = BuildQuizStatement(t.game, row.q, 5);
      int matches = 0;
      for (auto& [option, right] : row.options) {
        if (s.text.find(option) == std::string::npos) continue;
        ++matches;
        drawn.insert(option);
        EXPECT_EQ(s.answer, right) << "question " << row.q << ": " << s.text;
      }
      EXPECT_EQ(matches, 1) << "question " << row.q << ": " << s.text;
    }
    EXPECT_EQ(drawn.size(), row.options.size()) << "question " << row.q << " never drew every option";
  }
}

TEST(QuizBank, QuestionNumberStatementStaysInRange) {
  TestGame t("count");
  struct Case {
    int j;
    std::set<int> allowed;
  };
  for (const Case& c : std::vector<Case>{{1, {1, 2}}, {8, {7, 8, 9}}, {15, {14, 15}}}) {
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      QuizStatement s = BuildQuizStatement(t.game, 26, c.j);
      int k = std::stoi(s.text.substr(s.text.find('B') + 1));
      EXPECT_TRUE(c.allowed.count(k)) << "question " << c.j << " says " << k;
      EXPECT_EQ(s.answer, k == c.j ? 0 : 1);
      seen.insert(k);
    }
    EXPECT_EQ(seen, c.allowed);
  }
}

// A quiz run with a player who answers by a policy; returns the score.
struct QuizRun {
  explicit QuizRun(const std::string& name, uint32_t seed, bool showAnswers = true) : t(name) {
    t.game.rng.seed(seed);
    t.game.DebugFlags[9] = static_cast<int16_t>(showAnswers ? -1 : 0);
    t.watch = [this](HeadlessPlatform& p) {
      Game& g = t.game;
      if (g.InBattle != -1 && g.Waiting.kind == WaitKind::Other) inBattleWhileAsking = false;
      if (g.Waiting.kind == WaitKind::Other && g.Waiting.text.find("「Ｚ」") != std::string::npos) {
        const int j = g.Waiting.row;
        if (questions.size() < static_cast<size_t>(j)) {
          questions.push_back(g.Waiting.text);
          asked.push_back(p.Millis());
          fullBarStart.push_back(g.MESW.pic.At(100, 65) == QbColor(10) && g.MESW.pic.At(440, 65) == QbColor(1));
        }
        emptyBar |= g.MESW.pic.At(2, 65) == QbColor(1) && g.MESW.pic.At(100, 65) == QbColor(1);
      }
      // The bar runs until the question's wait ends.
      if (g.Waiting.kind != WaitKind::Other && answering.size() < asked.size())
        answering.push_back(p.Millis() - asked.back());
      if (g.Waiting.kind == WaitKind::Message && g.Waiting.text == "時間切れ！！" && timedOut.size() < asked.size())
        timedOut.push_back(answering.back());
    };
  }
  int Run(std::function<int(const std::string&, int)> policy) {
    t.quiz = std::move(policy);
    return QuizGame(t.game, 15);
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(t.said.begin(), t.said.end(), line)); }

  EventTest t;
  std::vector<std::string> questions;
  std::vector<uint32_t> asked, answering, timedOut;
  std::vector<bool> fullBarStart;
  bool inBattleWhileAsking = true;
  bool emptyBar = false;
};

TEST(Quiz, AllRight) {
  QuizRun r("quiz-right", 7);
  EXPECT_EQ(r.Run([](const std::string& s, int) { return TrueAnswer(s); }), 15);
  EXPECT_EQ(r.Count("正解"), 15);
  EXPECT_EQ(r.Count("不正解"), 0);
  EXPECT_EQ(r.questions.size(), 15u);
  EXPECT_TRUE(r.inBattleWhileAsking);
  EXPECT_EQ(r.t.game.InBattle, 0);
  EXPECT_EQ(r.t.platform.audio.openFile, r.t.game.DataPath(BgmFile(7)));
  for (bool full : r.fullBarStart) EXPECT_TRUE(full) << "the bar starts full";
}

TEST(Quiz, AllWrong) {
  QuizRun r("quiz-wrong", 8);
  EXPECT_EQ(r.Run([](const std::string& s, int) { return 1 - TrueAnswer(s); }), 0);
  EXPECT_EQ(r.Count("不正解"), 15);
  EXPECT_EQ(r.Count("正解"), 0);
}

TEST(Quiz, SilenceRunsOutTheClockOnEveryQuestion) {
  QuizRun r("quiz-silent", 9);
  EXPECT_EQ(r.Run([](const std::string&, int) { return -1; }), 0);
  EXPECT_EQ(r.Count("時間切れ！！"), 15);
  ASSERT_EQ(r.timedOut.size(), 15u);
  // 43 passes of 100 ms from the first look at the bar to the time-out.
  for (uint32_t ms : r.timedOut) {
    EXPECT_GE(ms, 4200u);
    EXPECT_LE(ms, 4400u);
  }
  EXPECT_TRUE(r.emptyBar) << "an empty bar before the time runs out";
}

TEST(Quiz, BothKeysAnswerCircle) {
  QuizRun r("quiz-both", 10);
  int circles = 0;
  int score = r.Run([&](const std::string& s, int) {
    circles += TrueAnswer(s) == 0;
    return 2;
  });
  EXPECT_EQ(score, circles);
  EXPECT_EQ(r.Count("正解"), circles);
  EXPECT_EQ(r.Count("不正解"), 15 - circles);
}

TEST(Quiz, FifteenDifferentQuestionsInEveryRun) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    QuizRun r("quiz-draw-" + std::to_string(seed), seed);
    r.Run([](const std::string& s, int) { return TrueAnswer(s); });
    std::set<std::string> templates;
    for (const std::string& q : r.questions) templates.insert(Template(Statement(q)));
    EXPECT_EQ(templates.size(), 15u) << "seed " << seed;
  }
}

TEST(Quiz, AnswersAreShownOnlyWithTheDeveloperSwitch) {
  QuizRun r("quiz-plain", 11, false);
  int asked = 0;
  r.Run([&](const std::string& s, int) {
    ++asked;
    EXPECT_EQ(s.find("正解　"), std::string::npos);
    EXPECT_NE(s.find("&&「Ｚ」B○W　「Ｘ」B×WL"), std::string::npos);
    return 0;
  });
  EXPECT_EQ(asked, 15);
}

// The chief takes 100 G first and gives a prize by the score.
TEST(Quiz, ChiefTakesTheFeeAndGivesThePrize) {
  struct Prize {
    int right, item, count;
  };
  const std::vector<Prize> prizes = {{15, 28, 1}, {14, 23, 1}, {13, 24, 1}, {12, 17, 5},
                                     {11, 15, 5}, {10, 14, 5}, {9, 0, 0}};
  for (const Prize& p : prizes) {
    SCOPED_TRACE(p.right);
    EventTest t("quiz-prize-" + std::to_string(p.right));
    Game& g = t.game;
    g.rng.seed(100 + p.right);
    g.DebugFlags[9] = -1;
    t.Flag(16) = 2;
    t.Load(5);
    t.Room(4);
    g.Gold = 100;
    for (int i = 0; i < 52; ++i) g.InventoryCounts[i] = 0;
    g.InventorySize = 0;
    int goldAtFirstQuestion = -1;
    t.quiz = [&](const std::string& s, int j) {
      if (j == 1) goldAtFirstQuestion = g.Gold;
      return j <= p.right ? TrueAnswer(s) : 1 - TrueAnswer(s);
    };
    t.plan[18] = {0};
    t.Talk(15);
    EXPECT_EQ(goldAtFirstQuestion, 0);
    EXPECT_EQ(g.Gold, 0);
    EXPECT_TRUE(t.Said("s村長s&B" + std::to_string(p.right) + "W問正解しました。"));
    if (p.item) {
      EXPECT_EQ(g.InventoryCounts[p.item], p.count);
      const std::string tail = p.count == 5 ? "W５個差し上げます。" : "Wを差し上げます。";
      EXPECT_TRUE(t.Said("s村長s&賞品としてB" + g.ItemNames[p.item] + tail));
    } else {
      EXPECT_EQ(g.InventorySize, 0);
      EXPECT_TRUE(t.Said("s村長s&残念ながら賞品はありません。"));
    }
    EXPECT_EQ(t.said.back(), "s村長s&又の挑戦をお待ちしております。");
    EXPECT_EQ(t.platform.audio.openFile, g.DataPath(BgmFile(4)));
  }
}

TEST(Quiz, ChiefTurnsAwayThePoorAndTheUnwilling) {
  EventTest t("quiz-refused");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Load(5);
  t.Room(4);
  g.Gold = 99;
  t.plan[18] = {0};
  t.Talk(15);
  EXPECT_EQ(g.Gold, 99);
  EXPECT_EQ(t.said.back(), "s村長s&お金が足りないようですね。またの機会をお待ちしてます。");
  g.Gold = 500;
  t.plan[18] = {1};
  t.Talk(15);
  EXPECT_EQ(g.Gold, 500);
  EXPECT_EQ(t.said.back(), "s村長s&そうですか、残念です。");
}

}  // namespace
}  // namespace zv
