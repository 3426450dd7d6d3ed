// Short key taps: a press and its release that both arrive before the game
// has looked at the keys (in one event pump, or within one wait) are seen
// exactly once; held keys still fall as soon as they are released.
#include <gtest/gtest.h>

#include "data/choice_lists.h"
#include "gfx/message.h"

#include <functional>
#include <memory>
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// What a handler sees: one look per 20 ms wait, as the screens poll.
std::vector<int> Looks(TestGame& t, int flag, int count, bool consume) {
  std::vector<int> seen;
  for (int i = 0; i < count; ++i) {
    WaitMs(t.game, 20);
    seen.push_back(t.game.KeyFlags[flag]);
    if (consume) t.game.KeyFlags[flag] = 0;
  }
  return seen;
}

TEST(KeyTaps, ATapIsSeenForOneLookThenFalls) {
  struct Case {
    const char* name;
    uint32_t down, up;  // virtual times; the looks come about every 21 ms from 0
    bool consume;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"press and release in one pump", 30, 30, false, {0, 1, 0, 0, 0, 0}},
      {"press and release inside one wait", 25, 28, false, {0, 1, 0, 0, 0, 0}},
      {"a tap taken by the handler", 30, 30, true, {0, 1, 0, 0, 0, 0}},
      {"held across looks, released at once", 30, 75, false, {0, 1, 1, 0, 0, 0}},
      {"held and taken once", 30, 75, true, {0, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TestGame t("taps");
    t.platform.KeyAt(c.down, VK_Z, true);
    t.platform.KeyAt(c.up, VK_Z, false);
    EXPECT_EQ(Looks(t, 10, 6, c.consume), c.want) << c.name;
    EXPECT_EQ(t.game.KeyFlags[key::Confirm], 0) << c.name;
  }
}

TEST(KeyTaps, TwoQuickTapsOfTwoKeysAreBothSeen) {
  TestGame t("taps2");
  // Down and X, each pressed and released within the same pump.
  for (auto [key, down] : {std::pair{VK_DOWN, true}, {VK_DOWN, false}, {VK_X, true}, {VK_X, false}})
    t.platform.KeyAt(30, key, down);
  WaitMs(t.game, 20);
  WaitMs(t.game, 20);
  EXPECT_EQ(t.game.KeyFlags[key::Down], 1);
  EXPECT_EQ(t.game.KeyFlags[key::Cancel], 1);
  WaitMs(t.game, 20);
  EXPECT_EQ(t.game.KeyFlags[key::Down], 0);
  EXPECT_EQ(t.game.KeyFlags[key::Cancel], 0);
}

// Screens driven only by instant taps (down and up in the same pump).
void TapWhen(TestGame& t, std::function<bool()> ready, std::vector<int> keys) {
  auto left = std::make_shared<std::vector<int>>(std::move(keys));
  t.platform.onPoll = [&t, ready, left](HeadlessPlatform& p) {
    if (left->empty() || !ready()) return;
    // One tap per look of the screen: wait until the last one was taken.
    for (int16_t f : t.game.KeyFlags)
      if (f) return;
    p.Push({EventType::KeyDown, left->front()});
    p.Push({EventType::KeyUp, left->front()});
    left->erase(left->begin());
  };
  t.platform.SetDeadline(t.platform.Millis() + 30000);
}

TEST(KeyTaps, InstantTapsWorkAChoiceListAndAMessage) {
  TestGame t("taps3");
  t.StartUp();
  TapWhen(t, [&] { return t.game.Waiting.kind == WaitKind::Choice; }, {VK_DOWN, VK_DOWN, VK_Z});
  EXPECT_EQ(ChooseMenu(t.game, choice::BattleCommands), 2);
  TapWhen(t, [&] { return t.game.Waiting.keyWait; }, {VK_Z});
  ShowMessage(t.game, t.game.MESW, "タップ");
  EXPECT_EQ(t.game.Waiting.keyWait, false);
}

}  // namespace
}  // namespace zv
