// The battle routine: a one-on-one fight from the first flash to the return
// to the field. The hero side and the enemy take turns through a small state
// machine; each action is resolved in actions.cpp and the enemy's choice is
// made in enemy_moves.cpp.
#include "battle/battle.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "battle/battle_machine.h"
#include "battle/battle_scene.h"
#include "data/choice_lists.h"
#include "data/random.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "menus/inventory.h"
#include "menus/level_up.h"
#include "menus/save_slots.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

// Clamps a result into the int16_t range before it is stored in a stat or counter.
int16_t S(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void Say(Game& g, const std::string& text) { ShowMessage(g, g.MESW, text); }

// True when a draw from 1 to 100 is at most percent.
bool Chance(Game& g, int percent) { return RandomRange(g, 1, 100) <= percent; }

// The seven flashes that open a battle. The last bosses flash the battle
// square itself; everybody else flashes the field.
void OpeningFlashes(Game& g, int enemyId) {
  // Each pass waits about 160 ms in all; the field branch rebuilds the map layer to undo the white
  // fill.
  for (int i = 0; i < 7; ++i) {
    if (enemyId == 22 || enemyId == 26) {
      FillBox(g.MSCREEN, 8, 8, 296, 296, QbColor(15));
      WaitMs(g, 80);
      FillBox(g.MSCREEN, 8, 8, 296, 296, QbColor(0));
      DrawBox(g.MSCREEN, 8, 8, 296, 296, QbColor(15));
      WaitMs(g, 80);
    } else {
      FillBox(g.MASTER, 0, 0, 560, 368, QbColor(15));
      ComposeFieldView(g);
      WaitMs(g, 80);
      g.DISPLAY.Fill(0);
      BuildMapLayer(g, g.ViewX, g.ViewY);
      ComposeFieldView(g);
      WaitMs(g, 80);
    }
  }
}

// The three enemies that act before anybody else.
void OpeningMoves(Game& g, const BattleRun& b) {
  Combatant& hero = g.Combatants[0];
  const std::string enemyName = g.Combatants[1].name;
  const std::string heroName = hero.name;
  // The choice uses b.enemy, which RunBattle has already resolved.
  switch (b.enemy) {
    case 19:
      Say(g, Tr(g, "battle", "B{enemy}Wは、結界を張った。", {{"enemy", enemyName}}));
      PlayBattleEffect(g, 29, 19, 1);
      Say(g, Tr(g, "battle", "B{hero}Wの特殊技が封じられた。", {{"hero", heroName}}));
      // A count of 99 falls by one each round end, so in practice the seal lasts the whole battle;
      // the poison below works the same way.
      hero.sealTurns = 99;
      DrawStatusPanel(g);
      break;
    case 18:
      Say(g, Tr(g, "battle", "B{enemy}Wは、{hero}のＴＰを吸い取った。", {{"enemy", enemyName}, {"hero", heroName}}));
      PlayBattleEffect(g, 33, 18, 1);
      Say(g, Tr(g, "battle", "B{hero}WのＴＰが全てなくなった。", {{"hero", heroName}}));
      hero.tp = 0;
      // Both the hero's record and the party's g.Tp are cleared so the two stay equal.
      g.Tp = 0;
      DrawStatusPanel(g);
      break;
    case 20:
      Say(g, Tr(g, "battle", "B{enemy}Wは、毒霧を吐いた", {{"enemy", enemyName}}));
      PlayBattleEffect(g, 28, 20, 1);
      Say(g, Tr(g, "battle", "B{hero}Wは、毒に侵された。", {{"hero", heroName}}));
      hero.poisonTurns = 99;
      DrawStatusPanel(g);
      break;
    default:
      break;
  }
}

int16_t ItemPower(const Game& g, int id) {
  // An id outside the item table, such as no weapon at all, adds nothing.
  return id >= 0 && id < kItemRows ? g.ItemData[id][kItemPower] : 0;
}

void Flee(Game& g, BattleRun& b) {
  PlaySe(g, se::Flee);
  Say(g, Tr(g, "battle", "B{hero}Wは逃げだした！！", {{"hero", HeroSideName(g)}}));
  int roll = RandomRange(g, 1, 100);
  // Fleeing fails on a roll of 20 or below, and always against enemies 21, 22 and 26; a failure
  // still uses up the action.
  if (roll <= 20 || b.enemy == 21 || b.enemy == 22 || b.enemy == 26) {
    Say(g, Tr(g, "battle", "しかし、逃げられなかった！！"));
    b.phase = BattlePhase::AfterAction;
    return;
  }
  // Result 0 marks an escape; ExitSequence sets the Over phase, which ends the loop in RunBattle.
  b.result = 0;
  ExitSequence(g, b);
}

}  // namespace

std::string HeroSideName(const Game& g) { return g.MinaFlag() != 0 ? Tr(g, "name.person", "ミナ") : g.HeroName; }

int16_t ChooseEnemyByArea(Game& g) {
  auto R = [&g](int lo, int hi) { return RandomRange(g, lo, hi); };
  switch (g.MapNumber) {
    case 0: {
      // The map square under the hero: the view origin plus one, plus the hero's pixel position in
      // 32-pixel squares. The colour found there picks the enemy group.
      const int x = g.ViewX + 1 + g.HeroPxX / 32;
      const int y = g.ViewY + 1 + g.HeroPxY / 32;
      const uint32_t c = g.AMAP.Point(x, y);
      if (c == QbColor(9)) return R(1, 2);
      if (c == QbColor(10)) return R(1, 3);
      if (c == QbColor(11)) return R(2, 4);
      if (c == QbColor(14)) {
        // A draw of 5 becomes 6, so this colour gives enemy 4 or 6.
        int e = R(4, 5);
        return S(e == 5 ? 6 : e);
      }
      if (c == QbColor(12)) {
        int e = R(7, 9);
        if (e == 8) e = 10;
        // With 8 turned into 10 and 9 split evenly, this colour gives enemy 7 or 10 about half the
        // time each.
        if (e == 9) e = Chance(g, 50) ? 7 : 10;
        return S(e);
      }
      if (c == QbColor(13)) {
        int e = R(7, 9);
        return S(e == 9 ? 10 : e);
      }
      // A colour not listed here gives enemy 1.
      return 1;
    }
    case 6:
    case 7:
      return R(5, 6);
    case 9:
      if (g.ViewX < 17) return R(7, 8);
      {
        int e = R(9, 11);
        // A draw of 10 is split between 9 and 11, so only those two appear.
        if (e == 10) e = Chance(g, 50) ? 9 : 11;
        return S(e);
      }
    case 10:
    case 11: {
      int e = R(0, 1) == 0 ? 10 : 3;
      // Half the time enemy 14 replaces the first draw, so 14 comes up about half the time and 10
      // and 3 about a quarter each.
      if (Chance(g, 50)) e = 14;
      return S(e);
    }
    case 12:
      if (g.ViewY < 27) {
        int e = R(12, 14);
        // A draw of 14 becomes 15, giving 12, 13 or 15.
        return S(e == 14 ? 15 : e);
      }
      return R(11, 12);
    default:
      // Any other map gives enemy 0.
      return 0;
  }
}

void FillCombatants(Game& g, BattleRun& b) {
  Combatant& h = g.Combatants[0];
  // The hero side's attack and defense add the equipped weapon's and armor's power to the base
  // stats.
  h.attack = S(g.Strength + ItemPower(g, g.WeaponId));
  h.defense = S(g.Defense + ItemPower(g, g.ArmorId));
  h.agility = g.Agility;
  h.hp = g.Hp;
  h.maxHp = g.MaxHp;
  h.tp = g.Tp;
  h.maxTp = g.MaxTp;
  h.goldReward = h.expReward = 0;
  h.name = HeroSideName(g);

  // The index is clamped so that a bad enemy number still reads a valid row.
  const int e = std::clamp<int>(b.enemy, 0, kEnemyRows - 1);
  const int16_t* row = g.EnemyData[e];
  Combatant& en = g.Combatants[1];
  en.hp = en.maxHp = row[kEnemyHp];
  en.tp = en.maxTp = row[kEnemyTp];
  en.attack = row[kEnemyAttack];
  en.defense = row[kEnemyDefense];
  en.agility = row[kEnemySpeed];
  en.expReward = row[kEnemyExp];
  en.goldReward = row[kEnemyGold];
  en.name = g.EnemyNames[e];
  if (g.DebugFlags[3] == -1) en.hp = 1;  // "敵のＨＰ１"

  for (int i = 0; i < 2; ++i) {
    Combatant& c = g.Combatants[i];
    // -1 means no poison, seal or sleep; 0 is used only for a counter that has just run out.
    // actionsLeft stays 0 until CountActions runs.
    c.poisonTurns = c.sealTurns = c.sleepTurns = -1;
    c.attackBoost = c.defenseBoost = c.agilityBoost = 0;
    c.actionsLeft = 0;
  }
}

int16_t ChooseBattleBackground(const Game& g, const BattleRun& b) {
  int16_t bg = 0;
  const int m = g.MapNumber;
  // Later checks override earlier ones, so the battleKind 10 test wins over every map rule. Map 0
  // with RoughGround neither -1 nor 0 keeps background 0.
  if ((m == 0 && g.RoughGround == -1) || m == 10 || m == 11) bg = 2;
  if (m == 0 && g.RoughGround == 0) bg = 0;
  if (m >= 1 && m <= 5) bg = 0;
  if (m == 6 || m == 7) bg = 1;
  if (m == 9 && g.ViewX <= 16) bg = 1;
  if (m == 9 && g.ViewX > 16) bg = 4;
  if (m == 12) bg = 3;
  if (b.battleKind == 10) bg = 5;
  return bg;
}

bool AmbushRoll(Game& g, const BattleRun& b) {
  // Only the enemy's lead in base agility counts. Example: 30 against 20 gives d = 10, so roll1
  // ambushes on 20 or below, and roll2 adds its own 5 percent.
  int d = std::max(0, g.Combatants[1].agility - g.Combatants[0].agility);
  int roll1 = RandomRange(g, 1, 100);
  int roll2 = RandomRange(g, 1, 100);
  // Only ordinary random battles (battleKind 0) can open with an ambush, yet both rolls are drawn
  // anyway.
  return b.battleKind == 0 && (roll1 <= 2 * d || roll2 <= 5);
}

void CountActions(Game& g, int a) {
  // The low bit of a picks the side, and the other side is the one it is compared with.
  Combatant& me = g.Combatants[a & 1];
  const Combatant& other = g.Combatants[1 - (a & 1)];
  const int s = me.agility + me.agilityBoost;
  int t = other.agility + other.agilityBoost;
  if (t < 1) t = 1;  // only an empty enemy row has no speed
  const float k = std::floor(static_cast<float>(s) / static_cast<float>(t));
  const float r = Rnd(g) * 0.4f + 0.8f;
  const float n = std::nearbyint(r * k);  // halves to even
  // The result is always 1 or 2. When Rnd lies between 0 and 1, r is 0.8 to 1.2: k = 1 rounds to 1
  // and k = 2 gives at least 1.6, so two actions need at least double the other side's speed.
  me.actionsLeft = n > 1 ? 2 : n < 1 ? 1 : static_cast<int16_t>(n);
}

void TurnStartStep(Game& g, BattleRun& b) {
  Combatant& c = g.Combatants[b.actor];
  if (c.sleepTurns >= 1) {
    Say(g, Tr(g, "battle", "B{who}Wは、眠っている・・・", {{"who", c.name}}));
    // Zeroing actionsLeft makes the next AfterActionStep end this side's turn at once, whatever
    // actions were left.
    c.actionsLeft = 0;
    b.phase = BattlePhase::AfterAction;
    return;
  }
  b.phase = b.actor == 0 ? BattlePhase::HeroCommand : BattlePhase::EnemyChoice;
}

void HeroCommandStep(Game& g, BattleRun& b) {
  // Returning without changing the phase sends the loop back here, so the command menu is shown
  // again.
  const int row = ChooseMenu(g, choice::BattleCommands);
  WaitMs(g, 100);
  Combatant& hero = g.Combatants[0];
  switch (row) {
    case 0:
      b.action = 0;
      b.phase = BattlePhase::Action;
      return;
    case 1: {
      if (hero.sealTurns >= 1) {
        Say(g, Tr(g, "battle", "封じられていて使えない。"));
        return;
      }
      const int pick = ChooseMenu(g, choice::Techniques);
      // A pick outside the known list, or past the 21st entry, goes back to the commands.
      if (pick < 0 || pick >= g.KnownTechniqueCount || pick > 20) return;
      const int tech = g.KnownTechniques[pick];
      if (tech < 0 || tech >= kTechniqueRows) return;
      const int cost = g.TechniqueData[tech][kTechCost];
      // TP is paid when the technique is chosen, before it runs, and g.Tp and the hero's record
      // are updated together.
      if (g.Tp >= cost) {
        g.Tp = S(g.Tp - cost);
        hero.tp = g.Tp;
        b.action = S(tech);
        DrawStatusPanel(g);
        b.phase = BattlePhase::Action;
      } else {
        Say(g, Tr(g, "battle", "ＴＰが足りない！"));
      }
      return;
    }
    case 2: {
      if (g.InventorySize == 0) {
        Say(g, Tr(g, "battle", "何も持っていない。"));
        return;
      }
      const int slot = ItemList(g, 0);
      // A slot outside the inventory, or past slot 51, goes back to the commands.
      if (slot < 0 || slot >= g.InventorySize || slot > 51) return;
      const int item = g.InventoryIds[slot];
      if (item == 20) {
        RemoveItem(g, 20);
        b.action = 30;  // the sleeping powder works like the sleep technique
        b.phase = BattlePhase::Action;
      } else if (item == 19) {
        RemoveItem(g, 19);
        b.action = 29;  // and the seal charm like the seal technique
        b.phase = BattlePhase::Action;
      } else {
        // Any other item is used at once and takes up the action without entering the action step.
        UseItem(g, slot);
        b.phase = BattlePhase::AfterAction;
      }
      return;
    }
    case 3:
      Flee(g, b);
      return;
    default:
      return;  // cancelled: the command list again
  }
}

void EnemyChoiceStep(Game& g, BattleRun& b) {
  b.actor = 1;
  b.action = 0;
  b.enemyCost = 0;
  Combatant& en = g.Combatants[1];
  // Only an unsealed enemy chooses a move; a sealed one keeps action 0, the plain attack.
  if (en.sealTurns == -1) ChooseEnemyMove(g, b);
  if (b.action != 0) {
    // The move's cost is paid only for a technique, and TP never goes below 0.
    en.tp = S(en.tp - b.enemyCost);
    if (en.tp < 1) en.tp = 0;
  }
  b.phase = BattlePhase::Action;
}

void AfterActionStep(Game& g, BattleRun& b) {
  DrawStatusPanel(g);
  // Only the acting side's opponent is checked; the acting side's own HP is checked at round end.
  if (g.Combatants[1 - b.actor].hp <= 0) {
    b.phase = b.actor == 0 ? BattlePhase::Victory : BattlePhase::Defeat;
    return;
  }
  Combatant& c = g.Combatants[b.actor];
  // After a sleep skip, actionsLeft falls from 0 to -1, which also ends the turn.
  c.actionsLeft = S(c.actionsLeft - 1);
  if (c.actionsLeft >= 1) {
    b.phase = BattlePhase::TurnStart;
  } else if (b.actor == 1) {
    b.phase = BattlePhase::RoundEnd;
  } else {
    b.actor = 1;
    // When the hero side's actions run out, the enemy's count is rolled fresh for its turn.
    CountActions(g, 1);
    b.phase = BattlePhase::TurnStart;
  }
}

void RoundEndStep(Game& g, BattleRun& b) {
  Combatant& en = g.Combatants[1];
  // The enemy regains 1 TP each round, up to its maximum.
  if (en.tp < en.maxTp) en.tp = S(en.tp + 1);
  DrawStatusPanel(g);
  StatusTick(g, b, 0);
  StatusTick(g, b, 1);
  // The hero is checked first, so if poison takes both sides to 0 in the same round the battle is
  // lost.
  if (g.Combatants[0].hp <= 0) {
    b.phase = BattlePhase::Defeat;
  } else if (g.Combatants[1].hp <= 0) {
    b.phase = BattlePhase::Victory;
  } else {
    b.actor = 0;
    CountActions(g, 0);
    b.phase = BattlePhase::TurnStart;
  }
}

void VictoryStep(Game& g, BattleRun& b) {
  Combatant& en = g.Combatants[1];
  const int e = std::clamp<int>(b.enemy, 0, kEnemyRows - 1);
  // The bestiary mark is set on the first win against each enemy number.
  if (g.StoryFlags[flag::BestiaryMark(e)] == 0) g.StoryFlags[flag::BestiaryMark(e)] = 1;

  int gold = en.goldReward, exp = en.expReward;
  // The two enemies 22 and 26 leave with a transition and grant no gold or experience.
  if (e == 22 || e == 26) {
    CloseMidi(g);
    WaitMs(g, 300);
    SetInBattle(g, false);
    b.result = 1;
    Say(g, Tr(g, "battle", "s{enemy}s&ウゴゴゴゴォォォォォォ！！！！！！！！L", {{"enemy", en.name}}));
    ScreenTransition(g, 8);
    Cls(g.MESW);
    ScreenTransition(g, 0);
  } else {
    PlaySe(g, se::EnemyDefeated);
    RedrawBattleScene(g);  // the beaten enemy as a white shape
    WaitMs(g, 80);
    // An HP of -1 makes the next redraw leave the enemy out.
    en.hp = -1;
    RedrawBattleScene(g);  // and gone
    WaitMs(g, 250);
    if (e == 16 || e == 21) CloseMidi(g);
    else PlayBgm(g, bgm::Victory);
    SetInBattle(g, false);
    b.result = 1;
    Say(g, Tr(g, "battle", "B{enemy}Wを倒した！！", {{"enemy", en.name}}));
    // The doublings stack: with armor 26 in quick mode, 10 gold becomes 40.
    if (g.ArmorId == 26) gold *= 2;
    if (g.StoryFlags[flag::QuickMode] == flag::mode::Quick) {
      exp *= 2;
      gold *= 2;
    }
    if (g.DebugFlags[0] == -1) exp = 9999;
    if (g.DebugFlags[1] == -1) gold = 999;
    // Gold is capped at 9999.
    g.Gold = S(std::min(g.Gold + gold, 9999));
    int left = g.Exp - exp;
    // g.Exp counts down and stops at 0. Example: 12 left minus 30 gained gives 0.
    g.Exp = S(left < 1 ? 0 : left);
  }

  // Story battles record their win and clear the object that stood on the map.
  switch (b.battleKind) {
    case 1:
      g.StoryFlags[flag::BeastFallen] = flag::beast::Beaten;
      PlaceObject(g, 1, 10, 3, 7, 1);
      break;
    case 2: g.StoryFlags[flag::RuinsDragon1Beaten] = 1; g.Object(22, 38) = 0; break;
    case 3: g.StoryFlags[flag::RuinsDragon2Beaten] = 1; g.Object(31, 38) = 0; break;
    case 4: g.StoryFlags[flag::RuinsDragon3Beaten] = 1; g.Object(40, 38) = 0; break;
    case 5: g.StoryFlags[flag::SuccubusBeaten] = 1; g.Object(22, 4) = 0; break;
    case 6: g.StoryFlags[flag::DeathKnightBeaten] = 1; g.Object(40, 4) = 0; break;
    case 7: g.StoryFlags[flag::TalkingDoorBeaten] = 1; g.Object(13, 47) = 0; break;
    case 8: g.StoryFlags[flag::VillainDuelWon] = 1; break;
    case 9: g.StoryFlags[flag::DragonetBeaten] = 1; g.Object(31, 5) = 0; break;
    case 10: g.Object(8, 4) = 0; break;
    case 90: g.StoryFlags[flag::Trials] = flag::trials::FirstBeastBeaten; break;
    case 91: g.StoryFlags[flag::Trials] = flag::trials::SecondBeastBeaten; break;
    case 92: g.StoryFlags[flag::Trials] = flag::trials::StrangerBeaten; break;
    default: break;
  }

  DrawStatusPanel(g);
  // The reward message appears only when both gold and experience are above zero.
  if (gold > 0 && exp > 0)
    Say(g, Tr(g, "battle", "B{exp}Wの経験値を獲得！！ B{gold}W　Ｇ手に入れた！！", {{"exp", Num(exp)}, {"gold", Num(gold)}}));
  // Reaching 0 remaining experience at level 24 or below raises the level before the exit.
  if (g.Exp == 0 && g.Level <= 24) {
    b.phase = BattlePhase::LevelGain;
    GainLevel(g);
  }
  ExitSequence(g, b);
}

void DefeatStep(Game& g, BattleRun& b) {
  StopMidi(g);
  Say(g, Tr(g, "battle", "B{hero}Wは、力尽きてしまった！", {{"hero", HeroSideName(g)}}));
  // With debug flag 4, defeat does not end the game: gold is halved and HP and TP are refilled.
  if (g.DebugFlags[4] == -1) {  // "その場復活"
    g.Gold = S(g.Gold / 2);
    g.Hp = g.MaxHp;
    g.Tp = g.MaxTp;
  }
  ScreenTransition(g, 0);
  SetInBattle(g, false);
  b.result = 2;
  if (b.enemy == 22 || b.enemy == 26) g.ObjectTable[1].facing = 0;
  if (b.enemy == 21) g.ObjectTable[2].facing = 0;
  // Item 33 is added only after losing to enemy 26 with MinaFlag 0.
  if (b.enemy == 26 && g.MinaFlag() == 0) AddItem(g, 33, 1);
  if (g.MinaFlag() != 0)
    Say(g, Tr(g, "battle", "後に、復興したネバレイス王国は、ウォルゼン王国に宣戦布告。両国は、戦争状態になる・・・"));
  else
    Say(g, Tr(g, "battle", "この後、ウォルゼン王国は、未曾有の危機に直面する。"));
  ExitSequence(g, b);
}

void ExitSequence(Game& g, BattleRun& b) {
  // Setting Over first ends the RunBattle loop, even though this is called from inside the Flee,
  // Victory and Defeat steps.
  b.phase = BattlePhase::Over;
  g.StepCounter = 0;
  SetInBattle(g, false);
  DrawStatusPanel(g);
  ScreenTransition(g, 0);
  if (b.battleKind == 1 && b.result == 1) {
    // The abduction scene picks up in the castle's throne room.
    g.GameState = StateAbduction;
    g.ViewX = -2;
    g.ViewY = 2;
    g.HeroPxX = 128;
    g.HeroPxY = 160;
    g.CameraMinX = -2;
    g.CameraMinY = 2;
    // Equal minimum and maximum camera positions hold the view still for the scene.
    g.CameraMaxX = -2;
    g.CameraMaxY = 2;
  } else if (b.battleKind == 10 && b.result == 1) {
    g.GameState = StateFinalVictory;
    // Remember the clear for this specialty, or the princess's game.
    if (g.MinaFlag() == 0) {
      if (g.Specialty >= 1 && g.Specialty <= 3 && g.StoryFlags[flag::ClearedWith(g.Specialty)] == 0) {
        g.StoryFlags[flag::ClearedWith(g.Specialty)] = 1;
        ++g.StoryFlags[flag::ClearCount];
      }
    } else if (g.MinaFlag() == 1 && g.StoryFlags[flag::ClearCount] == 0) {
      ++g.StoryFlags[flag::ClearCount];
    }
    g.StoryFlags[flag::EndingReached] = 1;
    MarkLastSlotCleared(g);
    // The final victory returns early, before the map layer is rebuilt or the screen faded back
    // in.
    return;
  } else if (b.battleKind == 8 && b.result == 1) {
    g.GameState = StateFinalDuel;
  } else {
    // A defeat without the debug revival returns to the title screen and skips the field music.
    if (g.DebugFlags[4] != -1 && b.result == 2) {
      g.GameState = StateTitle;
      return;
    }
    PlayBgm(g, g.MapBgm);
  }
  BuildMapLayer(g, g.ViewX, g.ViewY);
  ScreenTransition(g, 1);
}

int16_t RunBattle(Game& g, int16_t enemyId, int16_t battleKind) {
  // The caller's wait state is kept here and put back before returning, and the battle uses its
  // own in between.
  const WaitInfo outerWait = g.Waiting;
  g.Waiting = {WaitKind::Other, "battle", -1, 0};

  BattleRun b;
  b.enemyId = enemyId;
  b.battleKind = battleKind;

  SetInBattle(g, true);
  PlaySe(g, se::BattleStart);
  if (enemyId == 18 || enemyId == 19 || enemyId == 21 || enemyId == 25) PlayBgm(g, bgm::MidBoss);
  else if (enemyId == 22 || enemyId == 26) PlayBgm(g, bgm::DarkSummon);
  else if (battleKind != 0) PlayBgm(g, bgm::Boss);
  else PlayBgm(g, bgm::Battle);
  OpeningFlashes(g, enemyId);

  // Random battles given -1 take the enemy from the area; battle kinds 1 to 99 use the given
  // enemy; any other kind, or any number outside the enemy table, becomes enemy 0.
  if (battleKind == 0) b.enemy = enemyId == -1 ? ChooseEnemyByArea(g) : enemyId;
  else if (battleKind >= 1 && battleKind <= 99) b.enemy = enemyId;
  else b.enemy = 0;
  if (b.enemy < 0 || b.enemy >= kEnemyRows) b.enemy = 0;

  FillCombatants(g, b);
  PlaceEnemyPicture(g, b.enemy);
  g.BattleBackground = ChooseBattleBackground(g, b);
  DrawBattleScene(g);
  ScreenTransition(g, 1);
  Say(g, Tr(g, "battle", "B{enemy}Wが現れた！！", {{"enemy", g.Combatants[1].name}}));
  OpeningMoves(g, b);

  if (AmbushRoll(g, b)) {
    Say(g, Tr(g, "battle", "B{enemy}Wが先に攻撃をしかけてきた。", {{"enemy", g.Combatants[1].name}}));
    b.actor = 1;
    b.phase = BattlePhase::EnemyChoice;
  } else {
    b.actor = 0;
    b.phase = BattlePhase::TurnStart;
  }
  // The first actor's action count is rolled here; later counts come from AfterActionStep and
  // RoundEndStep.
  CountActions(g, b.actor);

  while (b.phase != BattlePhase::Over) {
    switch (b.phase) {
      case BattlePhase::TurnStart: TurnStartStep(g, b); break;
      case BattlePhase::HeroCommand: HeroCommandStep(g, b); break;
      case BattlePhase::EnemyChoice: EnemyChoiceStep(g, b); break;
      case BattlePhase::Action: ActionStep(g, b); break;
      case BattlePhase::Damage: DamageStep(g, b); break;
      case BattlePhase::AfterAction: AfterActionStep(g, b); break;
      case BattlePhase::RoundEnd: RoundEndStep(g, b); break;
      case BattlePhase::Victory: VictoryStep(g, b); break;
      case BattlePhase::Defeat: DefeatStep(g, b); break;
      case BattlePhase::LevelGain:
      case BattlePhase::Over: b.phase = BattlePhase::Over; break;
    }
    // A pause of 100 ms separates steps, but none follows the last one.
    if (b.phase != BattlePhase::Over) WaitMs(g, 100);
  }
  g.Waiting = outerWait;
  // 0 after an escape, 1 after a win, 2 after a defeat.
  return b.result;
}

}  // namespace zv
