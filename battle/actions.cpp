// What one action does: the plain attack with its critical, fivefold and
// evaded hits, every kind of technique, the damage that follows, and the
// poison, seal and sleep counters that tick at the end of each round.
#include <algorithm>

#include "audio/audio.h"
#include "battle/battle_machine.h"
#include "battle/battle_scene.h"
#include "data/random.h"
#include "gfx/message.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

int16_t S(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void Say(Game& g, const std::string& text) { ShowMessage(g, g.MESW, text); }

int R(Game& g, int lo, int hi) { return RandomRange(g, lo, hi); }

int Roll(Game& g) { return RandomRange(g, 1, 100); }

int EffAttack(const Combatant& c) { return c.attack + c.attackBoost; }
int EffDefense(const Combatant& c) { return c.defense + c.defenseBoost; }
int EffAgility(const Combatant& c) { return c.agility + c.agilityBoost; }

const std::string& ItemName(const Game& g, int id) { return g.ItemNames[id]; }

// Keeps the party's HP and TP equal to the hero side's record.
void SyncHero(Game& g) {
  g.Hp = g.Combatants[0].hp;
  g.Tp = g.Combatants[0].tp;
}

// Only the hero side ever has the chance of a fivefold hit; strongHit set here both blocks the
// critical roll below and makes the hit impossible to dodge.
void PlainAttack(Game& g, BattleRun& b) {
  Combatant& me = g.Combatants[b.actor];
  Combatant& target = g.Combatants[1 - b.actor];
  const int a = EffAttack(me);
  const int d = EffDefense(target);
  Say(g, Tr(g, "battle", "B{actor}Wの攻撃！！", {{"actor", me.name}}));
  // The base is floored at 1 before any multiplier, so a hit always does at least 1, a fivefold
  // hit at least 5 and a critical hit at least 2. Example: a draw of 3 with attack 20 against
  // defense 15 gives 8, or 40 if fivefold.
  int amount = R(g, 1, 5) + a - d;
  if (amount < 1) amount = 1;

  // The lucky sword now and then strikes five times as hard.
  if (Roll(g) <= 5 && b.actor == 0 && g.WeaponId == 27) {
    amount *= 5;
    b.strongHit = 1;
  }
  if (Roll(g) <= 7 && b.strongHit == 0) {
    Say(g, b.actor == 0 ? Tr(g, "battle", "会心の一撃！！") : Tr(g, "battle", "痛恨の一撃！！"));
    PlaySe(g, se::Critical);
    amount *= 2;
    b.strongHit = 1;
  }
  // S clamps the multiplied amount to the int16_t range before it is stored.
  b.amount = S(amount);

  // A sleeper cannot dodge; the hero also slips away now and then while awake.
  const int sd = target.sleepTurns >= 1 ? 0 : EffAgility(target);
  const int sa = EffAgility(me);
  // Only a defender at least 2 points faster can dodge, at half the gap in percent. Example:
  // agility 20 against 10 gives e = 5, so the attack misses on a roll of 1 to 5.
  const int e = sd - sa >= 2 ? (sd - sa) / 2 : 0;
  // Both rolls are drawn on every attack, even when a strong hit makes the miss test pointless.
  const int roll1 = Roll(g);
  const int roll2 = Roll(g);
  const bool miss = b.strongHit == 0 &&
                    (e >= roll1 || (roll2 <= 5 && b.actor == 1 && g.Combatants[0].sleepTurns == -1));
  if (miss) {
    Say(g, b.actor == 1 ? Tr(g, "battle", "B{hero}Wは攻撃をかわした！！", {{"hero", g.Combatants[0].name}}) : Tr(g, "battle", "しかし、かわされてしまった！"));
    PlaySe(g, se::Miss);
    b.phase = BattlePhase::AfterAction;
    return;
  }
  b.phase = BattlePhase::Damage;
}

// Picks the verb by action number: spells, techniques, the two weapon swings, a bite and three
// kinds of flame; every other number falls to the default wording.
std::string DamageMoveText(const Game& g, int action) {
  const std::string& name = g.TechniqueNames[action];
  switch (action) {
    case 7: case 8: case 9: case 10: case 11: case 25: case 40:
      return Tr(g, "battle", "B{technique}Wを唱えた！！", {{"technique", name}});
    case 12: case 13: case 14: case 15: case 16:
      return Tr(g, "battle", "B{technique}Wを繰り出した！！", {{"technique", name}});
    case 17: return Tr(g, "battle", "B{item}Wを振りかざした！！", {{"item", ItemName(g, 27)}});
    case 20: return Tr(g, "battle", "噛みついてきた！！");
    case 23: return Tr(g, "battle", "紅蓮の炎を吐いた！！");
    case 34: return Tr(g, "battle", "B{item}Wを振りかざした！！", {{"item", ItemName(g, 32)}});
    case 39: return Tr(g, "battle", "B高熱の炎Wを吐いた！！");
    case 41: return Tr(g, "battle", "B灼熱の炎Wを吐いた！！");
    case 42: return Tr(g, "battle", "B清める炎Wを起こした！！");
    default: return Tr(g, "battle", "B{technique}Wを放った！！", {{"technique", name}});  // 1-6, 21, 22, 35-38
  }
}

void DamageTechnique(Game& g, BattleRun& b) {
  const Combatant& me = g.Combatants[b.actor];
  Say(g, Tr(g, "battle", "B{actor}Wは、{action}", {{"actor", me.name}, {"action", DamageMoveText(g, b.action)}}));
  PlayBattleEffect(g, b.action, b.enemy, b.actor);
  const int16_t* t = g.TechniqueData[b.action];
  // If the table's high value is below its low value, the range collapses to the low value.
  int amount = R(g, t[kTechLow], std::max(t[kTechLow], t[kTechHigh]));
  // The slot sword deals the number its reels stopped on.
  if (b.action == 17) amount = std::max<int>(0, g.StoryFlags[flag::SlotMachineNumber]);
  // Action 20 ignores its table row; DamageStep later gives the attacker back the same amount as
  // HP.
  if (b.action == 20) amount = R(g, 10, 15);
  b.amount = S(amount);
  b.phase = BattlePhase::Damage;
}

void SelfTechnique(Game& g, BattleRun& b, int kind) {
  Combatant& me = g.Combatants[b.actor];
  const int16_t* t = g.TechniqueData[b.action];
  Say(g, Tr(g, "battle", "B{actor}WはB{technique}Wを唱えた！！", {{"actor", me.name}, {"technique", g.TechniqueNames[b.action]}}));
  // One draw serves as both the heal amount and the boost amount, and it is also the number shown
  // in the message.
  const int amount = R(g, t[kTechLow], std::max(t[kTechLow], t[kTechHigh]));
  b.amount = S(amount);
  PlayBattleEffect(g, b.action, b.enemy, b.actor);
  auto boost = [&](int16_t& value, const std::string& stat) {
    Say(g, Tr(g, "battle", "B{actor}WのB{stat}WがB{amount}W上がった。", {{"actor", me.name}, {"stat", stat}, {"amount", Num(amount)}}));
    // Boosts are capped at 99, but the message still shows the full draw. Example: a boost of 95
    // and a draw of 10 ends at 99 while saying 10.
    value = S(std::min(99, value + amount));
  };
  switch (kind) {
    case kTechKindHeal:
      Say(g, Tr(g, "battle", "B{actor}WのＨＰがB{amount}W回復した。", {{"actor", me.name}, {"amount", Num(amount)}}));
      // Healing stops at maxHp; for the hero the result is mirrored into g.Hp so the status panel
      // shows it.
      me.hp = S(std::min<int>(me.maxHp, me.hp + amount));
      if (b.actor == 0) g.Hp = me.hp;
      DrawStatusPanel(g);
      break;
    case kTechKindRaiseStrength: boost(me.attackBoost, Tr(g, "battle", "腕力")); break;
    case kTechKindRaiseDefense: boost(me.defenseBoost, Tr(g, "battle", "守備力")); break;
    case kTechKindRaiseAgility: boost(me.agilityBoost, Tr(g, "battle", "すばやさ")); break;
    default: break;
  }
  b.phase = BattlePhase::AfterAction;
}

void Poison(Game& g, BattleRun& b) {
  const Combatant& me = g.Combatants[b.actor];
  Combatant& target = g.Combatants[1 - b.actor];
  std::string text;
  switch (b.enemy) {
    // The wording depends on the enemy number; for any enemy not listed, text stays empty and only
    // the actor's name is shown.
    case 4: case 7: text = Tr(g, "battle", "毒の粉を飛ばしてきた！！"); break;
    case 5: case 6: case 11: case 16: text = Tr(g, "battle", "噛みついてきた！！"); break;
    case 20: text = Tr(g, "battle", "毒の息を吐いた。"); break;
    case 25: text = Tr(g, "battle", "BベドナWを唱えた！！"); break;
    default: break;
  }
  Say(g, Tr(g, "battle", "B{actor}Wは、{text}", {{"actor", me.name}, {"text", text}}));
  PlayBattleEffect(g, b.action, b.enemy, b.actor);
  // A target that is already poisoned is not poisoned again, so a running count is never reset.
  if (target.poisonTurns >= 1) {
    PlaySe(g, se::Miss);
    Say(g, Tr(g, "battle", "しかし、効果がなかった。"));
  } else {
    Say(g, Tr(g, "battle", "B{target}Wは、毒に侵された！！", {{"target", target.name}}));
    // Enemy 25's poison lasts 99 round-end ticks; any other lasts 2 to 5.
    target.poisonTurns = b.enemy == 25 ? 99 : S(R(g, 2, 5));
  }
  b.phase = BattlePhase::AfterAction;
}

void SleepOrSeal(Game& g, BattleRun& b, int kind) {
  const Combatant& me = g.Combatants[b.actor];
  Combatant& target = g.Combatants[1 - b.actor];
  std::string text;
  if (kind == kTechKindSleep) {
    if (b.actor == 1) {
      text = Tr(g, "battle", "催眠術をかけた！！");
      if (b.enemy == 4 || b.enemy == 14) text = Tr(g, "battle", "花粉を飛ばしてきた！！");
      if (b.enemy == 7 || b.enemy == 10 || b.enemy == 18) text = Tr(g, "battle", "甘い声でささやいてきた！！");
    } else {
      text = Tr(g, "battle", "B{item}Wを使った。", {{"item", ItemName(g, 20)}});
    }
  } else {
    text = b.actor == 1 ? Tr(g, "battle", "結界を張った！！") : Tr(g, "battle", "B{item}Wを使った。", {{"item", ItemName(g, 19)}});
  }
  Say(g, Tr(g, "battle", "B{actor}Wは、{text}", {{"actor", me.name}, {"text", text}}));
  PlayBattleEffect(g, b.action, b.enemy, b.actor);
  // The great foes of the story cannot be put to sleep or sealed.
  const int chance = (b.actor == 0 && b.enemyId >= 21) ? 0 : 60;
  if (Roll(g) <= chance) {
    if (kind == kTechKindSleep) {
      Say(g, Tr(g, "battle", "B{target}Wは、眠ってしまった！！", {{"target", target.name}}));
      // Any sleep or seal already running is overwritten with a fresh count.
      target.sleepTurns = S(R(g, 1, 3));
    } else {
      Say(g, Tr(g, "battle", "B{target}Wの特殊技が封じられた！！", {{"target", target.name}}));
      target.sealTurns = S(R(g, 2, 4));
    }
  } else {
    PlaySe(g, se::Miss);
    Say(g, Tr(g, "battle", "しかし、効果がなかった。"));
  }
  b.phase = BattlePhase::AfterAction;
}

void Curse(Game& g, BattleRun& b) {
  const Combatant& me = g.Combatants[b.actor];
  Combatant& target = g.Combatants[1 - b.actor];
  const std::string text = b.actor == 1 ? Tr(g, "battle", "呪いの言葉を浴びせた。") : Tr(g, "battle", "{item}を振りかざした。", {{"item", ItemName(g, 6)}});
  Say(g, Tr(g, "battle", "B{actor}Wは、{text}", {{"actor", me.name}, {"text", text}}));
  PlayBattleEffect(g, b.action, b.enemy, b.actor);
  // Enemies 22 and 26 make the hero's curse always fail; any other enemy resists it 40 percent of
  // the time.
  const int chance = (b.enemy == 22 || b.enemy == 26) ? 100 : 40;
  const int roll = Roll(g);
  // Only the hero's curse can fail; an enemy's curse always lands.
  if (b.actor == 0 && roll <= chance) {
    PlaySe(g, se::Miss);
    Say(g, Tr(g, "battle", "しかし、効果がなかった。"));
    b.phase = BattlePhase::AfterAction;
    return;
  }
  Say(g, Tr(g, "battle", "B{target}Wは、呪われた！！", {{"target", target.name}}));
  if (b.actor == 1) {
    // An enemy's curse sets fixed counts: seal 7, sleep 1 and poison 10.
    target.sealTurns = 7;
    target.sleepTurns = 1;
    target.poisonTurns = 10;
  } else {
    target.sealTurns = S(R(g, 2, 4));
    target.sleepTurns = S(R(g, 1, 3));
    target.poisonTurns = S(R(g, 3, 6));
  }
  b.phase = BattlePhase::AfterAction;
}

// Moves that only enemies use and that always strike the hero side.
void HeroDrain(Game& g, BattleRun& b, int kind) {
  const Combatant& me = g.Combatants[b.actor];
  Combatant& hero = g.Combatants[0];
  const std::string heroName = hero.name;
  switch (kind) {
    case kTechKindHalveHp:
      Say(g, Tr(g, "battle", "B{actor}Wは、B{hero}Wの精気を吸い取った。", {{"actor", me.name}, {"hero", heroName}}));
      PlayBattleEffect(g, b.action, b.enemy, b.actor);
      Say(g, Tr(g, "battle", "B{hero}WのＨＰが半分になった。", {{"hero", heroName}}));
      // The party's g.Hp is halved and copied into the hero's record, so the two must already
      // agree. Integer division rounds down: 15 becomes 7 and 1 becomes 0, and AfterActionStep
      // counts 0 HP as a defeat.
      g.Hp = S(g.Hp / 2);
      hero.hp = g.Hp;
      break;
    case kTechKindHalveHpTp:
      Say(g, Tr(g, "battle", "B{actor}Wは、B{hero}Wに死への刻印をした。", {{"actor", me.name}, {"hero", heroName}}));
      PlayBattleEffect(g, b.action, b.enemy, b.actor);
      Say(g, Tr(g, "battle", "{hero}のＨＰとＴＰが半分になった。", {{"hero", heroName}}));
      g.Hp = S(g.Hp / 2);
      g.Tp = S(g.Tp / 2);
      hero.hp = g.Hp;
      hero.tp = g.Tp;
      break;
    case kTechKindCancelBoosts:
      Say(g, Tr(g, "battle", "B{actor}Wは、不気味な光を放った。", {{"actor", me.name}}));
      PlayBattleEffect(g, b.action, b.enemy, b.actor);
      hero.attackBoost = hero.defenseBoost = hero.agilityBoost = 0;
      Say(g, Tr(g, "battle", "B{hero}WのBステ－タスが元に戻った。W", {{"hero", heroName}}));
      break;
    case kTechKindHalveTp:
      Say(g, Tr(g, "battle", "B{actor}Wは、B{hero}WのＴＰを吸い取った。", {{"actor", me.name}, {"hero", heroName}}));
      PlayBattleEffect(g, b.action, b.enemy, b.actor);
      g.Tp = S(g.Tp / 2);
      Say(g, Tr(g, "battle", "B{hero}WのBＴＰが半分Wになった。", {{"hero", heroName}}));
      hero.tp = g.Tp;
      break;
    default:
      break;
  }
  b.phase = BattlePhase::AfterAction;
}

void DrainAllTp(Game& g, BattleRun& b) {
  const Combatant& me = g.Combatants[b.actor];
  Combatant& target = g.Combatants[1 - b.actor];
  Say(g, Tr(g, "battle", "B{actor}Wは、{target}のＴＰを吸い取った。", {{"actor", me.name}, {"target", target.name}}));
  // The effect number and the acting side are fixed here, whichever side uses the move.
  PlayBattleEffect(g, 33, b.enemy, 1);
  Say(g, Tr(g, "battle", "B{target}WのＴＰが全てなくなった。", {{"target", target.name}}));
  target.tp = 0;
  // The party's g.Tp is cleared only when the enemy drains the hero.
  if (b.actor == 1) {
    g.Tp = 0;
    DrawStatusPanel(g);
  }
  b.phase = BattlePhase::AfterAction;
}

}  // namespace

void ActionStep(Game& g, BattleRun& b) {
  // Cleared before every action so that neither a fivefold nor a critical hit carries over into
  // the next one.
  b.strongHit = 0;
  // An action number outside the technique table is treated as a plain attack.
  if (b.action < 0 || b.action >= kTechniqueRows) b.action = 0;
  if (b.action == 0) {
    PlainAttack(g, b);
    return;
  }
  // The kind column of the technique's row picks the handler; each handler sets the next phase
  // itself.
  const int kind = g.TechniqueData[b.action][kTechKind];
  switch (kind) {
    case kTechKindDamage: DamageTechnique(g, b); break;
    case kTechKindHeal:
    case kTechKindRaiseStrength:
    case kTechKindRaiseDefense:
    case kTechKindRaiseAgility: SelfTechnique(g, b, kind); break;
    case kTechKindPoison: Poison(g, b); break;
    case kTechKindSleep:
    case kTechKindSeal: SleepOrSeal(g, b, kind); break;
    case kTechKindHalveHp:
    case kTechKindHalveHpTp:
    case kTechKindCancelBoosts:
    case kTechKindHalveTp: HeroDrain(g, b, kind); break;
    case kTechKindCurse: Curse(g, b); break;
    case kTechKindDrainTp: DrainAllTp(g, b); break;
    default:
      // No shipped technique has another kind: the turn passes quietly.
      b.phase = BattlePhase::AfterAction;
      break;
  }
}

void DamageStep(Game& g, BattleRun& b) {
  PlaySe(g, b.actor == 1 ? se::HeroHurt : se::EnemyHit);
  ShakeBattleScene(g, 1 - b.actor, b.enemy);
  const std::string amount = Num(b.amount);
  if (b.actor == 1) {
    const std::string& hero = g.Combatants[0].name;
    Say(g, b.action == 20 ? Tr(g, "battle", "B{hero}WはB{amount}W吸収された！！", {{"hero", hero}, {"amount", amount}})
                          : Tr(g, "battle", "B{hero}WはB{amount}Wのダメージをうけた！！", {{"hero", hero}, {"amount", amount}}));
  } else {
    Say(g, Tr(g, "battle", "B{enemy}WにB{amount}Wのダメージを与えた！！", {{"enemy", g.Combatants[1].name}, {"amount", amount}}));
  }
  Combatant& target = g.Combatants[1 - b.actor];
  // HP never stays below 0. Example: 5 HP and 12 damage leaves 0.
  target.hp = S(target.hp - b.amount);
  if (target.hp < 1) target.hp = 0;
  if (b.actor == 1) {
    g.Hp = g.Combatants[0].hp;
    DrawStatusPanel(g);
  }
  // For the bite, the attacker gains what the target lost, up to maxHp; for the hero, SyncHero
  // copies the gain into g.Hp and g.Tp.
  if (b.action == 20) {
    Combatant& me = g.Combatants[b.actor];
    me.hp = S(std::min<int>(me.maxHp, me.hp + b.amount));
    if (b.actor == 0) SyncHero(g);
  }
  b.phase = BattlePhase::AfterAction;
}

void StatusTick(Game& g, BattleRun& b, int n) {
  // Sets the acting side to the one being ticked; RoundEndStep resets it afterwards.
  b.actor = static_cast<int16_t>(n);
  Combatant& c = g.Combatants[n];
  for (int16_t* v : {&c.sleepTurns, &c.sealTurns, &c.poisonTurns, &c.attackBoost, &c.defenseBoost,
                     &c.agilityBoost})
    if (*v >= 1) --*v;

  // A counter that just reached 0 has expired; the notice is shown once, then the counter becomes
  // -1. A combatant at 0 HP gets no notice and keeps a 0.
  if (c.poisonTurns < 1) {
    if (c.poisonTurns == 0 && c.hp > 0) {
      Say(g, Tr(g, "battle", "B{who}Wの身体から毒が消えた! ", {{"who", c.name}}));
      c.poisonTurns = -1;
    }
  } else {
    // Poison takes a fifteenth of max HP plus 0 to 2, at least 1. Example: maxHp 30 takes 2 to 4.
    // A counter that reaches 0 in this same tick does no damage.
    int damage = c.maxHp / 15 + R(g, 0, 2);
    if (damage < 1) damage = 1;
    PlaySe(g, n == 1 ? se::EnemyHit : se::HeroHurt);
    ShakeBattleScene(g, n, b.enemy);
    Say(g, Tr(g, "battle", "B{who}Wは、毒によってB{damage}Wのダメージをうけた！！", {{"who", c.name}, {"damage", Num(damage)}}));
    c.hp = S(std::max(0, c.hp - damage));
    if (n == 0) {
      g.Hp = c.hp;
      DrawStatusPanel(g);
    }
  }
  if (c.sealTurns == 0 && c.hp > 0) {
    Say(g, Tr(g, "battle", "B{who}Wの封印が解けた！", {{"who", c.name}}));
    c.sealTurns = -1;
  }
  if (c.sleepTurns == 0 && c.hp > 0) {
    Say(g, Tr(g, "battle", "B{who}Wは、目を覚ました！", {{"who", c.name}}));
    c.sleepTurns = -1;
  }
  DrawStatusPanel(g);
}

}  // namespace zv
