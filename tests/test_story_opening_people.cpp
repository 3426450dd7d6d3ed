// Right after the opening the player walks the castle: everybody standing in
// it must be one of the castle's own people of that moment, each saying their
// own line (the scene's stand-ins for the princess must be gone).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "field/events.h"
#include "shell/handlers.h"
#include "state/choice_ids.h"
#include "test_events_support.h"

namespace zv {
namespace {

using test::Cell;
using test::EventTest;

TEST(StoryOpening, AfterwardsEveryCastlePersonSaysTheirOwnLine) {
  EventTest t("openingpeople");
  Game& g = t.game;
  g.Specialty = 1;
  g.GameState = StateOpening;
  OpeningScene(g);
  ASSERT_EQ(g.GameState, StateField);
  ASSERT_EQ(g.MapNumber, 1);
  const std::string hero = g.HeroName;

  std::map<int, Cell> standing;
  for (int y = 0; y <= 100; ++y)
    for (int x = 0; x <= 100; ++x)
      if (int o = g.Object(x, y); o != 0) {
        EXPECT_EQ(standing.count(o), 0u) << "object " << o << " stands twice";
        standing[o] = {x, y};
      }

  // Object -> the line it opens with: whole lines where the game's text is
  // fixed, a telling piece where the wording is the castle's own.
  struct Line { std::string text; bool whole; };
  const std::map<int, Line> want = {
      {1, {"sミナs&" + hero + "、何やってるの？早く退治しに行きなさいよ。", true}},
      {2, {"森の中は、モンスターとB遭遇Wしやすいので気をつけて下さい。", true}},
      {3, {"ベスタの町", false}},
      {4, {hero + "王子様、気をつけていってらっしゃいませ。", true}},
      {5, {"", false}},
      {6, {"BセーブWはBフィールドWか、このB魔方陣Wの中で行って下さい。", true}},
      {7, {"話は王様より聞いております。ご自由に持っていって下さい。", true}},
      {8, {hero + "王子様、お休みになられますか？K", true}},
      {15, {"すばやさ", false}},
      {16, {"剣術", false}},
      {20, {"s王s&", false}},
      {23, {"sアークs&", false}},
  };
  std::set<int> wantObjects, present;
  for (auto& [o, line] : want) wantObjects.insert(o);
  for (auto& [o, at] : standing) present.insert(o);
  EXPECT_EQ(present, wantObjects) << "the castle right after the opening";

  for (auto& [o, at] : standing) {
    t.said.clear();
    t.lists.clear();
    TalkTo(g, 1, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), static_cast<int16_t>(o));
    ASSERT_FALSE(t.said.empty()) << "object " << o << " at " << at << " says nothing";
    const std::string& first = t.said.front();
    EXPECT_NE(first, "・・・・・・。") << "object " << o << " at " << at << " has no line of its own";
    EXPECT_TRUE(std::find(t.lists.begin(), t.lists.end(), choice::GamePace) == t.lists.end())
        << "object " << o << " at " << at << " offers the game mode";
    if (o != 1) {
      EXPECT_NE(first.rfind("sミナs&", 0), 0u) << "object " << o << " at " << at << " speaks as the princess";
    }
    auto it = want.find(o);
    if (it == want.end()) continue;  // already reported above
    if (it->second.whole) {
      EXPECT_EQ(first, it->second.text) << "object " << o;
    } else {
      EXPECT_NE(first.find(it->second.text), std::string::npos) << "object " << o << " says " << first;
    }
  }
}

}  // namespace
}  // namespace zv
