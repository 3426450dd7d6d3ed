// The scripted scenes of the story, each the handler of one game state: it
// plays the whole scene on the field view and returns after storing the
// state that follows.
#include <algorithm>

#include "audio/audio.h"
#include "base/surface.h"
#include "field/field_step.h"
#include "gfx/field_view.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "map/load_map.h"
#include "state/direction.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"
#include "story/scene_kit.h"
#include "story/story_screens.h"

namespace zv {

using namespace scene;

namespace {

void Begin(Game& g, const char* name) { g.Waiting = {WaitKind::Scene, name, -1, 0}; }

void ClearMotion(Game& g) {
  for (int16_t& m : g.Motion) m = 0;
}


void TurnObject(Game& g, int index, int facing, int frame) {
  g.ObjectTable[index].facing = static_cast<int16_t>(facing);
  g.ObjectTable[index].frame = static_cast<int16_t>(frame);
  Rebuild(g);
  ComposeFieldView(g);
}

// The princess beside the throne walks out of the east door of the throne
// room (31, 34): two cells right along the dais, down the aisle beside the
// carpet to the door's row, then right through the door and out of the view.
// For the walk she is the opening's actor; her place on the map is empty.
void PrincessLeavesTheThroneRoom(Game& g) {
  MapObject& o = g.ObjectTable[21];
  if (g.Object(o.x, o.y) != 21) return;
  int x = 32 * (o.x - g.ViewX - 1), y = 32 * (o.y - g.ViewY - 1);
  g.Object(o.x, o.y) = 0;
  Rebuild(g);
  g.ActorWithPrincess() = 1;
  struct Leg { int dx, dy, cells, facing; };
  static const Leg kLegs[] = {{1, 0, 2, 3}, {0, 1, 5, 0}, {1, 0, 2, 3}};
  int walked = 0;
  for (const Leg& leg : kLegs) {
    for (int pass = 0; pass < 8 * leg.cells; ++pass, ++walked) {
      x += 4 * leg.dx;
      y += 4 * leg.dy;
      const int step = (walked / 4) % 4;  // the feet: 0, 1, 0, 2
      SetActor(g, x, y, step == 1 ? 1 : step == 3 ? 2 : 0, leg.facing);
      Frame(g);
    }
  }
  HideActor(g);
  g.ActorWithPrincess() = 0;
  ComposeFieldView(g);
}

}  // namespace

// ---------------------------------------------------------------------------
// The opening: the hero visits his betrothed, shows off with a rock, and is
// sent to the cave.

namespace {

// 0, 10: from a black screen to the throne room, where the hero has come to
// visit his betrothed.
void TheHeroArrivesAtTheCastle(Game& g) {
  const std::string& name = g.HeroName;
  g.MSCREEN.Fill(0);
  g.DISPLAY.Fill(0);
  g.MASTER.Fill(0);
  ShowFrameWindows(g, true);
  HideActor(g);
  WaitMs(g, 20);
  LoadMap(g, 1);
  Say(g, Tr(g, "scene", "B{hero}Wは、許嫁である王女BミナWがいるBウォルゼン城Wへ遊びにやって来た。", {{"hero", name}}));
  Reveal(g);
}

// 11: up the carpet to the king and the princess; he asks her out to the
// rear garden.
void GreetingsInTheThroneRoom(Game& g) {
  const std::string& name = g.HeroName;
  Walk(g, Direction::Up, [&] { return g.HeroPxY <= 160; });
  g.HeroFacing = FacingRow(Direction::Up);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s{hero}s&よう！", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s王s&おお、{hero}王子、よく来てくれたのう。ゆっくりしていくがよい。", {{"hero", name}}));
  Say(g, Tr(g, "scene", "sミナs&あら、来てたの。"));
  Say(g, Tr(g, "scene", "s{hero}s&ミナ、ちょっと見せたいものがあるんだ。裏庭まで来てくれよ。", {{"hero", g.HeroName}}));
  TurnObject(g, 21, 2, 3);
  Say(g, Tr(g, "scene", "sミナs&見せたいもの？何よ、それ。"));
  WaitMs(g, 20);
}

// 15: the rear garden and its rock.
void TheRockInTheRearGarden(Game& g) {
  ScreenTransition(g, 0);
  SetView(g, 35, 2, true);
  SetHero(g, 128, 160, Direction::Up);
  SetActor(g, 112, 106, 0);
  Reveal(g);
  Say(g, Tr(g, "scene", "s{hero}s&見てな！", {{"hero", g.HeroName}}));
  g.HeroFacing = FacingRow(Direction::Up);
  g.HeroFrame = 1;
  ComposeFieldView(g);
  WaitMs(g, 20);
}

// 16: the push. Nothing gives for fifty passes, then the rock creeps up.
void TheHeroPushesTheRock(Game& g) {
  for (int pass = 1; g.SceneActorY > 49; ++pass) {
    g.HeroFrame = static_cast<int16_t>(((pass - 1) / 4) % 2 == 0 ? 1 : 2);
    if (pass > 50) {
      --g.HeroPxY;
      --g.SceneActorY;
      if (pass % 2 == 0) PlaySe(g, se::Grind);
    }
    Frame(g);
  }
  g.HeroFrame = 0;
  ComposeFieldView(g);
}

// 17-19: she is not impressed, and sends him after the beast of the cave.
void SheSendsHimToTheCave(Game& g) {
  Say(g, Tr(g, "scene", "s{hero}s&ふうっ・・・。どうだ！すごいだろ！", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&毎日、修行してるからな。これくらい軽いもんさ。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sミナs&く～だらない。"));
  PlayBgm(g, bgm::CaveAndRuins);
  Say(g, Tr(g, "scene", "s{hero}s&く、くだらないって・・・。", {{"hero", g.HeroName}}));
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 188; });
  g.HeroFacing = FacingRow(Direction::Left);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sミナs&そんなに力が余ってるなら、洞窟の魔物でも退治してきたら？"));
  Say(g, Tr(g, "scene", "sミナs&青い毛の魔物が洞窟に住みついて、東への道をふさいでるんですって。みんな困ってるのよ。"));
  Say(g, Tr(g, "scene", "sミナs&洞窟は、Bベスタの町WからB東Wにあるわ。"));
  Say(g, Tr(g, "scene", "s{hero}s&よーし、まかせとけ！そんな魔物、おれがやっつけてやる！", {{"hero", g.HeroName}}));
}

// 20-21: the next morning in the throne room the king lets him go.
void TheMorningOfTheDeparture(Game& g) {
  const std::string& name = g.HeroName;
  ScreenTransition(g, 0);
  StopMidi(g);
  Say(g, Tr(g, "scene", "そして、次の日・・・・・"));
  PlayBgm(g, bgm::TownAndCastle);
  g.BgOffsetX = 0;
  g.BgOffsetY = 100;
  g.ViewX = 21;
  g.ViewY = 26;
  g.CameraMinX = 17; g.CameraMinY = 17; g.CameraMaxX = 25; g.CameraMaxY = 35;
  g.LayerOffsetX = g.LayerOffsetY = 32;
  SetHero(g, 128, 160, Direction::Up);
  HideActor(g);
  g.ObjectTable[21].facing = g.ObjectTable[21].frame = 0;
  Rebuild(g);
  Reveal(g);
  Say(g, Tr(g, "scene", "s王s&{hero}王子、本当に洞窟へ行くつもりか？あの魔物は、兵士たちでも歯が立たなかったのじゃぞ。", {{"hero", name}}));
  Say(g, Tr(g, "scene", "s{hero}s&大丈夫！小さい頃から、B{specialty}Wの修行をしてたから。それに、その魔物がいるせいで困っている人がいるんだろ？", {{"hero", name}, {"specialty", SpecialtyName(g)}}));
  Say(g, Tr(g, "scene", "s王s&うむ・・・。そこまで言うのなら、止めはせん。"));
  Say(g, Tr(g, "scene", "s王s&城の1階に宝物庫がある。中の宝は、好きに持って行くがよい。きっと役に立つじゃろう。"));
  Say(g, Tr(g, "scene", "s王s&気をつけて行くのじゃぞ。"));
  Say(g, Tr(g, "scene", "sミナs&ま、せいぜい頑張ってね。"));
}

// The princess the opening placed beside the throne and in the rear garden
// was only there for the scene: from now on she is in her own room, where
// the castle's people put her, and nobody else stands in for her. She goes
// there the way people go: off her place and out of the throne room's east
// door, before the player takes over.
void ThePrincessGoesToHerRoom(Game& g) {
  PrincessLeavesTheThroneRoom(g);
  const MapObject& garden = g.ObjectTable[22];
  if (g.Object(garden.x, garden.y) == 22) g.Object(garden.x, garden.y) = 0;
  Rebuild(g);
}

}  // namespace

void OpeningScene(Game& g) {
  Begin(g, "opening");
  TheHeroArrivesAtTheCastle(g);
  GreetingsInTheThroneRoom(g);
  TheRockInTheRearGarden(g);
  TheHeroPushesTheRock(g);
  SheSendsHimToTheCave(g);
  TheMorningOfTheDeparture(g);
  ThePrincessGoesToHerRoom(g);

  // 22: over to the player.
  DrawStatusPanel(g);
  ClearMotion(g);
  g.GameState = StateField;
}

// ---------------------------------------------------------------------------
// The princess in the villain's castle: she is threatened, struck, and frees
// herself. The player takes her from here.

namespace {

// 0: the princess sits bound in the villain's cell, the villain before her.
void SheWakesBoundInHisCell(Game& g) {
  g.HeroFacing = FacingRow(Direction::Left);
  g.HeroFrame = 4;
  SetActor(g, 128, 128, 3);
  g.MinaFlag() = 1;
  LoadMap(g, 12);
  g.BgOffsetX = 0;
  g.BgOffsetY = 0;
  SetView(g, 8, 53, true);
  g.MapNumber = 12;
  g.HeroPxX = 128;
  g.HeroPxY = 96;
  g.HeroFacing = FacingRow(Direction::Left);
  g.HeroFrame = 4;  // the loader stood her up; she sits bound
  g.StoryFlags[flag::CaptivitySeen] = 1;
  Rebuild(g);
  ComposeFieldView(g);
  WaitMs(g, 20);
}

// 5: the argument: she defies him, he strikes her and she faints.
void TheVillainThreatensHer(Game& g) {
  const std::string& name = g.HeroName;
  Say(g, Tr(g, "scene", "sバンブレーガs&フッフッフ・・・。お目覚めかな、姫君。"));
  Say(g, Tr(g, "scene", "sミナs&ちょっと、あんた誰よ！ここはどこなの！？"));
  g.SceneActorCol = 1;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sバンブレーガs&ここはBネバレイスW、我が城の牢だ。私はこの城の主、バンブレーガ。"));
  Say(g, Tr(g, "scene", "sミナs&お父様の城を襲ったのは、あんたね！"));
  Say(g, Tr(g, "scene", "sバンブレーガs&いかにも。ウォルゼン城の兵など、私の敵ではなかったわ。"));
  g.SceneActorCol = 4;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sバンブレーガs&そして姫、おまえには私の花嫁になってもらう。"));
  Say(g, Tr(g, "scene", "sミナs&じょ、冗談じゃないわよ！誰があんたなんかと！"));
  Say(g, Tr(g, "scene", "sミナs&{initial}・・・{hero}が、黙ってないわよ。私を助けて、あんたを倒すんだから。", {{"initial", FirstChar(name)}, {"hero", name}}));
  g.SceneActorCol = 1;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sバンブレーガs&あの小僧か。来たところで、返り討ちにしてくれるわ。"));
  Say(g, Tr(g, "scene", "sミナs&あんたなんか、あいつにかかれば一発なんだから！この、人さらい！"));
  g.SceneActorCol = 4;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sバンブレーガs&うるさい！！"));
  Flash(g);
  g.HeroFacing = FacingRow(Direction::Down);  // she faints
  ComposeFieldView(g);
  WaitMs(g, 300);
  g.SceneActorCol = 1;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sバンブレーガs&・・・フン。しばらく、そこで頭を冷やしているがいい。"));
}

// 6: he leaves.
void HeLeavesHerThere(Game& g) {
  g.SceneActorCol = 0;
  MoveActor(g, 0, 3, [&] { return g.SceneActorY > 319; });
  StopMidi(g);
}

// 7-9: alone, she tugs at the ropes until they give, and steps down free.
void SheFreesHerself(Game& g) {
  const std::string& name = g.HeroName;
  WaitMs(g, 500);
  g.HeroFacing = FacingRow(Direction::Left);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sミナs&う・・・ん・・・。"));
  Say(g, Tr(g, "scene", "sミナs&{hero}・・・。", {{"hero", name}}));
  Say(g, Tr(g, "scene", "sミナs&ううん、あいつが来るのを待ってなんかいられないわ。自分で何とかしなくちゃ！"));
  g.HeroFacing = FacingRow(Direction::Up);  // tugging at the ropes
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sミナs&ん～～～っ！こ、このっ・・・！"));
  Rumble(g, se::Grind, 8, 60);
  PlaySe(g, se::Open);
  WaitMs(g, 300);
  g.HeroFrame = 0;
  g.HeroFacing = FacingRow(Direction::Down);
  Walk(g, Direction::Down, [&] { return g.HeroPxY > 96; });
  Say(g, Tr(g, "scene", "sミナs&あ！と・・・取れた、取れたわー！今のうちに！"));
}

}  // namespace

void CaptivityScene(Game& g) {
  Begin(g, "captivity");
  SheWakesBoundInHisCell(g);
  TheVillainThreatensHer(g);
  HeLeavesHerThere(g);
  SheFreesHerself(g);

  // 11: over to the player.
  DrawStatusPanel(g);
  ClearMotion(g);
  g.GameState = StateField;
  PlayBgm(g, bgm::Villain);
}

// ---------------------------------------------------------------------------
// After the cave beast: the stranger who finds it dead, the night on the
// terrace, and the princess carried off.

namespace {

// 0-6: the hero stands over the beast in its lair, arm raised, and sets off home.
void TheBeastIsBeaten(Game& g) {
  SetActor(g, 128, 288, 3);
  ClearMotion(g);
  PlaceObject(g, 1, 10, 3, 7, 1);  // the beast lies where it fell
  Rebuild(g);
  g.HeroFacing = FacingRow(Direction::Up);
  g.HeroFrame = 3;  // arm raised
  Reveal(g);
  PlayBgm(g, bgm::Victory);
  Say(g, Tr(g, "scene", "s{hero}s&や・・やったぞ！ミナもこれで認める。早いとこ戻るか。", {{"hero", g.HeroName}}));
  g.HeroFrame = 0;
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 257; });
}

// 30-35: further down the passage, someone comes the other way.
void SomeoneComesUpThePassage(Game& g) {
  SetView(g, g.ViewX, 20, true);
  SetHero(g, 128, -32, Direction::Down);
  SetActor(g, 128, 288, 1);
  ComposeFieldView(g);
  for (int pass = 0; pass < 2000; ++pass) {
    bool heroDone = g.MotionPhase() == 0 && g.HeroPxY >= 64;
    if (!heroDone) {
      if (g.MotionPhase() == 0) g.RequestedDirection() = StepCode(Direction::Down);
      FieldStep(g);
    } else {
      ComposeFieldView(g);
    }
    bool actorDone = g.SceneActorY <= g.HeroPxY + 64;
    if (!actorDone) g.SceneActorY -= 3;
    WaitMs(g, 20);
    if (heroDone && actorDone) break;
  }
  g.MotionPhase() = 0;
  StopMidi(g);
  Say(g, Tr(g, "scene", "s{hero}s&何だ？", {{"hero", g.HeroName}}));
}

// The hero steps aside, the stranger goes by towards the lair, and the hero
// turns back after him.
void TheStrangerGoesBy(Game& g) {
  WalkCells(g, Direction::Right, 1);
  g.HeroFacing = FacingRow(Direction::Left);
  ComposeFieldView(g);
  MoveActor(g, 0, -3, [&] { return g.SceneActorY < -40; });
  WaitMs(g, 300);
  Say(g, Tr(g, "scene", "s{hero}s&・・・・・・。", {{"hero", g.HeroName}}));
  WalkCells(g, Direction::Left, 1);
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 257; });
  SetView(g, g.ViewX, 2, true);
  SetActor(g, 128, 288, 1);
  ComposeFieldView(g);
}

// 8-9, 40-41: the stranger at the lair swears revenge for his beast and
// walks away; the beast counts as fallen for good.
void TheStrangerMournsTheBeast(Game& g) {
  MoveActor(g, 0, -3, [&] { return g.SceneActorY <= 160; });
  g.SceneActorY = 160;
  ComposeFieldView(g);
  PlayBgm(g, bgm::Villain);
  Say(g, Tr(g, "scene", "s？？？？s&・・・・・・。"));
  Say(g, Tr(g, "scene", "s？？？？s&ライオネッド・・・。まさか、おまえがやられるとはな・・・。"));
  Say(g, Tr(g, "scene", "s？？？？s&人間どもめ・・・。よくも、私のライオネッドを・・・。"));
  g.SceneActorCol = 5;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s？？？？s&この恨み、必ず晴らしてくれる・・・！"));
  g.SceneActorCol = 0;
  MoveActor(g, 0, 3, [&] { return g.SceneActorY >= 192; });
  ScreenTransition(g, 0);
  StopMidi(g);
  HideActor(g);
  g.StoryFlags[flag::BeastFallen] = flag::beast::PrincessTaken;
}

// 10: the celebration, and the princess alone on the terrace the night before
// the hero goes home.
void TheLastNightAtTheCastle(Game& g) {
  const std::string& name = g.HeroName;
  Say(g, Tr(g, "scene", "魔物を倒したB{hero}Wは、Bウォルゼン城Wで盛大な祝福を受けた。", {{"hero", name}}));
  Say(g, Tr(g, "scene", "その知らせは、たちまち各地へと広まり・・・遠くBネバレイスWの地にいる、ある者の耳にも届いていた・・・。"));
  LoadMap(g, 1);
  Say(g, Tr(g, "scene", "そして、{hero}が国へ帰る前の晩・・・・・", {{"hero", name}}));
  Reveal(g);
  Say(g, Tr(g, "scene", "sミナs&・・・・・・。"));
  Say(g, Tr(g, "scene", "sミナs&明日には、{hero}も帰っちゃうのか・・・。", {{"hero", name}}));
  Say(g, Tr(g, "scene", "sミナs&・・・べ、別に、寂しくなんかないけど。"));
  SetHero(g, 128, 224, Direction::Up);
  ComposeFieldView(g);
  WaitMs(g, 20);
}

// 11-12: the hero teases her until a scream comes from below.
void TheHeroTeasesThePrincess(Game& g) {
  Walk(g, Direction::Up, [&] { return g.HeroPxY <= 128; });
  Say(g, Tr(g, "scene", "s{hero}s&何やってんだ、こんな所で。", {{"hero", g.HeroName}}));
  TurnObject(g, 21, 0, 0);
  Say(g, Tr(g, "scene", "sミナs&きゃっ！な、何よ、いきなり！"));
  Say(g, Tr(g, "scene", "s{hero}s&ははーん、さてはおれが帰るのが寂しいんだな？", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sミナs&ば、ばっかじゃないの！？だ、誰があんたなんか・・・。"));
  StopMidi(g);
  Rumble(g, se::HeroHurt, 12, 50);
  Say(g, Tr(g, "scene", "s兵士s&うわあああっ！！"));
  Say(g, Tr(g, "scene", "s{hero}s&何だ！？下が騒がしいな・・・。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&見てくる。L", {{"hero", g.HeroName}}));
}

// 13-19: the villain takes shape beside the hero and names himself.
void TheVillainAppears(Game& g) {
  g.HeroFacing = FacingRow(Direction::Down);
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 192; });
  PlayBgm(g, bgm::Villain);
  // He takes shape beside the hero, growing out of a point.
  g.ActorGrowing() = 1;
  SetActor(g, 160 + 32, 192 + 32, 2, 2);
  for (int s = 2; s <= 32; s += 2) {
    g.SceneActorRow = static_cast<int16_t>(s);
    Frame(g);
  }
  g.ActorGrowing() = 0;
  SetActor(g, 160, 192, 2);
  g.HeroFacing = FacingRow(Direction::Right);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sバンブレーガs&フッフッフ・・・。"));
  Say(g, Tr(g, "scene", "s{hero}s&だ、誰だ！？", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sバンブレーガs&私は、バンブレーガ。おまえが倒したライオネッドの主だ。"));
  Say(g, Tr(g, "scene", "s{hero}s&ライオネッドの・・・主！？", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sバンブレーガs&洞窟では世話になったな。礼をさせてもらおう。"));
  g.SceneActorCol = 4;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sバンブレーガs&これでもくらえ！！"));
}

// His blow knocks the hero back, shaking, down to his last hit point.
void TheHeroIsStruckDown(Game& g) {
  Flash(g);
  g.HeroFacing = FacingRow(Direction::Right);
  g.HeroFrame = 3;  // thrown back
  for (int pass = 0; pass < 100 && g.HeroPxX > 64; ++pass) {
    g.HeroPxX = static_cast<int16_t>(std::max(64, g.HeroPxX - 6));
    Frame(g);
  }
  PlaySe(g, se::HeroHurt);
  for (int pass = 0; pass < 141; ++pass) {
    g.HeroPxX = static_cast<int16_t>(pass % 2 == 0 ? 66 : 62);
    ComposeFieldView(g);
    WaitMs(g, 5);
  }
  g.HeroPxX = 64;
  g.SceneActorCol = 2;
  ComposeFieldView(g);
  g.Hp = 1;
  DrawStatusPanel(g);
  Say(g, Tr(g, "scene", "s{hero}s&ゲボッ！！", {{"hero", g.HeroName}}));
}

// The princess stands up to the villain.
void ThePrincessStandsUpToHim(Game& g) {
  const std::string& name = g.HeroName;
  TurnObject(g, 21, 0, 0);
  Say(g, Tr(g, "scene", "sミナs&{hero}！！", {{"hero", name}}));
  Say(g, Tr(g, "scene", "sミナs&ちょっと、あんた！いきなり何するのよ！"));
  g.SceneActorCol = 1;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sバンブレーガs&姫君か。その男は、私のライオネッドを殺したのだ。当然の報いだ。"));
  Say(g, Tr(g, "scene", "sミナs&何言ってるのよ！あの魔物のせいで、みんながどれだけ困ってたと思ってるの！"));
  Say(g, Tr(g, "scene", "sバンブレーガs&人間の都合など知らぬ。ライオネッドは、私のただ一人の友だった。"));
  Say(g, Tr(g, "scene", "sミナs&だからって、こんなことしていいと思ってるの！？"));
  Say(g, Tr(g, "scene", "sバンブレーガs&・・・威勢のいい姫だ。気に入ったぞ。"));
  Say(g, Tr(g, "scene", "sミナs&な、何よ・・・。こっちに来ないで！"));
  Say(g, Tr(g, "scene", "sバンブレーガs&フッフッフ・・・。"));
  Say(g, Tr(g, "scene", "s{hero}s&う・・・うう・・・。", {{"hero", g.HeroName}}));
}

// He takes her in his arms and tells the hero where to come for her.
void TheVillainTakesThePrincess(Game& g) {
  // He goes up to her.
  for (int pass = 0; pass < 200 && (g.SceneActorX != 112 || g.SceneActorY != 96); ++pass) {
    if (g.SceneActorX > 112) g.SceneActorX = static_cast<int16_t>(std::max(112, g.SceneActorX - 3));
    if (g.SceneActorY > 96) g.SceneActorY = static_cast<int16_t>(std::max(96, g.SceneActorY - 6));
    Frame(g);
  }
  g.SceneActorCol = 4;
  ComposeFieldView(g);
  Flash(g);
  // She goes limp in his arms.
  g.Object(40, 39) = 0;
  g.ActorWithPrincess() = 1;
  g.SceneActorCol = 0;
  Rebuild(g);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s{hero}s&ミナ！！", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sバンブレーガs&姫は、いただいていく。返してほしくば、Bネバレイスにある我が城Wまで来るがいい。"));
  Say(g, Tr(g, "scene", "sバンブレーガs&もっとも、その体で来られればの話だがな。フッフッフ・・・。"));
  Say(g, Tr(g, "scene", "s{hero}s&待て！！L", {{"hero", g.HeroName}}));
  PlaySe(g, se::TakeOff);
}

// 20-25: he carries her off into the night sky.
void OffIntoTheNightSky(Game& g) {
  MoveActor(g, 0, -6, [&] { return g.SceneActorY <= -40; });
  for (int cell = 0; cell < 4 && g.ViewY > g.CameraMinY; ++cell) {
    for (int k = 0; k < 8; ++k) {
      g.LayerOffsetY -= 4;
      g.HeroPxY += 4;
      Frame(g);
    }
    --g.ViewY;
    g.LayerOffsetY = 32;
    Rebuild(g);
  }
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s{hero}s&ミナーーーーッ！！", {{"hero", g.HeroName}}));
  StopMidi(g);
  ScreenTransition(g, 0);
}

// 26: the morning after, in the damaged castle, the king sends the hero after her.
void TheMorningAfter(Game& g) {
  const std::string& name = g.HeroName;
  PlayBgm(g, bgm::CaveAndRuins);
  g.ActorWithPrincess() = 0;
  g.BgPictureOfMap[1] = 1;  // daylight again behind the castle
  g.BgOffsetX = 0;
  g.BgOffsetY = 100;
  g.ViewX = 18;
  g.ViewY = 17;
  g.CameraMinX = 17; g.CameraMinY = 17; g.CameraMaxX = 25; g.CameraMaxY = 35;
  g.LayerOffsetX = g.LayerOffsetY = 32;
  SetHero(g, 128, 128, Direction::Right);
  HideActor(g);
  Rebuild(g);
  Reveal(g);
  Say(g, Tr(g, "scene", "s王s&う・・・{hero}王子・・・無事であったか・・・。", {{"hero", name}}));
  Say(g, Tr(g, "scene", "s{hero}s&王様！その怪我は・・・！", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s王s&わしのことはよい・・・。それより、ミナが・・・ミナが・・・。"));
  g.HeroFacing = FacingRow(Direction::Left);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s兵士s&王子、あの男はBネバレイスWの城の主です。"));
  Say(g, Tr(g, "scene", "s兵士s&Bネバレイスは、洞窟を抜けて、さらに東Wへ行った所にあります。"));
  g.HeroFacing = FacingRow(Direction::Right);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s王s&{hero}王子・・・頼む。ミナを・・・ミナを助けてやってくれ・・・。", {{"hero", name}}));
  Say(g, Tr(g, "scene", "s{hero}s&わかった、行ってみる。", {{"hero", g.HeroName}}));
}

}  // namespace

void AbductionScene(Game& g) {
  Begin(g, "abduction");
  TheBeastIsBeaten(g);
  SomeoneComesUpThePassage(g);
  TheStrangerGoesBy(g);
  TheStrangerMournsTheBeast(g);
  TheLastNightAtTheCastle(g);
  TheHeroTeasesThePrincess(g);
  TheVillainAppears(g);
  TheHeroIsStruckDown(g);
  ThePrincessStandsUpToHim(g);
  TheVillainTakesThePrincess(g);
  OffIntoTheNightSky(g);
  TheMorningAfter(g);

  // 27: back to the field.
  g.ActorWithPrincess() = g.ActorGrowing() = g.SpareSceneSwitch() = 0;
  g.MotionPhase() = 0;
  g.GameState = StateField;
}

// ---------------------------------------------------------------------------
// The hero finds the princess in her cell and carries her home.
void RescueScene(Game& g) {
  Begin(g, "rescue");
  const std::string& name = g.HeroName;

  // 0
  SetActor(g, 128, 96, 4, 0);
  g.HeroFacing = FacingRow(Direction::Up);
  g.StoryFlags[flag::PrincessRescued] = 1;
  g.StoryFlags[flag::InformantPaid] = 0;
  LoadMap(g, 12);
  g.HeroPxY = 160;  // a step inside the door
  g.HeroFacing = FacingRow(Direction::Up);
  ComposeFieldView(g);
  WaitMs(g, 20);

  // 5-6
  Say(g, Tr(g, "scene", "s{hero}s&ミ・・・ミ・・・ミナ！？", {{"hero", g.HeroName}}));
  Walk(g, Direction::Up, [&] { return g.HeroPxY <= 128; });

  // 7-8
  Say(g, Tr(g, "scene", "s{hero}s&ミナ！しっかりしろ！", {{"hero", g.HeroName}}));
  g.SceneActorCol = 3;
  ComposeFieldView(g);
  WaitMs(g, 200);
  g.HeroFacing = FacingRow(Direction::Down);
  for (int pass = 0; pass < 200 && g.HeroPxY < 160; ++pass) {
    g.SceneActorY = static_cast<int16_t>(g.SceneActorY + 5);
    g.HeroPxY = static_cast<int16_t>(g.HeroPxY + 4);
    g.HeroFrame = static_cast<int16_t>((pass / 4) % 2 == 0 ? 1 : 2);
    Frame(g);
  }
  g.HeroFrame = 0;
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s{hero}s&・・・・・気を失っているみたいだ。いったん、ウォルゼン城へ戻ろう。", {{"hero", g.HeroName}}));

  // 9
  HideActor(g);
  ScreenTransition(g, 0);
  LoadMap(g, 1);
  ComposeFieldView(g);
  g.HeroFacing = FacingRow(Direction::Left);
  g.SceneActorRow = 1;
  Reveal(g);

  // 10
  WaitMs(g, 500);
  Say(g, Tr(g, "scene", "sミナs&う～ん・・・{initial}・・・{hero}・・・。", {{"initial", FirstChar(name)}, {"hero", name}}));
  Say(g, Tr(g, "scene", "s{hero}s&ミナ！？気がついたのか！？", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sミナs&・・・むにゃ・・・おそいわよ・・・ばか・・・。"));
  Say(g, Tr(g, "scene", "s{hero}s&・・・寝言か。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&ごめんな、ミナ。怖い思いをさせて。もう大丈夫だからな。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&バンブレーガ・・・。あいつも、ライオネッドを倒されて、おれを恨んでいるんだろうな。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&憎しみは、憎しみを生むだけで、本当の解決にはならない。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&あいつを止めなくちゃ。", {{"hero", g.HeroName}}));
  PlayBgm(g, bgm::TownAndCastle);
  ClearMotion(g);
  g.GameState = StateField;
}

// ---------------------------------------------------------------------------
// The villain, beaten, will not admit it and flees through a hidden passage.
void FinalDuelScene(Game& g) {
  Begin(g, "final duel");
  const std::string& name = g.HeroName;
  const bool mina = g.MinaFlag() != 0;

  // 0
  SetActor(g, 128, 96, 0);
  g.HeroFacing = FacingRow(Direction::Up);
  g.HeroFrame = 0;
  ComposeFieldView(g);
  WaitMs(g, 20);

  // 5
  if (mina) {
    Say(g, Tr(g, "scene", "sバンブレーガーs&ば・・・ばかな・・・。この私が、小娘ごときに・・・。"));
    Say(g, Tr(g, "scene", "sミナs&どう？思い知った？人をさらったりするからよ！"));
    Say(g, Tr(g, "scene", "sバンブレーガーs&み・・・認めん・・・。私は、認めんぞ・・・！"));
  } else {
    Say(g, Tr(g, "scene", "sバンブレーガーs&ば・・・ばかな・・・。この私が、人間の小僧などに・・・。"));
    Say(g, Tr(g, "scene", "s{hero}s&もうやめろ、バンブレーガー！おまえの負けだ！", {{"hero", g.HeroName}}));
    Say(g, Tr(g, "scene", "sバンブレーガーs&だまれ！私は・・・まだ負けてはいない・・・！"));
  }
  g.Tile(4, 47) = 84;
  g.Object(4, 48) = 0;
  PlaySe(g, se::HeroHurt);
  Rebuild(g);
  ComposeFieldView(g);
  WaitMs(g, 150);

  // 7
  g.SceneActorCol = 1;
  MoveActor(g, 0, -3, [&] { return g.SceneActorY <= 64; });

  // 8
  HideActor(g);
  ComposeFieldView(g);
  if (mina) {
    Say(g, Tr(g, "scene", "sミナs&待ちなさい！！"));
    g.HeroFacing = FacingRow(Direction::Left);
    ComposeFieldView(g);
    Say(g, Tr(g, "scene", "sミナs&・・・って、{hero}！？こんな所で何寝てるのよ！", {{"hero", name}}));
    Say(g, Tr(g, "scene", "sミナs&ちょっと、{hero}！起きなさいよ！", {{"hero", name}}));
    Say(g, Tr(g, "scene", "sミナs&{hero}ってば！！", {{"hero", name}}));
    Say(g, Tr(g, "scene", "s{hero}s&う～ん・・・むにゃむにゃ・・・あと五分・・・。", {{"hero", name}}));
    Say(g, Tr(g, "scene", "sミナs&もう、仕方ないわね～"));
  } else {
    Say(g, Tr(g, "scene", "s{hero}s&どこへ行く！", {{"hero", g.HeroName}}));
  }
  g.HeroFacing = FacingRow(Direction::Up);
  ComposeFieldView(g);

  // 9
  ClearMotion(g);
  g.GameState = StateField;
}

// ---------------------------------------------------------------------------
// After the last battle: the victory, the way home (with or without the
// princess), the farewell at the castle, and on to the ending.
namespace {

// The princess runs up from the gate, out of breath, and lets him have it.
// What she went through depends on who beat the villain: she did, in her own
// game; otherwise the prince won and went home without looking for her.
void Reunion(Game& g, bool princessWon) {
  const std::string& name = g.HeroName;
  g.MinaFlag() = 0;
  g.StoryFlags[flag::ReunionPlayed] = 1;
  HideActor(g);
  SetHero(g, 128, 288, Direction::Up);
  Rebuild(g);
  Reveal(g);
  Walk(g, Direction::Up, [&] { return g.HeroPxY <= 160; });
  Say(g, Tr(g, "scene", "s{hero}s&ふう、やっと帰ってきた。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&・・・・・・。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&う～ん・・・何か、大事なことを忘れているような気がするんだけどなぁ・・・。", {{"hero", g.HeroName}}));
  // Footsteps from the gate.
  SetActor(g, 128, 300, 0, 1);
  for (int pass = 0; pass < 200 && g.SceneActorY > 224; ++pass) {
    g.SceneActorY = static_cast<int16_t>(std::max(224, g.SceneActorY - 4));
    g.SceneActorCol = static_cast<int16_t>((pass / 4) % 2 == 0 ? 1 : 2);
    Frame(g);
  }
  g.SceneActorCol = 0;
  g.HeroFacing = FacingRow(Direction::Down);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sミナs&ハァ、ハァ・・・ちょっと・・・{hero}・・・！", {{"hero", name}}));
  Say(g, Tr(g, "scene", "s{hero}s&ミ、ミナ！？", {{"hero", g.HeroName}}));
  g.SceneActorCol = 4;
  g.SceneActorRow = 4;  // furious
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sミナs&ムササビに追いかけられたり、"));
  if (princessWon) {
    Say(g, Tr(g, "scene", "sミナs&森の中で迷子になったり、"));
    Say(g, Tr(g, "scene", "sミナs&ドラゴンに食べられそうになったり、"));
    Say(g, Tr(g, "scene", "sミナs&変な女に、牢へ連れ戻されそうになったり、"));
    Say(g, Tr(g, "scene", "sミナs&変な床でぐるぐる回されたり、"));
    Say(g, Tr(g, "scene", "sミナs&・・・もう、さんざんだったんだから！"));
    Say(g, Tr(g, "scene", "sミナs&おまけにバンブレーガも、あの悪魔も、ぜ～んぶ私ひとりでやっつけたのよ！"));
    Say(g, Tr(g, "scene", "sミナs&それなのに、あんたは私を置いて、さっさと帰っちゃうなんて！！"));
  } else {
    Say(g, Tr(g, "scene", "sミナs&変な床でぐるぐる回されたり、"));
    Say(g, Tr(g, "scene", "sミナs&暗い洞窟を、ひとりぼっちで歩いたり、"));
    Say(g, Tr(g, "scene", "sミナs&・・・もう、さんざんだったんだから！"));
    Say(g, Tr(g, "scene", "sミナs&あんたがバンブレーガをやっつけたのは、牢の中で聞いたわよ。"));
    Say(g, Tr(g, "scene", "sミナs&なのに、私を助けにも来ないで、さっさと帰っちゃうなんて！！"));
  }
  Say(g, Tr(g, "scene", "s{hero}s&い、いや、それは・・・その・・・。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sミナs&問答無用！！"));
  Say(g, Tr(g, "scene", "s{hero}s&ぎゃあ～～～～～～～～～L", {{"hero", g.HeroName}}));
  for (int i = 0; i < 8; ++i) {
    PlaySe(g, se::HeroHurt);
    g.HeroPxX = static_cast<int16_t>(i % 2 == 0 ? 124 : 132);
    ComposeFieldView(g);
    WaitMs(g, 90);
  }
  SetHero(g, 128, 160, Direction::Down, 3);  // flat on the ground
  g.SceneActorCol = 0;
  g.SceneActorRow = 1;
  ComposeFieldView(g);
  WaitMs(g, 300);
  Say(g, Tr(g, "scene", "sミナs&あんたとは、絶交よ！"));
  g.MinaFlag() = 0;
  g.StoryFlags[flag::FinalVictoryReached] = 1;
  PlayBgm(g, bgm::Ending);
  WaitMs(g, 500);
}

// The throne room a few days later; the hero takes his leave.
void Farewell(Game& g, bool princessPlayed) {
  const std::string& name = g.HeroName;
  ScreenTransition(g, 0);
  HideActor(g);
  g.BgOffsetX = 0;
  g.BgOffsetY = 100;
  SetView(g, 21, 26, true);
  SetHero(g, 128, 160, Direction::Up);
  Say(g, Tr(g, "scene", "そして、数日後・・・・・"));
  PlayBgm(g, bgm::TownAndCastle);
  Reveal(g);
  if (princessPlayed) {
    Say(g, Tr(g, "scene", "s{hero}s&そ・・それじゃあな、ミナ！", {{"hero", g.HeroName}}));
  } else {
    Say(g, Tr(g, "scene", "s王s&{hero}王子、このたびは本当に世話になった。国を代表して、心から礼を言うぞ。", {{"hero", name}}));
    Say(g, Tr(g, "scene", "s{hero}s&王様、ひとつだけお願いがあります。", {{"hero", g.HeroName}}));
    Say(g, Tr(g, "scene", "s{hero}s&Bネバレイスの人々Wを、責めないでやってください。悪いのは、あの国の人たちじゃないんです。", {{"hero", g.HeroName}}));
    Say(g, Tr(g, "scene", "s王s&うむ・・・。約束しよう。ネバレイスとは、これからも良き隣人でありたいものじゃ。"));
    Say(g, Tr(g, "scene", "s{hero}s&ありがとうございます。それでは、これで失礼します。", {{"hero", g.HeroName}}));
  }
  g.HeroFacing = FacingRow(Direction::Down);
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 320; });
  Say(g, Tr(g, "scene", "s王s&・・・ミナや、このまま行かせてしまってよいのか？"));
}

// The princess's own game ends with her setting out on her own.
void PrincessLeaves(Game& g) {
  g.MinaFlag() = 1;
  g.Object(27, 29) = 0;  // she steps out of her place beside the throne
  Rebuild(g);
  SetHero(g, 160, 64, Direction::Up);
  ComposeFieldView(g);
  StopMidi(g);
  Say(g, Tr(g, "scene", "sミナs&お父様、私、決めたわ。"));
  Say(g, Tr(g, "scene", "sミナs&あんな薄情な人、こっちから願い下げよ。"));
  g.HeroFacing = FacingRow(Direction::Left);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "sミナs&私、旅に出る！自分の旦那様は、自分で見つけてくるわ！"));
  Say(g, Tr(g, "scene", "s王s&な、何を言い出すのじゃ！そんなこと、許さんぞ！"));
  Say(g, Tr(g, "scene", "sミナs&私は決めたもんねー"));
  g.HeroFacing = FacingRow(Direction::Down);
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 224; });
  Say(g, Tr(g, "scene", "s王s&と・・止めろー！！ミナを出すんじゃない！"));
  ScreenTransition(g, 0);
}

// The princess goes after him, down the courtyard to the gate.
void PrincessFollows(Game& g, bool rescued) {
  const std::string& name = g.HeroName;
  if (rescued) {
    Say(g, Tr(g, "scene", "sミナs&でも・・・お父様・・・"));
    Say(g, Tr(g, "scene", "s王s&わかっておる。おまえの気持ちくらい、わしにもわかる。"));
    Say(g, Tr(g, "scene", "s王s&行っておいで、ミナ。あの若者なら、安心しておまえを任せられる。"));
    Say(g, Tr(g, "scene", "sミナs&お父様・・・ありがとう！"));
  } else {
    Say(g, Tr(g, "scene", "sミナs&フン！あんな人、知らないわよ！"));
    Say(g, Tr(g, "scene", "s王s&やれやれ・・・。素直じゃないのう。本当は、ついて行きたいのじゃろう？"));
    Say(g, Tr(g, "scene", "sミナs&・・・・・・。"));
  }
  ScreenTransition(g, 0);

  // The road out through the courtyard.
  HideActor(g);
  g.BgOffsetX = 0;
  g.BgOffsetY = 0;
  SetView(g, 3, 36, true);
  SetHero(g, 128, -32, Direction::Down);
  PrepareView(g);
  ScreenTransition(g, 1);
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 96; });
  Say(g, Tr(g, "scene", "s{hero}s&・・・・・・。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&ミナのやつ、見送りにも来ないなんてな・・・。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "s{hero}s&ま、あいつらしいか。", {{"hero", g.HeroName}}));
  SetActor(g, 128, -40, 0, 0);
  for (int pass = 0; pass < 200 && g.SceneActorY < 48; ++pass) {
    g.SceneActorY = static_cast<int16_t>(std::min(48, g.SceneActorY + 4));
    g.SceneActorCol = static_cast<int16_t>((pass / 4) % 2 == 0 ? 1 : 2);
    Frame(g);
  }
  g.SceneActorCol = 0;
  Say(g, Tr(g, "scene", "sミナs&待って、{hero}！", {{"hero", name}}));
  g.HeroFacing = FacingRow(Direction::Up);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s{hero}s&ミナ！？", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sミナs&あ、あのね・・・。"));
  Say(g, Tr(g, "scene", "sミナs&私を、あなたの城へ連れてってくれない？"));
  Say(g, Tr(g, "scene", "s{hero}s&・・・ああ！もちろんさ！", {{"hero", g.HeroName}}));
  // Off together through the gate.
  g.HeroFacing = FacingRow(Direction::Down);
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 256; });
  for (int pass = 0; pass < 200 && g.HeroPxY < 320; ++pass) {
    g.HeroPxY = static_cast<int16_t>(g.HeroPxY + 4);
    g.HeroFrame = static_cast<int16_t>((pass / 4) % 2 == 0 ? 1 : 2);
    g.SceneActorY = static_cast<int16_t>(g.SceneActorY + 4);
    g.SceneActorCol = g.HeroFrame;
    Frame(g);
  }
  for (int pass = 0; pass < 200 && g.SceneActorY < kHiddenY; ++pass) {
    g.SceneActorY = static_cast<int16_t>(g.SceneActorY + 4);
    g.SceneActorCol = static_cast<int16_t>((pass / 4) % 2 == 0 ? 1 : 2);
    Frame(g);
  }
  g.HeroFrame = 0;
  HideActor(g);
}

// The stranger of the trials sees the hero off.
void Epilogue(Game& g) {
  const std::string& name = g.HeroName;
  g.StoryFlags[flag::EpiloguePlays] = 1;
  // He was waiting by the gate.
  g.Object(10, 45) = 0;
  Rebuild(g);
  SetActor(g, 192, 256, 0, 2);
  ComposeFieldView(g);
  WaitMs(g, 300);
  Say(g, Tr(g, "scene", "sアークs&{hero}王子。", {{"hero", name}}));
  g.HeroFacing = FacingRow(Direction::Up);
  g.HeroFrame = 0;
  // The hero comes back in through the gate.
  g.HeroPxY = 320;
  for (int pass = 0; pass < 200 && g.HeroPxY > 224; ++pass) {
    g.HeroPxY = static_cast<int16_t>(g.HeroPxY - 4);
    g.HeroFrame = static_cast<int16_t>((pass / 4) % 2 == 0 ? 1 : 2);
    Frame(g);
  }
  g.HeroFrame = 0;
  g.HeroFacing = FacingRow(Direction::Right);
  ComposeFieldView(g);
  Say(g, Tr(g, "scene", "s{hero}s&アーク！", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "scene", "sアークs&よくぞ、闇の者を討ち果たしてくれた。ネバレイスに代わって礼を言う。"));
  Say(g, Tr(g, "scene", "sアークs&遠い昔、ネバレイスにも、おまえのような勇者がいた・・・。"));
  Say(g, Tr(g, "scene", "sアークs&おまえを見ていると、あの男を思い出す。"));
  Say(g, Tr(g, "scene", "sアークs&さらばだ、若き勇者よ。また、どこかで会おう。"));
  g.SceneActorCol = 2;
  g.SceneActorRow = 1;
  PlaySe(g, se::TakeOff);
  MoveActor(g, 0, -8, [&] { return g.SceneActorY < -40; });
  Say(g, Tr(g, "scene", "s{hero}s&・・・ありがとう、アーク。", {{"hero", g.HeroName}}));
  ScreenTransition(g, 0);
}

}  // namespace

void FinalVictoryScene(Game& g) {
  Begin(g, "final victory");
  const std::string& name = g.HeroName;
  const bool princessPlayed = g.MinaFlag() != 0;
  const bool rescued = g.StoryFlags[flag::PrincessRescued] != 0;
  int16_t* f = g.StoryFlags;

  // Victory, in the crumbling throne room of the villain's castle.
  f[flag::EpiloguePlays] = 0;
  HideActor(g);
  LoadMap(g, 12);
  g.Object(8, 4) = 0;  // gone with the darkness he called up
  Rebuild(g);
  WaitMs(g, 500);
  ScreenTransition(g, 5);
  g.BgPictureOfMap[12] = 5;
  g.BgOffsetY = 0;
  Rebuild(g);
  Reveal(g);
  if (princessPlayed) {
    Say(g, Tr(g, "scene", "sミナs&フン、全然たいした事ないじゃない。大口を切った割には呆気なかったわ。"));
  } else {
    Say(g, Tr(g, "scene", "s{hero}s&はぁ、はぁ、何とか倒せた・・", {{"hero", g.HeroName}}));
    Say(g, Tr(g, "scene", "s{hero}s&これで、ネバレイスにも平和が戻るはずだ。", {{"hero", g.HeroName}}));
    Say(g, Tr(g, "scene", "s{hero}s&さあ、ウォルゼンへ帰ろう。", {{"hero", g.HeroName}}));
  }
  f[flag::FinalVictoryReached] = 1;
  g.HeroFacing = FacingRow(Direction::Down);
  Walk(g, Direction::Down, [&] { return g.HeroPxY >= 192; });
  f[flag::BeastFallen] = 0;

  if (princessPlayed) {
    // Back where she left the hero sleeping: nobody there.
    f[flag::PrincessRescued] = 0;
    ScreenTransition(g, 0);
    g.BgPictureOfMap[12] = 3;
    g.BgOffsetY = 30;
    g.Object(2, 50) = 0;
    SetView(g, -1, 44, true);
    SetHero(g, 96, 160, Direction::Left);
    Reveal(g);
    Say(g, Tr(g, "scene", "sミナs&あれ？{hero}がいない・・・。", {{"hero", name}}));
    Say(g, Tr(g, "scene", "sミナs&ひょっとして、私を置いて先に帰ったの。"));
    Say(g, Tr(g, "scene", "sミナs&・・・・・・あ～ん～た～ね～！！"));
  }

  // The home castle, its gate open for walking out.
  ScreenTransition(g, 0);
  LoadMap(g, 1);
  g.Tile(7, 45) = 5;
  g.Tile(8, 45) = 15;
  g.Tile(9, 45) = 25;
  Rebuild(g);
  if (princessPlayed || !rescued) Reunion(g, princessPlayed);
  Farewell(g, princessPlayed);

  if (princessPlayed) {
    PrincessLeaves(g);
  } else {
    PrincessFollows(g, rescued);
    if (f[flag::Trials] == flag::trials::StrangerBeaten) Epilogue(g);
    if (rescued) {
      f[flag::EpiloguePlays] = 0;
      ScreenTransition(g, 0);
      Say(g, Tr(g, "scene", "こうして、{hero}王子は、ミナを連れて、国へ帰って行った。", {{"hero", name}}));
      Say(g, Tr(g, "scene", "{hero}王子の活躍は、ウォルゼン国中に広まり、語り継がれていった。", {{"hero", name}}));
      Say(g, Tr(g, "scene", "そして、この物語は後に、B「ＺＯＲＶＡＮＥ」Wという一冊の本に書き記され、今に伝えられている・・・・・"));
    }
  }
  ClearMotion(g);
  g.GameState = StateEnding;
}

}  // namespace zv
