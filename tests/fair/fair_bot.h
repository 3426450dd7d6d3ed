// A player bot that wins the story by the rules: no developer toggles, random
// battles on. It builds on the play-through bot (its path-finding, its story
// goals and its way of answering screens) and adds what a careful player does:
// it grinds where it is too weak for the next guardian, shops for the best
// equipment it can afford, sleeps at inns, heals with items and techniques in
// and out of battle, saves on the overworld and, when beaten, loads its last
// save and tries again. It keeps a log of the run for the balance report.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/choice_lists.h"
#include "data/tables.h"
#include "test_playthrough_bot.h"

namespace zv::test {

// One turn of the story as the fair bot met it.
struct FairMark {
  std::string what;
  uint32_t ms = 0;
  int level = 0, gold = 0, battles = 0, defeats = 0;
};

// What one fight against a story enemy cost: tries, the hero's lowest HP.
struct BossFight {
  int enemy = 0, tries = 0, wins = 0, losses = 0, healsUsed = 0;
  int level = 0, maxHp = 0, lowestHp = 9999;  // at the first win
};

class FairBot : public PlayBot {
 public:
  FairBot(HeadlessPlatform& p, Game& g) : PlayBot(p, g) {}

  std::vector<FairMark> marks;            // the story's turns, in order
  std::vector<std::string> bought;        // every purchase, in order
  std::map<int, BossFight> bosses;        // by enemy number
  int saves = 0, loads = 0, fled = 0, grindBattles = 0, healsInBattle = 0, healsOnField = 0;

  // The level the hero wants before the next story fight; each defeat at a
  // step of the story asks for more.
  // The fights still ahead count too: a save from before the villain does
  // not forget that the demon beat the hero.
  int Wanted() const {
    static const int kLevels[4] = {7, 15, 19, 22};
    int want = 0;
    for (int s = Stage(); s < 4; ++s) {
      auto it = extra_.find(s);
      const int lost = it == extra_.end() ? 0 : it->second;
      if (s == Stage() || lost > 0) want = std::max(want, kLevels[s] + lost);
    }
    return std::min(25, want);
  }

  // A few lines for the test output and the balance report.
  std::string Report() const {
    std::string s;
    char line[256];
    for (const FairMark& m : marks) {
      std::snprintf(line, sizeof line, "  %-34s %7.1f min  level %2d  gold %4d  battles %3d  defeats %d\n",
                    m.what.c_str(), m.ms / 60000.0, m.level, m.gold, m.battles, m.defeats);
      s += line;
    }
    for (const auto& [id, b] : bosses) {
      std::snprintf(line, sizeof line, "  fight %-18s fought %d, lost %d; won at level %2d with HP %3d/%3d left at worst; heals %d\n",
                    g_.EnemyNames[id].c_str(), b.tries, b.losses, b.level, b.lowestHp, b.maxHp, b.healsUsed);
      s += line;
    }
    std::snprintf(line, sizeof line,
                  "  battles %d (grinding %d, fled %d), defeats %d, saves %d, loads %d, inn nights %d, "
                  "heals %d in battle + %d on the field\n",
                  battles, grindBattles, fled, defeats, saves, loads, innRests, healsInBattle, healsOnField);
    s += line;
    s += "  bought:";
    std::map<std::string, int> count;
    std::vector<std::string> order;
    for (const std::string& b : bought)
      if (count[b]++ == 0) order.push_back(b);
    for (const std::string& b : order) s += " " + b + (count[b] > 1 ? " x" + std::to_string(count[b]) : "");
    s += "\n";
    return s;
  }

 protected:
  // ------------------------------------------------------------ bookkeeping

  void SetUp() override { p_.Push({EventType::Menu, CMD_SPEED0}); }  // the fastest messages, nothing else

  void Poll() override {
    Game& g = g_;
    Note();
    if (g.Waiting.text != "AllocateStatPoints") speedGiven_ = 0;  // counted per screen
    if (g.Waiting.kind != WaitKind::Field && g.Waiting.kind != WaitKind::None) {
      menuAsked_ = false;
      busyAt_ = p_.Millis();
    }
    if (g.InBattle == -1) {
      if (inFight_) lowest_ = std::min<int>(lowest_, g.Combatants[0].hp);
    } else if (inFight_) {
      inFight_ = false;
      if (fightEnemy_ >= 16) {
        BossFight& b = bosses[fightEnemy_];
        if (g.Hp == 0) {
          ++b.losses;
        } else if (Foe().hp <= 0 && b.wins++ == 0) {
          b.level = g.Level;
          b.maxHp = g.MaxHp;
          b.lowestHp = lowest_;
        }
      }
    }
    const size_t before = said.size();
    PlayBot::Poll();
    for (size_t i = before; i < said.size(); ++i) Heard(said[i]);
  }

  void Mark(const std::string& what) {
    marks.push_back({what, p_.Millis(), g_.Level, g_.Gold, battles, defeats});
  }

  // The story's turns, noticed by their flags (a load can take them back: each
  // is noted once, the first time).
  void Note() {
    Game& g = g_;
    if (g.MinaFlag() != 0 || g.GameState == StateTitle) return;
    struct Turn { int flag; const char* what; };
    static const Turn kTurns[] = {
        {16, "the blue-furred beast beaten"}, {21, "the succubus beaten"}, {22, "the death knight beaten"},
        {24, "the dragon of the cell beaten"}, {17, "the door guard beaten"}, {31, "the princess rescued"},
        {23, "the villain beaten"}, {29, "the demon beaten (clear)"}};
    if (!started_ && g.GameState == StateField) {
      started_ = true;
      Mark("the journey begins");
    }
    for (const Turn& t : kTurns)
      if (g.StoryFlags[t.flag] != 0 && !noted_[t.flag]) {
        noted_[t.flag] = true;
        Mark(t.what);
      }
    if (sawEnding && !notedEnding_) {
      notedEnding_ = true;
      Mark("the ending and the credits");
    }
  }

  void Heard(const std::string& text) {
    Game& g = g_;
    if (g.InBattle == -1 && text.ends_with("Wが現れた！！")) {
      // The enemy is on the screen now: which one it is.
      const int e = g.SceneEnemy;
      inFight_ = true;
      fightEnemy_ = e;
      if (std::getenv("ZV_FAIR_TRACE"))  // one line per battle, for tuning the bot
        std::fprintf(stderr, "[fair] %6.1f min  map %2d  level %2d  HP %3d/%3d  TP %3d/%3d  gold %4d  enemy %2d\n",
                     p_.Millis() / 60000.0, g.MapNumber, g.Level, g.Hp, g.MaxHp, g.Tp, g.MaxTp, g.Gold, e);
      lowest_ = g.Hp;
      if (e >= 16) {
        BossFight& b = bosses[e];
        b.enemy = e;
        ++b.tries;
      } else if (grinding_) {
        ++grindBattles;
      }
    }
    if (test::IsGameText(g_, "battle", "B{hero}Wは、力尽きてしまった！", text)) {
      ++extra_[Stage()];  // beaten here: grow more before the next try
    }
    if (test::IsGameText(g_, "save", "B{slot}Wにセーブしました。", text)) {
      ++saves;
      savedOnce_ = true;
      savedLevel_ = g_.Level;
      savedBattles_ = battles;
      savedStage_ = Stage();
    }
    if (test::IsGameText(g_, "save", "B{slot}Wをロードします。", text)) ++loads;
    if (std::string item; test::IsGameText(g_, "shop", "B{item}Wですね。ありがとうございます。", text, "item", &item))
      bought.push_back(item);
    if (test::IsGameText(g_, "battle", "B{hero}Wは逃げだした！！", text)) ++fled;
  }

  // ------------------------------------------------------------ the story

  // 0 before the cave's beast, 1 until the princess is free, 2 until the
  // villain falls, 3 the demon.
  int Stage() const {
    const Game& g = g_;
    if (g.StoryFlags[flag::BeastFallen] == 0) return 0;
    if (g.StoryFlags[flag::PrincessRescued] == 0) return 1;
    if (g.StoryFlags[flag::VillainDuelWon] == 0) return 2;
    return 3;
  }

  // ------------------------------------------------------------ battles

  const Combatant& Me() const { return g_.Combatants[0]; }
  const Combatant& Foe() const { return g_.Combatants[1]; }
  int Cost(int t) const { return g_.TechniqueData[t][kTechCost]; }
  int Kind(int t) const { return g_.TechniqueData[t][kTechKind]; }
  int Mean(int t) const { return (g_.TechniqueData[t][kTechLow] + g_.TechniqueData[t][kTechHigh]) / 2; }
  int Power(int item) const { return g_.ItemData[item][kItemPower]; }
  int Price(int item) const { return g_.ItemData[item][kItemPrice]; }
  int Count(int item) const { return item > 0 && item < 52 ? g_.InventoryCounts[item] : 0; }
  int SlotOf(int item) const {
    for (int s = 0; s < g_.InventorySize; ++s)
      if (g_.InventoryIds[s] == item) return s;
    return -1;
  }
  int TechIndex(int t) const {
    for (int i = 0; i < g_.KnownTechniqueCount; ++i)
      if (g_.KnownTechniques[i] == t) return i;
    return -1;
  }

  // How much one enemy action may take off the hero at worst, about.
  int FoeBlow() const {
    const Combatant& me = Me();
    const Combatant& foe = Foe();
    int blow = std::max(1, foe.attack + foe.attackBoost - me.defense - me.defenseBoost) + 5;
    static const std::map<int, int> kMoves = {{8, 21}, {12, 34}, {15, 43}, {21, 50}, {22, 55},
                                              {23, 60}, {24, 69}, {25, 85}, {26, 103}};
    auto it = kMoves.find(fightEnemy_);
    if (it != kMoves.end() && Foe().sealTurns < 1) blow = std::max(blow, it->second);
    if (foe.agility + foe.agilityBoost >= 2 * (me.agility + me.agilityBoost)) blow *= 2;  // two actions a turn
    if (me.poisonTurns >= 1) blow += me.maxHp / 15 + 2;
    return blow;
  }

  // A healing technique that can be cast now (best first), or 0.
  int HealTechnique(bool inBattle) const {
    if (inBattle && Me().sealTurns >= 1) return 0;
    int best = 0;
    for (int i = 0; i < g_.KnownTechniqueCount; ++i) {
      int t = g_.KnownTechniques[i];
      if (t != 7 && t != 9) continue;
      if (Kind(t) != kTechKindHeal || g_.Tp < Cost(t)) continue;
      if (best == 0 || Mean(t) > Mean(best)) best = t;
    }
    return best;
  }

  // The healing item that suits the HP missing: the smallest that covers it,
  // else the largest.
  int HealItem() const {
    const int missing = g_.MaxHp - g_.Hp;
    struct H { int id, amount; };
    const H kHeals[] = {{13, 25}, {14, 45}, {15, 92}, {24, 99}, {23, 999}};
    int pick = 0, largest = 0;
    for (const H& h : kHeals) {
      if (Count(h.id) == 0) continue;
      if (pick == 0 && h.amount >= missing * 3 / 4) pick = h.id;
      largest = h.id;
    }
    return pick != 0 ? pick : largest;
  }

  int BattleCommand() {
    Game& g = g_;
    const Combatant& me = Me();
    const Combatant& foe = Foe();
    battleTech_ = battleItem_ = -1;
    const bool boss = fightEnemy_ >= 16;
    const int blow = FoeBlow();
    // Low: heal with a technique, else with an item, else run from a random fight.
    if (me.hp <= blow + me.maxHp / 10 && me.hp < me.maxHp * 3 / 4) {
      int t = HealTechnique(true);
      if (t != 0 && (Mean(t) >= blow || HealItem() == 0)) {
        battleTech_ = TechIndex(t);
        ++healsInBattle;
        if (boss) ++bosses[fightEnemy_].healsUsed;
        return 1;
      }
      int item = HealItem();
      if (item != 0) {
        battleItem_ = SlotOf(item);
        ++healsInBattle;
        if (boss) ++bosses[fightEnemy_].healsUsed;
        return 2;
      }
      if (!boss && fightEnemy_ != 21) return 3;
    }
    // A long poison is worth an antidote while there is time for it.
    if (me.poisonTurns >= 4 && Count(18) > 0 && me.hp > 2 * blow) {
      battleItem_ = SlotOf(18);
      return 2;
    }
    // The strongest blow at hand: a technique when it beats the plain attack
    // clearly (and, in a random fight, leaves TP for healing).
    const int plain = std::max(1, me.attack + me.attackBoost - foe.defense - foe.defenseBoost) + 3;
    int best = 0, bestMean = plain * 5 / 4;
    const int keep = boss ? 0 : HealReserve();
    if (me.sealTurns < 1) {
      for (int i = 0; i < g.KnownTechniqueCount; ++i) {
        int t = g.KnownTechniques[i];
        if (Kind(t) != kTechKindDamage || g.Tp < Cost(t) + keep) continue;
        int mean = t == 17 ? 50 : Mean(t);
        if (!boss && plain >= foe.hp) continue;  // the plain attack does it
        if (mean > bestMean) best = t, bestMean = mean;
      }
      // Strength training before a long fight.
      int boost = TechIndex(15);
      if (boss && best == 0 && boost >= 0 && g.Tp >= Cost(15) && me.attackBoost < 3 && foe.hp > 3 * plain &&
          fightEnemy_ != 22 && fightEnemy_ != 26) {
        battleTech_ = boost;
        return 1;
      }
    }
    if (best != 0) {
      battleTech_ = TechIndex(best);
      return 1;
    }
    return 0;
  }

  // TP a healer keeps back in random fights for the healing spell.
  int HealReserve() const {
    for (int t : {9, 7})
      if (TechIndex(t) >= 0) return Cost(t);
    return 0;
  }

  // ------------------------------------------------------------ choices

  int ChoiceRow(int menu) override {
    Game& g = g_;
    switch (menu) {
      case choice::BattleCommands: return BattleCommand();
      case choice::Techniques:  // a technique: in battle the one chosen, on the field the heal
        if (g.InBattle == -1) return battleTech_;
        return fieldTech_;
      case choice::FieldCommands:  // the field menu
        return fieldRow_;
      case choice::SaveSlots: return plan_ == Plan::Save || plan_ == Plan::Load ? 0 : -1;  // slot 1
      case choice::YesNo: {
        bool yes = plan_ == Plan::Save || plan_ == Plan::Load;
        if (yes) plan_ = Plan::None;
        return yes ? 0 : -1;
      }
      case choice::BuySell:  // 買う / 売る / やめる
        // Which keeper this is: the weapon shop is the room on the left.
        shopKind_ = Hero().x < 9 ? 0 : 1;
        return ShopStep();
      case choice::EquipNow: return 0;  // wear what was just bought
      default:
        // An inn that costs (all but the first town's): one night, once a visit.
        if (choice::IsInn(menu) && menu != choice::InnFirst) {
          if (innDone_) return -1;
          innDone_ = true;
        }
        if (choice::IsGoods(menu)) return BuyRow(menu);
        return PlayBot::ChoiceRow(menu);
    }
  }

  int ItemListSlot(const WaitInfo& w) override {
    if (w.menuId == 1) return SellSlot();
    if (g_.InBattle == -1) return battleItem_;
    return fieldItem_;
  }

  void Screen(const WaitInfo& w) override {
    if (w.text == "title" && !sawEnding) {
      // Beaten: the last save again (a new game when there is none yet).
      int want = savedOnce_ ? 1 : 0;
      if (want == 1) plan_ = Plan::Load;
      else named_ = false;  // a new game: the name again
      if (w.row != want) return Key(VK_DOWN);
      return Key(VK_Z);
    }
    PlayBot::Screen(w);
  }

  // Strength and defence, and speed up to 20: a slower hero lets the villain
  // and the demon act twice in every turn.
  int StatRow(int n) override {
    static const int kOrder[5] = {0, 2, 1, 0, 2};
    int row = kOrder[n % 5];
    if (row == 2 && g_.Agility + speedGiven_ >= 20) row = n % 2;
    if (row == 2) ++speedGiven_;
    return row;
  }

  // ------------------------------------------------------------ shops

  int Town() const { return g_.MapNumber >= 2 && g_.MapNumber <= 5 ? g_.MapNumber : 0; }

  // The best piece of a kind (1 weapon, 2 armour) this town sells that beats
  // what the hero wears and that he can pay, or 0.
  int Upgrade(int kind) const {
    const int town = Town();
    if (town == 0) return 0;
    const int worn = kind == 1 ? g_.WeaponId : g_.ArmorId;
    int best = 0;
    for (int id : ShopList(town)) {
      if (g_.ItemData[id][kItemKind] != kind || id == 29) continue;  // the charm against encounters is no armour for grinding
      if (Power(id) <= Power(worn) || Price(id) > g_.Gold + SaleValue()) continue;
      if (best == 0 || Power(id) > Power(best)) best = id;
    }
    return best;
  }
  // Gold the spare pieces in the bag would fetch.
  int SaleValue() const {
    int sum = 0;
    for (int s = 0; s < g_.InventorySize; ++s) {
      int id = g_.InventoryIds[s];
      int k = g_.ItemData[id][kItemKind];
      if ((k == kItemKindWeapon || k == kItemKindArmor) && Price(id) / 2 > 0) sum += Count(id) * (Price(id) / 2);
    }
    return sum;
  }
  int SellSlot() const {
    for (int s = 0; s < g_.InventorySize; ++s) {
      int id = g_.InventoryIds[s];
      int k = g_.ItemData[id][kItemKind];
      if ((k == kItemKindWeapon || k == kItemKindArmor) && Price(id) / 2 > 0) return s;
    }
    return -1;
  }

  // What the item shop should sell us: healing for the road, a sleeping bag,
  // an antidote, TP for a healer.
  int ItemToBuy() const {
    const int town = Town();
    if (town == 0) return 0;
    const std::vector<int16_t> stock = ShopList(town + 5);
    auto sells = [&](int id) { return std::find(stock.begin(), stock.end(), id) != stock.end(); };
    const int reserve = 3 * (town - 1) + 2;  // a night at the inn
    auto affordable = [&](int id) { return Price(id) > 0 && Price(id) + reserve <= g_.Gold; };
    // The best healing item sold here, up to a stock that grows with the story.
    int heal = 0;
    for (int id : {15, 14, 13})
      if (sells(id)) { heal = id; break; }
    const int wantHeals = WantHeals();
    int heals = Count(13) + Count(14) + Count(15);
    if (heal != 0 && heals < wantHeals && affordable(heal)) return heal;
    if (sells(30) && Count(30) < 2 && affordable(30)) return 30;
    if (Stage() >= 1 && sells(18) && Count(18) < 2 && affordable(18)) return 18;
    if (heal != 0 && heals < wantHeals + 4 && affordable(heal) && g_.Gold > 400) return heal;
    return 0;
  }

  // Healing items to carry: the guardians ask for more.
  int WantHeals() const {
    static const int kHeals[4] = {4, 10, 24, 30};
    return kHeals[Stage()];
  }

  int ShopStep() {
    if (shopKind_ == 0) {
      if (SellSlot() >= 0) return 1;
      if (Upgrade(1) != 0 || Upgrade(2) != 0) return 0;
      shopDone_[0] = true;
      return 2;
    }
    if (shopKind_ == 1 && ItemToBuy() != 0) return 0;
    shopDone_[shopKind_] = true;
    return 2;
  }

  int BuyRow(int list) {
    const std::vector<int16_t> stock = ShopList(list);
    int want = 0;
    if (list <= 5) {
      // A weapon first when both pay; then the armour.
      want = Upgrade(1);
      if (want == 0 || Price(want) > g_.Gold) want = Upgrade(2);
      if (want != 0 && Price(want) > g_.Gold) want = 0;
    } else {
      want = ItemToBuy();
    }
    for (size_t i = 0; i < stock.size(); ++i)
      if (stock[i] == want && want != 0) return static_cast<int>(i);
    return -1;
  }

  // ------------------------------------------------------------ the field

  enum class Plan { None, Heal, Save, Load };

  // Opens the field menu for a heal or a save before walking on; true when it
  // pressed a key.
  bool FieldAction() override {
    Game& g = g_;
    if (menuAsked_) {
      // Z was pressed for the menu: wait until it comes.
      if (p_.Millis() - menuAskedAt_ < 3000) return true;
      menuAsked_ = false;
    }
    // The menu's screens follow one another with the field showing between
    // them: the plan holds until the field has been quiet for a moment.
    if (plan_ != Plan::None && p_.Millis() - busyAt_ < 1500) return true;
    if (g.MinaFlag() != 0) return false;
    plan_ = Plan::None;
    fieldRow_ = fieldTech_ = fieldItem_ = -1;
    const bool town = Town() != 0;
    const bool low = g.Hp * 2 < g.MaxHp, veryLow = g.Hp * 3 < g.MaxHp;
    // Heal on the way when low, unless an inn is at hand.
    if (low && !(town && g.Gold >= 3 * (Town() - 1))) {
      const bool bag = g.MapNumber == 0 && Count(30) > 0;
      int t = HealTechnique(false);
      if (t != 0) {
        plan_ = Plan::Heal;
        fieldRow_ = 1;
        fieldTech_ = TechIndex(t);
      } else if (bag && (veryLow || !InnNear())) {
        plan_ = Plan::Heal;
        fieldRow_ = 2;
        fieldItem_ = SlotOf(30);
      } else if (HealItem() != 0 && (veryLow || (g.MapNumber != 0 && !town))) {
        plan_ = Plan::Heal;
        fieldRow_ = 2;
        fieldItem_ = SlotOf(HealItem());
      }
      if (plan_ == Plan::Heal) ++healsOnField;
    }
    // Save on the overworld when there is something new to keep and the hero
    // is in good shape.
    if (plan_ == Plan::None && g.MapNumber == 0 && g.Hp * 10 >= g.MaxHp * 7 &&
        (!savedOnce_ || savedLevel_ != g.Level || savedStage_ != Stage() || battles - savedBattles_ >= 6)) {
      plan_ = Plan::Save;
      fieldRow_ = 3;
      savedBattles_ = battles;  // tried; the message confirms it
      savedLevel_ = g.Level;
      savedStage_ = Stage();
    }
    if (plan_ == Plan::None) return false;
    Hold(0);
    Key(VK_Z);
    menuAsked_ = true;
    menuAskedAt_ = p_.Millis();
    return true;
  }

  bool InnNear() const {
    // On the overworld beside a town the bot can sleep in.
    return g_.MapNumber == 0 && g_.Gold >= 12 && HomeTown() != 0;
  }

  // The town to rest and shop in from where the hero stands on the overworld.
  int HomeTown() const {
    if (g_.MapNumber != 0) return 0;
    const BotCell h = Hero();
    if (h.x <= 42) return 2;
    return Stage() >= 1 ? 4 : 0;
  }
  BotCell TownGate(int town) const {
    switch (town) {
      case 2: return {13, 4};
      case 3: return {67, 5};
      case 4: return {73, 19};
      default: return {0, 0};
    }
  }

  Goal NextGoal() override {
    Game& g = g_;
    if (g.MinaFlag() != 0) return PlayBot::NextGoal();
    const BotCell h = Hero();
    const int town = Town();
    if (town != 0) {
      // In town: the weapon shop, the item shop, the inn, then out.
      if (!shopDone_[0] && (Upgrade(1) != 0 || Upgrade(2) != 0 || SellSlot() >= 0)) {
        return {{4, 41}, true, "the weapon shop"};
      }
      if (!shopDone_[1] && ItemToBuy() != 0) {
        return {{13, 41}, true, "the item shop"};
      }
      if (!innDone_ && (g.Hp < g.MaxHp || g.Tp < g.MaxTp) && g.Gold >= 3 * (town - 1))
        return {{24, 40}, true, "the innkeeper"};
      Goal out{{0, 0}, false, "out of town"};
      out.anyOf = [this](int x, int y) {
        int t = g_.Tile(x, y);
        return t >= 70 && t < 90 && HopAt(x, y) == nullptr;
      };
      return out;
    }
    shopDone_[0] = shopDone_[1] = innDone_ = false;
    if (g.MapNumber == 0) {
      const int home = HomeTown();
      // Tired, or back out of the villain's castle to save before the demon
      // (a save wants HP to spare).
      const bool tired = g.Hp * 10 < g.MaxHp * 6 || (HealReserve() > 0 && g.Tp < HealReserve()) ||
                         (Stage() == 3 && savedStage_ != 3 && g.Hp * 10 < g.MaxHp * 7);
      if (home != 0 && tired && g.Gold >= 3 * (home - 1)) {
        grinding_ = false;
        return {TownGate(home), false, "to the inn of town " + std::to_string(home)};
      }
      if (home != 0 && ShoppingDue(home)) {
        grinding_ = false;
        return {TownGate(home), false, "to the shops of town " + std::to_string(home)};
      }
      // Grinding: west of the cave before the beast, east of it afterwards.
      if (g.Level < Wanted() && (Stage() == 0) == (h.x <= 42)) return Grind();
      grinding_ = false;
    }
    // In a dungeon with little HP and nothing to heal with, or in the
    // villain's castle with the bag running empty and gold to fill it: back
    // out to the inn and the shops (and a save nearer the next guardian).
    const int heals = Count(13) + Count(14) + Count(15);
    // The villain beaten: out to save before the demon, so that a lost last
    // fight does not cost the villain's again.
    const bool restock = g.MapNumber == 12 && ((heals < WantHeals() / 3 && g.Gold >= 10 * Price(15)) ||
                                               (Stage() == 3 && savedStage_ != 3));
    if (((g.MapNumber == 12 || g.MapNumber == 6 || g.MapNumber == 7) && g.Hp * 4 < g.MaxHp &&
         HealTechnique(false) == 0 && HealItem() == 0) || restock) {
      Goal out{{0, 0}, false, "out of the dungeon to rest"};
      out.anyOf = [this](int x, int y) {
        int t = g_.Tile(x, y);
        if (g_.MapNumber == 12) return x >= 7 && x <= 9 && y == 44;
        return t >= 70 && t < 90 && HopAt(x, y) == nullptr;
      };
      // Beyond the last guardian the way out is the story's own: on to the
      // princess, whose rescue takes the hero home.
      if (Route(out, true) != 0) return out;
    }
    return PlayBot::NextGoal();
  }

  // A town visit pays when the bag could take an upgrade there.
  bool ShoppingDue(int town) {
    const std::vector<int16_t> arms = ShopList(town);
    for (int id : arms) {
      int k = g_.ItemData[id][kItemKind];
      int worn = k == kItemKindWeapon ? g_.WeaponId : g_.ArmorId;
      if ((k == kItemKindWeapon || k == kItemKindArmor) && id != 29 && Power(id) > Power(worn) &&
          Price(id) <= g_.Gold + SaleValue())
        return true;
    }
    const std::vector<int16_t> goods = ShopList(town + 5);
    int heals = Count(13) + Count(14) + Count(15);
    for (int id : goods)
      if ((id == 13 || id == 14 || id == 15) && heals < WantHeals() / 2 && Price(id) * 3 <= g_.Gold) return true;
    return false;
  }

  // Walks back and forth near the inn until the next level is reached.
  Goal Grind() {
    const BotCell h = Hero();
    if (!grinding_) {
      grinding_ = true;
      anchor_ = h;
      outward_ = true;
    }
    const int ax = anchor_.x, ay = anchor_.y;
    if (outward_) {
      Goal g{{0, 0}, false, "grinding (level " + std::to_string(g_.Level) + " of " + std::to_string(Wanted()) + ")"};
      g.anyOf = [this, ax, ay](int x, int y) {
        int t = g_.Tile(x, y);
        return std::abs(x - ax) + std::abs(y - ay) >= 6 && t < 70 && t != 41 && g_.Object(x, y) == 0;
      };
      if (g.anyOf(h.x, h.y)) {
        outward_ = false;
        return Grind();
      }
      return g;
    }
    if (h == anchor_) {
      outward_ = true;
      return Grind();
    }
    return {anchor_, false, "grinding, back towards the inn"};
  }

  int shopKind_ = 0;
  bool shopDone_[2] = {false, false};
  bool innDone_ = false;
  bool grinding_ = false, outward_ = true;
  BotCell anchor_;
  Plan plan_ = Plan::None;
  int fieldRow_ = -1, fieldTech_ = -1, fieldItem_ = -1;
  int battleTech_ = -1, battleItem_ = -1;
  bool inFight_ = false;
  int fightEnemy_ = 0, lowest_ = 0, speedGiven_ = 0;
  bool savedOnce_ = false;
  bool menuAsked_ = false;
  uint32_t menuAskedAt_ = 0, busyAt_ = 0;
  int savedLevel_ = -1, savedBattles_ = 0, savedStage_ = -1;
  std::map<int, int> extra_;
  bool started_ = false, notedEnding_ = false;
  bool noted_[251] = {};
};

}  // namespace zv::test
