// The ○×-quiz of the village chief of リュージョン: statements about the game
// drawn without repetition, each answered against a shrinking time bar.
#include "field/quiz.h"

#include <string>

#include "audio/audio.h"
#include "base/surface.h"
#include "data/random.h"
#include "field/quiz_bank.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/keys.h"

namespace zv {

namespace {

enum class Right { A, B, Always, Never };

int AnswerOf(Right r, int k) {
  switch (r) {
    case Right::A: return k == 0 ? 0 : 1;
    case Right::B: return k == 1 ? 0 : 1;
    case Right::Always: return 0;
    case Right::Never: return 1;
  }
  return 1;
}

// prefix + option A or B + suffix; the prefix ends in the highlight mark and
// the suffix starts with its end, so the option stands out.
QuizStatement Two(Game& g, const std::string& prefix, const std::string& a, const std::string& b,
                  const std::string& suffix, Right r) {
  int k = RandomRange(g, 0, 1);
  return {prefix + (k == 0 ? a : b) + suffix, AnswerOf(r, k)};
}

QuizStatement Fixed(const std::string& text, bool isTrue) { return {text, isTrue ? 0 : 1}; }

// A number option drawn from lo..hi; right when it equals `truth`.
QuizStatement Ranged(Game& g, const std::string& prefix, int lo, int hi, const std::string& suffix, int truth) {
  int k = RandomRange(g, lo, hi);
  return {prefix + Num(k) + suffix, k == truth ? 0 : 1};
}

// Three options drawn with RandomRange(0, 2); right when the drawn one is `truth`.
QuizStatement Three(Game& g, const std::string& prefix, const std::string (&opts)[3], const std::string& suffix,
                    int truth) {
  int k = RandomRange(g, 0, 2);
  return {prefix + opts[k] + suffix, k == truth ? 0 : 1};
}

// The time bar's rows in the message window.
constexpr int kBarTop = 60, kBarBottom = 70;

}  // namespace

// The hint keeps a blank line above it when there is room for one; a
// statement of two lines brings it up right under the statement; when even
// that would reach the bar, the developer's answer moves on to the hint's
// line. (A font taller than any the game knows puts the hint at the end of
// the statement's last line.)
std::string QuizPage(Game& g, const QuizStatement& s) {
  const std::string hint = "「Ｚ」B○W　「Ｘ」B×W";
  const std::string answer = g.DebugFlags[9] != -1 ? "" : s.answer == 0 ? "正解　○" : "正解　×";
  const std::string after = answer.empty() ? "" : "　" + answer;
  const std::string pages[] = {
      s.text + answer + "&&" + hint,
      s.text + answer + "&" + hint,
      s.text + "&" + hint + after,
      s.text + "　" + hint + after,
  };
  for (const std::string& page : pages)
    if (MessageInkBottom(g, g.MESW.pic.w, page) <= kBarTop) return page + "L";
  return pages[3] + "L";
}

void DrawQuizBar(Game& g, int timeLeft) {
  Surface& w = g.MESW.pic;
  if (timeLeft < 1) {
    FillBox(w, 1, kBarTop, 445, kBarBottom, QbColor(1));
  } else {
    FillBox(w, 5, kBarTop, timeLeft + 5, kBarBottom, QbColor(10));
    FillBox(w, timeLeft + 5, kBarTop, 445, kBarBottom, QbColor(1));
  }
}

QuizStatement BuildQuizStatement(Game& g, int q, int j) {
  const std::string& hero = g.HeroName;
  auto item = [&](int n) -> const std::string& { return g.ItemNames[n]; };
  auto enemy = [&](int n) -> const std::string& { return g.EnemyNames[n]; };
  auto tech = [&](int n) -> const std::string& { return g.TechniqueNames[n]; };

  switch (q) {
    case 1: return Two(g, "ウォルゼン城に、宝箱はB", "4", "5", "Wつある。", Right::A);
    case 2: return Two(g, "地下遺跡には、B", "4", "5", "Wつの宝箱がある。", Right::B);
    case 3: return Two(g, "ウェスタンの町は、ウォルゼン城からB", "西", "東", "Wにある。", Right::B);
    // ウェスタン lies north and somewhat west of ネバレイス: on its west side.
    case 4: return Two(g, "ネバレイスの村からB", "西", "東", "Wにあるのは、ウェスタンの町である。", Right::A);
    case 5: return Two(g, "B", "ウォルゼン城", "ネバレイス城", "Wに、池がある。", Right::Always);
    case 6: return Two(g, "ウォルゼン城１階のベッドの数は、B", "6", "10", "W台である。", Right::Never);
    case 7: return Fixed("ウォルゼン城に、魔法陣はBないW。", false);
    case 8: return Two(g, "ネバレイス城には、B", "2", "3", "Wつの宝箱がある。", Right::B);
    case 9: return Two(g, "ミナ王女は、B", hero, "わし", "Wの許嫁である。", Right::A);
    case 10:
      return Two(g, "B", enemy(16), enemy(20), "Wは、バンブレーガが初めて召還した召還獣だ。", Right::A);
    case 11: return Two(g, "バンブレーガは、B", "ネバレイスの村", "ウォルゼン城", "Wの出身である。", Right::A);
    case 12: return Two(g, "バンブレーガは、かつて、B", "ネバレイス", "ウォルゼン城", "Wに仕えていた。", Right::B);
    case 13:
      return Two(g, "戦士B", "キシリス", "ウェイラ", "Wは、かつて、この地を救った者である。", Right::A);
    case 14: return Fixed("ウォルゼンとネバレイス、かつて争っていたが、今はB仲良くWなっている。", false);
    case 15: return Two(g, "ミナ王女は、実は強いB", "王女", "王子", "Wである。", Right::A);
    case 16:
      return Two(g, "リュージョンの村にいるB", "アーク", "ウェイラ", "Wと、ある条件を満たせば、戦うことができる。",
                 Right::A);
    case 17:
      return Two(g, "ある条件を満たせば、B", "ミナ王女", "戦士キシリス", "Wでゲームを始めることができる。", Right::A);
    case 18: return Fixed("エンディングは、一種類だけでなく、B三種類Wある。", false);
    case 19: return Two(g, "B", item(5), item(6), "Wより、攻撃力の高い剣がある。", Right::Always);
    case 20:
      return Two(g, "B" + hero + "Wが、初めから装備しているのは、B", item(2), item(1), "Wである。", Right::B);
    case 21: return Fixed("B" + hero + "Wの選ぶ特殊により、技以外は、B同じようにW成長する。", false);
    case 22:
      // The starting bag also holds a sleeping bag, so "only these two" is wrong.
      return Fixed("B" + hero + "Wが、初めから持っているのは、武具以外で、B" + item(13) + "WとB" + item(16) +
                       "Wのみである。",
                   false);
    case 23: return Two(g, "レベルは、B", "99", "30", "Wまで上がり続ける。", Right::Never);
    case 24: return Two(g, "２回攻撃できる敵は、B", "すばやさ", "防御力", "Wが高いからである。", Right::A);
    case 25: return Two(g, "剣技、" + tech(3) + "が使えるのは、B", item(2), item(3), "Wである。", Right::B);
    case 26: {
      int k = RandomRange(g, j - 1, j + 1);
      if (k < 1) k = j + 1;
      if (k > 15) k = j - 1;
      return {"今、B" + Num(k) + "W問めである。", k == j ? 0 : 1};
    }
    case 27:
      return Two(g, "ウィナードとは、B", "ｗｉｎｎｅｒ", "ｗｉｎｔｅｒ", "　ｓｗｏｒｄWを、縮めたものである。",
                 Right::A);
    case 28: return Fixed(item(30) + "は、BＨＰだけW回復する。", false);
    case 29: return Two(g, item(18) + "は、B", "8", "10", "WGで売られている。", Right::B);
    case 30:
      return Two(g, "B", item(21), item(19), "Wで、相手の特殊技を、封印することができる。", Right::B);
    case 31: return Two(g, item(16) + "の値段は、B", "15", "10", "WGである。", Right::A);
    case 32: return Two(g, item(13) + "の値段は、B", "15", "10", "WGである。", Right::Never);
    case 33: return Fixed(item(4) + "の剣技は、BフリーズドライWである。", false);
    case 34: return Two(g, "歩くだけで、B", "ＨＰ", "ＴＰ", "Wを回復させる鎧がある。", Right::A);
    case 35: return Fixed("魔物が出現しなくなるB鎧Wがある。", true);
    case 36: return Two(g, "B", item(22), item(25), "Wというものがある。", Right::Always);
    case 37:
      return Two(g, "B", item(26), item(8), "Wは、敵と遭遇する確率を低下させる鎧である。", Right::Never);
    case 38: return Two(g, item(10) + "より" + item(9) + "の方が、防御力がB", "高い", "低い", "W。", Right::B);
    case 39: return Fixed("お金が、２倍獲得できるB鎧Wがある。", true);
    case 40: return Fixed(item(27) + "の剣技は、BラッキーショックWである。", false);
    case 41: return Ranged(g, "気功の" + tech(14) + "は、レベルB", 4, 6, "Wで覚える。", 6);
    case 42: return Two(g, enemy(21) + "は、B", "黒い", "緑の", "W服を着ている。", Right::B);
    case 43: return Two(g, tech(8) + "は攻撃魔法だが、B", tech(9), tech(10), "Wは違う。", Right::A);
    case 44: {
      static const std::string kPeople[3] = {"ミミ", "ノラ", "シャム"};
      return Three(g, "リュージョンの村に、常にいるのはB", kPeople, "Wである。", 0);
    }
    case 45: return Two(g, "ベドナは、B", "毒", "呪い", "W状態にする魔法である。", Right::A);
    // Nothing doubles experience: the lucky armour doubles gold only.
    case 46: return Two(g, "経験値が、２倍になるB", "剣", "鎧", "Wがある。", Right::Never);
    // Full recovery items and the sleeping bag restore TP too.
    case 47:
      return Fixed("ＴＰを回復させるアイテムは、B" + item(16) + "WとB" + item(17) + "Wのみである。", false);
    case 48: return Two(g, enemy(18) + "は、B", "鎌", "剣", "Wを持っている。", Right::A);
    case 49: return Two(g, enemy(13) + "は、B", "斧", "剣", "Wを持っている。", Right::Never);
    case 50: return Two(g, enemy(12) + "は、B", "斧", "剣", "Wを持っている。", Right::B);
    case 51: return Two(g, enemy(20) + "の身体は、B", "赤い", "青い", "W色をしている。", Right::A);
    // The first technique comes with the very first sword, not with these.
    case 52: return Two(g, "剣技、" + tech(1) + "が使えるのは、B", item(2), item(3), "Wである。", Right::Never);
    // Poison is cured by the herb alone; no spell does it.
    case 53: return Fixed("毒を消すB魔法Wがある。", false);
    case 54: {
      static const std::string kStats[3] = {"攻撃力", "すばやさ", "防御力"};
      return Three(g, enemy(3) + "、" + enemy(10) + "、" + enemy(11) + "は、B", kStats, "Wが高い魔物である。", 1);
    }
    case 55: return Fixed(enemy(3) + "に、B毒攻撃Wがある。", false);
    case 56: return Two(g, "洞窟にB", enemy(5), enemy(6), "Wは出現するが、地上には出てこない。", Right::A);
    case 57: return Ranged(g, "ＬＶ1の時、最大ＨＰはB", 13, 15, "Wである。", 14);
    // The winged knight wears green.
    case 58: return Two(g, enemy(8) + "は、B", "赤", "緑", "Wの鎧をまとっている。", Right::B);
    case 59: return Ranged(g, "魔法の" + tech(8) + "は、レベルB", 4, 6, "Wで覚える。", 4);
    default: return {"", 1};
  }
}

int16_t QuizGame(Game& g, int n) {
  // The question list holds at most 70 entries; the bank has 59 statements.
  if (n > kQuizBankSize) n = kQuizBankSize;
  if (n < 0) n = 0;
  int16_t drawn[71] = {};
  for (int k = 1; k <= n; ++k) {
    int16_t q;
    bool repeat;
    do {
      q = RandomRange(g, 1, kQuizBankSize);
      repeat = false;
      for (int i = 1; i < k; ++i) repeat |= drawn[i] == q;
    } while (repeat);
    drawn[k] = q;
  }

  const WaitInfo saved = g.Waiting;
  SetInBattle(g, true);
  PlayBgm(g, bgm::Battle);

  enum { Next, Answering, Correct, Wrong, TimeOut, Advance } phase = Next;
  int j = 1;
  int16_t score = 0;
  int16_t timeLeft = 400;
  int answer = 1;
  std::string shown;

  if (n == 0) phase = Advance;
  for (;;) {
    switch (phase) {
      case Next: {
        QuizStatement s = BuildQuizStatement(g, drawn[j], j);
        answer = s.answer;
        timeLeft = 400;
        shown = QuizPage(g, s);
        ShowMessage(g, g.MESW, shown);
        phase = Answering;
        continue;  // the bar starts at once
      }
      case Answering: {
        g.Waiting = {WaitKind::Other, shown, -1, j, true};
        DrawQuizBar(g, timeLeft);
        if (g.KeyFlags[key::Cancel] != 0 || g.KeyFlags[key::Confirm] != 0) {
          // ○ wins when both keys are down.
          int given = g.KeyFlags[key::Confirm] == 1 ? 0 : g.KeyFlags[key::Cancel] == 1 ? 1 : -1;
          g.KeyFlags[key::Cancel] = g.KeyFlags[key::Confirm] = 0;
          phase = given == answer ? Correct : Wrong;
        }
        timeLeft = static_cast<int16_t>(timeLeft - 10);
        if (timeLeft < -20) {
          Cls(g.MESW);
          phase = TimeOut;
        }
        break;
      }
      case Correct:
        g.Waiting = {WaitKind::None, "", -1, j, false};
        PlaySe(g, se::PowerUp);
        ScreenTransition(g, 4);
        ++score;
        ShowMessage(g, g.MESW, "正解");
        phase = Advance;
        break;
      case Wrong:
        g.Waiting = {WaitKind::None, "", -1, j, false};
        PlaySe(g, se::HeroHurt);
        ScreenTransition(g, 9);
        ShowMessage(g, g.MESW, "不正解");
        phase = Advance;
        break;
      case TimeOut:
        g.Waiting = {WaitKind::None, "", -1, j, false};
        PlaySe(g, se::HeroHurt);
        ScreenTransition(g, 9);
        ShowMessage(g, g.MESW, "時間切れ！！");
        phase = Advance;
        break;
      case Advance:
        ++j;
        if (j > n) {
          PlayBgm(g, bgm::Victory);
          SetInBattle(g, false);
          g.Waiting = saved;
          return score;
        }
        phase = Next;
        break;
    }
    WaitMs(g, 100);
  }
}

}  // namespace zv
