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
#include "state/text.h"

namespace zv {

namespace {

// Which of a statement's two drawn options makes it true: only A, only B, either one, or neither.
enum class Right { A, B, Always, Never };

// Turns the drawn option index k into the expected key, where 0 stands for ○ (true) and 1 for ×
// (false); e.g. Right::B with k = 1 gives 0, and with k = 0 gives 1.
int AnswerOf(Right r, int k) {
  switch (r) {
    case Right::A: return k == 0 ? 0 : 1;
    case Right::B: return k == 1 ? 0 : 1;
    case Right::Always: return 0;
    case Right::Never: return 1;
  }
  // Reached only if r holds a value outside the four enumerators, and then the statement counts as
  // false.
  return 1;
}

// A statement with option A or B put into its {option}; the statement keeps
// the option highlighted.
QuizStatement Two(Game& g, const std::string& statement, const std::string& a, const std::string& b, Right r) {
  // The option is drawn per call, so the same statement can come out true in one quiz and false in
  // another.
  int k = RandomRange(g, 0, 1);
  return {FillText(statement, {{"option", k == 0 ? a : b}}), AnswerOf(r, k)};
}

// A statement with no drawn part; isTrue maps to the same 0 (○) / 1 (×) encoding that AnswerOf
// uses.
QuizStatement Fixed(const std::string& text, bool isTrue) { return {text, isTrue ? 0 : 1}; }

// A number drawn from lo..hi put into the statement's {n}; right when it
// equals `truth`.
QuizStatement Ranged(Game& g, const std::string& statement, int lo, int hi, int truth) {
  // Example: lo 4, hi 6 and truth 6 can give 4, 5 or 6, and only a drawn 6 gives 0 (○).
  int k = RandomRange(g, lo, hi);
  return {FillText(statement, {{"n", Num(k)}}), k == truth ? 0 : 1};
}

// Three options (quiz.option entries) drawn with RandomRange(0, 2); right when
// the drawn one is `truth`.
QuizStatement Three(Game& g, const std::string& statement, const std::string (&opts)[3], int truth) {
  // k indexes both the option shown and the truth test, so opts must be ordered to match `truth`.
  int k = RandomRange(g, 0, 2);
  return {FillText(statement, {{"option", Tr(g, "quiz.option", opts[k])}}), k == truth ? 0 : 1};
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
  // The key hint is translated once and reused in each of the four candidate layouts below.
  const std::string hint = Tr(g, "quiz.hint", "「Ｚ」B○W　「Ｘ」B×W");
  // The answer text is built only while DebugFlags[9] is -1; any other value leaves it empty, so
  // `joined` and `after` add nothing.
  const std::string answer = g.DebugFlags[9] != -1 ? "" : s.answer == 0 ? Tr(g, "quiz.hint", "正解　○") : Tr(g, "quiz.hint", "正解　×");
  // Japanese sets the answer right after the statement's full stop; a
  // Latin language puts a blank between, and its own blank between parts.
  const std::string blank = Japanese(g) ? "　" : " ";
  // `joined` attaches the answer to the statement's end, and `after` attaches it behind the hint;
  // both stay empty when there is no answer.
  const std::string joined = answer.empty() || Japanese(g) ? answer : " " + answer;
  const std::string after = answer.empty() ? "" : blank + answer;
  // The layouts run from roomiest to tightest: a blank line before the hint, then a line break,
  // then the answer moved behind the hint, then everything on the statement's last line.
  const std::string pages[] = {
      s.text + joined + "&&" + hint,
      s.text + joined + "&" + hint,
      s.text + "&" + hint + after,
      s.text + blank + hint + after,
  };
  // The first layout whose ink ends at or above the bar's top row is used, so the bar is never
  // drawn over text.
  for (const std::string& page : pages)
    if (MessageInkBottom(g, g.MESW.pic.w, page) <= kBarTop) return page + Mark(g, 'L');
  // If no layout fits, the tightest one is used anyway.
  return pages[3] + Mark(g, 'L');
}

// The filled part is timeLeft pixels wide, starting at x = 5. At 400 it spans 5..405 with the rest
// up to 445 in the second colour; at 1 it is a 1-pixel sliver.
void DrawQuizBar(Game& g, int timeLeft) {
  Surface& w = g.MESW.pic;
  // Once timeLeft drops below 1, the bar is painted entirely in the background colour from x = 1,
  // so it stays empty through the grace ticks before the timeout.
  if (timeLeft < 1) {
    FillBox(w, 1, kBarTop, 445, kBarBottom, QbColor(1));
  } else {
    FillBox(w, 5, kBarTop, timeLeft + 5, kBarBottom, QbColor(10));
    FillBox(w, timeLeft + 5, kBarTop, 445, kBarBottom, QbColor(1));
  }
}

// q picks the statement (1..kQuizBankSize) and j is the question's number in this round, which
// only case 26 uses; each call may consume random draws, so the same q can give different text and
// answers.
QuizStatement BuildQuizStatement(Game& g, int q, int j) {
  // The hero's name may stand in for {option}, filled without Tr.
  const std::string hero = Japanese(g) ? LiteralInMessage(g.HeroName) : g.HeroName;
  // The helpers return references into the game's name tables, so the index must be valid there.
  auto item = [&](int n) -> const std::string& { return g.ItemNames[n]; };
  auto enemy = [&](int n) -> const std::string& { return g.EnemyNames[n]; };
  auto tech = [&](int n) -> const std::string& { return g.TechniqueNames[n]; };

  switch (q) {
    case 1: return Two(g, Tr(g, "quiz.statement", "ウォルゼン城に、宝箱はB{option}Wつある。"), "4", "5", Right::A);
    case 2: return Two(g, Tr(g, "quiz.statement", "地下遺跡には、B{option}Wつの宝箱がある。"), "4", "5", Right::B);
    case 3: return Two(g, Tr(g, "quiz.statement", "ウェスタンの町は、ウォルゼン城からB{option}Wにある。"), Tr(g, "quiz.option", "西"), Tr(g, "quiz.option", "東"), Right::B);
    // ウェスタン lies north and somewhat west of ネバレイス: on its west side.
    case 4: return Two(g, Tr(g, "quiz.statement", "ネバレイスの村からB{option}Wにあるのは、ウェスタンの町である。"), Tr(g, "quiz.option", "西"), Tr(g, "quiz.option", "東"), Right::A);
    case 5: return Two(g, Tr(g, "quiz.statement", "B{option}Wに、池がある。"), Tr(g, "quiz.option", "ウォルゼン城"), Tr(g, "quiz.option", "ネバレイス城"), Right::Always);
    case 6: return Two(g, Tr(g, "quiz.statement", "ウォルゼン城１階のベッドの数は、B{option}W台である。"), "6", "10", Right::Never);
    case 7: return Fixed(Tr(g, "quiz.statement", "ウォルゼン城に、魔法陣はBないW。"), false);
    case 8: return Two(g, Tr(g, "quiz.statement", "ネバレイス城には、B{option}Wつの宝箱がある。"), "2", "3", Right::B);
    case 9: return Two(g, Tr(g, "quiz.statement", "ミナ王女は、B{option}Wの許嫁である。"), hero, Tr(g, "quiz.option", "わし"), Right::A);
    case 10:
      return Two(g, Tr(g, "quiz.statement", "B{option}Wは、バンブレーガが初めて召還した召還獣だ。"), enemy(16), enemy(20), Right::A);
    case 11: return Two(g, Tr(g, "quiz.statement", "バンブレーガは、B{option}Wの出身である。"), Tr(g, "quiz.option", "ネバレイスの村"), Tr(g, "quiz.option", "ウォルゼン城"), Right::A);
    case 12: return Two(g, Tr(g, "quiz.statement", "バンブレーガは、かつて、B{option}Wに仕えていた。"), Tr(g, "quiz.option", "ネバレイス"), Tr(g, "quiz.option", "ウォルゼン城"), Right::B);
    case 13:
      return Two(g, Tr(g, "quiz.statement", "戦士B{option}Wは、かつて、この地を救った者である。"), Tr(g, "quiz.option", "キシリス"), Tr(g, "quiz.option", "ウェイラ"), Right::A);
    case 14: return Fixed(Tr(g, "quiz.statement", "ウォルゼンとネバレイス、かつて争っていたが、今はB仲良くWなっている。"), false);
    case 15: return Two(g, Tr(g, "quiz.statement", "ミナ王女は、実は強いB{option}Wである。"), Tr(g, "quiz.option", "王女"), Tr(g, "quiz.option", "王子"), Right::A);
    case 16:
      return Two(g, Tr(g, "quiz.statement", "リュージョンの村にいるB{option}Wと、ある条件を満たせば、戦うことができる。"), Tr(g, "quiz.option", "アーク"), Tr(g, "quiz.option", "ウェイラ"), Right::A);
    case 17:
      return Two(g, Tr(g, "quiz.statement", "ある条件を満たせば、B{option}Wでゲームを始めることができる。"), Tr(g, "quiz.option", "ミナ王女"), Tr(g, "quiz.option", "戦士キシリス"), Right::A);
    case 18: return Fixed(Tr(g, "quiz.statement", "エンディングは、一種類だけでなく、B三種類Wある。"), false);
    case 19: return Two(g, Tr(g, "quiz.statement", "B{option}Wより、攻撃力の高い剣がある。"), item(5), item(6), Right::Always);
    case 20:
      return Two(g, Tr(g, "quiz.statement", "B{hero}Wが、初めから装備しているのは、B{option}Wである。", {{"hero", hero}}), item(2), item(1), Right::B);
    case 21: return Fixed(Tr(g, "quiz.statement", "B{hero}Wの選ぶ特殊により、技以外は、B同じようにW成長する。", {{"hero", hero}}), false);
    case 22:
      // The starting bag also holds a sleeping bag, so "only these two" is wrong.
      return Fixed(Tr(g, "quiz.statement", "B{hero}Wが、初めから持っているのは、武具以外で、B{item}WとB{item2}Wのみである。", {{"hero", hero}, {"item", item(13)}, {"item2", item(16)}}),
                   false);
    case 23: return Two(g, Tr(g, "quiz.statement", "レベルは、B{option}Wまで上がり続ける。"), "99", "30", Right::Never);
    case 24: return Two(g, Tr(g, "quiz.statement", "２回攻撃できる敵は、B{option}Wが高いからである。"), Tr(g, "quiz.option", "すばやさ"), Tr(g, "quiz.option", "防御力"), Right::A);
    case 25: return Two(g, Tr(g, "quiz.statement", "剣技、{technique}が使えるのは、B{option}Wである。", {{"technique", tech(3)}}), item(2), item(3), Right::B);
    case 26: {
      // k is j or one of its neighbours; the clamps below keep the shown number within 1..15.
      int k = RandomRange(g, j - 1, j + 1);
      // Example: for question 1 a draw of 0 becomes 2, so the statement is still false, just with
      // a different number.
      if (k < 1) k = j + 1;
      // Example: for question 15 a draw of 16 becomes 14.
      if (k > 15) k = j - 1;
      return {Tr(g, "quiz.statement", "今、B{n}W問めである。", {{"n", Num(k)}}), k == j ? 0 : 1};
    }
    case 27:
      return Two(g, Tr(g, "quiz.statement", "ウィナードとは、B{option}　ｓｗｏｒｄWを、縮めたものである。"), Tr(g, "quiz.option", "ｗｉｎｎｅｒ"), Tr(g, "quiz.option", "ｗｉｎｔｅｒ"), Right::A);
    case 28: return Fixed(Tr(g, "quiz.statement", "{item}は、BＨＰだけW回復する。", {{"item", item(30)}}), false);
    case 29: return Two(g, Tr(g, "quiz.statement", "{item}は、B{option}WGで売られている。", {{"item", item(18)}}), "8", "10", Right::B);
    case 30:
      return Two(g, Tr(g, "quiz.statement", "B{option}Wで、相手の特殊技を、封印することができる。"), item(21), item(19), Right::B);
    case 31: return Two(g, Tr(g, "quiz.statement", "{item}の値段は、B{option}WGである。", {{"item", item(16)}}), "15", "10", Right::A);
    case 32: return Two(g, Tr(g, "quiz.statement", "{item}の値段は、B{option}WGである。", {{"item", item(13)}}), "15", "10", Right::Never);
    case 33: return Fixed(Tr(g, "quiz.statement", "{item}の剣技は、BフリーズドライWである。", {{"item", item(4)}}), false);
    case 34: return Two(g, Tr(g, "quiz.statement", "歩くだけで、B{option}Wを回復させる鎧がある。"), Tr(g, "quiz.option", "ＨＰ"), Tr(g, "quiz.option", "ＴＰ"), Right::A);
    case 35: return Fixed(Tr(g, "quiz.statement", "魔物が出現しなくなるB鎧Wがある。"), true);
    case 36: return Two(g, Tr(g, "quiz.statement", "B{option}Wというものがある。"), item(22), item(25), Right::Always);
    case 37:
      return Two(g, Tr(g, "quiz.statement", "B{option}Wは、敵と遭遇する確率を低下させる鎧である。"), item(26), item(8), Right::Never);
    case 38: return Two(g, Tr(g, "quiz.statement", "{item}より{item2}の方が、防御力がB{option}W。", {{"item", item(10)}, {"item2", item(9)}}), Tr(g, "quiz.option", "高い"), Tr(g, "quiz.option", "低い"), Right::B);
    case 39: return Fixed(Tr(g, "quiz.statement", "お金が、２倍獲得できるB鎧Wがある。"), true);
    case 40: return Fixed(Tr(g, "quiz.statement", "{item}の剣技は、BラッキーショックWである。", {{"item", item(27)}}), false);
    case 41: return Ranged(g, Tr(g, "quiz.statement", "気功の{technique}は、レベルB{n}Wで覚える。", {{"technique", tech(14)}}), 4, 6, 6);
    case 42: return Two(g, Tr(g, "quiz.statement", "{enemy}は、B{option}W服を着ている。", {{"enemy", enemy(21)}}), Tr(g, "quiz.option", "黒い"), Tr(g, "quiz.option", "緑の"), Right::B);
    case 43: return Two(g, Tr(g, "quiz.statement", "{technique}は攻撃魔法だが、B{option}Wは違う。", {{"technique", tech(8)}}), tech(9), tech(10), Right::A);
    case 44: {
      static const std::string kPeople[3] = {"ミミ", "ノラ", "シャム"};
      return Three(g, Tr(g, "quiz.statement", "リュージョンの村に、常にいるのはB{option}Wである。"), kPeople, 0);
    }
    case 45: return Two(g, Tr(g, "quiz.statement", "ベドナは、B{option}W状態にする魔法である。"), Tr(g, "quiz.option", "毒"), Tr(g, "quiz.option", "呪い"), Right::A);
    // Nothing doubles experience: the lucky armour doubles gold only.
    case 46: return Two(g, Tr(g, "quiz.statement", "経験値が、２倍になるB{option}Wがある。"), Tr(g, "quiz.option", "剣"), Tr(g, "quiz.option", "鎧"), Right::Never);
    // Full recovery items and the sleeping bag restore TP too.
    case 47:
      return Fixed(Tr(g, "quiz.statement", "ＴＰを回復させるアイテムは、B{item}WとB{item2}Wのみである。", {{"item", item(16)}, {"item2", item(17)}}), false);
    case 48: return Two(g, Tr(g, "quiz.statement", "{enemy}は、B{option}Wを持っている。", {{"enemy", enemy(18)}}), Tr(g, "quiz.option", "鎌"), Tr(g, "quiz.option", "剣"), Right::A);
    case 49: return Two(g, Tr(g, "quiz.statement", "{enemy}は、B{option}Wを持っている。", {{"enemy", enemy(13)}}), Tr(g, "quiz.option", "斧"), Tr(g, "quiz.option", "剣"), Right::Never);
    case 50: return Two(g, Tr(g, "quiz.statement", "{enemy}は、B{option}Wを持っている。", {{"enemy", enemy(12)}}), Tr(g, "quiz.option", "斧"), Tr(g, "quiz.option", "剣"), Right::B);
    case 51: return Two(g, Tr(g, "quiz.statement", "{enemy}の身体は、B{option}W色をしている。", {{"enemy", enemy(20)}}), Tr(g, "quiz.option", "赤い"), Tr(g, "quiz.option", "青い"), Right::A);
    // The first technique comes with the very first sword, not with these.
    case 52: return Two(g, Tr(g, "quiz.statement", "剣技、{technique}が使えるのは、B{option}Wである。", {{"technique", tech(1)}}), item(2), item(3), Right::Never);
    // Poison is cured by the herb alone; no spell does it.
    case 53: return Fixed(Tr(g, "quiz.statement", "毒を消すB魔法Wがある。"), false);
    case 54: {
      static const std::string kStats[3] = {"攻撃力", "すばやさ", "防御力"};
      return Three(g, Tr(g, "quiz.statement", "{enemy}、{enemy2}、{enemy3}は、B{option}Wが高い魔物である。", {{"enemy", enemy(3)}, {"enemy2", enemy(10)}, {"enemy3", enemy(11)}}), kStats, 1);
    }
    case 55: return Fixed(Tr(g, "quiz.statement", "{enemy}に、B毒攻撃Wがある。", {{"enemy", enemy(3)}}), false);
    case 56: return Two(g, Tr(g, "quiz.statement", "洞窟にB{option}Wは出現するが、地上には出てこない。"), enemy(5), enemy(6), Right::A);
    case 57: return Ranged(g, Tr(g, "quiz.statement", "ＬＶ1の時、最大ＨＰはB{n}Wである。"), 13, 15, 14);
    // The winged knight wears green.
    case 58: return Two(g, Tr(g, "quiz.statement", "{enemy}は、B{option}Wの鎧をまとっている。", {{"enemy", enemy(8)}}), Tr(g, "quiz.option", "赤"), Tr(g, "quiz.option", "緑"), Right::B);
    case 59: return Ranged(g, Tr(g, "quiz.statement", "魔法の{technique}は、レベルB{n}Wで覚える。", {{"technique", tech(8)}}), 4, 6, 4);
    // An unknown q yields empty text that is judged false.
    default: return {"", 1};
  }
}

// Asks n questions drawn without repetition and returns how many were answered correctly before
// the time ran out.
int16_t QuizGame(Game& g, int n) {
  // The question list holds at most 70 entries; the bank has 59 statements.
  if (n > kQuizBankSize) n = kQuizBankSize;
  if (n < 0) n = 0;
  // Slots 1..n are used and slot 0 stays 0; 71 entries cover any bank of up to 70 statements.
  int16_t drawn[71] = {};
  for (int k = 1; k <= n; ++k) {
    int16_t q;
    bool repeat;
    // Keeps redrawing until q differs from every earlier slot. The k-th draw succeeds with
    // probability (bank − k + 1)/bank, so the last draws of a full bank can take many tries.
    do {
      q = RandomRange(g, 1, kQuizBankSize);
      repeat = false;
      for (int i = 1; i < k; ++i) repeat |= drawn[i] == q;
    } while (repeat);
    drawn[k] = q;
  }

  // The wait state is overwritten on every answering tick and restored from this copy only on the
  // return path.
  const WaitInfo saved = g.Waiting;
  SetInBattle(g, true);
  PlayBgm(g, bgm::Battle);

  // Each loop pass runs one phase. All phases except Next end with a 100 ms wait, so a result
  // stays on screen for one tick before Advance.
  enum { Next, Answering, Correct, Wrong, TimeOut, Advance } phase = Next;
  int j = 1;
  int16_t score = 0;
  // The bar loses 10 per tick. From 400 it is empty after 40 ticks, and the timeout comes on the
  // 43rd tick, when the value goes from -20 to -30.
  int16_t timeLeft = 400;
  int answer = 1;
  std::string shown;

  // With no questions, Advance moves j to 2, which is past n = 0, so the quiz returns 0 at once.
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
        // Skips the tick wait so the first bar is drawn right away with the full 400.
        continue;  // the bar starts at once
      }
      case Answering: {
        // The wait state is refreshed on every tick and carries the shown page and the question
        // number j.
        g.Waiting = {WaitKind::Other, shown, -1, j, true};
        DrawQuizBar(g, timeLeft);
        // Only a flag equal to 1 counts as an answer; any other non-zero value gives -1, which
        // never matches, so it is judged wrong.
        if (g.KeyFlags[key::Cancel] != 0 || g.KeyFlags[key::Confirm] != 0) {
          // ○ wins when both keys are down.
          int given = g.KeyFlags[key::Confirm] == 1 ? 0 : g.KeyFlags[key::Cancel] == 1 ? 1 : -1;
          // Both flags are cleared so the same press is not read again on a later question.
          g.KeyFlags[key::Cancel] = g.KeyFlags[key::Confirm] = 0;
          phase = given == answer ? Correct : Wrong;
        }
        // The bar shrinks even on the tick that takes an answer. The timeout check comes after the
        // key check, so on the tick the time runs out it replaces a Correct or Wrong phase.
        timeLeft = static_cast<int16_t>(timeLeft - 10);
        if (timeLeft < -20) {
          // The statement is cleared before the timeout message is shown.
          Cls(g.MESW);
          phase = TimeOut;
        }
        break;
      }
      case Correct:
        // The result phases drop the wait state before their sound, transition and message.
        g.Waiting = {WaitKind::None, "", -1, j, false};
        PlaySe(g, se::PowerUp);
        ScreenTransition(g, 4);
        // Only this branch adds to the score; Wrong and TimeOut differ only in their message.
        ++score;
        ShowMessage(g, g.MESW, Tr(g, "quiz.result", "正解"));
        phase = Advance;
        break;
      case Wrong:
        g.Waiting = {WaitKind::None, "", -1, j, false};
        PlaySe(g, se::HeroHurt);
        ScreenTransition(g, 9);
        ShowMessage(g, g.MESW, Tr(g, "quiz.result", "不正解"));
        phase = Advance;
        break;
      case TimeOut:
        g.Waiting = {WaitKind::None, "", -1, j, false};
        PlaySe(g, se::HeroHurt);
        ScreenTransition(g, 9);
        ShowMessage(g, g.MESW, Tr(g, "quiz.result", "時間切れ！！"));
        phase = Advance;
        break;
      // After the last question the victory music plays, the battle state ends and the saved wait
      // state comes back before the score is returned.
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
    // Sets the pace of the bar: one 100 ms step per pass.
    WaitMs(g, 100);
  }
}

}  // namespace zv
