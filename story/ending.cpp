// The ending: remembered scenes of the journey, the cast and staff roll with
// the hero walking along the bottom of the screen, THE END, and back to the
// title.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "base/font.h"
#include "base/surface.h"
#include "field/field_step.h"
#include "gfx/field_view.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "map/load_map.h"
#include "menus/save_slots.h"
#include "state/direction.h"
#include "state/game.h"
#include "state/keys.h"
#include "state/story_flags.h"
#include "state/text.h"
#include "story/ending_roll.h"
#include "story/scene_kit.h"
#include "story/story_screens.h"

namespace zv {

using namespace scene;

namespace {

int16_t S(int v) { return static_cast<int16_t>(v); }

// The remembered scenes, in the order they are shown.
void BuildSceneList(Game& g, int16_t list[16]) {
  for (int i = 0; i < 15; ++i) list[i] = S(i);
  list[15] = 0;
  if (g.MinaFlag() == 0) return;
  if (g.StoryFlags[flag::FinalVictoryReached] == 0) {
    list[12] = 13;
    list[13] = 14;
    list[14] = 12;
  } else {
    static const int16_t kPrincess[16] = {0, 18, 6, 5, 3, 16, 17, 7, 8, 9, 19, 20, 13, 14, 1, 0};
    std::copy(kPrincess, kPrincess + 16, list);
    g.StoryFlags[flag::BeastFallen] = flag::beast::PrincessTaken;
    g.StoryFlags[flag::DragonetBeaten] = 0;
    g.StoryFlags[flag::WayAcrossFrozen] = 1;
  }
}

bool ShowsNothing(int scene) { return scene == 0 || scene == 8 || scene == 15; }

// What a remembered scene changes on the map its entry loaded.
// Places that show the princess on the road show the hero in his game.
void TheHeroOnTheRoad(Game& g) {
  if (g.MinaFlag() == 0 && g.ObjectTable[21].sheet == 8) g.ObjectTable[21].sheet = 20;
}
// The walker of the forest paths' scene leaves her own way out of the forest.
void TheForestPathsEmpty(Game& g) { g.Object(4, 24) = 0; }
// He has fled: his passage stands open, and its guardian is gone.
void ThePassageStandsOpen(Game& g) {
  g.Tile(4, 47) = 84;
  g.Object(4, 48) = 0;
}
// The captive princess, tied, sitting on the floor of her cell.
void ThePrincessBound(Game& g) {
  PlaceObject(g, 22, 8, 13, 57, 2);
  g.ObjectTable[22].frame = 4;
}
// The same, with the guard who watches her.
void ThePrincessBoundAndGuarded(Game& g) {
  ThePrincessBound(g);
  PlaceObject(g, 23, 9, 13, 58, 1);
}
// The last battle's hall won: the villain gone, the stairs covered as after
// the last victory.
void TheHallWon(Game& g) {
  g.Object(8, 4) = 0;
  g.Tile(8, 7) = 58;
}

constexpr int16_t kEntryView = INT16_MIN;  // the view the map's ending entry gave

// One remembered scene: the map whose ending entry places most of its
// people, what the scene changes there, the background offset, the view
// (the camera fixed on it unless `roams`) and where the hero stands. By
// default the hero's own sprite is parked off the view.
struct ScenePose {
  int16_t scene, map;
  void (*touch)(Game& g) = nullptr;
  int16_t bgOffsetY = kEntryView;
  int16_t viewX = kEntryView, viewY = kEntryView;
  bool roams = false;
  bool heroAsEntered = false;  // the hero where the map's entry put him
  int16_t heroX = 128, heroY = 320;
  Direction heroFacing = Direction::Down;
  int16_t heroFrame = 0;
};

constexpr ScenePose kScenePoses[] = {
    {.scene = 1, .map = 1},                              // the throne room / the reunion
    {.scene = 2, .map = 2, .touch = TheHeroOnTheRoad},   // ベスタ
    {.scene = 3, .map = 3},                              // ウェスタン
    {.scene = 4, .map = 4},                              // ネバレイス, the chief
    {.scene = 5, .map = 5},                              // リュージョン
    {.scene = 6, .map = 6, .heroAsEntered = true},       // before the cave beast
    {.scene = 7, .map = 9},                              // the abyss in the ruins
    {.scene = 9, .map = 10, .touch = TheHeroOnTheRoad},  // the forest paths
    // her own way out of the forest, on the last path, stepping towards リュージョン
    {.scene = 17, .map = 10, .touch = TheForestPathsEmpty, .viewX = 26, .viewY = -1,
     .heroX = 192, .heroY = 128, .heroFacing = Direction::Right, .heroFrame = 1},
    // a dragon of the ruins
    {.scene = 10, .map = 9, .bgOffsetY = 0, .viewX = 17, .viewY = 35, .heroY = 160, .heroFacing = Direction::Up},
    {.scene = 11, .map = 12},                            // the halls of the dark castle
    // the villain before his passage
    {.scene = 12, .map = 12, .bgOffsetY = 30, .viewX = -1, .viewY = 44, .heroY = 128, .heroFacing = Direction::Up},
    // he has fled: she wakes the sleeping prince, beside him and turned to him
    {.scene = 19, .map = 12, .touch = ThePassageStandsOpen, .bgOffsetY = 30, .viewX = -1, .viewY = 44,
     .heroX = 96, .heroY = 160, .heroFacing = Direction::Left},
    // the captive
    {.scene = 13, .map = 12, .touch = ThePrincessBound, .bgOffsetY = 0, .viewX = 8, .viewY = 53},
    {.scene = 18, .map = 12, .touch = ThePrincessBoundAndGuarded, .bgOffsetY = 0, .viewX = 8, .viewY = 53},
    // the last battle's hall
    {.scene = 14, .map = 12, .bgOffsetY = 30, .viewX = 3, .viewY = 0, .heroY = 128, .heroFacing = Direction::Up},
    // the same hall won: she alone before the throne
    {.scene = 20, .map = 12, .touch = TheHallWon, .bgOffsetY = 30, .viewX = 3, .viewY = 0, .heroY = 160},
    // the couple at home
    {.scene = 16, .map = 5, .viewX = 3, .viewY = 23, .roams = true},
};

// Poses one remembered scene on the field view (into DISPLAY).
void PoseScene(Game& g, int scene) {
  SetHero(g, 128, 320, Direction::Down);
  for (const ScenePose& p : kScenePoses) {
    if (p.scene != scene) continue;
    g.MapNumber = 0;  // every scene enters its map the same way, whatever came before
    LoadMap(g, p.map);
    if (p.touch) p.touch(g);
    if (p.bgOffsetY != kEntryView) g.BgOffsetY = p.bgOffsetY;
    if (p.viewX != kEntryView) SetView(g, p.viewX, p.viewY, !p.roams);
    if (!p.heroAsEntered) SetHero(g, p.heroX, p.heroY, p.heroFacing, p.heroFrame);
  }
  Rebuild(g);
  ComposeFieldView(g);
}

// --- The roll --------------------------------------------------------------

// A form-B enemy picture scaled into a box, centred on (cx, cy).
void EnemyPicture(Game& g, int enemy, int cx, int cy, int box) {
  if (enemy < 1 || enemy >= static_cast<int>(g.EN.size())) return;
  const Surface& pic = g.EN[enemy];
  const Surface& mask = g.ENM[enemy];
  if (pic.Empty() || mask.Empty()) return;
  const int side = std::max(pic.w, pic.h);
  const int w = pic.w * box / side, h = pic.h * box / side;
  const int x = cx - w / 2, y = cy - h / 2;
  StretchBlt(g.MSCREEN, x, y, w, h, g.ENM[enemy], 0, 0, mask.w, mask.h, Rop::SrcPaint);
  StretchBlt(g.MSCREEN, x, y, w, h, pic, 0, 0, pic.w, pic.h, Rop::SrcAnd);
}

// A form-A sprite cell drawn on the screen, scaled by `scale`.
void SpriteOnScreen(Game& g, int sheet, int col, int row, int x, int y, int scale = 1) {
  if (sheet < 0 || sheet >= static_cast<int>(g.PL.size())) return;
  const int s = 32 * scale;
  StretchBlt(g.MSCREEN, x, y, s, s, g.PLM[sheet], 32 * col, 32 * row, 32, 32, Rop::SrcAnd);
  StretchBlt(g.MSCREEN, x, y, s, s, g.PL[sheet], 32 * col, 32 * row, 32, 32, Rop::SrcInvert);
}

// Where the roll's pictures stand: the cast's sprites, twice their size;
// the enemies' pictures, centred in boxes (150 px for the villain and his
// demon, 130 px for the guardians); the people's sprites. Names start right
// of them.
constexpr int kCastX = 200, kPictureX = 215, kVillainBox = 150, kGuardianBox = 130, kPeopleX = 250;
constexpr int kGap = 6;

// The band along the bottom of the screen where the hero walks.
constexpr int kBandTop = 330;

void DrawPage(Game& g, int page, int slide) {
  for (const RollText& t : RollPage(g, page)) {
    const RollSpot spot = RollPlace(g, t);
    DrawText(g, g.MSCREEN, t.text, spot.size, t.colour, spot.x, t.y);
  }
  // Who is named on the page comes in from the left edge; `slide` runs 0..1000.
  auto in = [&](int x) { return -150 + (x + 150) * slide / 1000; };
  const bool mina = g.MinaFlag() != 0;
  switch (page) {
    case 1:
      SpriteOnScreen(g, mina ? 8 : 20, 0, 0, in(kCastX), 66, 2);
      SpriteOnScreen(g, mina ? 20 : 8, 0, 0, in(kCastX), 166, 2);
      break;
    case 2:
      EnemyPicture(g, 21, in(80), 150, kVillainBox);
      EnemyPicture(g, 22, in(kPictureX), 150, kVillainBox);
      break;
    case 3:
      EnemyPicture(g, 16, in(80), 80, kGuardianBox);
      EnemyPicture(g, 20, in(kPictureX), 80, kGuardianBox);
      EnemyPicture(g, 18, in(80), 220, kGuardianBox);
      EnemyPicture(g, 19, in(kPictureX), 220, kGuardianBox);
      break;
    case 6: {
      static const int kSheets[6] = {7, 26, 13, 24, 5, 1};
      for (int i = 0; i < 6; ++i) SpriteOnScreen(g, kSheets[i], 0, 0, in(kPeopleX), 16 + 50 * i);
      break;
    }
    case 7: {
      static const int kSheets[3] = {17, 23, 21};
      for (int i = 0; i < 3; ++i) SpriteOnScreen(g, kSheets[i], 0, 0, in(kPeopleX), 28 + 70 * i);
      break;
    }
    default:
      break;
  }
}

// One page of the roll: drawn, then held while the hero (and the princess
// in her game) walks across the band from right to left; the page turns
// when they are gone.
void PlayPage(Game& g, int page) {
  const bool mina = g.MinaFlag() != 0;
  const bool withFriend = g.StoryFlags[flag::Trials] == flag::trials::StrangerBeaten && page == 7;
  const int leadSheet = mina ? 8 : 20, followSheet = mina ? 20 : 8;
  const bool pair = mina || g.StoryFlags[flag::PrincessRescued] != 0;  // she walks with him once rescued
  const int last = pair ? -80 : -40;
  int x = 473;
  // Once the page has slid in it stays as it is: it is kept, and each frame
  // only the rows the walkers were drawn on last time are put back from it.
  Surface still;
  int walkTop = 0, walkBottom = 0;
  uint64_t shown = 0;
  for (int pass = 0; x > last; ++pass) {
    const int slide = std::min(1000, pass * 25);
    if (slide < 1000 || still.Empty()) {
      g.MSCREEN.Fill(0);
      DrawPage(g, page, slide);
      if (slide == 1000) still = g.MSCREEN;
    } else if (g.MSCREEN.version != shown) {
      CopyRect(g.MSCREEN, 0, 0, still.w, still.h, still, 0, 0);  // something else drew meanwhile
    } else {
      CopyRect(g.MSCREEN, 0, walkTop, still.w, walkBottom - walkTop, still, 0, walkTop);
    }
    const int frame = (pass / 5) % 4 == 1 ? 1 : (pass / 5) % 4 == 3 ? 2 : 0;
    SpriteOnScreen(g, leadSheet, frame, 2, x, kBandTop);
    walkTop = kBandTop;
    walkBottom = kBandTop + 32;
    if (pair) SpriteOnScreen(g, followSheet, frame, 2, x + 40, kBandTop);
    if (withFriend) {
      const int y = kBandTop - 40 - (pass / 8) % 4;
      SpriteOnScreen(g, 21, 2, 2, x + 20, y);
      walkTop = std::min(walkTop, y);
    }
    shown = g.MSCREEN.version;
    x -= 2;
    WaitMs(g, 20);
  }
}

}  // namespace

RollSpot RollPlace(Game& g, const RollText& t) {
  constexpr int kMargin = 4, kSmallest = 15;
  const int right = g.MSCREEN.w - kMargin;
  // A centred name counts its full-width letters in Japanese; another
  // language's letters have widths of their own.
  const int place = t.centre && !Japanese(g) ? t.centre - g.font.TextWidth(t.text, t.size) / 2 : t.x;
  for (int size = t.size;; --size) {
    const int x = std::max(t.left, std::min(place, right - g.font.TextWidth(t.text, size)));
    if (x + g.font.TextWidth(t.text, size) <= right || size <= kSmallest) return {x, size};
  }
}

std::vector<RollText> RollPage(const Game& g, int page) {
  std::vector<RollText> out;
  int left = 0;  // names start right of the page's pictures
  auto add = [&](const std::string& s, int y, int x, int size, int colour) {
    out.push_back({s, y, x, size, colour, left});
  };
  const bool mina = g.MinaFlag() != 0;
  switch (page) {
    case 0: add(Tr(g, "credits.title", "ＣＡＳＴ"), 149, 120, 80, 11); break;
    case 1:
      left = kCastX + 2 * 32 + kGap;
      add(mina ? Tr(g, "name.person", "ミナ") : g.HeroName, 80, 300, 30, 15);
      add(mina ? g.HeroName : Tr(g, "name.person", "ミナ"), 180, 300, 30, 15);
      break;
    case 2:
      left = kPictureX + kVillainBox / 2 + kGap;
      add(g.EnemyNames[21], 80, 300, 30, 15);
      add(g.EnemyNames[22], 180, 300, 30, 15);
      break;
    case 3: {
      static const int kBosses[4] = {16, 20, 18, 19};
      left = kPictureX + kGuardianBox / 2 + kGap;
      for (int i = 0; i < 4; ++i) add(g.EnemyNames[kBosses[i]], 30 + 70 * i, 300, 30, 15);
      break;
    }
    case 4:
    case 5:
      for (int i = 0; i < 8; ++i) {
        int enemy = (page == 4 ? 1 : 9) + i;
        if (page == 5 && i == 7) enemy = 17;
        const std::string& name = g.EnemyNames[enemy];
        const int chars = static_cast<int>(Utf8ToU32(name).size());
        add(name, 20 + 35 * i, 250 - (15 * chars) / 2, 30, 15);
        out.back().centre = 250;
      }
      break;
    case 6: {
      static const char* kPeople[6] = {"ウォルゼン王", "村長", "ノラ", "ミミ", "城の兵士", "町・村の人々"};
      left = kPeopleX + 32 + kGap;
      for (int i = 0; i < 6; ++i) add(Tr(g, "credits", kPeople[i]), 20 + 50 * i, 300, 25, 15);
      break;
    }
    case 7: {
      static const char* kPeople[3] = {"ウェイラ", "シャム", "アーク"};
      left = kPeopleX + 32 + kGap;
      for (int i = 0; i < 3; ++i) add(Tr(g, "credits", kPeople[i]), 30 + 70 * i, 300, 30, 15);
      break;
    }
    case 8: add(Tr(g, "credits.title", "ＳＴＡＦＦ"), 149, 100, 80, 11); break;
    case 9:
      add(Tr(g, "credits", "ストーリー"), 90, 300, 30, 11);
      add(Tr(g, "credits", "柚木ハルト"), 150, 300, 30, 15);
      break;
    case 10:
      add(Tr(g, "credits", "プログラム"), 30, 300, 30, 11);
      add(Tr(g, "credits", "鳴海ソウタ"), 90, 300, 30, 15);
      add(Tr(g, "credits", "グラフィック"), 170, 300, 30, 11);
      add(Tr(g, "credits", "桐生アオイ"), 220, 300, 30, 15);
      break;
    case 11:
      add(Tr(g, "credits", "キャラクター"), 30, 300, 30, 11);
      add(Tr(g, "credits", "桐生アオイ"), 90, 300, 30, 15);
      add(Tr(g, "credits", "効果音"), 170, 300, 30, 11);
      add(Tr(g, "credits", "日向リク"), 220, 300, 20, 15);
      add(Tr(g, "credits", "鳴海ソウタ"), 250, 300, 20, 15);
      add(Tr(g, "credits", "ＴＯＲＶＥＬ音響部"), 280, 300, 20, 15);
      break;
    case 12:
    case 13: {
      static const char* kMusic[2][6] = {
          {"作曲・編曲", "　朝霧ミサキ", "　灰原ジン", "打ち込み", "　灰原ジン", "　日向リク"},
          {"音色調整", "　日向リク", "演奏データ", "　朝霧ミサキ", "監修", "　森下ケイ"},
      };
      add(Tr(g, "credits", "音楽"), 10, 300, 30, 11);
      for (int i = 0; i < 6; ++i) add(Tr(g, "credits", kMusic[page - 12][i]), 60 + 30 * i, 300, 20, 15);
      break;
    }
    case 14:
      add(Tr(g, "credits", "アドバイザー"), 90, 300, 30, 11);
      add(Tr(g, "credits", "森下ケイ"), 150, 300, 30, 15);
      break;
    case 15: add(Tr(g, "credits", "制作・著作　ＴＯＲＶＥＬ"), 180, 2, 30, 11); break;
    case 16: add(Tr(g, "credits.title", "ＴＨＥ　ＥＮＤ"), 170, 20, 80, 14); break;
    default: break;
  }
  return out;
}

void EndingScene(Game& g) {
  g.Waiting = {WaitKind::Scene, "ending", -1, 0};

  // 1. Set-up.
  ShowFrameWindows(g, false);
  if (g.DISPLAY.w != 473 || g.DISPLAY.h != 417) g.DISPLAY.Resize(473, 417);
  g.MSCREEN.Fill(0);
  g.DISPLAY.Fill(0);
  g.MASTER.Fill(0);
  for (int f : {flag::RuinsChest3, flag::RuinsSwordChest, flag::RuinsArmourChest, flag::BeastFallen,
                flag::RuinsDragon1Beaten, flag::VillainDuelWon, flag::WayAcrossFrozen})
    g.StoryFlags[f] = 0;
  g.ForestProgress() = 0;
  g.BgPictureOfMap[12] = 3;
  int16_t list[16];
  BuildSceneList(g, list);
  PlayBgm(g, bgm::Ending);

  // 2. Remembered scenes.
  for (int i = 0; i < 16; ++i) {
    g.Waiting.text = "ending scene " + std::to_string(list[i]);
    if (!ShowsNothing(list[i])) {
      PoseScene(g, list[i]);
      g.MSCREEN.Fill(0);
      ScreenTransition(g, 25);
    }
    for (int pass = 0; pass < 40; ++pass) WaitMs(g, 20);
    ScreenTransition(g, 2);
    g.DISPLAY.Fill(0);
    g.MSCREEN.Fill(0);
  }

  // 3. The roll.
  for (int page = 0; page <= 16; ++page) {
    g.Waiting.text = "roll page " + std::to_string(page);
    PlayPage(g, page);
  }

  // 4. THE END, until a key.
  g.MSCREEN.Fill(0);
  DrawText(g, g.MSCREEN, Tr(g, "credits.title", "ＴＨＥ　ＥＮＤ"), 50, 14, 105, 170);
  g.KeyFlags[key::Cancel] = g.KeyFlags[key::Confirm] = 0;
  g.Waiting = {WaitKind::Scene, "the end", -1, 0, true};
  while (g.KeyFlags[key::Confirm] == 0 && g.KeyFlags[key::Cancel] == 0) WaitMs(g, 10);
  g.KeyFlags[key::Cancel] = g.KeyFlags[key::Confirm] = 0;
  g.Waiting = {WaitKind::Scene, "ending", -1, 0};

  // 5.
  StopMidi(g);
  ScreenTransition(g, 2);
  SaveSlot(g, 10);
  g.GameState = StateTitle;
}

}  // namespace zv
