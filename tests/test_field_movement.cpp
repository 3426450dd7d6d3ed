// Walking rules: scrolling against walking, held keys, blocked moves, special
// ground, the step counter with its encounter roll, healing armour.
#include <gtest/gtest.h>

#include "data/random.h"
#include "state/choice_ids.h"
#include "state/direction.h"
#include "test_field_support.h"

namespace zv {
namespace {

using test::Cell;
using test::FieldTest;

TEST(FieldMove, ScrollsWhileTheCameraMayFollowAndWalksAtItsLimits) {
  struct Case {
    const char* what;
    int direction, heroCol, heroRow, viewX, viewY;
    int wantPhase;  // 1 the hero walks, 2 the view scrolls
  };
  // Camera range (0, 0)-(10, 10) throughout.
  const Case cases[] = {
      {"right from the centre, camera free", 3, 4, 4, 5, 5, 2},
      {"right from the centre, camera at its right end", 3, 4, 4, 10, 5, 1},
      {"right from column 3, camera free", 3, 3, 4, 5, 5, 1},
      {"left from column 5 at the right end: walks back", 7, 5, 4, 10, 5, 1},
      {"left from the centre, camera free", 7, 4, 4, 10, 5, 2},
      {"left from the centre, camera at its left end", 7, 4, 4, 0, 5, 1},
      {"up from the centre, camera at its top", 1, 4, 4, 5, 0, 1},
      {"up from the centre, camera free", 1, 4, 4, 5, 5, 2},
      {"down from row 3, camera free", 5, 4, 3, 5, 5, 1},
      {"down from the centre, camera at its bottom", 5, 4, 4, 5, 10, 1},
      {"down from the centre, camera free", 5, 4, 4, 5, 5, 2},
  };
  for (const Case& c : cases) {
    FieldTest t("scroll", false);
    t.OpenGround(1);
    t.SetCamera(0, 0, 10, 10);
    Game& g = t.game;
    g.ViewX = static_cast<int16_t>(c.viewX);
    g.ViewY = static_cast<int16_t>(c.viewY);
    g.HeroPxX = static_cast<int16_t>(32 * c.heroCol);
    g.HeroPxY = static_cast<int16_t>(32 * c.heroRow);
    Cell before = t.Hero();
    g.KeyFlags[test::FlagOfDirection(c.direction)] = 1;
    FieldStep(g);
    EXPECT_EQ(g.MotionPhase(), c.wantPhase) << c.what;
    g.KeyFlags[test::FlagOfDirection(c.direction)] = 0;
    for (int i = 0; i < 8; ++i) FieldStep(g);
    EXPECT_EQ(g.MotionPhase(), 0) << c.what;
    int dx = c.direction == 3 ? 1 : c.direction == 7 ? -1 : 0;
    int dy = c.direction == 5 ? 1 : c.direction == 1 ? -1 : 0;
    EXPECT_EQ(t.Hero(), (Cell{before.x + dx, before.y + dy})) << c.what;
    EXPECT_EQ(g.LayerOffsetX, 32) << c.what;
    EXPECT_EQ(g.HeroPxX % 32, 0) << c.what;
  }
}

TEST(FieldMove, AtTheRightLimitTheHeroWalksOutAndBackBeforeTheViewScrolls) {
  FieldTest t("limit", false);
  t.OpenGround(1);
  t.SetCamera(0, 0, 10, 10);
  Game& g = t.game;
  g.ViewX = 10; g.ViewY = 5; g.HeroPxX = 128; g.HeroPxY = 128;
  ASSERT_TRUE(t.Step(3));
  EXPECT_EQ(g.HeroPxX, 160);
  EXPECT_EQ(g.ViewX, 10);
  ASSERT_TRUE(t.Step(7));
  EXPECT_EQ(g.HeroPxX, 128);  // 160 is not below 160: walked back
  EXPECT_EQ(g.ViewX, 10);
  ASSERT_TRUE(t.Step(7));
  EXPECT_EQ(g.HeroPxX, 128);
  EXPECT_EQ(g.ViewX, 9);  // now the view follows
}

TEST(FieldMove, ALaterCheckedKeyWinsSoDownBeatsEverything) {
  struct Case { std::vector<int> held; int wantFacing; Cell wantMove; };
  const Case cases[] = {
      {{3, 5}, 0, {0, 1}},          // right and down: down
      {{7, 1}, 1, {0, -1}},         // left and up: up
      {{7, 3}, 3, {1, 0}},          // left and right: right
      {{7, 3, 1, 5}, 0, {0, 1}},    // all four: down
  };
  for (const Case& c : cases) {
    FieldTest t("keys", false);
    t.OpenGround(1);
    Cell before = t.Hero();
    ASSERT_TRUE(t.Step(c.held));
    EXPECT_EQ(t.game.HeroFacing, c.wantFacing);
    EXPECT_EQ(t.Hero(), (Cell{before.x + c.wantMove.x, before.y + c.wantMove.y}));
  }
}

TEST(FieldMove, BlockedMovesOnlyTurnTheHero) {
  for (int blocker : {94, 91, 150, 255}) {
    FieldTest t("blocked", false);
    t.OpenGround(1);
    Game& g = t.game;
    Cell h = t.Hero();
    g.Tile(h.x - 1, h.y) = static_cast<uint8_t>(blocker);
    g.HeroFacing = 0;
    EXPECT_FALSE(t.Step(7)) << blocker;
    EXPECT_EQ(g.HeroFacing, 2) << blocker;
    EXPECT_EQ(t.Hero(), h) << blocker;
    EXPECT_EQ(g.Tile(h.x - 1, h.y), blocker);
  }
}

TEST(FieldMove, TwistedFloorRotatesTheArrowsUntilTheHeroStepsOff) {
  struct Case { int key; Cell wantMove; };
  // left -> down, right -> up, up -> right, down -> left
  const Case cases[] = {{7, {0, 1}}, {3, {0, -1}}, {1, {1, 0}}, {5, {-1, 0}}};
  for (const Case& c : cases) {
    FieldTest t("twist", false);
    t.OpenGround(12);
    Game& g = t.game;
    Cell h = t.Hero();
    g.Tile(h.x + 1, h.y) = 42;
    ASSERT_TRUE(t.Step(3));
    EXPECT_EQ(g.ControlsRotated, -1);
    Cell on = t.Hero();
    ASSERT_TRUE(t.Step(c.key));
    EXPECT_EQ(t.Hero(), (Cell{on.x + c.wantMove.x, on.y + c.wantMove.y})) << c.key;
    EXPECT_EQ(g.ControlsRotated, 0) << "off the twisted floor the keys are straight again";
    Cell off = t.Hero();
    ASSERT_TRUE(t.Step(3));
    EXPECT_EQ(t.Hero(), (Cell{off.x + 1, off.y}));
  }
}

TEST(FieldMove, RoughGroundMakesTheHeroWadeAndCoveringCellsHideHim) {
  FieldTest t("ground", false);
  t.OpenGround(0);
  Game& g = t.game;
  Cell h = t.Hero();
  g.Tile(h.x + 1, h.y) = 35;
  g.Tile(h.x + 2, h.y) = 62;
  ASSERT_TRUE(t.Step(3));
  EXPECT_EQ(g.RoughGround, -1);
  // Into the covering cell: the cover goes on, then the hero is under it.
  g.KeyFlags[key::Right] = 1;
  FieldStep(g);
  g.KeyFlags[key::Right] = 0;
  EXPECT_EQ(g.CoverActive, -1);
  EXPECT_EQ(g.CoverPhase, 1);
  EXPECT_EQ(g.CoverTile, 62);
  for (int i = 0; i < 8; ++i) FieldStep(g);
  EXPECT_EQ(g.CoverPhase, 2);
  EXPECT_EQ(g.RoughGround, 0);
  // Out again: the cover stays on the cell left behind until the step ends.
  g.KeyFlags[key::Right] = 1;
  FieldStep(g);
  g.KeyFlags[key::Right] = 0;
  EXPECT_EQ(g.CoverPhase, 3);
  EXPECT_EQ(g.CoverTile, 62);
  for (int i = 0; i < 8; ++i) FieldStep(g);
  EXPECT_EQ(g.CoverActive, 0);
  EXPECT_EQ(g.CoverPhase, 0);
}

// The battles these walks meet end quickly: the enemy falls at the first blow
// that lands, the hero cannot fall, and every question is answered with Z.
void WinEveryBattle(FieldTest& t) {
  Game& g = t.game;
  g.DebugFlags[3] = -1;
  g.Hp = g.MaxHp = 999;
  g.Level = 25;
  t.platform.onPoll = [&t](HeadlessPlatform& p) {
    Game& g = t.game;
    if (g.KeyFlags[key::Cancel] != 0 || g.KeyFlags[key::Confirm] != 0) return;
    if ((g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait) || g.Waiting.kind == WaitKind::Choice)
      p.Push({EventType::KeyDown, VK_Z});
  };
}

// The encounter roll, checked against the same generator: a battle (the step
// counter falling to 0) happens exactly when the rate reaches the roll and
// more than 8 arrivals have passed.
TEST(FieldEncounters, StepCounterAndRollDecideEveryBattle) {
  struct Case { int map; int tile; int armor; int wantRate; };
  const Case cases[] = {
      {0, 0, 0, 5}, {0, 35, 0, 10}, {6, 12, 0, 5}, {6, 44, 0, 10},
      {0, 34, 29, 0},  // the repelling armour
      {2, 9, 0, -1},   // no rolls at all in towns
  };
  for (const Case& c : cases) {
    FieldTest t("roll", false);
    t.OpenGround(c.map, c.tile);
    WinEveryBattle(t);
    Game& g = t.game;
    g.ArmorId = static_cast<int16_t>(c.armor);
    g.StepCounter = 0;
    HeadlessPlatform shadowPlatform;
    Game shadow(shadowPlatform, "");
    int battles = 0;
    for (int i = 0; i < 150; ++i) {
      shadow.rng = g.rng;
      int expectedRoll = RandomRange(shadow, 1, 100);
      int before = g.StepCounter;
      std::mt19937 rngBefore = g.rng;
      ASSERT_TRUE(t.Step(i % 2 == 0 ? 3 : 7));
      if (c.wantRate < 0) {
        ASSERT_TRUE(g.rng == rngBefore) << "a town must not roll";
        continue;
      }
      bool wantBattle = c.wantRate >= expectedRoll && before + 1 > 8;
      bool battle = g.StepCounter == 0;
      ASSERT_EQ(battle, wantBattle) << "map " << c.map << " arrival " << i << " counter " << before;
      battles += battle;
    }
    // The seeded run must have met some battles where they can happen.
    if (c.wantRate > 0) {
      EXPECT_GT(battles, 0);
    } else {
      EXPECT_EQ(battles, 0);
    }
  }
}

// Right at the boundary: a winning roll on the 8th arrival starts nothing,
// on the 9th it starts a battle.
TEST(FieldEncounters, TheNinthArrivalIsTheFirstThatCanMeetAnEnemy) {
  FieldTest t("ninth", false);
  t.OpenGround(0, 35);
  WinEveryBattle(t);
  Game& g = t.game;
  HeadlessPlatform shadowPlatform;
  Game shadow(shadowPlatform, "");
  int winsAt8 = 0, winsAt9 = 0;
  for (int i = 0; i < 400 && (winsAt8 < 2 || winsAt9 < 2); ++i) {
    int before = 7 + i % 2;
    g.StepCounter = static_cast<int16_t>(before);
    shadow.rng = g.rng;
    bool win = RandomRange(shadow, 1, 100) <= 10;
    ASSERT_TRUE(t.Step(i % 4 < 2 ? 3 : 7));
    bool battle = g.StepCounter == 0;
    EXPECT_EQ(battle, win && before == 8) << "arrival number " << before + 1;
    if (win) (before == 7 ? winsAt8 : winsAt9)++;
  }
  EXPECT_GE(winsAt8, 2);
  EXPECT_GE(winsAt9, 2);
}

TEST(FieldEncounters, NoCountingWhileScriptedOrWithTheDebugSwitch) {
  for (int mode : {0, 1}) {
    FieldTest t("nocount", false);
    t.OpenGround(0, 35);
    Game& g = t.game;
    if (mode == 0) g.DebugFlags[2] = -1;
    for (int i = 0; i < 30; ++i) {
      if (mode == 1) {
        g.GameState = StateScripted;
        g.RequestedDirection() = StepCode(i % 2 == 0 ? Direction::Right : Direction::Left);
        FieldStep(g);
        for (int k = 0; k < 8; ++k) FieldStep(g);
      } else {
        ASSERT_TRUE(t.Step(i % 2 == 0 ? 3 : 7));
      }
      EXPECT_EQ(g.StepCounter, 0);
    }
  }
}

TEST(FieldEncounters, ScriptedWalkIgnoresTheArrowKeys) {
  FieldTest t("script", false);
  t.OpenGround(1);
  Game& g = t.game;
  g.GameState = StateScripted;
  Cell h = t.Hero();
  g.KeyFlags[key::Right] = 1;  // held right, but the script asks for down
  g.RequestedDirection() = StepCode(Direction::Down);
  FieldStep(g);
  for (int k = 0; k < 8; ++k) FieldStep(g);
  EXPECT_EQ(t.Hero(), (Cell{h.x, h.y + 1}));
  EXPECT_EQ(g.RequestedDirection(), 0);
  FieldStep(g);
  EXPECT_EQ(g.MotionPhase(), 0) << "keys are not read while scripted";
}

TEST(FieldHealingArmour, HealsOnTheFirstArrivalAfterALoadAndEveryFifthAfter) {
  FieldTest t("armour", false);
  t.OpenGround(1);
  Game& g = t.game;
  g.ArmorId = 12;
  g.MaxHp = 100;
  g.Hp = 50;
  g.StepCounter = 0;
  std::vector<int> hp;
  for (int i = 0; i < 11; ++i) {
    ASSERT_TRUE(t.Step(i % 2 == 0 ? 3 : 7));
    hp.push_back(g.Hp);
  }
  EXPECT_EQ(hp, (std::vector<int>{51, 51, 51, 51, 51, 52, 52, 52, 52, 52, 53}));
  // Full health stays full; other armour does not heal.
  g.Hp = g.MaxHp;
  g.StepCounter = 0;
  ASSERT_TRUE(t.Step(3));
  EXPECT_EQ(g.Hp, g.MaxHp);
  g.ArmorId = 11;
  g.Hp = 10;
  g.StepCounter = 0;
  ASSERT_TRUE(t.Step(7));
  EXPECT_EQ(g.Hp, 10);
}

TEST(FieldSpecial, MagicCircleIsKnownWhileStandingOnIt) {
  FieldTest t("circle", false);
  t.OpenGround(1);
  Game& g = t.game;
  Cell h = t.Hero();
  g.Tile(h.x + 1, h.y) = 40;
  ASSERT_TRUE(t.Step(3));
  EXPECT_EQ(g.OnMagicCircle, -1);
  EXPECT_EQ(t.platform.audio.waves.back(), "s03.wav");
  ASSERT_TRUE(t.Step(3));
  EXPECT_EQ(g.OnMagicCircle, 0);
}

TEST(FieldSpecial, ZOpensTheFieldMenuOnlyInTheFieldState) {
  FieldTest t("menu", false);
  t.OpenGround(1);
  t.AnswerMessages();
  Game& g = t.game;
  bool opened = false;
  auto answer = t.platform.onPoll;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::FieldCommands) opened = true;
    answer(p);
  };
  g.KeyFlags[key::Confirm] = 1;
  g.GameState = StateScripted;
  FieldStep(g);
  EXPECT_FALSE(opened);
  EXPECT_EQ(g.KeyFlags[key::Confirm], 1);
  g.GameState = StateField;
  FieldStep(g);
  EXPECT_TRUE(opened);
  EXPECT_EQ(g.KeyFlags[key::Confirm], 0);
}

TEST(FieldSpecial, WalkingIntoAPersonTalksEveryIdlePassWhileHeld) {
  FieldTest t("talk", false);
  t.OpenGround(2, 9);
  t.AnswerMessages();
  Game& g = t.game;
  Cell h = t.Hero();
  // Object 12 has no line of its own in this town: it passes the time of day.
  PlaceObject(g, 12, 2, h.x, h.y - 1, 0);
  g.KeyFlags[key::Up] = 1;
  FieldStep(g);
  FieldStep(g);
  g.KeyFlags[key::Up] = 0;
  EXPECT_EQ(t.messages, (std::vector<std::string>{"ええ天気じゃの～", "ええ天気じゃの～"}));
  EXPECT_EQ(t.Hero(), h);
  EXPECT_EQ(g.HeroFacing, 1);
  EXPECT_EQ(g.ObjectTable[12].facing, 0) << "back to its own facing after the talk";
}

}  // namespace
}  // namespace zv
