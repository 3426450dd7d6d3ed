// The story scenes played headless from their triggers to the state they
// hand over to. A frame of each is saved as story_<scene>*.png when frames
// are asked for (ZV_FRAMES).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "shell/handlers.h"
#include "test_story_support.h"

namespace zv {
namespace {

using test::Said;
using test::StoryTest;

constexpr uint32_t kMinute = 60000;

TEST(StoryOpening, PlaysFromTheThroneRoomToTheFieldWithTheRockPushed) {
  StoryTest t("opening");
  Game& g = t.game;
  g.Specialty = 2;
  g.GameState = StateOpening;
  // The rock: its heights as they change, and the hero's pushing frames
  // seen before it first moves.
  std::vector<int> rockYs;
  int framesBeforeMove = 0, lastFrame = -1;
  auto inner = t.platform.onPoll;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.GameState == StateOpening && g.ViewX == 35 && g.ViewY == 2 && g.SceneActorY < 200) {
      if (rockYs.empty() || rockYs.back() != g.SceneActorY) rockYs.push_back(g.SceneActorY);
      if (rockYs.size() == 1 && (g.HeroFrame == 1 || g.HeroFrame == 2) && g.HeroFrame != lastFrame) {
        ++framesBeforeMove;
        lastFrame = g.HeroFrame;
      }
    }
    inner(p);
  };
  t.FrameAt("見てな", "story_opening_rock.png");
  t.FrameAt("く～だらない", "story_opening_pushed.png");
  t.FrameAt("遊びにやって来た", "story_opening_arrival.png");
  t.FrameAt("ゆっくりしていく", "story_opening_king.png");
  t.FrameAt("大丈夫！", "story_opening_morning.png");

  const uint32_t ms = t.Run(OpeningScene, 5 * kMinute);

  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(g.MapNumber, 1);
  EXPECT_EQ(g.ViewX, 21);
  EXPECT_EQ(g.ViewY, 26);
  EXPECT_EQ(g.CameraMinX, 17);
  EXPECT_EQ(g.CameraMinY, 17);
  EXPECT_EQ(g.CameraMaxX, 25);
  EXPECT_EQ(g.CameraMaxY, 35);
  EXPECT_EQ(g.BgOffsetY, 100);
  EXPECT_EQ(g.HeroPxX, 128);
  EXPECT_EQ(g.HeroPxY, 160);
  EXPECT_EQ(g.HeroFacing, 1);
  EXPECT_EQ(g.MotionPhase(), 0);
  EXPECT_EQ(t.Music(), "bg03.mid");  // music 2
  EXPECT_LT(ms, 3u * kMinute);

  EXPECT_TRUE(t.SaidExactly("B" + g.HeroName + "Wは、許嫁である王女BミナWがいるBウォルゼン城Wへ遊びにやって来た。"));
  EXPECT_TRUE(t.SaidExactly("s" + g.HeroName + "s&よう！"));
  EXPECT_TRUE(t.SaidExactly("s" + g.HeroName + "s&見てな！"));
  EXPECT_TRUE(t.SaidExactly("sミナs&く～だらない。"));
  EXPECT_TRUE(t.SaidExactly("sミナs&洞窟は、Bベスタの町WからB東Wにあるわ。"));
  EXPECT_TRUE(t.SaidExactly("そして、次の日・・・・・"));
  EXPECT_TRUE(t.SaidExactly("s" + g.HeroName + "s&大丈夫！小さい頃から、B魔法Wの修行をしてたから。"
                            "それに、その魔物がいるせいで困っている人がいるんだろ？"));

  // The hero walked up the carpet to the king before the greetings.
  const Said* hello = t.Find("s&よう！");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->heroY, 160);
  EXPECT_EQ(hello->map, 1);

  // The rock held for fifty passes (twelve changes of the pushing frame),
  // then rose one pixel at a time to 49.
  ASSERT_GE(rockYs.size(), 2u);
  EXPECT_EQ(rockYs.front(), 106);
  EXPECT_EQ(rockYs.back(), 49);
  for (size_t i = 1; i < rockYs.size(); ++i) EXPECT_EQ(rockYs[i], rockYs[i - 1] - 1);
  EXPECT_GE(framesBeforeMove, 12);
  EXPECT_LE(framesBeforeMove, 14);
  EXPECT_EQ(t.Waves("s15.wav"), 28);  // every even pass of the 57 that moved it

  const Said* told = t.Find("洞窟は、");
  ASSERT_NE(told, nullptr);
  EXPECT_GE(told->heroY, 188);  // he walked down to her first
}

TEST(StoryOpening, EachSpecialtyIsNamedInTheHerosAnswer) {
  for (int specialty : {1, 3}) {
    StoryTest t("opening" + std::to_string(specialty));
    Game& g = t.game;
    g.Specialty = static_cast<int16_t>(specialty);
    g.HeroName = "カイ";
    g.GameState = StateOpening;
    t.Run(OpeningScene, 5 * kMinute);
    const std::string art = specialty == 1 ? "剣術" : "気功";
    EXPECT_NE(t.Find("sカイs&大丈夫！小さい頃から、B" + art + "W"), nullptr) << specialty;
    // Every line of the hero carries his name as the speaker.
    for (const Said& s : t.said)
      if (s.text.rfind("s&", 0) == 0) ADD_FAILURE() << "unnamed line: " << s.text;
  }
}

// After her last line of the opening the princess beside the throne walks
// out of the room before the player takes over: seen frame by frame (against
// the throne room as the player gets it) she moves a few pixels at a time from
// her place until she has left the view, and nothing of her is drawn beside it.
TEST(StoryOpening, ThePrincessWalksOutOfTheThroneRoomBeforeThePlayerTakesOver) {
  StoryTest t("opening_leaves");
  Game& g = t.game;
  g.Specialty = 1;
  g.GameState = StateOpening;
  g.DISPLAY.Resize(473, 417);  // as the name entry leaves it before the opening
  const std::string lastLine = "sミナs&ま、せいぜい頑張ってね。";
  struct Shot { std::vector<uint32_t> view, beside; };
  std::vector<Shot> shots;
  uint64_t seen = 0;
  auto part = [&](int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> out;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(g.MSCREEN.px[static_cast<size_t>(y) * g.MSCREEN.w + x]);
    return out;
  };
  bool saidIt = false, after = false;
  auto inner = t.platform.onPoll;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    inner(p);
    if (g.Waiting.kind == WaitKind::Message) saidIt = g.Waiting.text == lastLine;
    else after = after || saidIt;
    if (after && g.MSCREEN.version != seen) {
      seen = g.MSCREEN.version;
      shots.push_back({part(8, 8, 296, 296), part(296, 0, g.MSCREEN.w, g.MSCREEN.h)});
      if (shots.size() % 12 == 1) p.SaveFrame("story_opening_leaves_" + std::to_string(shots.size()) + ".png");
    }
  };
  t.Run(OpeningScene, 5 * kMinute);
  ASSERT_EQ(g.GameState, StateField);
  ASSERT_FALSE(shots.empty()) << "nothing was drawn after her last line";
  const std::vector<uint32_t> control = part(8, 8, 296, 296);

  // Where each frame differs from the room as the player gets it: her.
  struct Box { int x0 = 288, y0 = 288, x1 = -1, y1 = -1; bool Empty() const { return x1 < 0; } };
  std::vector<Box> her;
  for (const Shot& s : shots) {
    Box b;
    for (int i = 0; i < 288 * 288; ++i) {
      if (s.view[i] == control[i]) continue;
      const int x = i % 288, y = i / 288;
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    }
    if (!b.Empty()) her.push_back(b);
    EXPECT_TRUE(s.beside == shots.front().beside) << "something was drawn beside the view while she left";
  }
  ASSERT_GE(her.size(), 20u) << "she is seen in too few frames to be walking";
  // She sets off from her place beside the throne (view cell (5, 2))...
  EXPECT_LE(her.front().x0, 160 + 8);
  EXPECT_LE(her.front().y0, 64 + 8);
  // ...moves a few pixels per frame, never jumping...
  for (size_t i = 1; i < her.size(); ++i) {
    EXPECT_LE(std::abs((her[i].x0 + her[i].x1) - (her[i - 1].x0 + her[i - 1].x1)) / 2 +
                  std::abs((her[i].y0 + her[i].y1) - (her[i - 1].y0 + her[i - 1].y1)) / 2,
              12)
        << "frame " << i;
  }
  // ...and was last seen at the right edge of the view, leaving it.
  EXPECT_GE(her.back().x1, 284);  // the view's outline is column 287
  EXPECT_GE(her.back().x0, 256);
}

TEST(StoryCaptivity, ThePrincessFreesHerselfAndTakesOver) {
  StoryTest t("captivity");
  Game& g = t.game;
  NewGame(g, 2);
  g.HeroName = "ルイディア";
  g.GameState = StateCaptivity;
  t.FrameAt("黙ってないわよ", "story_captivity.png");
  t.FrameAt("ん～～～っ", "story_captivity_ropes.png");
  t.FrameAt("取れた", "story_captivity_free.png");
  const uint32_t ms = t.Run(CaptivityScene, 5 * kMinute);

  EXPECT_LT(ms, 3u * kMinute);
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(g.MinaFlag(), 1);
  EXPECT_EQ(g.StoryFlags[flag::CaptivitySeen], 1);
  EXPECT_EQ(g.MapNumber, 12);
  EXPECT_EQ(g.ViewX, 8);
  EXPECT_EQ(g.ViewY, 53);
  EXPECT_EQ(g.CameraMinX, 8);
  EXPECT_EQ(g.CameraMaxY, 53);
  EXPECT_EQ(g.HeroPxX, 128);
  EXPECT_EQ(g.HeroPxY, 128);  // one step down from where she sat
  EXPECT_EQ(t.Music(), "bg08.mid");  // music 9
  EXPECT_TRUE(t.SaidExactly("sミナs&ル・・・ルイディアが、黙ってないわよ。私を助けて、あんたを倒すんだから。"));
  EXPECT_TRUE(t.SaidExactly("sミナs&あ！と・・・取れた、取れたわー！今のうちに！"));
  EXPECT_EQ(t.Waves("s17.wav"), 1);  // the blow at "うるさい！！"
  EXPECT_GE(t.Waves("s23.wav"), 1);  // the ropes give

  const Said* threat = t.Find("うるさい！！");
  ASSERT_NE(threat, nullptr);
  EXPECT_EQ(threat->heroFacing, 2);  // still sitting bound
  EXPECT_EQ(threat->heroFrame, 4);
  const Said* free = t.Find("取れた");
  ASSERT_NE(free, nullptr);
  EXPECT_GT(free->actorY, 319);  // he has gone
}

TEST(StoryCaptivity, AOneCharacterNameIsRepeatedInHerDefiance) {
  StoryTest t("captivity1");
  Game& g = t.game;
  NewGame(g, 2);
  g.HeroName = "ア";
  g.GameState = StateCaptivity;
  t.Run(CaptivityScene, 5 * kMinute);
  EXPECT_TRUE(t.SaidExactly("sミナs&ア・・・アが、黙ってないわよ。私を助けて、あんたを倒すんだから。"));
}

// The cave battle has been won: the hero stands at the beast's place.
void AfterCaveBattle(StoryTest& t) {
  Game& g = t.game;
  g.GameState = StateField;
  g.MapNumber = 0;
  LoadMap(g, 6);
  g.StoryFlags[flag::BeastFallen] = 1;
  g.GameState = StateAbduction;
  g.ViewX = -2;
  g.ViewY = 2;
  g.HeroPxX = 128;
  g.HeroPxY = 160;
  g.CameraMinX = g.CameraMaxX = -2;
  g.CameraMinY = g.CameraMaxY = 2;
  g.Hp = 30;
}

TEST(StoryAbduction, FromTheCaveToTheWoundedKing) {
  StoryTest t("abduction");
  Game& g = t.game;
  AfterCaveBattle(t);
  t.FrameAt("や・・やったぞ", "story_abduction_victory.png");
  t.FrameAt("s&何だ？", "story_abduction_stranger.png");
  t.FrameAt("この恨み", "story_abduction_lair.png");
  t.FrameAt("も帰っちゃうのか", "story_abduction_terrace.png");
  t.FrameAt("ライオネッドの主だ", "story_abduction_villain.png");
  t.FrameAt("s&ゲボッ", "story_abduction_struck.png");
  t.FrameAt("姫は、いただいていく", "story_abduction_taken.png");
  t.FrameAt("わかった、行ってみる", "story_abduction_king.png");
  const uint32_t ms = t.Run(AbductionScene, 6 * kMinute);

  EXPECT_LT(ms, 4u * kMinute);
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(g.StoryFlags[flag::BeastFallen], 2);
  EXPECT_EQ(g.MapNumber, 1);
  EXPECT_EQ(g.ViewX, 18);
  EXPECT_EQ(g.ViewY, 17);
  EXPECT_EQ(g.CameraMinX, 17);
  EXPECT_EQ(g.CameraMaxY, 35);
  EXPECT_EQ(g.HeroPxX, 128);
  EXPECT_EQ(g.HeroPxY, 128);
  EXPECT_EQ(g.Hp, 1);
  EXPECT_EQ(g.ActorWithPrincess(), 0);
  EXPECT_EQ(g.ActorGrowing(), 0);
  EXPECT_EQ(g.SpareSceneSwitch(), 0);
  EXPECT_EQ(t.Music(), "bg10.mid");  // music 3
  EXPECT_EQ(t.Waves("s17.wav"), 2);   // two blows
  EXPECT_GE(t.Waves("s27.wav"), 1);   // he flies off

  const std::string& n = g.HeroName;
  EXPECT_TRUE(t.SaidExactly("s" + n + "s&や・・やったぞ！ミナもこれで認める。早いとこ戻るか。"));
  EXPECT_TRUE(t.SaidExactly("sバンブレーガs&私は、バンブレーガ。おまえが倒したライオネッドの主だ。"));
  EXPECT_TRUE(t.SaidExactly("s" + n + "s&わかった、行ってみる。"));

  // Where everyone stood when it was said.
  const Said* what = t.Find("s&何だ？");
  ASSERT_NE(what, nullptr);
  EXPECT_EQ(what->viewY, 20);
  EXPECT_EQ(what->heroY, 64);
  EXPECT_GT(what->actorY, what->heroY);  // the stranger still below him
  const Said* lair = t.Find("この恨み");
  ASSERT_NE(lair, nullptr);
  EXPECT_EQ(lair->viewY, 2);
  EXPECT_EQ(lair->actorY, 160);
  const Said* look = t.Find("見てくる");
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->heroY, 128);
  EXPECT_EQ(look->map, 1);
  const Said* cough = t.Find("ゲボッ");
  ASSERT_NE(cough, nullptr);
  EXPECT_EQ(cough->heroX, 64);
  EXPECT_EQ(cough->heroY, 192);
}

TEST(StoryRescue, CarriesThePrincessHomeToHerBed) {
  StoryTest t("rescue");
  Game& g = t.game;
  g.StoryFlags[flag::BeastFallen] = 2;
  g.StoryFlags[flag::InformantPaid] = 3;
  g.MapNumber = 0;
  LoadMap(g, 12);
  g.GameState = StateRescue;
  g.SceneActorY = -50;
  g.HeroName = "ロイ";
  t.FrameAt("しっかりしろ", "story_rescue_cell.png");
  t.FrameAt("気を失っている", "story_rescue_carried.png");
  t.FrameAt("憎しみは", "story_rescue_bedroom.png");
  const uint32_t ms = t.Run(RescueScene, 5 * kMinute);

  EXPECT_LT(ms, 3u * kMinute);
  EXPECT_EQ(g.GameState, StateField);
  EXPECT_EQ(g.StoryFlags[flag::PrincessRescued], 1);
  EXPECT_EQ(g.StoryFlags[flag::InformantPaid], 0);
  EXPECT_EQ(g.MapNumber, 1);
  EXPECT_EQ(g.HeroFacing, 2);
  EXPECT_EQ(g.HeroPxX, 96);
  EXPECT_EQ(g.HeroPxY, 128);
  EXPECT_EQ(g.Object(28, 22), 1);  // she sleeps in her bed beside him
  EXPECT_EQ(t.Music(), "bg03.mid");
  EXPECT_TRUE(t.SaidExactly("sロイs&ミナ！しっかりしろ！"));
  EXPECT_TRUE(t.SaidExactly("sロイs&・・・・・気を失っているみたいだ。いったん、ウォルゼン城へ戻ろう。"));
  EXPECT_TRUE(t.SaidExactly("sロイs&憎しみは、憎しみを生むだけで、本当の解決にはならない。"));
  EXPECT_NE(t.Find("sミナs&う～ん・・・ロ・・・ロイ"), nullptr);
  const Said* carried = t.Find("気を失っている");
  ASSERT_NE(carried, nullptr);
  EXPECT_GE(carried->heroY, 160);
  EXPECT_EQ(carried->actorCol, 3);
}

struct DuelCase {
  bool mina;
  std::vector<std::string> lines;  // besides the denial
};

TEST(StoryFinalDuel, TheVillainFleesThroughHisPassageInBothGames) {
  const DuelCase cases[] = {
      {false, {"sルイディアs&どこへ行く！"}},
      {true,
       {"sミナs&待ちなさい！！", "sミナs&ちょっと、ルイディア！起きなさいよ！", "sミナs&もう、仕方ないわね～"}},
  };
  for (const DuelCase& c : cases) {
    StoryTest t(c.mina ? "duel_mina" : "duel");
    Game& g = t.game;
    if (c.mina) {
      NewGame(g, 2);
      g.HeroName = "ルイディア";
    }
    g.GameState = StateField;
    g.MapNumber = 0;
    LoadMap(g, 12);
    // The basement before the sealed passage, the villain beaten in his place.
    g.ViewX = -1; g.ViewY = 44;
    g.CameraMinX = g.CameraMaxX = -1;
    g.CameraMinY = g.CameraMaxY = 44;
    g.BgOffsetY = 30;
    g.HeroPxX = 128; g.HeroPxY = 128;
    g.StoryFlags[flag::VillainDuelWon] = 1;
    g.Object(4, 48) = 0;
    BuildMapLayer(g, g.ViewX, g.ViewY);
    g.GameState = StateFinalDuel;
    t.FrameAt(c.mina ? "起きなさいよ" : "ばかな", c.mina ? "story_duel_mina.png" : "story_duel.png");
    const uint32_t ms = t.Run(FinalDuelScene, 3 * kMinute);

    EXPECT_LT(ms, kMinute);
    EXPECT_EQ(g.GameState, StateField) << c.mina;
    EXPECT_EQ(g.Tile(4, 47), 84);
    EXPECT_EQ(g.Object(4, 48), 0);
    EXPECT_TRUE(g.SceneActorY >= 288 || g.SceneActorY <= -32);
    EXPECT_EQ(g.MinaFlag(), c.mina ? 1 : 0);
    for (const std::string& line : c.lines) EXPECT_TRUE(t.SaidExactly(line)) << line;
    // In these lines he is called バンブレーガー.
    EXPECT_NE(t.Find("sバンブレーガーs&"), nullptr);
    if (c.mina) {
      int named = 0;
      for (const Said& s : t.said) named += s.text.find("ルイディア") != std::string::npos;
      EXPECT_GE(named, 3);
    }
  }
}

struct VictoryCase {
  const char* name;
  bool mina, rescued;
  int trials;  // story flag 51
  bool reunion, narration, epilogue;
};

TEST(StoryFinalVictory, EverySequenceEndsInTheEnding) {
  const VictoryCase cases[] = {
      {"rescued", false, true, 0, false, true, false},
      {"alone", false, false, 0, true, false, false},
      {"princess", true, true, 0, true, false, false},
      {"trials", false, true, 6, false, true, true},
  };
  for (const VictoryCase& c : cases) {
    StoryTest t(std::string("victory_") + c.name);
    Game& g = t.game;
    if (c.mina) {
      NewGame(g, 2);
      g.HeroName = "ルイディア";
    }
    g.StoryFlags[flag::PrincessRescued] = c.rescued ? 1 : 0;
    g.StoryFlags[flag::Trials] = static_cast<int16_t>(c.trials);
    g.StoryFlags[flag::BeastFallen] = 2;
    g.StoryFlags[flag::VillainDuelWon] = 1;
    g.GameState = StateField;
    g.MapNumber = 0;
    LoadMap(g, 12);
    g.GameState = StateFinalVictory;
    const std::string base = std::string("story_victory_") + c.name;
    t.FrameAt("何とか倒せた", base + "_hall.png");
    t.FrameAt("フン、全然", base + "_hall.png");
    t.FrameAt("ひょっとして", base + "_empty.png");
    t.FrameAt("ムササビ", base + "_reunion.png");
    t.FrameAt("絶交よ", base + "_punished.png");
    t.FrameAt("行かせてしまって", base + "_farewell.png");
    t.FrameAt("連れてってくれない", base + "_road.png");
    t.FrameAt("私は決めたもんねー", base + "_leaves.png");
    t.FrameAt("勇者がいた", base + "_epilogue.png");
    const uint32_t ms = t.Run(FinalVictoryScene, 8 * kMinute);

    EXPECT_LT(ms, 5u * kMinute) << c.name;
    EXPECT_EQ(g.GameState, StateEnding) << c.name;
    EXPECT_EQ(g.StoryFlags[flag::FinalVictoryReached], 1) << c.name;
    EXPECT_EQ(g.StoryFlags[flag::BeastFallen], 0) << c.name;
    EXPECT_EQ(g.StoryFlags[flag::ReunionPlayed], c.reunion ? 1 : 0) << c.name;
    EXPECT_EQ(g.MinaFlag(), c.mina ? 1 : 0) << c.name;
    if (c.mina) {
      EXPECT_EQ(g.StoryFlags[flag::PrincessRescued], 0);
    }
    EXPECT_EQ(g.MapNumber, 1) << c.name;
    // The gate cells were opened for walking out.
    EXPECT_EQ(g.Tile(7, 45), 5);
    EXPECT_EQ(g.Tile(8, 45), 15);
    EXPECT_EQ(g.Tile(9, 45), 25);

    const std::string tale = "こうして、" + g.HeroName + "王子は、ミナを連れて、国へ帰って行った。";
    EXPECT_EQ(t.SaidExactly(tale), c.narration) << c.name;
    EXPECT_EQ(t.Find("sアークs&") != nullptr, c.epilogue) << c.name;
    if (c.epilogue) {
      EXPECT_GE(t.Waves("s27.wav"), 1);
    }
    EXPECT_EQ(g.StoryFlags[flag::EpiloguePlays], c.epilogue && !c.narration ? 1 : 0) << c.name;
    EXPECT_EQ(t.SaidExactly("sミナs&ムササビに追いかけられたり、"), c.reunion) << c.name;
    // She boasts of beating the villain only when she did; when the prince
    // won, she reproaches him for leaving her in her cell.
    EXPECT_EQ(t.SaidExactly("sミナs&おまけにバンブレーガも、あの悪魔も、ぜ～んぶ私ひとりでやっつけたのよ！"),
              c.reunion && c.mina)
        << c.name;
    EXPECT_EQ(t.SaidExactly("sミナs&あんたがバンブレーガをやっつけたのは、牢の中で聞いたわよ。"), c.reunion && !c.mina)
        << c.name;
    if (c.reunion) {
      EXPECT_TRUE(t.SaidExactly("sミナs&あんたとは、絶交よ！"));
      EXPECT_TRUE(t.SaidExactly("s" + g.HeroName + "s&ぎゃあ～～～～～～～～～L"));
    }
    if (c.mina) {
      EXPECT_TRUE(t.SaidExactly("sミナs&フン、全然たいした事ないじゃない。大口を切った割には呆気なかったわ。"));
      EXPECT_TRUE(t.SaidExactly("sミナs&ひょっとして、私を置いて先に帰ったの。"));
      EXPECT_TRUE(t.SaidExactly("sミナs&私は決めたもんねー"));
      EXPECT_TRUE(t.SaidExactly("s王s&と・・止めろー！！ミナを出すんじゃない！"));
      EXPECT_TRUE(t.SaidExactly("s" + g.HeroName + "s&そ・・それじゃあな、ミナ！"));
      EXPECT_EQ(t.Find("連れてってくれない"), nullptr);
    } else {
      EXPECT_TRUE(t.SaidExactly("s" + g.HeroName + "s&はぁ、はぁ、何とか倒せた・・"));
      EXPECT_TRUE(t.SaidExactly("sミナs&私を、あなたの城へ連れてってくれない？"));
      EXPECT_TRUE(t.SaidExactly("そして、数日後・・・・・"));
      EXPECT_EQ(t.SaidExactly("sミナs&でも・・・お父様・・・"), c.rescued) << c.name;
    }
  }
}

}  // namespace
}  // namespace zv
