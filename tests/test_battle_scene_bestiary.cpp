// The monster house: paging with wrap-around, the background cycle, beaten
// and unknown pages, and the numbers in the message window.
#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "battle/bestiary.h"
#include "data/tables.h"
#include "gfx/text.h"
#include "state/choice_ids.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// One page as it stood while the menu waited.
struct Page {
  int enemy = 0;
  Surface display, mesw;
};

// Answers each choice list of the bestiary with the next row of a plan
// (-1 = cancel key) and keeps what every page showed.
struct Browser {
  Browser(TestGame& t, std::vector<int> rows) : t(t), rows(std::move(rows)) {
    t.platform.onPoll = [this](HeadlessPlatform& p) {
      Game& g = this->t.game;
      if (g.Waiting.kind != WaitKind::Choice || g.Waiting.menuId != choice::Bestiary) return;
      if (g.KeyFlags[key::Confirm] || g.KeyFlags[key::Cancel] || g.KeyFlags[key::Down]) return;
      if (!armed) {
        if (next >= this->rows.size()) return;
        pages.push_back({g.SceneEnemy, g.DISPLAY, g.MESW.pic});
        target = this->rows[next++];
        armed = true;
        if (target < 0) {
          p.Push({EventType::KeyDown, VK_X});
          armed = false;
          return;
        }
      }
      if (g.Waiting.row == target) {
        p.Push({EventType::KeyDown, VK_Z});
        armed = false;
      } else {
        p.Push({EventType::KeyDown, VK_DOWN});
      }
    };
  }
  TestGame& t;
  std::vector<int> rows;
  size_t next = 0;
  int target = 0;
  bool armed = false;
  std::vector<Page> pages;
};

// Which background a page shows, judged by its second row (no enemy
// reaches that high).
int BackgroundOf(Game& g, const Surface& display) {
  for (int b = 0; b <= 5; ++b) {
    bool same = true;
    for (int x = 1; x < 287 && same; ++x) same = display.At(x, 2) == g.HAI[b].At(x, 2);
    if (same) return b;
  }
  return -1;
}

// The message window as a page must leave it.
Surface ExpectedText(Game& g, int e, bool beaten, bool debug) {
  Surface s = g.MESW.frame;
  DrawText(g, s, "ＨＰ", 15, 11, 5, 15);
  DrawText(g, s, "ＴＰ", 15, 11, 105, 15);
  const int16_t* row = g.EnemyData[e];
  if (debug) {
    DrawText(g, s, "攻撃力", 15, 11, 5, 30);
    DrawText(g, s, "防御力", 15, 11, 105, 30);
    DrawText(g, s, "すばやさ", 15, 11, 205, 30);
    DrawText(g, s, "経験値", 15, 11, 5, 45);
    DrawText(g, s, "お金", 15, 11, 105, 45);
  } else {
    DrawText(g, s, "経験値", 15, 11, 5, 30);
    DrawText(g, s, "お金", 15, 11, 105, 30);
  }
  if (!beaten) {
    DrawText(g, s, Num(e) + "：？？？", 15, 15, 5, 0);
    return s;
  }
  DrawText(g, s, Num(e) + "：" + g.EnemyNames[e], 15, 15, 5, 0);
  DrawText(g, s, Num(row[kEnemyHp]), 15, 15, 55, 15);
  DrawText(g, s, Num(row[kEnemyTp]), 15, 15, 155, 15);
  if (debug) {
    DrawText(g, s, Num(row[kEnemyAttack]), 15, 15, 55, 30);
    DrawText(g, s, Num(row[kEnemyDefense]), 15, 15, 155, 30);
    DrawText(g, s, Num(row[kEnemySpeed]), 15, 15, 275, 30);
    DrawText(g, s, Num(row[kEnemyExp]), 15, 15, 55, 45);
    DrawText(g, s, Num(row[kEnemyGold]), 15, 15, 155, 45);
  } else {
    DrawText(g, s, Num(row[kEnemyExp]), 15, 15, 55, 30);
    DrawText(g, s, Num(row[kEnemyGold]), 15, 15, 155, 30);
  }
  return s;
}

int RedPixels(const Surface& s) {
  int n = 0;
  for (uint32_t p : s.px) n += p == QbColor(12);
  return n;
}

TEST(Bestiary, PagesWrapAroundAndTheBackgroundCyclesOnItsOwn) {
  TestGame t("bestiary-order", true);
  t.StartUp();
  Game& g = t.game;
  // 前へ, 次へ, 次へ, then six background changes, 前へ, やめる.
  Browser b(t, {1, 0, 0, 2, 2, 2, 2, 2, 2, 1, 3});
  Bestiary(g);
  ASSERT_EQ(b.pages.size(), 11u);
  const int enemies[] = {1, 26, 1, 2, 2, 2, 2, 2, 2, 2, 1};
  const int backgrounds[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0};
  for (size_t i = 0; i < b.pages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b.pages[i].enemy, enemies[i]);
    EXPECT_EQ(BackgroundOf(g, b.pages[i].display), backgrounds[i]);
  }
  EXPECT_EQ(g.Waiting.kind, WaitKind::None);  // left the list behind
}

TEST(Bestiary, UnknownEnemiesShowAQuestionMarkAndNoNumbers) {
  TestGame t("bestiary-unknown", true);
  t.StartUp();
  Game& g = t.game;
  Browser b(t, {0, -1});  // 次へ, then the cancel key leaves
  Bestiary(g);
  ASSERT_EQ(b.pages.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Page& p = b.pages[i];
    EXPECT_GT(RedPixels(p.display), 3000);  // the big red question mark
    EXPECT_EQ(p.display.At(0, 0), QbColor(15));
    EXPECT_EQ(p.mesw.px, ExpectedText(g, i + 1, false, false).px);
  }
  t.platform.SaveFrame("battle_bestiary_unknown.png");
}

TEST(Bestiary, BeatenEnemiesShowPictureAndNumbersAlsoInDebugLayout) {
  TestGame t("bestiary-beaten", true);
  t.StartUp();
  Game& g = t.game;
  g.StoryFlags[flag::BestiaryMark(26)] = 1;  // the last boss only
  g.StoryFlags[flag::BestiaryMark(2)] = 1;
  bool looked = false;
  Browser b(t, {1, 0, 0, 3});   // 26, 1, 2, leave
  auto inner = t.platform.onPoll;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (!looked && b.pages.size() == 2 && g.Waiting.kind == WaitKind::Choice) {
      g.MESW.visible = true;
      looked = p.SaveFrame("battle_bestiary_26.png");
    }
    inner(p);
  };
  Bestiary(g);
  ASSERT_EQ(b.pages.size(), 4u);

  // Entry 26: the same picture the battle shows on background 0.
  g.BattleBackground = 0;
  PlaceEnemyPicture(g, 26);
  DrawBattleScene(g);
  EXPECT_EQ(b.pages[1].display.px, g.DISPLAY.px);
  EXPECT_EQ(b.pages[1].mesw.px, ExpectedText(g, 26, true, false).px);
  // Entry 1 is still unknown, entry 2 known.
  EXPECT_EQ(b.pages[2].mesw.px, ExpectedText(g, 1, false, false).px);
  EXPECT_EQ(RedPixels(b.pages[3].display), 0);
  EXPECT_EQ(b.pages[3].mesw.px, ExpectedText(g, 2, true, false).px);

  // With the developer menu shown the page adds attack, defence and speed.
  g.DebugFlags[9] = -1;
  Browser d(t, {0, 3});
  Bestiary(g);
  ASSERT_EQ(d.pages.size(), 2u);
  EXPECT_EQ(d.pages[0].mesw.px, ExpectedText(g, 1, false, true).px);
  EXPECT_EQ(d.pages[1].mesw.px, ExpectedText(g, 2, true, true).px);
}

}  // namespace
}  // namespace zv
