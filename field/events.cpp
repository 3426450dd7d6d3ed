// People and events: everything a person on a map says or does when the hero
// walks into them — their lines by place and story progress, the services
// (shops, inn, rest, trainers, quiz, music and monster houses, informant,
// village chief, the stranger's trials) and the story events with their
// boss battles and scripted walks.
#include "field/events.h"

#include <functional>
#include <string>

#include "audio/audio.h"
#include "battle/battle.h"
#include "battle/bestiary.h"
#include "data/choice_lists.h"
#include "field/field_step.h"
#include "field/quiz.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "menus/inventory.h"
#include "menus/music_room.h"
#include "menus/shop.h"
#include "state/direction.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

// What a talk leads to after its line.
enum Service : int {
  // Each talk resolves to one of these codes: TalkTo sends the shop codes to ShopMenu, skips both
  // line and service for kStoryEvent, and otherwise says the line and passes the code to
  // RunService.
  kNoService = 0,
  // The three shop codes must stay consecutive and in this order, because TalkTo passes service
  // minus kWeaponShop to ShopMenu: the weapon shop is 0, the item shop 1 and the inn 2.
  kWeaponShop = 1,
  kItemShop = 2,
  kInn = 3,
  kCastleRest = 4,
  kInformant = 5,
  kVillageChief = 6,
  // On map 5, TownTalk returns the person's own object number as the service, so persons 10 to 14
  // land directly on these codes. Trainer then picks its lesson with service minus
  // kTrainerStrength, so code 12 selects the third lesson (agility).
  kTrainerStrength = 10,  // 10..14: one trainer per stat
  kTrainerMaxTp = 14,
  kQuiz = 15,
  kMusicHouse = 20,
  kMonsterHouse = 25,
  kGameMode = 30,      // the castle courtier who switches the play mode
  kRegisterTown = 31,  // a town's greeter: the town becomes a warp destination
  kTrials = 50,
  // Choose returns this code after StoryEvent has already played the scene, so TalkTo neither says
  // a line nor runs a service for it.
  kStoryEvent = 99,  // the event has run already while choosing
};

// The result of choosing what a person does. An empty line means nothing is said before the
// service runs. A service of kNoService means the line is all there is.
struct Talk {
  std::string line;
  int service = kNoService;
};

// Narrows to the int16_t used by the flag and stat fields. Values outside the int16_t range do not
// keep their value.
int16_t S(int v) { return static_cast<int16_t>(v); }

// Every line in this file goes through here, into the message window held in g.MESW.
void Say(Game& g, const std::string& text) { ShowMessage(g, g.MESW, text); }

// The controlled character's name: the princess plays under her own.
std::string Name(const Game& g) { return g.MinaFlag() != 0 ? Tr(g, "name.person", "ミナ") : g.HeroName; }

// Returns a writable reference, so callers set story flags in place with a plain assignment.
int16_t& Flag(Game& g, int n) { return g.StoryFlags[n]; }

// After a lost battle the game is back on the title screen, so the field is not rebuilt or drawn
// over it. Otherwise the map layer is rebuilt at the current view before the view is composed.
void Redraw(Game& g) {
  if (g.GameState == StateTitle) return;
  BuildMapLayer(g, g.ViewX, g.ViewY);
  ComposeFieldView(g);
}

// Whether a person drawn from `sheet` can show facing `row`: only sheets with
// all four facings turn (kings, beasts, dragons and doors have one or two
// poses and keep the one they stand in), and the cell must hold a figure.
bool CanFace(const Game& g, const MapObject& o, int row) {
  // A sheet index outside g.PLM means the person keeps the facing they already have.
  if (o.sheet < 0 || o.sheet >= static_cast<int>(g.PLM.size())) return false;
  const Surface& mask = g.PLM[o.sheet];
  // The mask must have at least four 32-pixel rows, and both the wanted row and the person's frame
  // column must lie inside it. For example, a 128-pixel-tall mask has four rows, and row 3 needs
  // 32*4 = 128 <= h.
  if (mask.h / 32 < 4 || row < 0 || 32 * (row + 1) > mask.h || 32 * (o.frame + 1) > mask.w) return false;
  // Masks are black where the figure is.
  for (int y = 32 * row; y < 32 * (row + 1); ++y)
    for (int x = 32 * o.frame; x < 32 * (o.frame + 1); ++x)
      if ((mask.At(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  // A cell that is white all over holds no figure for that facing, so the person does not turn to
  // it.
  return false;
}

// The hero's map cell is the view origin plus one plus whole 32-pixel steps of his offset. With
// ViewX 10 and HeroPxX 160 this gives 10 + 1 + 5 = 16.
int HeroCellX(const Game& g) { return g.ViewX + 1 + g.HeroPxX / 32; }
int HeroCellY(const Game& g) { return g.ViewY + 1 + g.HeroPxY / 32; }

// A scripted walk: the hero steps in direction `dir` until `arrived` holds
// with him standing still. The walk gives up at anything in the way instead
// of bumping into it.
void ScriptedWalk(Game& g, Direction dir, const std::function<bool()>& arrived) {
  // The scripted state lasts for the whole walk. The walk always returns to StateField when it
  // ends.
  g.GameState = StateScripted;
  const int dx = StepX(dir), dy = StepY(dir);
  // The walk is capped at 400 passes of FieldStep, each followed by a 20 ms wait. It therefore
  // ends after at least 8 seconds even if `arrived` never holds.
  for (int pass = 0; pass < 400; ++pass) {
    // A new step is only requested when the motion phase is 0, that is between cells. The arrival
    // test and the obstacle test are therefore made only on whole cells.
    if (g.MotionPhase() == 0) {
      if (arrived()) break;
      const int tx = HeroCellX(g) + dx, ty = HeroCellY(g) + dy;
      // A target tile numbered 90 or above, or any object in the target cell, ends the walk where
      // the hero stands.
      if (g.Tile(tx, ty) >= 90 || g.Object(tx, ty) != 0) break;
      // The walk only sets the requested direction; FieldStep carries out the movement on the
      // following passes.
      g.RequestedDirection() = StepCode(dir);
    }
    FieldStep(g);
    WaitMs(g, 20);
  }
  // The request is cleared so that the hero does not keep walking once control returns to the
  // field.
  g.RequestedDirection() = kNoStep;
  g.GameState = StateField;
}

// Gives one of an item with the usual line.
void Receive(Game& g, int item) {
  // The item's name is shown first, and then one of it is added to the inventory. Name() makes the
  // princess receive it under her own name.
  Say(g, Tr(g, "message", "{hero}は、B{item}Wをもらった。", {{"hero", Name(g)}, {"item", g.ItemNames[item]}}));
  AddItem(g, S(item), 1);
}

// The stage of the story that ordinary people talk about.
enum Era { Early, Abducted, Rescued, Princess };

// The checks run in priority order: princess play wins over a rescue, and a rescue wins over the
// beast's fall. With both BeastFallen and PrincessRescued set, the result is Rescued.
Era EraOf(const Game& g) {
  if (g.MinaFlag() != 0) return Princess;
  if (g.StoryFlags[flag::PrincessRescued] != 0) return Rescued;
  if (g.StoryFlags[flag::BeastFallen] != 0) return Abducted;
  return Early;
}

// The caller translates all four texts before the call. Only the one for the current stage is
// returned.
std::string ByEra(const Game& g, const std::string& early, const std::string& abducted, const std::string& rescued,
                  const std::string& princess) {
  switch (EraOf(g)) {
    case Early: return early;
    case Abducted: return abducted;
    case Rescued: return rescued;
    case Princess: return princess;
  }
  // Never reached for a valid Era. It only gives the function a return value after the switch.
  return early;
}

// ---------------------------------------------------------------- castle

Talk CastleTalk(Game& g, int object) {
  // Lines that speak of the player always use HeroName here, even in the princess's game.
  const std::string& hero = g.HeroName;
  // `safe` means the princess is no longer held: either she is the one playing or she has been
  // rescued.
  const bool safe = g.MinaFlag() != 0 || g.StoryFlags[flag::PrincessRescued] != 0;
  const bool quick = g.StoryFlags[flag::QuickMode] == flag::mode::Quick;
  // The mode courtier (22) and アーク (23) are checked before the stage split, so they speak the same
  // way in every stage. The courtier's line states the current mode and then leads to kGameMode.
  if (object == 22) return {(quick ? Tr(g, "message", "現在の{hero}様のゲームモードは、BサクサクモードWです。&好きなモードをお選び下さい。", {{"hero", hero}}) : Tr(g, "message", "現在の{hero}様のゲームモードは、B通常モードWです。&好きなモードをお選び下さい。", {{"hero", hero}})),
                            kGameMode};
  if (object == 23) {
    if (g.MinaFlag() != 0) return {Tr(g, "message", "sアークs&勇ましい王女だ。・・・だが、気をつけて行くがいい。")};
    if (g.StoryFlags[flag::PrincessRescued] != 0) return {Tr(g, "message", "sアークs&王女を取り戻したか。だが、災いの根はまだ残っている。")};
    if (g.StoryFlags[flag::BeastFallen] != 0) return {Tr(g, "message", "sアークs&闇の力で獣を呼ぶ者がいる・・・あの男、まだ本気ではない。")};
    return {Tr(g, "message", "sアークs&・・・平和な城だ。今のところは、な。")};
  }

  // Before the beast falls the castle people give advice; afterwards they talk about the
  // abduction. Objects without a case at either stage fall through to the silent line at the end.
  if (g.StoryFlags[flag::BeastFallen] == 0) {
    switch (object) {
      case 1: return {Tr(g, "message", "sミナs&{hero}、何やってるの？早く退治しに行きなさいよ。", {{"hero", hero}})};
      case 2:
        // ClearCount above zero means the game has been cleared at least once, so this person
        // points to the mode courtier instead.
        if (g.StoryFlags[flag::ClearCount] > 0) return {Tr(g, "message", "城のどこかに、Bゲームモードを変えてくれる者Wがいるそうです。")};
        return {Tr(g, "message", "森の中は、モンスターとB遭遇Wしやすいので気をつけて下さい。")};
      case 3: return {Tr(g, "message", "城を出て、道なりにB北Wへ進むと、Bベスタの町Wがあります。")};
      case 4: return {Tr(g, "message", "{hero}王子様、気をつけていってらっしゃいませ。", {{"hero", hero}})};
      case 5: return {Tr(g, "message", "ＨＰが少なくなったら、無理をせず町の宿屋で休むのが一番です。")};
      case 6: return {Tr(g, "message", "BセーブWはBフィールドWか、このB魔方陣Wの中で行って下さい。")};
      case 7: return {Tr(g, "message", "話は王様より聞いております。ご自由に持っていって下さい。")};
      case 8: return {Tr(g, "message", "{hero}王子様、お休みになられますか？K", {{"hero", hero}}), kCastleRest};
      case 15: return {Tr(g, "message", "BすばやさWの高い敵は、一度に２回攻撃してくることがあります。お気をつけ下さい。")};
      case 16:
        // The hint follows g.Specialty: 2, 3 and 4 each have their own line, and any other value
        // gets the sword line.
        switch (g.Specialty) {
          case 2: return {Tr(g, "message", "魔法は、レベルが上がるごとに、新しい呪文を覚えていくそうです。")};
          case 3: return {Tr(g, "message", "気功の技は、己の力を高めるものが多いと聞きます。ＴＰは大切に。")};
          case 4: return {Tr(g, "message", "ミナ様、あまり無茶をなさらないで下さい。王様が心配されます。")};
          default: return {Tr(g, "message", "剣術の技は、手にする剣によって変わるそうです。良い剣を探されるとよいでしょう。")};
        }
      case 20:
        return {Tr(g, "message", "s王s&{hero}よ、ライオネッドはBベスタの町WのB東Wの洞窟におる。くれぐれも無理はするでないぞ。", {{"hero", hero}})};
      default: break;
    }
  } else {
    switch (object) {
      case 1:
        if (g.MinaFlag() != 0) return {Tr(g, "message", "sミナs&・・・私のベッドで寝てるのは、誰よ！")};
        return {Tr(g, "message", "sミナs&・・・むにゃ・・・{hero}の・・・バカ・・・", {{"hero", hero}})};
      case 8:
        if (g.MinaFlag() != 0) return {Tr(g, "message", "ミナ様！よくぞご無事で！王様が、大変心配しておられました。")};
        if (safe) return {Tr(g, "message", "王女様は、お部屋でお休みになっております。どうか、そっとしておいてあげて下さい。")};
        return {Tr(g, "message", "王女様をお守りできず、申し訳ありません・・・。{hero}王子様、どうか王女様を！", {{"hero", hero}})};
      case 20:
        if (g.MinaFlag() != 0)
          return {Tr(g, "message", "s王s&ミナ！無事じゃったか！・・・なに、自分でバンブレーガを倒しに行くじゃと？ならん、ならんぞ！")};
        if (safe) return {Tr(g, "message", "s王s&よくぞミナを連れ帰ってくれた。じゃが、バンブレーガはまだ生きておる。気をつけるのじゃぞ。")};
        return {Tr(g, "message", "s王s&{hero}、ミナを・・・ミナを頼む。@s王s&バンブレーガの城は、洞窟を抜けたB東Wの果て、Bネバレイスの地Wにある。", {{"hero", hero}})};
      case 21: return {Tr(g, "message", "s{hero}s&ミ、ミナ！？無事だったのか！・・・いや、その、助けに行こうとは思ってたんだ。本当だぞ。", {{"hero", g.HeroName}})};
      default:
        // Soldiers 9 to 16 share lines picked by object number. Once she is safe, kRescued is
        // chosen by object % 2; before that, kAbducted by object % 3. Object 11 gets the second
        // rescued line (11 % 2 = 1) or the third abducted line (11 % 3 = 2).
        if (object >= 9 && object <= 16) {
          if (g.MinaFlag() != 0) return {Tr(g, "message", "ミナ様！？ご無事だったのですか！")};
          if (safe) {
            static const char* kRescued[2] = {"王女様が戻られて、城にも明るさが戻りました。",
                                              "二度と城に賊を入れはしません。今度こそ、お守りします！"};
            return {Tr(g, "message", kRescued[object % 2])};
          }
          static const char* kAbducted[3] = {"城の守りは、我々にお任せ下さい。王子様は、王女様を！",
                                             "バンブレーガめ・・・空から来るとは、思いもしませんでした。",
                                             "王様のお怪我は、大したことはないそうです。ご安心下さい。"};
          return {Tr(g, "message", kAbducted[object % 3])};
        }
        break;
    }
  }
  // The fallback for any castle object not handled above.
  return {Tr(g, "message", "・・・・・・。")};
}

// ----------------------------------------------------------------- towns

// Ordinary town people: lines by town, person and story stage.
std::string TownLine(Game& g, int map, int object) {
  // An empty result means the person has no line here. TownTalk then gives the weather remark
  // instead.
  const std::string& hero = g.HeroName;
  switch (map) {
    case 2:  // ベスタ
      switch (object) {
        case 4:
          return ByEra(g, Tr(g, "message", "この店のBエアブレイドWは、よく切れるらしいよ。値段もそれなりだけどね。"),
                       Tr(g, "message", "王女様がさらわれたんだって？お城の兵士たちも、武器を買い込んでいったよ。"),
                       Tr(g, "message", "王女様が無事に戻られたそうだね。よかった、よかった。"),
                       Tr(g, "message", "あれ？王女様がこんな店に？・・・まさか、剣を買いに来たんですか？"));
        case 5:
          return ByEra(g, Tr(g, "message", "B天使の羽Wを使うと、一度行った町へ、ひとっ飛びで行けるのよ。便利でしょ？"),
                       Tr(g, "message", "遠くへ行くなら、BライフエールWはたくさん持っていった方がいいわよ。"),
                       Tr(g, "message", "B寝袋Wがあれば、フィールドでも魔法陣でも、ぐっすり眠れるわよ。"),
                       Tr(g, "message", "王女様が寝袋をお使いに？・・・お城のベッドの方が、いいと思うけど。"));
        case 6:
          return ByEra(g, Tr(g, "message", "ここの宿屋は安くて、ご飯もおいしいの。旅の疲れをとるなら、ここが一番よ。"),
                       Tr(g, "message", "夜中に、お城の方へ黒い影が飛んでいくのを見たの。・・・怖いわ。"),
                       Tr(g, "message", "王子様が王女様を助け出したって、町中その話で持ちきりよ。"),
                       Tr(g, "message", "まあ、ミナ様！お一人で旅をなさってるの？"));
        case 8:
          return ByEra(g, Tr(g, "message", "町のB東Wの洞窟に、B青い体毛の魔物Wが住みついちまってな。東へ商売に行けなくて困ってるんだ。"),
                       Tr(g, "message", "あの魔物を倒したのは、王子様だったのか！これで東へ商売に行けるぜ。"),
                       Tr(g, "message", "東の大陸とも、また行き来できるようになった。王子様のおかげだよ。"),
                       Tr(g, "message", "おや、王女様！洞窟の魔物なら、王子様がとっくに退治してくれましたよ。"));
        case 9:
          return ByEra(g, Tr(g, "message", "ミナ王女様って、とってもお転婆なんですって。{hero}王子様も大変ね。", {{"hero", hero}}),
                       Tr(g, "message", "ミナ様がさらわれるなんて・・・。王子様、どうか助けてあげて。"),
                       Tr(g, "message", "ミナ様が戻られたんですって？さすが王子様ね！"),
                       Tr(g, "message", "ミナ様！さらわれたって聞いたけど、ご無事だったんですね！"));
        case 10:
          // Once the game has been cleared, this person's line about the mode courtier replaces
          // every stage line.
          if (g.StoryFlags[flag::ClearCount] > 0) return Tr(g, "message", "お城に、Bゲームモードを変えてくれる人Wがいるらしいよ。");
          return ByEra(g, Tr(g, "message", "洞窟の魔物は、とても強いらしい。レベルを上げてから行った方がいいぞ。"),
                       Tr(g, "message", "洞窟を抜けてB東Wへ行くと、ウェスタンの町があるよ。"),
                       Tr(g, "message", "Bネバレイスの村Wの村長は、物知りな人らしいよ。"),
                       Tr(g, "message", "Bネバレイスの村Wの村長は、物知りな人らしいよ。"));
        case 11:
          return ByEra(g, Tr(g, "message", "わしの若い頃、この国はBネバレイスWという国と戦をしておった。嫌な時代じゃったよ。"),
                       Tr(g, "message", "ネバレイスの生き残りが、今もウォルゼンを恨んでおるという噂じゃ・・・。"),
                       Tr(g, "message", "憎しみは、何も生まん。わしは、戦でそれを学んだよ。"),
                       Tr(g, "message", "憎しみは、何も生まん。わしは、戦でそれを学んだよ。"));
        default: break;
      }
      break;
    case 3:  // ウェスタン
      switch (object) {
        case 4: return Tr(g, "message", "おれは旅の者さ。BメタルガーダーWは、この辺りじゃここでしか買えないぜ。");
        case 5: return Tr(g, "message", "B封印の玉Wを使うと、敵の特殊技を封じられるのよ。");
        case 6:
          return ByEra(g, Tr(g, "message", "洞窟が通れるようになって、西からのお客さんも増えたのよ。"),
                       Tr(g, "message", "洞窟が通れるようになって、西からのお客さんも増えたのよ。"),
                       Tr(g, "message", "王女様が助け出されたって、ここまで噂が届いてるわ。"),
                       Tr(g, "message", "あら、かわいい旅人さん。どこかで見たような・・・？"));
        // TownTalk sends object 8 of this town to the informant service whenever the hero is
        // playing, so only the princess reaches this line.
        case 8:
          return Tr(g, "message", "s情報屋s&おや、お嬢さん。・・・今日は店じまいですよ。");
        case 9: return Tr(g, "message", "ここからB東Wへ行くと、木々に囲まれたきれいな泉があるって話だ。");
        case 10:
          return ByEra(g, Tr(g, "message", "わたしは商人。Bネバレイスの村Wとも取引をしておるが、あそこの村長は気難しい方でな。"),
                       Tr(g, "message", "わたしは商人。Bネバレイスの村Wとも取引をしておるが、あそこの村長は気難しい方でな。"),
                       Tr(g, "message", "ネバレイスの城が静かになれば、商売もしやすくなるんだがね。"),
                       Tr(g, "message", "商売の話なら、いつでも歓迎ですよ。"));
        case 11: return Tr(g, "message", "B南東Wの地下遺跡には、昔、竜が住んでおったそうじゃ。今もおるかは知らんがの。");
        case 12:
          // The treasure hunter passes through in the princess's game; in the
          // prince's, the lost man's wife waits here for news of him.
          if (g.MinaFlag() != 0)
            return Tr(g, "message", "sウェイラs&おれはトレジャーハンターのBウェイラW。B地下遺跡Wのお宝は、誰かに先を越されちまったぜ。");
          // In the prince's game, this is the wife of the lost man met in the forest.
          return Tr(g, "message", "sシャムs&私はBシャムW。うちの人が、Bリュージョンの村Wへ帰る途中、森で迷ってしまったらしいの。");
        default: break;
      }
      break;
    case 4:  // ネバレイス
      switch (object) {
        case 4:
          return Tr(g, "message", "B{item}Wを持てば、剣術使いはB{technique}Wという技が使えるそうじゃ。", {{"item", g.ItemNames[4]}, {"technique", g.TechniqueNames[4]}});
        case 5: return Tr(g, "message", "毒消し草は、いつも持っておいた方がいいぞ。");
        case 6: return Tr(g, "message", "ネバレイスの城は、この村のB北東Wだ。近づく者は、誰もいないよ。");
        case 8:
          return ByEra(g, Tr(g, "message", "ウォルゼンの者か・・・。この村の者は、ウォルゼンをあまり良く思っておらん。気を悪くせんでくれ。"),
                       Tr(g, "message", "ウォルゼンの者か・・・。この村の者は、ウォルゼンをあまり良く思っておらん。気を悪くせんでくれ。"),
                       Tr(g, "message", "お主のような者もおるのじゃな。ウォルゼンにも・・・。"),
                       Tr(g, "message", "ウォルゼンの王女様が、こんな村に何の用じゃ？"));
        case 9: return Tr(g, "message", "村長の家は、村の一番奥の、大きな家じゃ。");
        case 10:
          return Tr(g, "message", "バンブレーガ？・・・あいつは、昔この村にいたよ。いつも一人で、難しい本ばかり読んでいた。");
        case 11: return Tr(g, "message", "この村は、昔はB国Wだったのよ。ネバレイス王国。今は見る影もないけれど・・・");
        default: break;
      }
      break;
    case 5:  // リュージョン
      switch (object) {
        case 4: return Tr(g, "message", "B{item}Wは、たまに５倍の力で斬りつけることができる剣じゃ。", {{"item", g.ItemNames[27]}});
        case 5: return Tr(g, "message", "B{item}Wは、水がなくなるまで何度でも飲めるんだ。", {{"item", g.ItemNames[24]}});
        case 6: return Tr(g, "message", "この村のまわりは、迷いの森さ。よく抜けてこられたね。");
        case 9: return Tr(g, "message", "この村には、体を鍛えてくれる者たちがおる。金はかかるが、確実に強くなれるぞ。");
        case 16:
          // Only a sword user (Specialty 1) wielding item 6 hears the warning about that sword.
          if (g.Specialty == 1 && g.WeaponId == 6)
            return Tr(g, "message", "sウェイラs&おっ、その剣はB{item}Wじゃないか！でも、その剣じゃ剣技は使えないぜ。", {{"item", g.ItemNames[6]}});
          return Tr(g, "message", "sウェイラs&おれはトレジャーハンターのBウェイラW。B{item}Wというすごい剣が、ネバレイス城に眠ってるって噂だぜ。", {{"item", g.ItemNames[6]}});
        case 17: return Tr(g, "message", "sノラs&森で何日も迷っておったが、やっと帰ってこられたわい。シャムにも、心配をかけてしもうた。");
        case 18: return Tr(g, "message", "sシャムs&私はBシャムW、ノラの家内よ。うちの人ったら、森で迷子になってたのよ。まったく、困った人。");
        default: break;
      }
      break;
    default: break;
  }
  // Maps other than 2 to 5, and unlisted persons, end up with an empty line.
  return "";
}

Talk TownTalk(Game& g, int map, int object) {
  // Objects 1 to 3 are the shops and the inn in every town, and they skip the town's lines
  // entirely.
  switch (object) {
    case 1: return {"", kWeaponShop};
    case 2: return {"", kItemShop};
    case 3: return {"", kInn};
    case 7: {
      static const char* kGreeting[4] = {"ここは、BベスタWの町です。", "Bウェスタンの町Wへようこそ、ゆっくりしていってね。",
                                         "Bネバレイスの村Wに、何か用でもあるのかのう。", "sミミs&ここは、BリュージョンWの村だよ。"};
      // The greetings are indexed by map minus 2. Choose only calls TownTalk for maps 2 to 5,
      // which gives indices 0 to 3. The greeting is followed by kRegisterTown.
      return {Tr(g, "message", kGreeting[map - 2]), kRegisterTown};
    }
    default: break;
  }
  // These special persons are checked before TownLine. Any of them that takes a service never
  // reaches the ordinary lines.
  if (map == 2 && object == 15) return {Tr(g, "message", "ここは、音楽の館です。音楽を聴きますか？L"), kMusicHouse};
  if (map == 3 && object == 15) return {Tr(g, "message", "ここは、モンスターの館。モンスターを見ますか？L"), kMonsterHouse};
  // The informant serves only the prince. In the princess's game, person 8 falls through to
  // TownLine.
  if (map == 3 && object == 8 && g.MinaFlag() == 0) return {"", kInformant};
  if (map == 4 && object == 12) {
    if (g.MinaFlag() != 0)
      return {Tr(g, "message", "s村長s&ウーム、あの子一人で、大丈夫じゃろうか？意気込みは、良かったんじゃがな・・")};
    // Once the chief has told his tale, he only repeats a reminder that depends on the rescue. His
    // service is offered only before the tale.
    if (g.StoryFlags[flag::ChiefsTale] == flag::chief::TaleTold) {
      if (g.StoryFlags[flag::PrincessRescued] != 0)
        return {Tr(g, "message", "s村長s&王女を取り戻したか。じゃが、あやつはまだ城におる。@s村長s&{hero}よ、どうか、あやつの目を覚まさせてやってくれ。", {{"hero", g.HeroName}})};
      return {Tr(g, "message", "s村長s&地下遺跡に、安易に、近づけさせないために、橋を壊しておる。@s村長s&そこで、お主に渡したあれが、役に立つのじゃ。あれを使えば、道は開かれる。")};
    }
    // Saying this line leads to VillageChief, which plays the whole tale and then marks it told.
    return {Tr(g, "message", "s村長s&何か用かな、若いの。"), kVillageChief};
  }
  if (map == 5) {
    // Trainers 10 to 14 pass their object number on unchanged as the service code.
    if (object >= 10 && object <= 14) return {"", object};
    if (object == 15)
      return {Tr(g, "message", "s村長s&○、×クイズに挑戦しませんか？一回B１００ＧWで挑戦できます。やりますか？K"), kQuiz};
    if (object == 20) return {"", kTrials};
  }
  std::string line = TownLine(g, map, object);
  // The default remark for town people without a line of their own.
  if (line.empty()) line = Tr(g, "message", "ええ天気じゃの～");
  return {line};
}

// A town's greeter registers the town as a warp destination, once.
void RegisterTown(Game& g, int map) {
  // Each town has its own flag. A second greeting in the same town returns here without touching
  // the warp list.
  int16_t& registered = Flag(g, flag::TownRegistered(map));
  if (registered != 0) return;
  registered = 1;
  int16_t& count = Flag(g, flag::WarpCount);
  // The town is added to the next warp slot only if WarpCount is not negative and that slot still
  // lies within the story flags. Registering map 3 with a count of 2 writes 3 into
  // WarpDestination(2) and raises the count to 3. Once the slots run out, the town is marked
  // registered but not added.
  if (count >= 0 && flag::WarpDestination(count) <= flag::Last) {
    Flag(g, flag::WarpDestination(count)) = S(map);
    ++count;
  }
  // Registering map 5 clears the informant's paid mark. His next visit then sells a new topic
  // rather than repeating the forest route.
  if (map == 5) Flag(g, flag::InformantPaid) = 0;
}

// ------------------------------------------------------------- services

void CastleRest(Game& g) {
  // Row 0 of the rest menu means yes. Any other row, including a cancel, only says goodbye.
  if (ChooseMenu(g, choice::Rest) == 0) {
    InnSleep(g);
    Say(g, Tr(g, "message", "おはようございます、お気をつけて。"));
  } else {
    Say(g, Tr(g, "message", "そうですか、ではお気をつけて。"));
  }
}

void GameMode(Game& g) {
  Say(g, Tr(g, "message", "B通常モードW&通常通りの進行&BサクサクモードW&経験値、お金が2倍になる。K"));
  // A negative row means the menu was cancelled, and the mode is left as it was.
  int row = ChooseMenu(g, choice::GamePace);
  if (row < 0) {
    Say(g, Tr(g, "message", "キャンセルですね。わかりました。"));
    return;
  }
  // The chosen row is stored as the mode value itself. The reply treats row 1 as the quick mode.
  Flag(g, flag::QuickMode) = S(row);
  Say(g, (row == 1 ? Tr(g, "message", "BサクサクモードWになりました。") : Tr(g, "message", "B通常モードWになりました。")));
}

void Trainer(Game& g, int service) {
  struct Lesson {
    int price;
    const char* offer;
    // A pointer to the PartyState member this lesson raises. It lets one code path serve all five
    // stats.
    int16_t PartyState::*stat;
    int16_t gain, cap;
  };
  static const Lesson kLessons[5] = {
      {150, "B{price}WＧで、あなたのB腕力WをB1Wつ上げましょう。どうです？K", &PartyState::Strength, 1, 99},
      {150, "B{price}WＧで、あなたのB守備力WをB1Wつ上げましょう。どうです？K", &PartyState::Defense, 1, 99},
      {150, "B{price}WＧで、あなたのBすばやさWをB1Wつ上げましょう。どうです？K", &PartyState::Agility, 1, 99},
      {350, "B{price}WＧで、あなたのB最大ＨＰWをB5Wつ上げましょう。どうです？K", &PartyState::MaxHp, 5, 999},
      {300, "B{price}WＧで、あなたのB最大ＴＰWをB3Wつ上げましょう。どうです？K", &PartyState::MaxTp, 3, 999},
  };
  // Service 10 selects Strength and service 14 selects MaxTp. RunService only calls this for codes
  // 10 to 14, which keeps the index between 0 and 4.
  const Lesson& l = kLessons[service - kTrainerStrength];
  // Binds `stat` to the field inside g, so the raise at the end changes the party's stat in place.
  int16_t& stat = g.*l.stat;
  Say(g, Tr(g, "message", l.offer, {{"price", Num(l.price)}}));
  if (ChooseMenu(g, choice::Pay) != 0) {
    Say(g, Tr(g, "message", "そうですか。なら仕方ありませんね。"));
    return;
  }
  // Gold is checked before the cap. A player who is short of money hears about the money even when
  // the stat is already at its cap.
  if (g.Gold < l.price) {
    Say(g, Tr(g, "message", "お金が足りないようですね。またにしましょう。"));
    return;
  }
  if (stat >= l.cap) {
    Say(g, Tr(g, "message", "申し訳ありません。私の力では、ここまでが限界のようです。"));
    return;
  }
  // Gold is taken only after the answer, the money and the cap have all passed, so a refusal costs
  // nothing.
  g.Gold = S(g.Gold - l.price);
  DrawStatusPanel(g);
  Say(g, Tr(g, "message", "かしこまりました。では、いきますよ～"));
  Say(g, Tr(g, "message", "はんにゃら、へんにゃら、ふんにゃら、は～～～～～～～～"));
  PlaySe(g, se::PowerUp);
  ScreenTransition(g, 4);
  // The raise is clamped to the lesson's cap. Max HP 997 plus 5 would be 1002, so it becomes 999;
  // strength 98 plus 1 becomes 99.
  stat = S(stat + l.gain > l.cap ? l.cap : stat + l.gain);
  DrawStatusPanel(g);
  Say(g, Tr(g, "message", "終わりました。またいつでも来て下さい。"));
}

void QuizMaster(Game& g) {
  if (ChooseMenu(g, choice::Quiz) != 0) {
    Say(g, Tr(g, "message", "s村長s&そうですか、残念です。"));
    return;
  }
  // The fee of 100 G is checked and then taken before the questions, so it is spent whatever the
  // score.
  if (g.Gold < 100) {
    Say(g, Tr(g, "message", "s村長s&お金が足りないようですね。またの機会をお待ちしてます。"));
    return;
  }
  g.Gold = S(g.Gold - 100);
  DrawStatusPanel(g);
  Say(g, Tr(g, "message", "s村長s&「BＺW」キーでB○W、「BＸW」キーでB×Wです。クイズは全部でB１５問W、このゲームに関することが出題されます。頑張ってください。"));
  // QuizGame asks 15 questions and returns the number answered correctly.
  int16_t right = QuizGame(g, 15);
  Say(g, Tr(g, "message", "s村長s&しゅううううりょうおおおおぉぉぉぉぉぉ！！"));
  Say(g, Tr(g, "message", "s村長s&B{right}W問正解しました。", {{"right", Num(right)}}));
  // Scores map to item numbers: 15 or more gives 28, 14 gives 23, 13 gives 24, 12 gives 17, 11
  // gives 15, 10 gives 14, and fewer than 10 gives nothing.
  int prize = right >= 15 ? 28 : right == 14 ? 23 : right == 13 ? 24 : right == 12 ? 17 : right == 11 ? 15
            : right == 10 ? 14 : 0;
  // The prizes for 10, 11 and 12 right answers (items 14, 15 and 17) come five at a time; the
  // higher prizes come singly. With 11 right, five of item 15 are added.
  if (prize == 14 || prize == 15 || prize == 17) {
    Say(g, Tr(g, "message", "s村長s&賞品としてB{item}W５個差し上げます。", {{"item", g.ItemNames[prize]}}));
    AddItem(g, S(prize), 5);
  } else if (prize != 0) {
    Say(g, Tr(g, "message", "s村長s&賞品としてB{item}Wを差し上げます。", {{"item", g.ItemNames[prize]}}));
    AddItem(g, S(prize), 1);
  } else {
    Say(g, Tr(g, "message", "s村長s&残念ながら賞品はありません。"));
  }
  Say(g, Tr(g, "message", "s村長s&又の挑戦をお待ちしております。"));
  // The village music is started again after the quiz has finished.
  PlayBgm(g, bgm::Village);
}

void MusicHouse(Game& g) {
  if (ChooseMenu(g, choice::YesNo) == 0) {
    MusicRoom(g);
    // The town music is restarted after the music room, which may have been playing other tracks.
    PlayBgm(g, bgm::TownAndCastle);
    Say(g, Tr(g, "message", "お気をつけて。"));
  } else {
    Say(g, Tr(g, "message", "そうですか。仕方ありません。"));
  }
}

void MonsterHouse(Game& g) {
  if (ChooseMenu(g, choice::YesNo) == 0) {
    ScreenTransition(g, 0);
    Bestiary(g);
    // The map layer is rebuilt before the screen comes back, because the bestiary has drawn over
    // the field view.
    BuildMapLayer(g, g.ViewX, g.ViewY);
    ScreenTransition(g, 1);
    ComposeFieldView(g);
    Say(g, Tr(g, "message", "お気をつけて。"));
  } else {
    Say(g, Tr(g, "message", "そうですか。仕方ありません。"));
  }
}

// The informant's hints, one topic at a time.
void InformantHint(Game& g, int topic) {
  // Topics 1 to 3 are the forest route, the princess's cell and the stranger. Any other value says
  // nothing.
  switch (topic) {
    case 1:
      Say(g, Tr(g, "message", "s情報屋s&リュージョンの村へ行くには、迷いの森を抜けなきゃなりません。道は、こうです。"));
      Say(g, Tr(g, "message", "s情報屋s&最初は、B左Wに進んでください。"));
      Say(g, Tr(g, "message", "s情報屋s&次は、B右W。その次は、またB左Wです。@s情報屋s&道の途中の目印を踏むと、元の道に戻されますよ。"));
      Say(g, Tr(g, "message", "s情報屋s&最後は、池のまわりの道を北へ抜けて、B東Wへ進めば村です。"));
      break;
    case 2:
      Say(g, Tr(g, "message", "s情報屋s&王女様は、ネバレイス城の奥、BドラゴネッドWという竜が守る牢に捕らえられています。"));
      Say(g, Tr(g, "message", "s情報屋s&城の中には、乗ると別の場所へ飛ばされる、B光る床Wがあります。@s情報屋s&牢へは、上の階の光る床から飛んで行けるそうです。"));
      break;
    case 3:
      Say(g, Tr(g, "message", "s情報屋s&この世界には、バンブレーガより、はるかに強い者がいるそうです。"));
      Say(g, Tr(g, "message", "s情報屋s&その人物は、リュージョンの村にいます。B黒い服を着ている人Wに、話しかけてください。"));
      break;
    default: break;
  }
}

void Informant(Game& g) {
  const std::string idle = Tr(g, "message", "s情報屋s&何かおいしい話はないですかね。");
  // The informant sells nothing until the village chief has told his tale.
  if (g.StoryFlags[flag::ChiefsTale] != flag::chief::TaleTold) {
    Say(g, idle);
    return;
  }
  // A topic already paid for is told again for nothing.
  const int told = g.StoryFlags[flag::InformantLastTopic];
  const bool paid = g.StoryFlags[flag::InformantPaid] == 1;
  // A retelling needs both a paid mark and a remembered topic from the forest route to the
  // stranger. Leaving without paying clears the paid mark, so an unpaid topic is never retold for
  // free.
  if (paid && told >= flag::informant::ForestWay && told <= flag::informant::Stranger) {
    Say(g, Tr(g, "message", "s情報屋s&この前の話ですね。お代はいただいてますから、何度でもお話ししますよ。"));
    InformantHint(g, told);
    Say(g, Tr(g, "message", "s情報屋s&くれぐれも気をつけて下さい。"));
    return;
  }
  int topic = 0;
  const int16_t* f = g.StoryFlags;
  // Only one topic is on sale at a time, in story order. The forest route comes first, until
  // リュージョン is registered. The princess's cell follows, until she is rescued. The stranger comes
  // last, and only after a clear, with the trials not yet begun and the stranger not yet sold.
  if (f[flag::RyujonRegistered] == 0) topic = flag::informant::ForestWay;
  else if (f[flag::PrincessRescued] == 0) topic = flag::informant::PrincessCell;
  else if (f[flag::ClearCount] >= 1 && f[flag::Trials] == 0 && f[flag::InformantTopic] <= flag::informant::Stranger)
    topic = flag::informant::Stranger;
  if (topic == 0) {
    Say(g, idle);
    return;
  }
  // The price list is indexed by topic: 200, 300 and 400 G for topics 1 to 3. Index 0 is never
  // used, because topic 0 returns earlier.
  static const int kPrice[4] = {0, 200, 300, 400};
  const int price = kPrice[topic];
  // The topic is recorded, and the paid mark is cleared, before the question. If the player
  // refuses or has too little gold, the paid mark stays at 0 and the same offer is made on the
  // next visit.
  Flag(g, flag::InformantTopic) = S(topic);
  Flag(g, flag::InformantPaid) = 0;
  Say(g, Tr(g, "message", "s情報屋s&いい話がありますよ。B{price}WＧで、どうです？K", {{"price", Num(price)}}));
  if (ChooseMenu(g, choice::Pay) != 0) {
    Say(g, Tr(g, "message", "s情報屋s&そうですか。気が変わったら、また来て下さい。"));
    return;
  }
  if (g.Gold < price) {
    Say(g, Tr(g, "message", "s情報屋s&お金が足りませんよ。"));
    return;
  }
  g.Gold = S(g.Gold - price);
  // The paid mark is set only after the gold is taken. Together with the topic stored afterwards,
  // it lets the hint be retold for free.
  Flag(g, flag::InformantPaid) = 1;
  DrawStatusPanel(g);
  Say(g, Tr(g, "message", "s情報屋s&へへ・・・たしかに。"));
  InformantHint(g, topic);
  Flag(g, flag::InformantLastTopic) = S(topic);
  // After the last topic is sold, InformantTopic moves on to AllTold, and the stranger offer
  // checks this flag.
  if (topic == flag::informant::Stranger) Flag(g, flag::InformantTopic) = flag::informant::AllTold;
  Say(g, Tr(g, "message", "s情報屋s&くれぐれも気をつけて下さい。"));
}

// The chief of ネバレイス tells the villain's story and hands over the ice rod.
void VillageChief(Game& g, int object) {
  MapObject& chief = g.ObjectTable[object];
  // The hero's current facing row, converted back to a direction. It may hold no value at all, and
  // then the walk round is skipped.
  const std::optional<Direction> facing = FacingOfRow(g.HeroFacing);
  if (facing == Direction::Left || facing == Direction::Right) {
    // Spoken to from the side: come round in front of him first.
    const int fx = chief.x, fy = chief.y + 1;
    // The hero first walks down to the chief's front row, then sideways into his column. Each walk
    // stops early if something is in the way.
    ScriptedWalk(g, Direction::Down, [&] { return HeroCellY(g) >= fy; });
    ScriptedWalk(g, HeroCellX(g) < fx ? Direction::Right : Direction::Left, [&] { return HeroCellX(g) == fx; });
    // The hero and the chief are turned to face each other before the talk goes on.
    g.HeroFacing = FacingRow(Direction::Up);
    chief.facing = FacingRow(Direction::Down);
    ComposeFieldView(g);
  }
  // The villain's castle can be reached without the chief's help: a hero who
  // has already brought the princess home asks about the villain himself.
  const bool rescued = g.StoryFlags[flag::PrincessRescued] != 0;
  if (rescued)
    Say(g, Tr(g, "message", "s{hero}s&バンブレーガという男を知りませんか？ウォルゼンの王女をさらった奴です。@s{hero}s&王女は取り戻しましたが、奴はまだ城にいる。", {{"hero", g.HeroName}}));
  else
    Say(g, Tr(g, "message", "s{hero}s&バンブレーガという男を知りませんか？ミナを・・・ウォルゼンの王女をさらった奴です。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "message", "s村長s&・・・バンブレーガ、じゃと？@s村長s&そうか・・・あやつが、とうとう動き出したか。"));
  Say(g, Tr(g, "message", "s村長s&あやつは、この村の生まれでな。若い頃は、Bウォルゼン城Wに仕えておった。"));
  Say(g, Tr(g, "message", "s{hero}s&ウォルゼン城に？・・・そんな話、聞いたこともない。", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "message", "s村長s&無理もない。昔、ウォルゼンとネバレイスは争っておってな。@s村長s&ネバレイスの国は、その戦で滅んだのじゃ。"));
  Say(g, Tr(g, "message", "s村長s&あやつは、祖国を滅ぼした国に仕えて、何かを探しておったのかもしれん。@s村長s&城を追われて村に戻った時には、もう別人のようじゃった。"));
  Say(g, Tr(g, "message", "s村長s&あやつは、闇の力でB召還獣Wを呼び出す術を身につけておる。@s村長s&お主が倒したライオネッドも、その一匹じゃろう。"));
  if (rescued) Say(g, Tr(g, "message", "s{hero}s&昔のことなんか、どうでもいい。奴を止められれば、それでいいんだ。", {{"hero", g.HeroName}}));
  else Say(g, Tr(g, "message", "s{hero}s&昔のことなんか、どうでもいい。ミナの居場所さえわかれば、それでいいんだ。", {{"hero", g.HeroName}}));
  // The hero walks down past pixel row 160 as if leaving, and is then walked back up once the
  // chief calls after him.
  ScriptedWalk(g, Direction::Down, [&] { return g.HeroPxY > 160; });
  Say(g, Tr(g, "message", "s村長s&待つのじゃ！まだ、終わっとらん！"));
  ScriptedWalk(g, Direction::Up, [&] { return g.HeroPxY < 160; });
  g.HeroFacing = FacingRow(Direction::Up);
  ComposeFieldView(g);
  Say(g, Tr(g, "message", "s村長s&今のお主では、あやつには勝てん。B地下遺跡Wへ行くのじゃ。@s村長s&遺跡の奥には、かつてこの地を救った戦士BキシリスWの剣と鎧が眠っておる。"));
  Say(g, Tr(g, "message", "s{hero}s&地下遺跡？", {{"hero", g.HeroName}}));
  Say(g, Tr(g, "message", "s村長s&この村のB南東Wにある遺跡じゃ。これを持って行きなさい。"));
  // Item 21 is handed over here. The following line names it from g.ItemNames.
  Receive(g, 21);
  Say(g, Tr(g, "message", "s村長s&B{item}Wといってな、遺跡のある場所で使うと、道を開いてくれる。", {{"item", g.ItemNames[21]}}));
  Say(g, Tr(g, "message", "s村長s&バンブレーガの城は、ここからB北東W、川の向こうじゃ。@s村長s&・・・頼んだぞ、若いの。あやつを、止めてやってくれ。"));
  Say(g, Tr(g, "message", "s{hero}s&ああ、まかせとけ！", {{"hero", g.HeroName}}));
  PlayBgm(g, bgm::Village);
  // The flag is set only after the whole scene. It stops this service from being offered again,
  // changes the chief's later line and opens the informant's topics.
  Flag(g, flag::ChiefsTale) = flag::chief::TaleTold;
}

// アーク of リュージョン and the three summoned beasts he sets against the player.
void Trials(Game& g) {
  const bool mina = g.MinaFlag() != 0;
  namespace step = flag::trials;
  int16_t& trial = Flag(g, flag::Trials);
  // `trial` refers to the story flag itself. Every change made here, or during the battle, is
  // saved at once.
  const bool fightsLeft = trial < step::StrangerBeaten;
  // The princess is offered the fights at level 20 or above. The prince is offered them only after
  // he has rescued her and cleared the game once. Neither is offered them after the last fight is
  // won.
  const bool offered = mina ? (fightsLeft && g.Level >= 20)
                            : (g.StoryFlags[flag::PrincessRescued] == 1 && g.StoryFlags[flag::ClearCount] >= 1 &&
                               fightsLeft);
  if (!offered) {
    if (!fightsLeft && !mina) Say(g, Tr(g, "message", "sアークs&{hero}王子、健闘を祈る。", {{"hero", g.HeroName}}));
    else if (!fightsLeft) Say(g, Tr(g, "message", "sアークs&王女よ、健闘を祈る。"));
    else Say(g, Tr(g, "message", "sアークs&ここにも、災いの芽が生えようとしている・・・@sアークs&人間は、いつの時代も同じか・・・"));
    return;
  }
  // The first accepted talk plays the introduction and moves the trials to Accepted. It also
  // clears the informant's paid mark, so the paid stranger hint is no longer retold.
  if (trial == 0) {
    if (mina) {
      Say(g, Tr(g, "message", "sアークs&・・・ウォルゼンの王女か。一人で、バンブレーガを倒すつもりか？"));
      Say(g, Tr(g, "message", "sミナs&そうよ。あの男には、たっぷりお返ししてやらなきゃ気がすまないわ。"));
      Say(g, Tr(g, "message", "sアークs&フッ・・・勇ましいことだ。ならば、その力を私に見せてみろ。"));
      Say(g, Tr(g, "message", "sアークs&私の呼び出す召還獣を、全て倒すことができたなら、お前の力を認めよう。"));
      Say(g, Tr(g, "message", "sミナs&望むところよ！"));
    } else {
      Say(g, Tr(g, "message", "sアークs&・・・お前が、{hero}王子か。バンブレーガを追っているそうだな。", {{"hero", g.HeroName}}));
      Say(g, Tr(g, "message", "s{hero}s&あんた、誰だ？", {{"hero", g.HeroName}}));
      Say(g, Tr(g, "message", "sアークs&私はアーク。ただの旅の者だ。@sアークs&かつて、ネバレイスにもお前のような若者がいた。BキシリスWという名の戦士だ。"));
      Say(g, Tr(g, "message", "s{hero}s&キシリス・・・この地を救ったっていう、あの戦士か？", {{"hero", g.HeroName}}));
      Say(g, Tr(g, "message", "sアークs&バンブレーガは、闇の召還獣を呼び出す。@sアークs&今のままのお前では、あの男の最後の力には勝てん。"));
      Say(g, Tr(g, "message", "sアークs&私も召還獣を呼ぶことができる。@sアークs&私の召還獣を全て倒せたなら、あの男に勝つための力を授けよう。"));
      Say(g, Tr(g, "message", "s{hero}s&よし、やってやる！", {{"hero", g.HeroName}}));
    }
    trial = step::Accepted;
    Flag(g, flag::InformantPaid) = 0;
  } else if (trial == step::FirstBeastBeaten || trial == step::SecondBeastBeaten) {
    // The reward of the fight just won.
    Say(g, Tr(g, "message", "sアークs&見事だった。約束の品だ、受け取るがいい。"));
    Receive(g, trial == step::FirstBeastBeaten ? 31 : 32);
    // Moving one step past the "beaten" step records that the reward has been given, so it is
    // handed over only once.
    trial = S(trial + 1);  // the reward given
  }
  // `d` picks the opponent. It is 0 before the first beast is beaten, 1 from that step up to
  // FirstRewardGiven, and 2 after that. With the trial at FirstRewardGiven, d is 1: enemy 24, with
  // 91 as the second argument to RunBattle.
  const int d = trial < step::FirstBeastBeaten ? 0 : trial <= step::FirstRewardGiven ? 1 : 2;
  if (d == 2) Say(g, Tr(g, "message", "sアークs&最後の相手は、この私だ。全力で来い。@sアークs&覚悟はいいか？K"));
  else Say(g, Tr(g, "message", "sアークs&我が召還獣、B{enemy}Wを呼び出す。戦う覚悟はあるか？K", {{"enemy", g.EnemyNames[23 + d]}}));
  // Any answer other than yes, including a cancel, leaves the trial where it was, so the same
  // fight is offered again next time.
  if (ChooseMenu(g, choice::YesNo) != 0) {
    Say(g, Tr(g, "message", "sアークs&そうか。覚悟ができたら、また来るがいい。"));
    return;
  }
  const int16_t result = RunBattle(g, S(23 + d), S(90 + d));
  // Only a result of 1 while the game is still off the title screen goes on to the closing lines.
  if (result != 1 || g.GameState == StateTitle) return;
  // `trial` is read again through the reference after the battle, so any change the battle made to
  // the flag decides which closing lines are said.
  if (trial == step::StrangerBeaten) {
    if (mina) {
      Say(g, Tr(g, "message", "sアークs&・・・見事だ、王女よ。お前の強さは本物だ。"));
      Say(g, Tr(g, "message", "sミナs&当然よ！私を誰だと思ってるの？"));
      Say(g, Tr(g, "message", "sアークs&フッ・・・その力、この国の未来のために使うがいい。"));
    } else {
      Say(g, Tr(g, "message", "sアークs&・・・見事だ、{hero}王子。お前になら、これを託せる。", {{"hero", g.HeroName}}));
      Receive(g, 33);
      Say(g, Tr(g, "message", "sアークs&B{item}W。あの男の呼び出す闇の召還獣は、倒れても蘇る。@sアークs&この水晶の光が、その力を消してくれるだろう。", {{"item", g.ItemNames[33]}}));
    }
  } else {
    Say(g, Tr(g, "message", "sアークs&・・・やるな。次に会う時まで、体を休めておけ。"));
  }
}

// ---------------------------------------------------------- story events

// The villain turns between his lines.
void Pose(Game& g, int object, int facing) {
  // The facing is set, and the view composed, straight away, so each pose shows before the next
  // line.
  g.ObjectTable[object].facing = S(facing);
  ComposeFieldView(g);
}

void LastCastleEvent(Game& g, int object) {
  const bool mina = g.MinaFlag() != 0;
  switch (object) {
    case 1: {
      // The crystal scene plays only in the prince's game, and only after he has beaten the
      // stranger.
      const bool crystal = g.StoryFlags[flag::Trials] == flag::trials::StrangerBeaten && !mina;
      Say(g, Tr(g, "message", "sバンブレーガs&来たな！"));
      if (mina) {
        Say(g, Tr(g, "message", "sバンブレーガs&まさか、ここまで一人で来るとはな、王女よ。"));
        Pose(g, object, 1);
        Say(g, Tr(g, "message", "sミナs&あんたを倒して、全部終わりにするわ！"));
      } else {
        Say(g, Tr(g, "message", "sバンブレーガs&{hero}、まさかここまで来るとはな。", {{"hero", g.HeroName}}));
        Pose(g, object, 1);
        Say(g, Tr(g, "message", "sバンブレーガs&・・・ウォルゼンに滅ぼされた、我が祖国ネバレイス。その恨み、忘れたことはない。"));
        Say(g, Tr(g, "message", "s{hero}s&だからって、関係ない人を巻き込んでいいはずがない！", {{"hero", g.HeroName}}));
      }
      Pose(g, object, 4);
      Say(g, Tr(g, "message", "sバンブレーガs&フハハハハ！きれい事を！ならば見せてやろう、我が最強の召還獣を！！"));
      Pose(g, object, 5);
      Say(g, Tr(g, "message", "sバンブレーガs&闇の底より来たれ・・・BデモニオW！！この身を、くれてやる！！"));
      if (crystal) {
        Say(g, Tr(g, "message", "s{hero}s&今だ！B{item}W！！", {{"hero", g.HeroName}, {"item", g.ItemNames[33]}}));
        // The crystal is used up here, before the battle starts.
        RemoveItem(g, 33);
        Say(g, Tr(g, "message", "{item}が、まばゆい光を放った！", {{"item", g.ItemNames[33]}}));
      }
      // The music is stopped before the two screen transitions that lead into the battle.
      CloseMidi(g);
      ScreenTransition(g, 7);
      ScreenTransition(g, 10);
      // With the crystal the final fight is against enemy 26; without it, against enemy 22.
      if (crystal) RunBattle(g, 26, 10);
      else RunBattle(g, 22, 10);
      break;
    }
    case 2:
      if (mina) {
        Say(g, Tr(g, "message", "sバンブレーガs&ほう・・・自力で牢を抜け出したか。大した王女だ。"));
        Say(g, Tr(g, "message", "sミナs&よくも、ひどい目にあわせてくれたわね！覚悟しなさい！"));
        Pose(g, object, 1);
        Say(g, Tr(g, "message", "sバンブレーガs&フッ・・・威勢だけはいいな。"));
        Pose(g, object, 0);
        Say(g, Tr(g, "message", "sバンブレーガs&よかろう。少し、遊んでやる！"));
      } else if (g.StoryFlags[flag::PrincessRescued] == 0) {
        Say(g, Tr(g, "message", "sバンブレーガs&よく来たな、{hero}。", {{"hero", g.HeroName}}));
        Say(g, Tr(g, "message", "s{hero}s&ミナはどこだ！ミナを返せ！", {{"hero", g.HeroName}}));
        Pose(g, object, 1);
        Say(g, Tr(g, "message", "sバンブレーガs&王女は、この城の奥深くで眠っている。"));
        Pose(g, object, 0);
        Say(g, Tr(g, "message", "sバンブレーガs&返してほしくば、この私を倒してみろ！"));
      } else {
        Say(g, Tr(g, "message", "sバンブレーガs&王女を取り戻したようだな。だが、それで終わりだと思うな。"));
        Say(g, Tr(g, "message", "s{hero}s&バンブレーガ！もうこれ以上、好きにはさせない！", {{"hero", g.HeroName}}));
        Pose(g, object, 1);
        Say(g, Tr(g, "message", "sバンブレーガs&ライオネッドの恨み・・・忘れてはおらんぞ。"));
        Pose(g, object, 0);
        Say(g, Tr(g, "message", "sバンブレーガs&ここで、晴らしてくれる！"));
      }
      RunBattle(g, 21, 8);
      break;
    case 4:
      // The door that blocks the way to the inner halls speaks up.
      Say(g, Tr(g, "message", "扉に、大きな口が開いた！！"));
      Say(g, Tr(g, "message", "s{enemy}s&ココヲ通リタケレバ、オレヲ倒シテイケ！！", {{"enemy", g.EnemyNames[17]}}));
      RunBattle(g, 17, 7);
      break;
    case 5:
      if (mina) {
        Say(g, Tr(g, "message", "sサキュバスs&あら、逃げ出した王女様じゃない。"));
        Say(g, Tr(g, "message", "sサキュバスs&バンブレーガ様のもとへ、連れ戻してあげるわ！"));
      } else {
        Say(g, Tr(g, "message", "sサキュバスs&あら、かわいい王子様。ここから先へは行かせないわよ。"));
        Say(g, Tr(g, "message", "sサキュバスs&あなたの魂、いただくわ！"));
      }
      RunBattle(g, 18, 5);
      break;
    case 6:
      if (mina) Say(g, Tr(g, "message", "sデスナイトs&・・・王女ヨ、牢ヘ戻ルガイイ・・・"));
      else Say(g, Tr(g, "message", "sデスナイトs&・・・ココカラ先ヘハ、誰モ通サヌ・・・"));
      RunBattle(g, 19, 6);
      break;
    case 7:
      if (mina) Say(g, Tr(g, "message", "sミナs&何よ、この大きなトカゲ！そこをどきなさい！"));
      else Say(g, Tr(g, "message", "s{hero}s&こいつが、ミナの牢の番人か！", {{"hero", g.HeroName}}));
      Say(g, Tr(g, "message", "sドラゴネッドs&ズギャアアア！！！！"));
      RunBattle(g, 20, 9);
      break;
    // This scene belongs only to the princess's game. The InformantTopic slot serves as a
    // once-only mark: the first talk plays the wake-up scene and sets it to 1, and later talks
    // hear only the snoring.
    case 10:
      if (!mina) break;
      if (g.StoryFlags[flag::InformantTopic] == 0) {
        Say(g, Tr(g, "message", "sミナs&{hero}、しっかりして！", {{"hero", g.HeroName}}));
        Say(g, Tr(g, "message", "s{hero}s&う・・・うーん・・・ミナ・・・逃げろ・・・むにゃ・・・", {{"hero", g.HeroName}}));
        Say(g, Tr(g, "message", "sミナs&・・・寝言言ってる。もう、頼りにならないんだから！@sミナs&いいわ、私一人でやってやるわよ！"));
        Flag(g, flag::InformantTopic) = 1;
      } else {
        Say(g, Tr(g, "message", "s{hero}s&ぐー・・・ぐー・・・もう、食べられない・・・", {{"hero", g.HeroName}}));
      }
      break;
    default:
      Say(g, Tr(g, "message", "・・・・・・。"));
      break;
  }
}

// Runs the event of a story person; false when the person has none now.
bool StoryEvent(Game& g, int map, int object) {
  switch (map) {
    case 6:
    case 7:
      if (object != 1) return false;
      // Once the beast has fallen, its body only shows this line. The battle is never offered
      // again.
      if (g.StoryFlags[flag::BeastFallen] != 0) {
        Say(g, Tr(g, "message", "B{enemy}Wの亡骸だ。もう、ぴくりとも動かない・・・", {{"enemy", g.EnemyNames[16]}}));
        return true;
      }
      Say(g, Tr(g, "message", "s{hero}s&青い体毛の魔物！おまえのことか！覚悟しろ！！", {{"hero", g.HeroName}}));
      Say(g, Tr(g, "message", "sライオネッドs&スギャアアアアア！！！！"));
      RunBattle(g, 16, 1);
      return true;
    case 9:
      if (object < 1 || object > 3) return false;
      Say(g, Tr(g, "message", "sドラゴンs&ギャアアアアオオオオンン！！！！！！！！！！"));
      // Each of the three dragons, objects 1 to 3, passes object + 1 (2 to 4) as RunBattle's
      // second argument.
      RunBattle(g, 15, S(object + 1));
      return true;
    case 10:
    case 11:
      if (object == 2) {
        Say(g, Tr(g, "message", "sノラs&おお、人が来てくれた！わしはBリュージョンの村Wのノラじゃ。@sノラs&この森で、道に迷ってしもうての。"));
        Say(g, Tr(g, "message", "sノラs&この森は、分かれ道を間違えると、元の道に戻されてしまう。@sノラs&道の途中の目印を踏むと、引き返されるのじゃ。"));
        Say(g, Tr(g, "message", "sノラs&正しい道を知っておる者がおれば・・・。@sノラs&Bウェスタンの町Wの情報屋なら、何か知っておるかもしれん。"));
      } else if (object == 3) {
        Say(g, Tr(g, "message", "ノラを見なかったか？わしの友達なんじゃが、森に入ったきり戻ってこんのじゃ。"));
      } else {
        Say(g, Tr(g, "message", "森を抜けたな。この先が、Bリュージョンの村Wだよ。"));
      }
      // Persons 2 and 3 of the forest maps have their own lines. Every other object there gets the
      // line at the forest exit, and each of them counts as an event.
      return true;
    case 12:
      LastCastleEvent(g, object);
      return true;
    default:
      return false;
  }
}

// Chooses what the person says and does; story events run right here.
Talk Choose(Game& g, int map, int object) {
  // The castle is map 1 and the towns are maps 2 to 5. Any other map tries a story event, which
  // runs in full inside StoryEvent before this returns.
  if (map == 1) return CastleTalk(g, object);
  if (map >= 2 && map <= 5) return TownTalk(g, map, object);
  if (StoryEvent(g, map, object)) return {"", kStoryEvent};
  return {Tr(g, "message", "・・・・・・。")};
}

void RunService(Game& g, int map, int object, int service) {
  switch (service) {
    case kCastleRest: CastleRest(g); break;
    case kInformant: Informant(g); break;
    case kVillageChief: VillageChief(g, object); break;
    case kQuiz: QuizMaster(g); break;
    case kMusicHouse: MusicHouse(g); break;
    case kMonsterHouse: MonsterHouse(g); break;
    case kGameMode: GameMode(g); break;
    case kRegisterTown: RegisterTown(g, map); break;
    case kTrials: Trials(g); break;
    default:
      // The trainer codes 10 to 14 have no case labels of their own and are caught by this range.
      if (service >= kTrainerStrength && service <= kTrainerMaxTp) Trainer(g, service);
      break;
  }
}

}  // namespace

void TalkTo(Game& g, int16_t mapNumber, int16_t x, int16_t y, int16_t object) {
  // Only object numbers 1 to 30 are handled; any other number returns without doing anything.
  if (object < 1 || object > 30) return;
  MapObject& person = g.ObjectTable[object];

  // The person turns to the hero, unless behind a counter or without a pose
  // for that side.
  const int t = g.Tile(x, y);
  // Tiles 138 and 139 and object 10 of map 12 keep their facing: the hero's step does not turn
  // them.
  if (t != 138 && t != 139 && !(mapNumber == 12 && object == 10)) {
    int facing = person.facing;
    // The facing row follows the hero's last move: moving left gives row 3, right gives row 2, up
    // gives row 0 and down gives row 1. A hero who has not moved leaves the person's facing
    // unchanged.
    if (g.MoveDX == -1) facing = 3;
    else if (g.MoveDX == 1) facing = 2;
    else if (g.MoveDY == -1) facing = 0;
    else if (g.MoveDY == 1) facing = 1;
    // The turn happens only if the sheet has a figure for that row. Otherwise the person stays as
    // they were.
    if (CanFace(g, person, facing)) person.facing = static_cast<int16_t>(facing);
  }
  // The turned person is drawn before any line appears.
  Redraw(g);

  Talk talk = Choose(g, mapNumber, object);
  // Codes 1 to 3 open the shop menu directly, without saying the talk's line.
  if (talk.service >= kWeaponShop && talk.service <= kInn) {
    ShopMenu(g, mapNumber, talk.service - kWeaponShop);
  } else if (talk.service != kStoryEvent) {
    if (!talk.line.empty()) Say(g, talk.line);
    RunService(g, mapNumber, object, talk.service);
  }

  // A lost battle has gone back to the title: the field is not drawn again.
  person.facing = person.homeFacing;
  // Redraw skips the field when a lost battle has gone back to the title. Otherwise this shows the
  // restored facing.
  Redraw(g);
}

}  // namespace zv
