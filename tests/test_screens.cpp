// Renders a few whole screens with the real pictures and font, saved as PNG
// files (build/frames, when ZV_FRAMES asks for them) so they can be looked
// at, and checks what must be there.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/choice_lists.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

void BattleLikeScene(Game& g) {
  BitBlt(g.DISPLAY, 0, 0, 288, 288, g.HAI[0], 0, 0, Rop::SrcCopy);
  const Surface& en = g.EN[1];
  int x = (288 - en.w) / 2, y = 280 - en.h;
  BitBlt(g.DISPLAY, x, y, en.w, en.h, g.ENM[1], 0, 0, Rop::SrcPaint);
  BitBlt(g.DISPLAY, x, y, en.w, en.h, g.EN[1], 0, 0, Rop::SrcAnd);
  BitBlt(g.MSCREEN, 8, 8, 288, 288, g.DISPLAY, 0, 0, Rop::SrcCopy);
  ShowFrameWindows(g, true);
}

int CountColour(const Surface& s, uint32_t c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += s.At(x, y) == c;
  return n;
}

TEST(Screens, MessageChoiceListAndStatusPanel) {
  TestGame t("screens", /*realData=*/true);
  t.StartUp();
  Game& g = t.game;
  ASSERT_EQ(g.missingPictures, 0) << "build the game's data first";
  g.Specialty = 2;
  g.HeroName = "ルイディア";
  g.KnownTechniqueCount = 3;
  g.KnownTechniques[0] = 7;
  g.KnownTechniques[1] = 8;
  g.KnownTechniques[2] = 9;
  g.Hp = 2;  // below a quarter of 14
  g.MaxHp = 14;
  BattleLikeScene(g);
  DrawStatusPanel(g);

  Surface messageShot, menuShot;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.Waiting.keyWait && messageShot.Empty()) {
      messageShot = p.Capture();
      p.Push({EventType::KeyDown, VK_Z});
    }
    if (g.Waiting.kind == WaitKind::Choice && menuShot.Empty()) {
      if (g.Waiting.row < 1) { if (!g.KeyFlags[key::Down]) p.Push({EventType::KeyDown, VK_DOWN}); return; }
      menuShot = p.Capture();
      p.Push({EventType::KeyDown, VK_X});
    }
  };
  ShowMessage(g, g.MESW, "sミナs&Bルイディア様W、ご無事で・・・！&この先はB危険Wです。");
  ChooseMenu(g, choice::Techniques);
  ASSERT_FALSE(messageShot.Empty());
  ASSERT_FALSE(menuShot.Empty());
  EXPECT_TRUE(test::SaveFrame("message", messageShot));
  EXPECT_TRUE(test::SaveFrame("choice_and_status", menuShot));

  // The message window at (8, 304): white and light-cyan text on blue.
  EXPECT_GT(CountColour(messageShot, QbColor(11), 8, 304, 465, 379), 50);
  EXPECT_GT(CountColour(messageShot, QbColor(15), 8, 304, 465, 379), 100);
  // HP below a quarter: the status values are in light red.
  EXPECT_GT(CountColour(menuShot, QbColor(12), 304, 8, 465, 105), 50);
  // The menu cursor in light cyan on row 1 (y 15..30), none left on row 0.
  EXPECT_GT(CountColour(menuShot, QbColor(11), 304 + 5, 112 + 15, 304 + 22, 112 + 30), 20);
  EXPECT_EQ(CountColour(menuShot, QbColor(11), 304 + 5, 112 + 3, 304 + 22, 112 + 14), 0);
  // The technique panel: "消費ＴＰ" in light cyan at the top left of the message window.
  EXPECT_GT(CountColour(menuShot, QbColor(11), 8, 304, 80, 320), 20);
}

}  // namespace
}  // namespace zv
