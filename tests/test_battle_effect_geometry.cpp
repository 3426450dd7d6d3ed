// Where the effect animations draw, measured on the screen: every effect
// picture is replaced by a solid picture of its own colour (each cell of a
// strip and each half of the seal medallion a colour of its own), the
// background by a colour per row and the enemy by one flat colour. Each frame
// the player sees is then read back, and the bounding box of each effect
// colour is compared with the rectangle the animation is meant to use.
// The hit shake and the damage techniques are watched the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "battle/battle_scene.h"
#include "test_battle_support.h"

namespace zv {
namespace {

using test::BattleTest;

constexpr int kScene = 288;
constexpr uint32_t kEnemyColour = 0x40C040;

// Effect picture n, cell (or half, or row) c.
uint32_t Ink(int n, int c = 0) { return 0x810000u | (static_cast<uint32_t>(n) << 10) | static_cast<uint32_t>(c); }
bool IsInk(uint32_t c) { return c >= 0x810000u && c < 0x818000u; }
uint32_t BackgroundRow(int y) { return 0x003000u + static_cast<uint32_t>(y); }

struct Rect {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive corners; empty when x1 < x0
  bool Empty() const { return x1 < x0 || y1 < y0; }
  bool operator==(const Rect& o) const {
    return (Empty() && o.Empty()) || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1);
  }
  void Add(int x, int y) {
    if (Empty()) { x0 = x1 = x; y0 = y1 = y; return; }
    x0 = std::min(x0, x); x1 = std::max(x1, x);
    y0 = std::min(y0, y); y1 = std::max(y1, y);
  }
  void Add(const Rect& r) {
    if (r.Empty()) return;
    Add(r.x0, r.y0);
    Add(r.x1, r.y1);
  }
};

// A destination rectangle as the animation gives it (x, y, width, height),
// cut to what can show: the scene's one-pixel white frame covers its edge.
Rect Visible(int x, int y, int w, int h) {
  Rect r{std::max(x, 1), std::max(y, 1), std::min(x + w - 1, kScene - 2), std::min(y + h - 1, kScene - 2)};
  return r.Empty() ? Rect{} : r;
}

std::string Show(const Rect& r) {
  if (r.Empty()) return "none";
  std::ostringstream s;
  s << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ")";
  return s.str();
}

// Effect colour -> where it shows in one frame.
using InkMap = std::map<uint32_t, Rect>;

std::string Show(const InkMap& m) {
  std::ostringstream s;
  for (const auto& [c, r] : m) s << "toku" << ((c >> 10) & 31) << "/" << (c & 1023) << " " << Show(r) << "  ";
  return m.empty() ? "no effect" : s.str();
}

// One frame of the scene as the player saw it (the 288 x 288 square).
struct SceneFrame {
  Surface px{kScene, kScene};
  uint32_t At(int x, int y) const { return px.At(x, y); }
  InkMap Inks() const {
    InkMap m;
    for (int y = 1; y < kScene - 1; ++y)
      for (int x = 1; x < kScene - 1; ++x)
        if (IsInk(px.At(x, y))) m[px.At(x, y)].Add(x, y);
    return m;
  }
  Rect Where(uint32_t colour) const {
    Rect r;
    for (int y = 1; y < kScene - 1; ++y)
      for (int x = 1; x < kScene - 1; ++x)
        if (px.At(x, y) == colour) r.Add(x, y);
    return r;
  }
};

// Solid test pictures: each effect picture in its colours, the background a
// colour per row, the enemies one flat shape.
void PaintPictures(Game& g) {
  for (int n = 0; n < 30; ++n) {
    Surface& pic = g.TOKU[n];
    Surface& mask = g.TOKUM[n];
    int cell = pic.w;                      // one colour for the whole picture
    if (n == 15 || n == 16) cell = 100;    // four 100-pixel cells
    if (n == 28 || n == 29) cell = 32;     // digit strip, fire-ball strip
    if (n == 19) cell = pic.w / 2;         // left and right half
    mask.Resize(pic.w, pic.h, 0xFFFFFF);
    for (int y = 0; y < pic.h; ++y)
      for (int x = 0; x < pic.w; ++x)
        pic.At(x, y) = (n == 25 || n == 26) ? Ink(n, y) : Ink(n, x / cell);
  }
  for (int e = 1; e <= 26; ++e) {
    g.EN[e].Fill(kEnemyColour);
    g.ENM[e].Resize(g.EN[e].w, g.EN[e].h, 0xFFFFFF);
  }
  for (Surface& h : g.HAI)
    for (int y = 0; y < h.h; ++y)
      for (int x = 0; x < h.w; ++x) h.At(x, y) = BackgroundRow(y);
  g.BattleBackground = 0;
}

// Records every distinct frame that reaches the screen while `run` runs.
std::vector<SceneFrame> Watch(BattleTest& t, const std::function<void()>& run) {
  Game& g = t.game;
  std::vector<SceneFrame> frames;
  SceneFrame last;
  auto sameAsLast = [&] {
    for (int y = 0; y < kScene; ++y)
      if (std::memcmp(&g.MSCREEN.px[static_cast<size_t>(y + 8) * g.MSCREEN.w + 8], &last.px.px[static_cast<size_t>(y) * kScene],
                      kScene * sizeof(uint32_t)) != 0)
        return false;
    return true;
  };
  auto grab = [&] {
    for (int y = 0; y < kScene; ++y)
      std::memcpy(&last.px.px[static_cast<size_t>(y) * kScene], &g.MSCREEN.px[static_cast<size_t>(y + 8) * g.MSCREEN.w + 8],
                  kScene * sizeof(uint32_t));
  };
  grab();
  auto driver = t.platform.onPoll;
  t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (!sameAsLast()) {
      grab();
      frames.push_back(last);
    }
    if (driver) driver(p);
  };
  run();
  t.platform.onPoll = driver;
  return frames;
}

// Drops repeats that follow each other, and empty frames at both ends.
std::vector<InkMap> Squeeze(const std::vector<InkMap>& in) {
  std::vector<InkMap> out;
  for (const InkMap& m : in)
    if (out.empty() || out.back() != m) out.push_back(m);
  while (!out.empty() && out.back().empty()) out.pop_back();
  if (!out.empty() && out.front().empty()) out.erase(out.begin());
  return out;
}

bool operator!=(const InkMap& a, const InkMap& b) {
  if (a.size() != b.size()) return true;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
    if (ia->first != ib->first || !(ia->second == ib->second)) return true;
  return false;
}

// One picture (or cell) drawn at a rectangle in a frame.
struct Piece {
  uint32_t colour;
  int x, y, w, h;
};
using Plan = std::vector<std::vector<Piece>>;  // the pieces of each frame

InkMap Expected(const std::vector<Piece>& pieces) {
  InkMap m;
  for (const Piece& p : pieces) {
    Rect r = Visible(p.x, p.y, p.w, p.h);
    if (!r.Empty()) m[p.colour].Add(r);
  }
  return m;
}

// Where each effect is meant to draw, frame by frame. The enemy rectangle is
// (ex, ey, ew, eh) as placed for the battle.
Plan PlanOf(int effect, int actor, int ey, int eh) {
  Plan plan;
  auto frame = [&](std::vector<Piece> p) { plan.push_back(std::move(p)); };
  auto square = [](uint32_t c, int x, int y, int side) { return Piece{c, x, y, side, side}; };
  switch (effect) {
    case 1: case 21: case 36: {
      const bool wide = effect != 1;  // the killer wing spreads the same slash wider
      for (int n : {7, 8})
        frame({wide ? Piece{Ink(n), -50, -25, 450, 300} : Piece{Ink(n), 0, 0, 300, 200}});
      break;
    }
    case 2:
      for (int n : {9, 10}) frame({{Ink(n), 50, 0, 200, 300}});
      break;
    case 3:
      for (int i = 0; i <= 20; ++i) {
        int v = -60 + 3 * i, t = 270 - 7 * i;
        frame({{Ink(21), 100 + 3 * v, t + v, 90 - 6 * v, 30 - 2 * v}});
      }
      break;
    case 5:
      for (int n : {15, 16}) frame({square(Ink(n, 0), 50, ey + eh / 2 - 100, 200)});
      break;
    case 6:
      for (int i = 0; i <= 30; ++i) frame({square(Ink(27), 47 + 3 * i, 110, 100 - 2 * (-60 + 3 * i))});
      break;
    case 8:
      for (int i = 0; i < 11; ++i) frame({{Ink(5 + i % 2), 84, 60, 132, 206}});
      break;
    case 10:
      for (int n : {2, 3, 4}) frame({{Ink(n), 0, 0, 180, 265}});
      break;
    case 14:
      for (int i = 0; i < 16; ++i) frame({{Ink(i % 2), 97, 75, 107, 121}});
      break;
    case 20:
      for (int i = 0; i < 11; ++i) frame({{Ink(i % 2), 18, -10, 264, 291}});
      break;
    case 22: case 35:
      for (int n : {11, 12}) frame({square(Ink(n), 0, 0, 300)});
      break;
    case 23:
      for (int i = 0; i < 16; ++i) frame({{Ink(5 + i % 2), 18, -85, 264, 412}});
      break;
    case 26:
      for (int i = 0; i <= 35; ++i) {
        int v = -60 + 3 * i, t = 310 - 6 * i;
        frame({square(Ink(23 + i % 2), 95 + v, t + v, 100 - 2 * v)});
      }
      break;
    case 27: case 37:
      for (int i = 0; i <= 20; ++i) {
        int v = 10 + 5 * i, t = 90 + 4 * i;
        frame({square(Ink(effect == 27 ? 27 : 20), 145 - v, t + 50 - v, 2 * v)});
      }
      break;
    case 28:
      for (int i = 0; i <= 10; ++i) {
        int half = (actor == 0 ? 100 : 150) - (i % 2 == 0 ? 0 : 10);
        frame({square(Ink(17), 150 - half, 132 - half, 2 * half)});
      }
      break;
    case 29:
      // A coin seen edge-on: the width shrinks through 0 and comes back
      // mirrored (the right half then shows on the left).
      for (int i = 0; i <= 30; ++i) {
        const int width = actor == 0 ? 100 - 20 * (i % 10) : 300 - 50 * (i % 12);
        const int y = actor == 0 ? 100 : -20, h = actor == 0 ? 100 : 300;
        const int half = std::abs(width) / 2;
        const uint32_t left = Ink(19, width > 0 ? 0 : 1), right = Ink(19, width > 0 ? 1 : 0);
        if (width == 0) frame({});
        else frame({{left, 150 - half, y, half, h}, {right, 150, y, half, h}});
      }
      break;
    case 33:
      for (int i = 0; i <= 25; ++i) {
        int v = -60 + 4 * i, t = 270 - 7 * i;
        frame({square(Ink(13), 100 + v, t + v, 100 - 2 * v)});
      }
      break;
    case 39: case 41:
      for (int v = 1, f = 0; v <= 250; v += 3, f = (f + 1) % 4) frame({square(Ink(29, f), 144 - v, 144 - v, 2 * v)});
      break;
    default:
      ADD_FAILURE() << "no plan for effect " << effect;
  }
  return plan;
}

struct EffectTest : BattleTest {
  EffectTest() : BattleTest("effect-geometry") {
    platform.onPoll = nullptr;  // nothing to answer: the effects only draw
    PaintPictures(game);
  }
  // Plays an effect on the still scene against enemy e and returns its frames.
  std::vector<SceneFrame> Play(int effect, int e, int actor) {
    Game& g = game;
    PlaceEnemyPicture(g, e);
    DrawBattleScene(g);
    g.MSCREEN.Fill(0);
    BitBlt(g.MSCREEN, 8, 8, kScene, kScene, g.DISPLAY, 0, 0, Rop::SrcCopy);
    return Watch(*this, [&] { PlayBattleEffect(g, effect, e, actor); });
  }
};

std::vector<InkMap> InksOf(const std::vector<SceneFrame>& frames) {
  std::vector<InkMap> out;
  for (const SceneFrame& f : frames) out.push_back(f.Inks());
  return out;
}

TEST(BattleEffectGeometry, EachFrameDrawsItsPictureAtItsRectangle) {
  EffectTest t;
  // Enemy 1 stands at (69, 136), 150 x 144.
  struct Case { int effect, actor; };
  const Case cases[] = {
      {1, 0},  {2, 0},  {3, 0},  {5, 0},  {6, 0},  {8, 0},  {10, 0}, {14, 0}, {20, 1}, {21, 0},
      {22, 0}, {23, 1}, {26, 1}, {27, 1}, {28, 0}, {28, 1}, {29, 0}, {29, 1}, {33, 1}, {35, 1},
      {36, 1}, {37, 1}, {39, 1}, {41, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect) + " actor " + std::to_string(c.actor));
    std::vector<InkMap> seen = Squeeze(InksOf(t.Play(c.effect, 1, c.actor)));
    std::vector<InkMap> want;
    for (const auto& pieces : PlanOf(c.effect, c.actor, 136, 144)) want.push_back(Expected(pieces));
    want = Squeeze(want);
    EXPECT_EQ(seen.size(), want.size()) << "frames with a different picture or place";
    for (size_t i = 0; i < std::min(seen.size(), want.size()); ++i) {
      if (seen[i] != want[i]) {
        ADD_FAILURE() << "frame " << i << ": drawn " << Show(seen[i]) << "\n want " << Show(want[i]);
        break;
      }
    }
  }
}

TEST(BattleEffectGeometry, RandomlyPlacedPicturesStayInTheirArea) {
  EffectTest t;
  struct Case {
    int effect, e, actor;
    uint32_t c0, c1;          // the colours shown by turns (equal when one picture)
    int w, h;                 // the picture's size on the scene
    int xMin, xMax, yMin, yMax;  // where its top-left corner may fall
  };
  // Enemy 1 stands at (69, 136), 150 x 144.
  const Case cases[] = {
      {16, 1, 0, Ink(0), Ink(1), 107, 121, 20, 200, 0, 150},
      {30, 1, 0, Ink(18), Ink(18), 70, 70, 69, 69 + 150 - 70, 136, 136 + 144 - 70},
      {30, 1, 1, Ink(18), Ink(18), 140, 140, 0, 160, 0, 125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect) + " actor " + std::to_string(c.actor));
    std::vector<InkMap> seen = Squeeze(InksOf(t.Play(c.effect, c.e, c.actor)));
    ASSERT_GE(seen.size(), 15u);
    std::set<int> xs;
    for (size_t i = 0; i < seen.size(); ++i) {
      ASSERT_EQ(seen[i].size(), 1u) << "frame " << i << ": " << Show(seen[i]);
      EXPECT_EQ(seen[i].begin()->first, i % 2 == 0 ? c.c0 : c.c1) << "frame " << i;
      const Rect r = seen[i].begin()->second;
      // Some corner inside the area gives exactly what shows.
      bool fits = false;
      for (int y = c.yMin; y <= c.yMax && !fits; ++y)
        for (int x = c.xMin; x <= c.xMax && !fits; ++x) fits = Visible(x, y, c.w, c.h) == r;
      EXPECT_TRUE(fits) << "frame " << i << " shows at " << Show(r);
      xs.insert(r.x0);
    }
    EXPECT_GT(xs.size(), 3u) << "the place is drawn anew";
  }
}

TEST(BattleEffectGeometry, FlashesFillTheSceneOrLightUpTheEnemy) {
  EffectTest t;
  const Rect enemy = Visible(69, 136, 150, 144);  // enemy 1
  struct Case { int effect, actor; std::set<int> colours; };  // colours empty: white silhouette
  const Case cases[] = {{7, 0, {10}}, {9, 0, {10}}, {7, 1, {}}, {38, 1, {}}, {12, 0, {14}}, {13, 1, {}},
                        {32, 0, {9, 10, 11, 12, 13, 14, 15}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect) + " actor " + std::to_string(c.actor));
    std::vector<SceneFrame> frames = t.Play(c.effect, 1, c.actor);
    ASSERT_EQ(frames.size(), 22u) << "eleven flashes, each followed by the plain scene";
    std::set<uint32_t> used;
    for (size_t i = 0; i < frames.size(); ++i) {
      const SceneFrame& f = frames[i];
      if (i % 2 == 1) {
        EXPECT_EQ(f.Where(kEnemyColour), enemy) << "frame " << i << " is the plain scene";
        continue;
      }
      if (c.colours.empty()) {
        EXPECT_EQ(f.Where(0xFFFFFF), enemy) << "frame " << i << ": the enemy as a white shape";
        EXPECT_TRUE(f.Where(kEnemyColour).Empty());
        EXPECT_EQ(f.At(20, 20), BackgroundRow(20));
        continue;
      }
      const uint32_t colour = f.At(1, 1);
      used.insert(colour);
      bool known = false;
      for (int q : c.colours) known |= QbColor(q) == colour;
      EXPECT_TRUE(known) << "frame " << i << " colour " << std::hex << colour;
      EXPECT_EQ(f.Where(colour), Visible(0, 0, kScene, kScene)) << "frame " << i << " fills the scene";
    }
    if (c.colours.size() > 1) {
      EXPECT_GT(used.size(), 1u) << "the colours change";
    }
  }
}

TEST(BattleEffectGeometry, FullScenePicturesScrollUpByFiftyRows) {
  EffectTest t;
  for (int effect : {11, 25, 42}) {
    SCOPED_TRACE(effect);
    const int n = effect == 42 ? 26 : 25;
    std::vector<int> offsets;
    for (const SceneFrame& f : t.Play(effect, 3, 0)) {
      // A scrolled frame shows picture row (offset + r) mod 288 on scene row r,
      // in a column beside the enemy.
      const uint32_t top = f.At(2, 1);
      if (!IsInk(top) || ((top >> 10) & 31) != static_cast<uint32_t>(n)) continue;
      const int offset = (static_cast<int>(top & 1023) - 1 + kScene) % kScene;
      bool whole = true;
      for (int r = 1; r < kScene - 1; ++r)
        whole &= f.At(2, r) == Ink(n, (offset + r) % kScene) && f.At(280, r) == Ink(n, (offset + r) % kScene);
      if (whole) offsets.push_back(offset);
    }
    ASSERT_EQ(offsets.size(), 101u);
    for (size_t i = 0; i < offsets.size(); ++i) ASSERT_EQ(offsets[i], static_cast<int>(50 * (i % 6))) << "frame " << i;
  }
}

TEST(BattleEffectGeometry, TheSlotShowsTwoDigitsAndStopsOnTheDamage) {
  EffectTest t;
  t.game.rng.seed(7);
  std::vector<InkMap> seen = Squeeze(InksOf(t.Play(17, 3, 0)));
  auto digits = [](int tens, int units) {
    return Expected({{Ink(28, tens), 50, 96, 96, 96}, {Ink(28, units), 150, 96, 96, 96}});
  };
  int shown = 0, blank = 0, last = -1;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].empty()) {
      ++blank;
      continue;
    }
    int number = -1;
    for (int n = 0; n <= 99 && number < 0; ++n)
      if (!(seen[i] != digits(n / 10, n % 10))) number = n;
    ASSERT_GE(number, 0) << "frame " << i << ": " << Show(seen[i]);
    ++shown;
    last = number;
  }
  EXPECT_GE(shown, 60);
  EXPECT_GE(blank, 14) << "the last number blinks";
  EXPECT_EQ(last, t.game.StoryFlags[flag::SlotMachineNumber]) << "the damage is the number it stopped on";
}

TEST(BattleEffectGeometry, TheSecondVShineChargesThenRipplesTheEnemy) {
  EffectTest t;
  std::vector<SceneFrame> frames = t.Play(34, 1, 0);
  // The charge: the colour cells of both blades by turns over the enemy's
  // middle, 200 x 200, following the enemy as it bobs (136 - 5, then 136;
  // the enemy is 144 high).
  std::vector<InkMap> want;
  for (int j = 0; j < 52; ++j) {
    const int y = (j % 2 == 0 ? 131 : 136) + 72 - 100;
    want.push_back(Expected({{Ink(15 + j % 2, (j / 2) % 4), 50, y, 200, 200}}));
  }
  std::vector<InkMap> seen;
  size_t k = 0;
  for (; k < frames.size() && seen.size() < want.size(); ++k) seen.push_back(frames[k].Inks());
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_FALSE(seen[i] != want[i]) << "charge frame " << i << ": " << Show(seen[i]);
  // The ripple: the enemy's rows swing sideways, amplitude 1, 6, ... 31,
  // then back down by one to 1.
  std::vector<int> widths;
  for (; k < frames.size(); ++k) {
    Rect r = frames[k].Where(kEnemyColour);
    widths.push_back(r.x1 - r.x0 + 1);
  }
  std::vector<int> wantWidths;
  for (int a = 1; a <= 31; a += 5) wantWidths.push_back(150 + 2 * a);
  for (int a = 30; a >= 1; --a) wantWidths.push_back(150 + 2 * a);
  EXPECT_EQ(widths, wantWidths);
}

// ------------------------------------------------------------ hit shakes

// Which parts of the scene moved during a run: the background up by 5 rows,
// the enemy up by 5 rows.
struct Moved {
  bool background = false, enemy = false;
};

Moved WhatMoved(BattleTest& t, int enemyTop, const std::function<void()>& run) {
  Moved m;
  for (const SceneFrame& f : Watch(t, run)) {
    if (f.At(2, 10) == BackgroundRow(15)) m.background = true;
    const Rect r = f.Where(kEnemyColour);
    if (!r.Empty() && r.y0 == enemyTop - 5) m.enemy = true;
  }
  return m;
}

struct ShakeTest : BattleTest {
  ShakeTest() : BattleTest("effect-shake") {
    PaintPictures(game);
    Hero(900, 30, 20, 10, 10, 5);
  }
  BattleRun Start() {
    BattleRun b = Records(1);  // enemy 1 stands at y 136
    PlaceEnemyPicture(game, 1);
    DrawBattleScene(game);
    BitBlt(game.MSCREEN, 8, 8, kScene, kScene, game.DISPLAY, 0, 0, Rop::SrcCopy);
    return b;
  }
};

TEST(BattleEffectGeometry, AHitShakesTheSideThatWasHurt) {
  ShakeTest t;
  Game& g = t.game;
  struct Case { const char* what; int actor; bool poison; bool background; };
  const Case cases[] = {
      {"the enemy hits the hero: the whole scene jumps", 1, false, true},
      {"the hero hits the enemy: only the enemy bobs", 0, false, false},
      {"poison hurts the hero", 0, true, true},
      {"poison hurts the enemy", 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleRun b = t.Start();
    Moved m;
    if (c.poison) {
      g.Combatants[c.actor].poisonTurns = 5;
      g.Combatants[c.actor].hp = g.Combatants[c.actor].maxHp = 500;
      m = WhatMoved(t, 136, [&] { StatusTick(g, b, c.actor); });
    } else {
      b.actor = static_cast<int16_t>(c.actor);
      b.action = 0;
      b.amount = 3;
      g.Combatants[1].hp = 50;
      m = WhatMoved(t, 136, [&] { DamageStep(g, b); });
    }
    EXPECT_EQ(m.background, c.background);
    EXPECT_TRUE(m.enemy) << "the enemy moves in every shake";
  }
}

// ----------------------------------------------- damage techniques animate

TEST(BattleEffectGeometry, EveryDamageTechniquePlaysItsAnimation) {
  ShakeTest t;
  Game& g = t.game;
  struct Case { int technique, actor, picture; };  // a picture its animation shows
  const Case cases[] = {
      {1, 0, 7},   {2, 0, 9},   {3, 0, 21},  {4, 0, 22},  {5, 0, 15},  {8, 0, 5},   {10, 0, 2},  {11, 0, 25},
      {14, 0, 0},  {16, 0, 0},  {17, 0, 28}, {34, 0, 15}, {20, 1, 0},  {21, 1, 7},  {22, 1, 11}, {23, 1, 5},
      {25, 1, 25}, {35, 1, 11}, {36, 1, 7},  {39, 1, 29}, {40, 1, 22}, {41, 1, 29}, {42, 1, 26},
  };
  std::set<int> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE("technique " + std::to_string(c.technique));
    covered.insert(c.technique);
    BattleRun b = t.Start();
    b.actor = static_cast<int16_t>(c.actor);
    b.action = static_cast<int16_t>(c.technique);
    std::set<int> pictures;
    // Sampled every few milliseconds: enough to see an animation run.
    uint32_t lastLook = 0;
    auto driver = t.platform.onPoll;
    t.platform.onPoll = [&](HeadlessPlatform& p) {
      driver(p);
      if (p.Millis() - lastLook < 4) return;
      lastLook = p.Millis();
      for (int y = 9; y < 8 + kScene - 1; y += 3)
        for (int x = 9; x < 8 + kScene - 1; x += 3)
          if (IsInk(g.MSCREEN.At(x, y))) pictures.insert(static_cast<int>((g.MSCREEN.At(x, y) >> 10) & 31));
    };
    ActionStep(g, b);
    t.platform.onPoll = driver;
    EXPECT_EQ(b.phase, BattlePhase::Damage);
    EXPECT_TRUE(pictures.count(c.picture)) << "no frame of its animation was seen";
  }
  // Every technique of the damage kind is in the list above.
  for (int n = 1; n < kTechniqueRows; ++n)
    if (g.TechniqueData[n][kTechKind] == 0 && !g.TechniqueNames[n].empty()) {
      EXPECT_TRUE(covered.count(n)) << "damage technique " << n << " is not checked";
    }
}

}  // namespace
}  // namespace zv
