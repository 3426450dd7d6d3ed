#include <gtest/gtest.h>

#include "gfx/transition.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

TEST(ScreenTransition, DurationsAndUnknownModes) {
  // Each step waits 50 ms (51 on the counter); flashes wait 40 ms twice.
  struct Case { int mode; uint32_t ms; };
  const Case cases[] = {{0, 5 * 51}, {1, 5 * 51}, {2, 5 * 51}, {3, 5 * 51}, {5, 5 * 51}, {25, 5 * 51},
                        {8, 10 * 501}, {10, 10 * 501}, {13, 9 * 51}, {4, 7 * 2 * 41}, {6, 11 * 2 * 41},
                        {11, 0}, {-1, 0}, {99, 0}};
  for (const Case& c : cases) {
    TestGame t("transition");
    Surface before = t.game.MSCREEN;
    uint32_t t0 = t.platform.Millis();
    ScreenTransition(t.game, c.mode);
    EXPECT_EQ(t.platform.Millis() - t0, c.ms) << "mode " << c.mode;
    if (c.ms == 0) { EXPECT_EQ(t.game.MSCREEN.px, before.px) << "mode " << c.mode; }
  }
}

TEST(ScreenTransition, RevealsShowTheCompositionAndFadesDarken) {
  TestGame t("reveal");
  Game& g = t.game;
  g.DISPLAY.Resize(473, 417, 0x336699);
  ScreenTransition(g, 1);
  EXPECT_EQ(g.MSCREEN.At(150, 150), 0x336699u);
  EXPECT_EQ(g.MSCREEN.At(8, 8), 0xFFFFFFu);     // the frame
  EXPECT_EQ(g.MSCREEN.At(300, 150), 0u);        // outside the play area untouched
  ScreenTransition(g, 0);
  EXPECT_EQ(g.MSCREEN.At(150, 150), 0u);
  ScreenTransition(g, 3);
  EXPECT_EQ(g.MSCREEN.At(400, 380), 0x336699u);  // the whole screen
  ScreenTransition(g, 2);
  EXPECT_EQ(g.MSCREEN.At(400, 380), 0u);
  // Sound of the tremor and the ice flash.
  ScreenTransition(g, 8);
  ScreenTransition(g, 6);
  EXPECT_EQ(t.platform.audio.waves, (std::vector<std::string>{"s13.wav", "s26.wav"}));
}

}  // namespace
}  // namespace zv
