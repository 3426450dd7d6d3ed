// Talking to people: who says what at which point of the story, which story
// flags change, and what is handed over.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "map/load_map.h"
#include "menus/inventory.h"
#include "state/choice_ids.h"
#include "test_events_support.h"

namespace zv {
namespace {

using test::EventTest;
using test::Cell;

// One row of the talk table: the map and object spoken to, the state set up beforehand, the
// scripted answers, and what must hold afterwards. Rows are written positionally with trailing
// defaults, so a row that needs a later field must also spell out every field before it.
struct TalkCase {
  const char* name;
  int map;
  int object;
  // Written into StoryFlags before t.Load, so whatever the map does on loading already sees them.
  std::vector<std::pair<int, int>> flags = {};  // story flags before the map is loaded
  // Keyed by choice list id; each deque is consumed front first, and the test requires every deque
  // to be empty afterwards, so an answer for a list that never appears fails the row.
  std::map<int, std::deque<int>> plan = {};     // choice list answers
  std::vector<std::string> lines = {};          // shown in this order
  std::vector<std::pair<int, int>> after = {};  // story flags afterwards
  std::vector<std::pair<int, int>> items = {};  // item counts afterwards
  // Also the expected gold afterwards unless goldAfter is set.
  int gold = 30;
  int goldAfter = -1;                      // -1: unchanged
  int level = 1;
  // Non-zero rows enter that room with t.Room; zero rows set the camera to a fixed box instead.
  int room = 0;                            // a town's shared room, 0 for open ground
  // Checked one by one with t.Said, so each listed line must be absent anywhere in the output, not
  // just out of order.
  std::vector<std::string> never = {};     // lines that must not be shown
};

// Lets gtest print a failing parameter as its name rather than as raw bytes.
void PrintTo(const TalkCase& c, std::ostream* os) { *os << c.name; }

// Prefixed to expected lines wherever the text contains the hero's name, so the name is spelled
// the same in every row.
const std::string kHero = "ルイディア";

// Example of the positional rule: ChiefWorriesAboutThePrincess must write gold 30, goldAfter -1
// and level 1 before it can give room 4.
std::vector<TalkCase> Cases() {
  return {
      {"CastleRestAccepted", 1, 8, {}, {{29, {0}}},
       {kHero + "王子様、お休みになられますか？K", "おはようございます、お気をつけて。"}},
      {"CastleRestDeclined", 1, 8, {}, {{29, {1}}},
       {kHero + "王子様、お休みになられますか？K", "そうですか、ではお気をつけて。"}},
      {"PrincessSendsTheHeroOff", 1, 1, {}, {}, {"sミナs&" + kHero + "、何やってるの？早く退治しに行きなさいよ。"}},
      {"SaveHint", 1, 6, {}, {}, {"BセーブWはBフィールドWか、このB魔方陣Wの中で行って下さい。"}},
      {"TreasureRoomGuard", 1, 7, {}, {}, {"話は王様より聞いております。ご自由に持っていって下さい。"}},
      {"GateSoldier", 1, 4, {}, {}, {kHero + "王子様、気をつけていってらっしゃいませ。"}},
      {"GameModeChosen", 1, 22, {{28, 1}}, {{21, {1}}},
       {"現在の" + kHero + "様のゲームモードは、B通常モードWです。&好きなモードをお選び下さい。",
        "B通常モードW&通常通りの進行&BサクサクモードW&経験値、お金が2倍になる。K", "BサクサクモードWになりました。"},
       {{50, 1}}},
      {"GameModeCancelled", 1, 22, {{28, 1}, {50, 1}}, {},
       {"現在の" + kHero + "様のゲームモードは、BサクサクモードWです。&好きなモードをお選び下さい。",
        "キャンセルですね。わかりました。"},
       {{50, 1}}},
      {"GreeterRegistersBesta", 2, 7, {}, {}, {"ここは、BベスタWの町です。"}, {{46, 1}, {40, 2}, {42, 2}}},
      {"GreeterRegistersWestan", 3, 7, {{16, 2}}, {}, {"Bウェスタンの町Wへようこそ、ゆっくりしていってね。"},
       {{47, 1}, {40, 2}, {42, 3}}},
      {"GreeterRegistersNebareis", 4, 7, {{16, 2}}, {}, {"Bネバレイスの村Wに、何か用でもあるのかのう。"},
       {{48, 1}, {40, 2}, {42, 4}}},
      {"GreeterRegistersRyujonAndForgetsThePaidTopic", 5, 7, {{16, 2}, {46, 1}, {40, 2}, {42, 2}, {55, 1}}, {},
       {"sミミs&ここは、BリュージョンWの村だよ。"}, {{49, 1}, {40, 3}, {43, 5}, {55, 0}}},
      {"InformantWithNothingToSell", 3, 8, {{16, 2}}, {}, {"s情報屋s&何かおいしい話はないですかね。"}, {{34, 0}, {55, 0}}},
      {"InformantSellsTheForestWay", 3, 8, {{16, 2}, {32, 2}}, {{17, {0}}},
       {"s情報屋s&へへ・・・たしかに。", "s情報屋s&最初は、B左Wに進んでください。", "s情報屋s&くれぐれも気をつけて下さい。"},
       {{34, 1}, {55, 1}, {56, 1}}, {}, 200, 0},
      {"InformantSellsTheCastleTopic", 3, 8, {{16, 2}, {32, 2}, {49, 1}}, {{17, {0}}},
       {"s情報屋s&へへ・・・たしかに。", "s情報屋s&くれぐれも気をつけて下さい。"}, {{34, 2}, {55, 1}, {56, 2}}, {}, 300, 0},
      {"InformantShortOfMoney", 3, 8, {{16, 2}, {32, 2}, {49, 1}}, {{17, {0}}}, {"s情報屋s&お金が足りませんよ。"},
       {{34, 2}, {55, 0}, {56, 0}}, {}, 299},
      {"InformantDeclined", 3, 8, {{16, 2}, {32, 2}, {49, 1}}, {{17, {1}}}, {}, {{34, 2}, {55, 0}}, {}, 300},
      {"InformantSellsTheStranger", 3, 8, {{16, 2}, {32, 2}, {49, 1}, {31, 1}, {28, 1}}, {{17, {0}}},
       {"s情報屋s&へへ・・・たしかに。", "s情報屋s&その人物は、リュージョンの村にいます。B黒い服を着ている人Wに、話しかけてください。",
        "s情報屋s&くれぐれも気をつけて下さい。"},
       {{34, 4}, {55, 1}, {56, 3}}, {}, 450, 50},
      {"InformantIdleOnceTheTrialsBegan", 3, 8, {{16, 2}, {32, 2}, {49, 1}, {31, 1}, {28, 1}, {51, 1}}, {},
       {"s情報屋s&何かおいしい話はないですかね。"}, {}, {}, 450},
      {"ChiefWorriesAboutThePrincess", 4, 12, {{0, 1}, {16, 2}, {31, 1}}, {},
       {"s村長s&ウーム、あの子一人で、大丈夫じゃろうか？意気込みは、良かったんじゃがな・・"}, {{32, 0}}, {{21, 0}}, 30, -1,
       1, 4},
      {"ChiefRepeatsTheBridgeHint", 4, 12, {{16, 2}, {32, 2}}, {},
       {"s村長s&地下遺跡に、安易に、近づけさせないために、橋を壊しておる。@s村長s&そこで、お主に渡したあれが、役に立つのじゃ。あれを使えば、道は開かれる。"},
       {{32, 2}}, {{21, 0}}, 30, -1, 1, 4},
      {"StrangerNotYet", 5, 20, {{16, 2}}, {},
       {"sアークs&ここにも、災いの芽が生えようとしている・・・@sアークs&人間は、いつの時代も同じか・・・"}, {{51, 0}}},
      {"StrangerProposesTheTrials", 5, 20, {{16, 2}, {31, 1}, {28, 1}, {55, 1}}, {{19, {1}}},
       {"sアークs&そうか。覚悟ができたら、また来るがいい。"}, {{51, 1}, {55, 0}}},
      {"StrangerRewardsTheFirstTrial", 5, 20, {{16, 2}, {31, 1}, {28, 1}, {51, 2}}, {{19, {1}}},
       {kHero + "は、B" + "ゴッドガーダー" + "Wをもらった。"}, {{51, 3}}, {{31, 1}}},
      {"StrangerRewardsTheSecondTrial", 5, 20, {{16, 2}, {31, 1}, {28, 1}, {51, 4}}, {{19, {1}}},
       {kHero + "は、B" + "ウィナードＶ２" + "Wをもらった。"}, {{51, 5}}, {{32, 1}}},
      {"StrangerAfterTheLastTrial", 5, 20, {{16, 2}, {31, 1}, {28, 1}, {51, 6}}, {},
       {"sアークs&" + kHero + "王子、健闘を祈る。"}, {{51, 6}}},
      {"StrangerTestsThePrincess", 5, 20, {{0, 1}, {16, 2}, {31, 1}}, {{19, {1}}}, {"sミナs&望むところよ！"},
       {{51, 1}}, {}, 30, -1, 20},
      {"StrangerIgnoresAWeakPrincess", 5, 20, {{0, 1}, {16, 2}, {31, 1}}, {},
       {"sアークs&ここにも、災いの芽が生えようとしている・・・@sアークs&人間は、いつの時代も同じか・・・"}, {{51, 0}},
       {}, 30, -1, 19},
      {"PrincessFindsTheFallenPrince", 12, 10, {{0, 1}, {16, 2}, {31, 1}}, {},
       {"sミナs&" + kHero + "、しっかりして！"}, {{34, 1}}},
      {"FallenPrinceSleepsOn", 12, 10, {{0, 1}, {16, 2}, {31, 1}, {34, 1}}, {},
       {"s" + kHero + "s&ぐー・・・ぐー・・・もう、食べられない・・・"}, {{34, 1}}},
      {"BeatenBeastLiesStill", 6, 1, {{16, 2}}, {}, {"BライオネッドWの亡骸だ。もう、ぴくりとも動かない・・・"}},
      {"LostVillagerExplainsTheMaze", 10, 2, {{16, 2}}, {},
       {"sノラs&正しい道を知っておる者がおれば・・・。@sノラs&Bウェスタンの町Wの情報屋なら、何か知っておるかもしれん。"}},
      // Lines that follow the story: who is met where, and what is known by then.
      {"TreasureHunterGivesHisName", 5, 16, {{16, 2}}, {},
       {"sウェイラs&おれはトレジャーハンターのBウェイラW。BデスブレイドWというすごい剣が、ネバレイス城に眠ってるって噂だぜ。"}},
      {"TreasureHunterMeetsThePrincessInWestan", 3, 12, {{0, 1}, {16, 2}, {31, 1}}, {},
       {"sウェイラs&おれはトレジャーハンターのBウェイラW。B地下遺跡Wのお宝は、誰かに先を越されちまったぜ。"}},
      {"LostMansWifeGivesHerName", 3, 12, {{16, 2}}, {},
       {"sシャムs&私はBシャムW。うちの人が、Bリュージョンの村Wへ帰る途中、森で迷ってしまったらしいの。"}},
      {"LostMansWifeAtHomeWithHim", 5, 18, {{0, 1}, {16, 2}, {31, 1}}, {},
       {"sシャムs&私はBシャムW、ノラの家内よ。うちの人ったら、森で迷子になってたのよ。まったく、困った人。"}},
      {"ChiefHearsOfTheAbduction", 4, 12, {{16, 2}}, {},
       {"s" + kHero + "s&バンブレーガという男を知りませんか？ミナを・・・ウォルゼンの王女をさらった奴です。",
        "s" + kHero + "s&昔のことなんか、どうでもいい。ミナの居場所さえわかれば、それでいいんだ。"},
       {{32, 2}}, {{21, 1}}, 30, -1, 1, 4,
       {"s" + kHero + "s&昔のことなんか、どうでもいい。奴を止められれば、それでいいんだ。"}},
      {"ChiefHearsThePrincessIsBackAlready", 4, 12, {{16, 2}, {31, 1}}, {},
       {"s" + kHero + "s&バンブレーガという男を知りませんか？ウォルゼンの王女をさらった奴です。@s" + kHero +
            "s&王女は取り戻しましたが、奴はまだ城にいる。",
        "s" + kHero + "s&昔のことなんか、どうでもいい。奴を止められれば、それでいいんだ。"},
       {{32, 2}}, {{21, 1}}, 30, -1, 1, 4,
       {"s" + kHero + "s&昔のことなんか、どうでもいい。ミナの居場所さえわかれば、それでいいんだ。"}},
      {"ChiefAfterTheRescue", 4, 12, {{16, 2}, {32, 2}, {31, 1}}, {},
       {"s村長s&王女を取り戻したか。じゃが、あやつはまだ城におる。@s村長s&" + kHero +
        "よ、どうか、あやつの目を覚まさせてやってくれ。"},
       {{32, 2}}, {{21, 0}}, 30, -1, 1, 4},
      {"TrainerDeclined", 5, 11, {{16, 2}}, {{17, {1}}},
       {"B150WＧで、あなたのB守備力WをB1Wつ上げましょう。どうです？K", "そうですか。なら仕方ありませんね。"}, {}, {}, 150},
  };
}

// Carries no state of its own; every setup step is in the test body, driven by the TalkCase
// parameter.
class TalkTable : public ::testing::TestWithParam<TalkCase> {};

// Setup follows a fixed order: flags, gold and level, then the map load, then room or camera, then
// the plan, then the talk.
TEST_P(TalkTable, LinesFlagsAndItems) {
  const TalkCase& c = GetParam();
  EventTest t(std::string("talk-") + c.name);
  Game& g = t.game;
  for (auto [n, v] : c.flags) g.StoryFlags[n] = static_cast<int16_t>(v);
  g.Gold = static_cast<int16_t>(c.gold);
  g.Level = static_cast<int16_t>(c.level);
  t.Load(c.map);
  // The object must stand at its table coordinates once the map is loaded; a row whose preset
  // flags keep it off the map stops here instead of talking to an empty cell.
  ASSERT_NE(g.Object(g.ObjectTable[c.object].x, g.ObjectTable[c.object].y), 0) << "object placed";
  // Either the room or the camera decides what is in view when Talk runs; rows never need both.
  if (c.room) t.Room(c.room);
  else t.SetCamera(-99, -99, 100, 100);
  // Copied, so the row's plan stays intact and the test can inspect what Talk left unconsumed.
  t.plan = c.plan;
  t.Talk(c.object);

  // On failure every line that was shown is printed, which is the quickest way to see where the
  // order broke.
  EXPECT_TRUE(t.SaidInOrder(c.lines)) << ::testing::PrintToString(t.said);
  for (const std::string& line : c.never) EXPECT_FALSE(t.Said(line)) << line;
  for (auto [n, v] : c.after) EXPECT_EQ(g.StoryFlags[n], v) << "story flag " << n;
  for (auto [item, n] : c.items) EXPECT_EQ(g.InventoryCounts[item], n) << "item " << item;
  // goldAfter below zero means the gold must not move. Example: InformantShortOfMoney starts at
  // 299 and must end at 299, while InformantSellsTheForestWay goes from 200 to 0.
  EXPECT_EQ(g.Gold, c.goldAfter < 0 ? c.gold : c.goldAfter);
  // A leftover answer means its list was never offered during the talk.
  for (auto& [list, rows] : t.plan) EXPECT_TRUE(rows.empty()) << "list " << list << " was not shown";
  // Each talk must end back in the field with the speaker's facing restored to homeFacing,
  // whatever it turned to while speaking.
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(g.ObjectTable[c.object].facing, g.ObjectTable[c.object].homeFacing);
}

// Test names come from TalkCase::name, so names must stay unique and hold only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Events, TalkTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The trainers of リュージョン: price, stat, cap.
TEST(Events, TrainersRaiseAStatForAPrice) {
  // stat is a pointer to an int16_t member of PartyState and is applied to a Game with .*, which
  // the language allows only because Game is PartyState or derives from it.
  struct Lesson {
    int object, price;
    int16_t PartyState::*stat;
    int before, after, gold, goldAfter;
    const char* last;
  };
  // The three possible closing lines: done, not enough gold, already at the limit.
  const char* kDone = "終わりました。またいつでも来て下さい。";
  const char* kPoor = "お金が足りないようですね。またにしましょう。";
  const char* kCap = "申し訳ありません。私の力では、ここまでが限界のようです。";
  // Example from the MaxHp rows: 997 with 400 gold ends at 999 and 50 gold, so the full 350 is
  // taken even when the raise is clamped. At the cap, as with Agility 99, no gold is taken; with
  // 149 gold against a price of 150 nothing changes.
  const std::vector<Lesson> lessons = {
      {10, 150, &PartyState::Strength, 5, 6, 150, 0, kDone},   // exactly the price: nothing left
      {11, 150, &PartyState::Defense, 5, 6, 1000, 850, kDone},
      {12, 150, &PartyState::Agility, 98, 99, 150, 0, kDone},
      {13, 350, &PartyState::MaxHp, 100, 105, 350, 0, kDone},
      {13, 350, &PartyState::MaxHp, 997, 999, 400, 50, kDone},  // clamped at the cap
      {14, 300, &PartyState::MaxTp, 30, 33, 300, 0, kDone},
      {10, 150, &PartyState::Strength, 5, 5, 149, 149, kPoor},
      {12, 150, &PartyState::Agility, 99, 99, 500, 500, kCap},  // at the cap: no gold taken
      {14, 300, &PartyState::MaxTp, 999, 999, 300, 300, kCap},
  };
  // Each lesson builds a fresh EventTest, so gold and stats from one row never carry into the
  // next.
  for (const Lesson& l : lessons) {
    EventTest t("trainer-" + std::to_string(l.object));
    Game& g = t.game;
    t.Flag(16) = 2;
    t.Load(5);
    t.SetCamera(-99, -99, 100, 100);
    // The stat and gold are set after t.Load, so they are the values in force when the talk
    // starts.
    g.*l.stat = static_cast<int16_t>(l.before);
    g.Gold = static_cast<int16_t>(l.gold);
    // Every lesson answers the first row of list 17; only gold and stat decide which closing line
    // follows.
    t.plan[17] = {0};
    t.Talk(l.object);
    // Tags every later failure in this iteration with the trainer's object number, since several
    // rows share an object.
    SCOPED_TRACE(l.object);
    EXPECT_EQ(g.*l.stat, l.after);
    EXPECT_EQ(g.Gold, l.goldAfter);
    ASSERT_FALSE(t.said.empty());
    // rfind with position 0 is a starts-with test: the first line must quote this trainer's own
    // price.
    EXPECT_EQ(t.said.front().rfind("B" + std::to_string(l.price) + "WＧで、あなたのB", 0), 0u) << t.said.front();
    EXPECT_EQ(t.said.back(), l.last);
    // Compares pointers, not text; this works because each row stores the kDone pointer itself.
    if (l.last == kDone) {
      EXPECT_TRUE(t.SaidInOrder({"かしこまりました。では、いきますよ～", "はんにゃら、へんにゃら、ふんにゃら、は～～～～～～～～", kDone}));
    }
  }
}

// Talks to the greeter twice; the flags must still hold their first-visit values afterwards, and
// the greeting itself is shown both times.
TEST(Events, GreeterRegistersTheTownOnlyOnce) {
  EventTest t("greet-twice");
  Game& g = t.game;
  t.Load(2);
  t.SetCamera(-99, -99, 100, 100);
  t.Talk(7);
  t.Talk(7);
  EXPECT_EQ(t.Flag(40), 2);
  EXPECT_EQ(t.Flag(41), 1);
  EXPECT_EQ(t.Flag(42), 2);
  EXPECT_EQ(t.Flag(43), 0);
  // Counts exact matches across both talks: 2 means the greeting repeats while only the flags stay
  // put.
  EXPECT_EQ(std::count(t.said.begin(), t.said.end(), "ここは、BベスタWの町です。"), 2);
  (void)g;
}

// Pays once with 500 gold (300 taken, leaving 200), then talks twice more and checks that nothing
// more is charged and no further list is offered.
TEST(Events, PaidTopicIsToldAgainForNothing) {
  EventTest t("informant-again");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Flag(32) = 2;
  t.Flag(49) = 1;
  g.Gold = 500;
  t.Load(3);
  t.SetCamera(-99, -99, 100, 100);
  t.plan[17] = {0};
  t.Talk(8);
  EXPECT_EQ(g.Gold, 200);
  // Marks where the second talk's lines begin in t.said.
  const size_t first = t.said.size();
  t.Talk(8);
  EXPECT_EQ(g.Gold, 200) << "no second charge";
  // t.lists accumulates across talks, so a single Pay entry means the second talk offered no list
  // at all.
  EXPECT_EQ(t.lists, std::vector<int>{choice::Pay}) << "no second offer";
  std::vector<std::string> again(t.said.begin() + static_cast<long>(first), t.said.end());
  std::vector<std::string> once;
  // Collects the first talk's informant lines, leaving out the thank-you line and the price offer,
  // so only the hint lines remain to compare against.
  for (size_t i = 0; i < first; ++i)
    if (t.said[i].rfind("s情報屋s&", 0) == 0 && t.said[i] != "s情報屋s&へへ・・・たしかに。" &&
        t.said[i].find("WＧで") == std::string::npos)
      once.push_back(t.said[i]);
  // The hint lines come again, in the same order.
  EXPECT_TRUE(EventTest::SaidInOrderOf(again, once)) << ::testing::PrintToString(again);
  // He keeps his word on every later visit: the same free telling, and his
  // opening line promises no more than that.
  const size_t second = t.said.size();
  // The third talk must repeat the second word for word, gold included.
  t.Talk(8);
  std::vector<std::string> third(t.said.begin() + static_cast<long>(second), t.said.end());
  EXPECT_EQ(third, again);
  EXPECT_EQ(g.Gold, 200);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.front().find("だけ"), std::string::npos) << again.front();
  // The flags keep the values the paid talk set; the repeated free tellings write nothing new.
  EXPECT_EQ(t.Flag(55), 1);
  EXPECT_EQ(t.Flag(56), 2);
}

// Turns the merchant toward the hero while he speaks, then puts a counter tile under him and
// checks that he stays facing his home direction.
TEST(Events, CounterKeepersDoNotTurnButOthersDo) {
  EventTest t("counter");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Load(3);
  t.SetCamera(-99, -99, 100, 100);
  // The merchant turns to face the hero while he speaks...
  int seen = -1;
  // Called with the platform while the talk runs; it records the merchant's facing whenever a
  // message is waiting, so seen holds his facing during speech, not after.
  t.watch = [&](HeadlessPlatform&) {
    if (g.Waiting.kind == WaitKind::Message) seen = g.ObjectTable[10].facing;
  };
  // Facing and homeFacing both start at 1, so the counter cases can expect 1 and the restored
  // facing is easy to tell apart.
  g.ObjectTable[10].facing = g.ObjectTable[10].homeFacing = 1;
  // Observed pairs of approach code and facing while speaking: 5 gives 1, 1 gives 0, 3 gives 2, 7
  // gives 3.
  t.TalkFrom(10, 5);  // from above, stepping down
  EXPECT_EQ(seen, 1);
  t.TalkFrom(10, 1);  // from below, stepping up
  EXPECT_EQ(seen, 0);
  t.TalkFrom(10, 3);
  EXPECT_EQ(seen, 2);
  t.TalkFrom(10, 7);
  EXPECT_EQ(seen, 3);
  // ...but not when he stands behind a counter.
  g.Tile(g.ObjectTable[10].x, g.ObjectTable[10].y) = 138;
  // Reset so a value left over from an earlier talk cannot pass the check.
  seen = -1;
  t.TalkFrom(10, 1);
  EXPECT_EQ(seen, 1);
  // Tile 139 is checked as well, from a different side, and the final facing must still be 1.
  g.Tile(g.ObjectTable[10].x, g.ObjectTable[10].y) = 139;
  seen = -1;
  t.TalkFrom(10, 7);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(g.ObjectTable[10].facing, 1);
}

// Talks to the three shopkeepers of map 2, one per room; a generic line must never appear, and
// each opens its own list.
TEST(Events, ShopkeepersOpenTheirShopWithoutALineOfTheirOwn) {
  EventTest t("shop");
  Game& g = t.game;
  t.Load(2);
  t.Room(1);
  t.Talk(1);
  t.Room(2);
  t.Talk(2);
  t.Room(3);
  t.Talk(3);
  for (const std::string& s : t.said) EXPECT_NE(s, "ええ天気じゃの～");
  // The weapon shop, the item shop and the inn of the first town.
  EXPECT_EQ(t.lists, (std::vector<int>{choice::BuySell, choice::BuySell, choice::InnFirst + 1}));
  EXPECT_TRUE(t.SaidInOrder({"いらっしゃいませ。K", "いらっしゃいませ。K", "宿屋へようこそ。一晩B3ＧWです。K"}))
      << ::testing::PrintToString(t.said);
  EXPECT_EQ(g.GameState, StateField);
}

// Answers the first list only; the music room's list gets no planned answer. Afterwards the open
// audio file must be map 2's music again.
TEST(Events, MusicHouseOpensTheMusicRoom) {
  EventTest t("music-house");
  Game& g = t.game;
  t.Load(2);
  t.Room(4);
  t.plan[19] = {0};  // はい; the music room's own list is then left with X
  t.Talk(15);
  // ASSERT here because lists[1] is read next and must exist.
  ASSERT_GE(t.lists.size(), 2u);
  EXPECT_EQ(t.lists[0], choice::YesNo);
  EXPECT_EQ(t.lists[1], choice::MusicRoom) << "the music room's list";
  EXPECT_TRUE(t.SaidInOrder({"ここは、音楽の館です。音楽を聴きますか？L", "お気をつけて。"}));
  EXPECT_EQ(t.platform.audio.openFile, g.DataPath(BgmFile(2))) << "the town's music again";

  // Clears said so that SaidInOrder only sees the second talk, where the second row of list 19 is
  // answered.
  t.said.clear();
  t.plan[19] = {1};
  t.Talk(15);
  EXPECT_TRUE(t.SaidInOrder({"ここは、音楽の館です。音楽を聴きますか？L", "そうですか。仕方ありません。"}));
}

TEST(Events, MonsterHouseOpensTheBestiary) {
  EventTest t("monster-house");
  t.Flag(16) = 2;
  t.Load(3);
  t.Room(4);
  t.plan[19] = {0};  // はい; the bestiary's own list is then left with X
  t.Talk(15);
  // Unlike the music house, the whole list sequence is pinned exactly, so any extra list fails.
  EXPECT_EQ(t.lists, (std::vector<int>{choice::YesNo, choice::Bestiary}));
  EXPECT_TRUE(t.SaidInOrder({"ここは、モンスターの館。モンスターを見ますか？L", "お気をつけて。"}));

  t.said.clear();
  t.plan[19] = {1};
  t.Talk(15);
  EXPECT_TRUE(t.SaidInOrder({"ここは、モンスターの館。モンスターを見ますか？L", "そうですか。仕方ありません。"}));
}

// The chief of ネバレイス, spoken to from the side: the hero is walked in
// front of him, walks off in the middle of the story and is called back.
TEST(Events, VillageChiefTellsHisStoryAndGivesTheIceRod) {
  // Follows the chief's walk-off scene frame by frame: the largest hero y reached, the game state
  // while motion runs, and the hero's y when the call-back line first appears.
  EventTest t("chief");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Load(4);
  t.Room(4);
  // Copied before the talk, so the later checks compare against his starting cell and home facing.
  const MapObject chief = g.ObjectTable[12];
  int lowest = 0;
  int16_t stateDuringWalk = -1;
  std::string calledBackAt;
  t.watch = [&](HeadlessPlatform&) {
    if (g.HeroPxY > lowest) lowest = g.HeroPxY;
    // Records GameState only while MotionPhase is non-zero, so the walk must run in StateScripted.
    if (g.MotionPhase() != 0) stateDuringWalk = g.GameState;
    if (g.Waiting.kind == WaitKind::Message && g.Waiting.text == "s村長s&待つのじゃ！まだ、終わっとらん！" &&
        calledBackAt.empty())
      calledBackAt = std::to_string(g.HeroPxY);
  };
  // Expected numbers: the hero passes below y 160, the call-back is shown at y 192, and he ends
  // above 160, standing in front of the chief and facing 1.
  t.TalkFrom(12, 7);  // standing right of him, stepping left
  EXPECT_EQ(stateDuringWalk, StateScripted);
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(t.Hero(), (test::Cell{chief.x, chief.y + 1})) << "in front of him";
  EXPECT_EQ(g.HeroFacing, 1);
  EXPECT_GT(lowest, 160) << "walked off";
  EXPECT_EQ(calledBackAt, "192");
  EXPECT_LT(g.HeroPxY, 160) << "came back";
  EXPECT_TRUE(t.SaidInOrder({"s村長s&何か用かな、若いの。", "s村長s&待つのじゃ！まだ、終わっとらん！",
                             kHero + "は、BアイスロードWをもらった。",
                             "s村長s&BアイスロードWといってな、遺跡のある場所で使うと、道を開いてくれる。"}))
      << ::testing::PrintToString(t.said);
  EXPECT_EQ(g.InventoryCounts[21], 1);
  EXPECT_EQ(t.Flag(32), 2);
  EXPECT_EQ(t.platform.audio.openFile, g.DataPath(BgmFile(4)));
  EXPECT_EQ(g.ObjectTable[12].facing, chief.homeFacing);

  // Next time he only repeats his hint.
  t.said.clear();
  // On the second talk only one line is shown and the item count stays at 1, so no second rod is
  // handed over.
  t.Talk(12);
  EXPECT_EQ(t.said.size(), 1u);
  EXPECT_EQ(g.InventoryCounts[21], 1);
}

TEST(Events, VillageChiefSpokenToFromTheFrontNeedsNoWalk) {
  EventTest t("chief-front");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Load(4);
  t.Room(4);
  // Approaching with code 1 leaves the hero at cell 31,40 with no walk, yet the flag and the item
  // come out the same as in the side approach.
  t.TalkFrom(12, 1);
  EXPECT_EQ(t.Hero(), (test::Cell{31, 40}));
  EXPECT_EQ(t.Flag(32), 2);
  EXPECT_EQ(g.InventoryCounts[21], 1);
}

// Story people who start a battle: their lines come first, whatever the
// battle then does.
TEST(Events, GuardiansChallengeTheHero) {
  // Each guard gets a fresh EventTest with its own preset flags; only the opening lines are
  // checked, not how the battle goes.
  struct Guard {
    int map, object;
    std::vector<std::pair<int, int>> flags;
    std::vector<std::string> lines;
  };
  const std::vector<Guard> guards = {
      {6, 1, {}, {"sルイディアs&青い体毛の魔物！おまえのことか！覚悟しろ！！", "sライオネッドs&スギャアアアアア！！！！"}},
      {9, 2, {{16, 2}}, {"sドラゴンs&ギャアアアアオオオオンン！！！！！！！！！！"}},
      {12, 7, {{16, 2}}, {"sドラゴネッドs&ズギャアアア！！！！"}},
      // The door speaks up when it first bars the way.
      {12, 4, {{16, 2}}, {"扉に、大きな口が開いた！！", "sガードドアs&ココヲ通リタケレバ、オレヲ倒シテイケ！！"}},
      {12, 2, {{16, 2}}, {"sバンブレーガs&返してほしくば、この私を倒してみろ！"}},
  };
  for (const Guard& c : guards) {
    EventTest t("guard-" + std::to_string(c.map) + "-" + std::to_string(c.object));
    Game& g = t.game;
    for (auto [n, v] : c.flags) g.StoryFlags[n] = static_cast<int16_t>(v);
    t.Load(c.map);
    t.SetCamera(-99, -99, 100, 100);
    t.Talk(c.object);
    EXPECT_TRUE(t.SaidInOrder(c.lines)) << c.map << "/" << c.object << ::testing::PrintToString(t.said);
  }
}

// The stranger at the castle gate is met as a player meets him: from where
// the castle puts the hero coming in, two steps right along the gate and one
// down into him, at every stage of the story, each time with that stage's line.
TEST(Events, TheStrangerBesideTheCastleGateIsWalkedUpTo) {
  // Stage flags are int16_t already, so they are stored without a cast.
  struct Stage { const char* name; std::vector<std::pair<int, int16_t>> flags; const char* line; };
  const Stage stages[] = {
      {"early", {}, "sアークs&・・・平和な城だ。今のところは、な。"},
      {"abducted", {{16, 2}}, "sアークs&闇の力で獣を呼ぶ者がいる・・・あの男、まだ本気ではない。"},
      {"rescued", {{16, 2}, {31, 1}}, "sアークs&王女を取り戻したか。だが、災いの根はまだ残っている。"},
      {"princess", {{0, 1}, {16, 2}}, "sアークs&勇ましい王女だ。・・・だが、気をつけて行くがいい。"},
  };
  for (const Stage& st : stages) {
    EventTest t(std::string("ark-") + st.name);
    Game& g = t.game;
    for (auto [n, v] : st.flags) g.StoryFlags[n] = v;
    t.Load(1);
    bool framed = false;
    // Saves one window image per stage, at the first key-wait message spoken by the stranger;
    // framed keeps the return value, so capture stops after a save succeeds.
    t.watch = [&](HeadlessPlatform&) {
      if (!framed && g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait &&
          g.Waiting.text.rfind("sアークs&", 0) == 0)
        framed = test::SaveWindowFrame(g, std::string("events_ark_gate_") + st.name + ".png");
    };
    // Both steps must succeed and land on cell 10,44 before the talk; otherwise the approach is
    // not the one the stage is meant to test.
    EXPECT_TRUE(t.Step(3)) << st.name;
    EXPECT_TRUE(t.Step(3)) << st.name << ": the way beside the gate is shut";
    EXPECT_EQ(t.Hero(), (Cell{10, 44})) << st.name;
    t.TalkFrom(23, 5);  // down, from where he stands
    // The map number must still be 1 after the talk, so the approach did not walk the hero out of
    // the castle.
    EXPECT_EQ(g.MapNumber, 1) << st.name << ": the hero left the castle instead";
    EXPECT_TRUE(t.Said(st.line)) << st.name << ::testing::PrintToString(t.said);
  }
}

// The villain's last speech: the crystal of the trials is used up before the
// final battle, and only by the hero who won all three trials. In every
// version he takes his poses 1, 4 and 5, in that order, between his lines.
TEST(Events, CrystalIsUsedBeforeTheFinalBattle) {
  // Three cases: the hero after trial 5, the hero after trial 6, and the princess after trial 5.
  // Item 33 must be gone afterwards only in the hero/6 case and still be there in the other two.
  struct Case { const char* who; bool mina; int trial; };
  for (const Case& c : {Case{"hero", false, 5}, Case{"hero", false, 6}, Case{"princess", true, 5}}) {
    const std::string what = std::string(c.who) + " after trial " + std::to_string(c.trial);
    EventTest t(std::string("crystal-") + c.who + std::to_string(c.trial));
    Game& g = t.game;
    t.Flag(16) = 2;
    t.Flag(51) = static_cast<int16_t>(c.trial);
    // MinaFlag is set through its accessor here rather than by flag number.
    g.MinaFlag() = c.mina ? 1 : 0;
    AddItem(g, 33, 1);
    t.Load(12);
    t.SetCamera(-99, -99, 100, 100);
    std::vector<int> poses;
    // Appends the villain's facing only when it differs from the last one recorded, so a pose held
    // over many frames counts once.
    t.watch = [&](HeadlessPlatform&) {
      if (g.Waiting.kind == WaitKind::Message && (poses.empty() || poses.back() != g.ObjectTable[1].facing))
        poses.push_back(g.ObjectTable[1].facing);
    };
    t.Talk(1);
    ASSERT_FALSE(t.said.empty()) << what;
    EXPECT_EQ(t.said[0].rfind("sバンブレーガs&来たな！", 0), 0u) << what;
    EXPECT_EQ(g.InventoryCounts[33], c.trial == 6 && !c.mina ? 0 : 1) << what;
    // 1, 4, 5 in this order among the poses he is seen in while he speaks.
    auto at = poses.begin();
    for (int pose : {1, 4, 5}) {
      at = std::find(at, poses.end(), pose);
      EXPECT_NE(at, poses.end()) << what << ": pose " << pose << " missing or out of order in "
                                 << ::testing::PrintToString(poses);
      // Stops at the first missing pose, so one gap produces one failure instead of cascading.
      if (at == poses.end()) break;
    }
  }
}

}  // namespace
}  // namespace zv
