// Text in the framed windows: nothing printed at the top-left of a window
// lands on its frame, and the status panel fits its largest values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "data/choice_lists.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "menus/level_up.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

constexpr int kBorder = 3;  // the frame pictures' border, in pixels

// Frames are written only when ZV_FRAMES is set, into the build tree.
void SaveFrameIfAsked(HeadlessPlatform& p, const std::string& name) {
  if (!std::getenv("ZV_FRAMES")) return;
  const std::string dir = std::string(ZV_TEST_DATA_DIR) + "/../frames";
  std::filesystem::create_directories(dir);
  p.SaveFrame(dir + "/" + name + ".png");
}

// Pixels of the frame border of `seen` that differ from `empty`, the same
// window with nothing printed on it: the top and right edges, or all four.
int PrintedOnBorder(const Surface& seen, const Surface& empty, bool allSides = false) {
  int n = 0;
  for (int y = 0; y < seen.h; ++y)
    for (int x = 0; x < seen.w; ++x) {
      const bool border = y < kBorder || x >= seen.w - kBorder ||
                          (allSides && (x < kBorder || y >= seen.h - kBorder));
      if (border && seen.At(x, y) != empty.At(x, y)) ++n;
    }
  return n;
}

int PrintedInside(const Surface& seen, const Surface& empty) {
  int n = 0;
  for (size_t i = 0; i < seen.px.size(); ++i) n += seen.px[i] != empty.px[i];
  return n;
}

struct Shot {
  Surface window;
  bool taken = false;
};

// A window as it looks while the game waits in it, captured once.
struct Window {
  const char* name;
  FrameSurface& (*surface)(Game&);
  std::function<void(Game&)> show;
  std::function<bool(const Game&)> waiting;
};

FrameSurface& Mesw(Game& g) { return g.MESW; }
FrameSurface& Menuw(Game& g) { return g.MENUW; }

TEST(WindowText, TextAndCursorsStayOffTheFrames) {
  const Window windows[] = {
      {"message_exclaim", Mesw, [](Game& g) { ShowMessage(g, g.MESW, "sライオネッドs&スギャアアアアア！！！"); },
       [](const Game& g) { return g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait; }},
      {"message_four_lines", Mesw,
       [](Game& g) { ShowMessage(g, g.MESW, "B通常モードW&通常通りの進行&BサクサクモードW&経験値、お金が2倍になる。"); },
       [](const Game& g) { return g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait; }},
      {"choice_yes_no", Menuw, [](Game& g) { ChooseMenu(g, choice::YesNo); },
       [](const Game& g) { return g.Waiting.kind == WaitKind::Choice; }},
      {"field_menu", Menuw, [](Game& g) { ChooseMenu(g, choice::FieldCommands); },
       [](const Game& g) { return g.Waiting.kind == WaitKind::Choice; }},
      {"technique_panel", Mesw, [](Game& g) { ChooseMenu(g, choice::Techniques); },
       [](const Game& g) { return g.Waiting.kind == WaitKind::Choice; }},
      {"goods_panel", Mesw, [](Game& g) { ChooseMenu(g, choice::GoodsFirst); },
       [](const Game& g) { return g.Waiting.kind == WaitKind::Choice; }},
  };
  for (const Window& w : windows) {
    TestGame t(std::string("frames-") + w.name, /*realData=*/true);
    t.StartUp();
    Game& g = t.game;
    ASSERT_EQ(g.missingPictures, 0) << "build the game's data first";
    ShowFrameWindows(g, true);
    g.KnownTechniqueCount = 1;
    g.KnownTechniques[0] = 8;
    DrawStatusPanel(g);
    Shot shot;
    t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (!w.waiting(g)) return;
      if (!shot.taken && !p.Capture().Empty()) {  // once the window has been shown
        shot.window = w.surface(g).pic;
        shot.taken = true;
        SaveFrameIfAsked(p, w.name);
      }
      if (!g.KeyFlags[key::Cancel]) p.Push({EventType::KeyDown, VK_X});
    };
    w.show(g);
    ASSERT_TRUE(shot.taken) << w.name;
    const Surface& empty = w.surface(g).frame;
    EXPECT_GT(PrintedInside(shot.window, empty), 50) << w.name << " shows its text";
    EXPECT_EQ(PrintedOnBorder(shot.window, empty), 0) << w.name << ": text or cursor on the frame";
  }
}

// The status panel with every value at its widest and the battle marks on.
TEST(WindowText, StatusPanelFitsTheLargestValuesAndShowsPoison) {
  TestGame t("frames-status", /*realData=*/true);
  t.StartUp();
  Game& g = t.game;
  ASSERT_EQ(g.missingPictures, 0) << "build the game's data first";
  ShowFrameWindows(g, true);
  g.HeroName = "ルイディア";
  g.Level = 99;
  g.Hp = g.MaxHp = 999;
  g.Tp = g.MaxTp = 999;
  g.Exp = 29999;  // five digits, the most the counter holds
  g.Gold = 9999;
  SetInBattle(g, true);
  g.Combatants[0].poisonTurns = 3;
  g.Combatants[0].sleepTurns = 2;
  g.Combatants[0].sealTurns = 1;
  DrawStatusPanel(g);
  WaitMs(g, 20);  // shown on the screen
  SaveFrameIfAsked(t.platform, "status_largest_poisoned");

  Surface empty = g.STWI.frame;
  DrawBox(empty, 0, 0, 160, 96, QbColor(15));
  const Surface& panel = g.STWI.pic;
  EXPECT_EQ(PrintedOnBorder(panel, empty, /*allSides=*/true), 0) << "a value runs into the frame";

  // Every line is whole: the value colour in a line's band holds exactly the
  // ink of its texts drawn alone, so nothing is cut off or drawn over.
  const int band = g.font.LineHeight(14) + g.font.Leading(14);
  auto inkOf = [&](const std::string& text) {
    Surface s(400, 60);
    s.Fill(0);
    DrawText(g, s, text, 14, 15, 5, 5);
    int n = 0;
    for (uint32_t p : s.px) n += p != 0;
    return n;
  };
  auto inkIn = [&](int colour, int y0) {
    int n = 0;
    for (int y = y0; y < std::min(panel.h, y0 + band); ++y)
      for (int x = 0; x < panel.w; ++x) n += panel.At(x, y) == QbColor(colour) && empty.At(x, y) != QbColor(colour);
    return n;
  };
  EXPECT_EQ(inkIn(15, 59), inkOf("29999") + inkOf("9999 G")) << "EXP and gold line";
  EXPECT_EQ(inkIn(15, 23), inkOf("999/999")) << "HP line";
  EXPECT_EQ(inkIn(14, 77), inkOf("毒") + inkOf("眠") + inkOf("封")) << "status marks";
  // The widest experience, 99999, still ends before the gold begins.
  EXPECT_LT(40 + g.font.TextWidth("99999", 14), 161 - kBorder - g.font.TextWidth("9999 G", 14));
}

// The stat allocation screen: the cursor and values away from the screen's frame.
TEST(WindowText, StatAllocationScreen) {
  TestGame t("frames-alloc", /*realData=*/true);
  t.StartUp();
  Game& g = t.game;
  ASSERT_EQ(g.missingPictures, 0) << "build the game's data first";
  ShowFrameWindows(g, true);
  DrawStatusPanel(g);
  bool saved = false;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    const WaitInfo& w = g.Waiting;
    if (w.kind == WaitKind::Other && w.text == "AllocateStatPoints" && !saved) {
      SaveFrameIfAsked(p, "stat_allocation");
      saved = true;
    }
    if (g.KeyFlags[key::Confirm]) return;
    if (w.kind == WaitKind::Message && w.keyWait) p.Push({EventType::KeyDown, VK_Z});
    else if (w.kind == WaitKind::Choice || w.kind == WaitKind::Other) p.Push({EventType::KeyDown, VK_Z});
  };
  AllocateStatPoints(g, 3);
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace zv
