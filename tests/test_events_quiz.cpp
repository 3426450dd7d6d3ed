// The ○×-quiz: the statements and their truth, the draw without repeats,
// answering with Z, X or both, the time limit, and the chief's prizes; and
// the ways people point, held against the overworld.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "audio/audio.h"
#include "battle/battle.h"
#include "battle/battle_machine.h"
#include "data/language.h"
#include "data/new_game.h"
#include "data/tables.h"
#include "field/quiz.h"
#include "field/quiz_bank.h"
#include "gfx/message.h"
#include "gfx/text.h"
#include "menus/inventory.h"
#include "menus/level_up.h"
#include "state/text.h"
#include "test_events_support.h"

namespace zv {
namespace {

using test::EventTest;
using test::TestGame;

// The statement with its highlighted parts taken out: the same for every
// draw of one question, different between questions.
std::string Template(const std::string& text) {
  std::string out;
  bool in = false;
  for (char c : text) {
    if (c == 'B') in = true;
    else if (c == 'W') in = false;
    else if (!in) out += c;
  }
  return out;
}

// The statement part of a question as shown (before the developer's answer
// and the keys' hint, on whichever line they stand).
std::string Statement(const std::string& shown) {
  std::string s = shown.substr(0, std::min({shown.find("&「Ｚ」"), shown.find("　「Ｚ」"), shown.find("正解　")}));
  while (!s.empty() && s.back() == '&') s.pop_back();
  return s;
}

int TrueAnswer(const std::string& shown) {
  if (shown.find("正解　○") != std::string::npos) return 0;
  if (shown.find("正解　×") != std::string::npos) return 1;
  return -1;
}

TEST(QuizBank, EveryStatementExistsAndTheyDifferFromEachOther) {
  TestGame t("bank");
  std::set<std::string> seen;
  for (int q = 1; q <= kQuizBankSize; ++q) {
    QuizStatement s = BuildQuizStatement(t.game, q, 3);
    ASSERT_FALSE(s.text.empty()) << q;
    EXPECT_TRUE(s.answer == 0 || s.answer == 1) << q;
    EXPECT_TRUE(seen.insert(Template(s.text)).second) << "question " << q << " repeats another: " << s.text;
  }
  EXPECT_TRUE(BuildQuizStatement(t.game, 60, 1).text.empty());
}

// ---- what the game's own tables, maps and rules say ----

// A compass word holds for the way from one place to another when it is the
// nearest of the eight points, or a main point within 45 degrees of the way
// (people say "east" for east-north-east, never for north-north-west).
bool DirectionHolds(const std::string& word, double dx, double dy) {
  struct Point {
    const char* word;
    double x, y;
  };
  const double d = std::sqrt(0.5);
  static const Point kPoints[8] = {{"東", 1, 0},  {"北東", d, -d}, {"北", 0, -1}, {"北西", -d, -d},
                                   {"西", -1, 0}, {"南西", -d, d}, {"南", 0, 1},  {"南東", d, d}};
  const double len = std::hypot(dx, dy);
  if (len == 0) return false;
  const Point* nearest = nullptr;
  double best = -2, mine = -2;
  for (const Point& p : kPoints) {
    const double c = (p.x * dx + p.y * dy) / len;  // cosine of the angle
    if (c > best) best = c, nearest = &p;
    if (word == p.word) mine = c;
  }
  if (mine < -1.5) {
    ADD_FAILURE() << "not a compass word: " << word;
    return false;
  }
  const bool mainPoint = word.size() == std::string("東").size();
  return word == nearest->word || (mainPoint && mine > std::sqrt(0.5));
}

// A statement that a place lies to the east (or west, north, south) of
// another holds when it lies on that side at all, however far it also lies
// the other way: the town 14 cells north and 6 west lies to the west.
bool LiesOnTheSide(const std::string& word, double dx, double dy) {
  if (word == "東") return dx > 0;
  if (word == "西") return dx < 0;
  if (word == "北") return dy < 0;
  if (word == "南") return dy > 0;
  ADD_FAILURE() << "not a main compass word: " << word;
  return false;
}

// The compass words highlighted in a line ("B北東W").
std::vector<std::string> HighlightedDirections(const std::string& text) {
  static const std::vector<std::string> kWords = {"北東", "北西", "南東", "南西", "東", "西", "南", "北"};
  std::vector<std::string> found;
  for (size_t b = text.find('B'); b != std::string::npos; b = text.find('B', b + 1)) {
    const size_t w = text.find('W', b);
    if (w == std::string::npos) break;
    const std::string part = text.substr(b + 1, w - b - 1);
    if (std::find(kWords.begin(), kWords.end(), part) != kWords.end()) found.push_back(part);
  }
  return found;
}

struct Spot {
  double x = 0, y = 0;
  int cells = 0;
};

// Where every place meets the overworld: the hero walks onto each exit cell
// of the overworld from a free cell beside it, and the map that comes up
// names the place. The spot is the middle of the place's exit cells. (A
// village hidden in the forest shows its roofs where nobody can step.)
std::map<int, Spot> PlacesOnTheOverworld() {
  EventTest t("overworld-places");
  Game& g = t.game;
  g.StoryFlags[flag::BeastFallen] = 2;
  t.Load(0);
  std::vector<std::pair<int, int>> exits;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (g.Tile(x, y) >= 70 && g.Tile(x, y) < 90) exits.push_back({x, y});
  std::map<int, Spot> places;
  for (auto [x, y] : exits) {
    bool entered = false, walled = true;
    for (int dir : {1, 5, 7, 3}) {
      const int dx = dir == 3 ? 1 : dir == 7 ? -1 : 0;
      const int dy = dir == 5 ? 1 : dir == 1 ? -1 : 0;
      t.Load(0);
      if (g.Tile(x - dx, y - dy) >= 70 || g.Object(x - dx, y - dy) != 0) continue;
      walled = false;
      t.Put(x - dx, y - dy);
      g.StepCounter = 0;
      if (!t.Step({dir}) || g.MapNumber == 0) continue;
      Spot& s = places[g.MapNumber];
      s.x += x;
      s.y += y;
      ++s.cells;
      entered = true;
      break;
    }
    EXPECT_TRUE(entered || walled) << "the exit at (" << x << ", " << y << ") leads nowhere";
  }
  for (auto& [map, s] : places) s.x /= s.cells, s.y /= s.cells;
  return places;
}

std::vector<uint8_t> MapBytes(const Game& g, const std::string& file) {
  std::ifstream in(g.DataPath(file), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountTiles(const std::vector<uint8_t>& m, std::initializer_list<int> tiles) {
  int n = 0;
  for (uint8_t t : m) n += std::find(tiles.begin(), tiles.end(), t) != tiles.end();
  return n;
}

// The overworld is walked once for every test that asks.
const std::map<int, Spot>& Places() {
  static const std::map<int, Spot> places = PlacesOnTheOverworld();
  return places;
}

// Every statement that the game's tables, maps and rules can settle is
// checked against them, option by option: the answer mark of the bank must
// agree with what the game itself does.
TEST(QuizBank, MarksAgreeWithTheGamesOwnTablesAndMaps) {
  const std::map<int, Spot>& places = Places();
  for (int map : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12}) ASSERT_TRUE(places.count(map)) << "map " << map;
  auto way = [&](int from, int to, const std::string& word) {
    return LiesOnTheSide(word, places.at(to).x - places.at(from).x, places.at(to).y - places.at(from).y);
  };

  EventTest t("quiz-facts");
  Game& g = t.game;
  auto item = [&](int n) { return g.ItemNames[n]; };
  auto power = [&](int n) { return g.ItemData[n][kItemPower]; };
  // The statements are read as the language being played writes them: its
  // highlight marks and its words for the options.
  auto shows = [&](const std::string& text, const std::string& option) {
    return text.find(Japanese(g) ? "B" + option + "W" : "<B>" + option + "<W>") != std::string::npos;
  };
  // What the options the truth hangs on mean in English, in the glossary's
  // words. The test keeps its own, so a catalogue that swapped "higher" and
  // "lower" or named the wrong villager would turn a statement's truth.
  static const std::map<std::string, std::string> kEnglish = {
      {"西", "west"},     {"東", "east"},       {"ウォルゼン城", "Wolzen Castle"},
      {"低い", "lower"},  {"剣", "a sword"},    {"ＨＰ", "HP"},
      {"攻撃力", "Attack"}, {"防御力", "Defense"}, {"ミミ", "Mimi"},
      {"ノラ", "Nora"},   {"シャム", "Shama"},
  };
  auto word = [&](const std::string& ja) {
    if (Japanese(g)) return ja;
    const auto it = kEnglish.find(ja);
    if (it == kEnglish.end()) ADD_FAILURE() << "no English word for " << ja;
    return it == kEnglish.end() ? ja : it->second;
  };
  // The first highlighted number ("レベルB4W", "level <B>4<W>").
  auto number = [&](const std::string& text) {
    const std::string open = Japanese(g) ? "B" : "<B>";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      const char* digits = text.c_str() + at + open.size();
      if (*digits >= '0' && *digits <= '9') return std::atoi(digits);
    }
    return -1;
  };

  // Chests, ponds, magic circles and beds on the maps.
  const auto castle = MapBytes(g, "siro.map"), lastCastle = MapBytes(g, "siro2.map"), ruins = MapBytes(g, "cave2.map");
  ASSERT_EQ(castle.size(), 65536u);
  ASSERT_EQ(lastCastle.size(), 65536u);
  ASSERT_EQ(ruins.size(), 65536u);
  const int castleChests = CountTiles(castle, {90}), lastCastleChests = CountTiles(lastCastle, {90});
  const int ruinsChests = CountTiles(ruins, {90});
  const bool castlePond = CountTiles(castle, {115, 163}) > 0, lastCastlePond = CountTiles(lastCastle, {115, 163}) > 0;
  const bool castleCircle = CountTiles(castle, {40}) > 0;
  // The first floor: every cell that can be walked from the hall behind the
  // courtyard door without taking stairs; its beds stand beside those cells.
  t.Load(1);
  TakeExit(g, 1, 8, 30);
  std::set<std::pair<int, int>> floor = {{t.Hero().x, t.Hero().y}};
  for (std::vector<std::pair<int, int>> todo(floor.begin(), floor.end()); !todo.empty();) {
    auto [x, y] = todo.back();
    todo.pop_back();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx > 255 || ny > 255 || castle[ny * 256 + nx] >= 70) continue;
      if (floor.insert({nx, ny}).second) todo.push_back({nx, ny});
    }
  }
  int beds = 0;
  for (int y = 1; y < 255; ++y)
    for (int x = 1; x < 255; ++x) {
      if (castle[y * 256 + x] != 111) continue;
      bool beside = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) beside |= floor.count({x + dx, y + dy}) > 0;
      beds += beside;
    }
  EXPECT_GT(beds, 0) << "the first floor has its barracks";

  // What a new hero starts with.
  g.Specialty = 1;
  g.HeroName = "ルイディア";
  NewGame(g, 0);
  const int startWeapon = g.WeaponId, startMaxHp = g.MaxHp;
  std::set<int> startBag;
  for (int i = 0; i < g.InventorySize; ++i) {
    const int id = g.InventoryIds[i], kind = g.ItemData[id][kItemKind];
    if (kind != kItemKindWeapon && kind != kItemKindArmor) startBag.insert(id);
  }
  // The highest level: the first that needs no more experience.
  int levelCap = 1;
  while (levelCap < 200 && ExpForLevel(levelCap) != 0) ++levelCap;

  // The sword art that comes with each sword, by equipping it.
  std::map<int, int> swordArt;
  t.Load(0);
  for (int w = 1; w < kItemRows; ++w) {
    if (g.ItemData[w][kItemKind] != kItemKindWeapon) continue;
    for (auto& c : g.InventoryCounts) c = 0;
    g.InventorySize = 0;
    g.KnownTechniques[0] = 0;
    AddItem(g, static_cast<int16_t>(w), 1);
    UseItem(g, 0);
    swordArt[w] = g.KnownTechniques[0];
  }
  // The items that give back TP, by using each on the overworld with none left.
  std::set<int> tpItems;
  bool bagHealsHpOnly = true;
  for (int id = 1; id < kItemRows; ++id) {
    const int kind = g.ItemData[id][kItemKind];
    if (kind != kItemKindRecovery && kind != kItemKindWater && kind != kItemKindSleepingBag) continue;
    for (auto& c : g.InventoryCounts) c = 0;
    g.InventorySize = 0;
    g.StoryFlags[flag::NaturalWaterDrinks] = g.StoryFlags[flag::MiracleWaterDrinks] = 3;
    g.MaxHp = g.MaxTp = 200;
    g.Hp = 1;
    g.Tp = 0;
    AddItem(g, static_cast<int16_t>(id), 1);
    UseItem(g, 0);
    if (g.Tp > 0) tpItems.insert(id);
    if (id == 30) bagHealsHpOnly = g.Hp > 1 && g.Tp == 0;
  }
  EXPECT_TRUE(tpItems.count(16)) << "the TP drink gives TP";

  // What wearing each piece of equipment does, tried piece by piece: the
  // gold and experience of the same won battle, HP and TP while walking in a
  // town, and how many enemies come out on rough ground.
  struct Wearing {
    int gold = 0, exp = 0;
    bool hpOnTheWay = false, tpOnTheWay = false;
    int battles = 0;
  };
  auto wear = [&](int id) {
    Wearing w;
    NewGame(g, 0);
    g.Level = 20;
    g.Strength = g.Defense = g.Agility = 60;
    g.MaxHp = g.Hp = 500;
    if (g.ItemData[id][kItemKind] == kItemKindWeapon) g.WeaponId = static_cast<int16_t>(id);
    else g.ArmorId = static_cast<int16_t>(id);
    t.Load(0);
    g.Exp = 500;
    RunBattle(g, 1, 0);
    w.gold = g.Gold - 30;
    w.exp = 500 - g.Exp;
    t.OpenGround(2);
    g.Hp = 1;
    g.Tp = 0;
    g.MaxTp = 50;
    for (int i = 0; i < 20; ++i) t.Step({i % 2 == 0 ? 3 : 7});
    w.hpOnTheWay = g.Hp > 1;
    w.tpOnTheWay = g.Tp > 0;
    t.Load(0);
    t.OpenGround(0, 34);
    g.rng.seed(7);
    g.StepCounter = 0;
    const size_t before = t.said.size();
    for (int i = 0; i < 60; ++i) t.Step({i % 2 == 0 ? 3 : 7});
    for (size_t i = before; i < t.said.size(); ++i) w.battles += t.said[i].find("Wが現れた！！") != std::string::npos;
    return w;
  };
  std::map<int, Wearing> wearing;
  for (int id = 1; id < kItemRows; ++id)
    if (g.ItemData[id][kItemKind] == kItemKindWeapon || g.ItemData[id][kItemKind] == kItemKindArmor)
      wearing[id] = wear(id);
  const Wearing plain = wearing.at(7);  // the armour a new hero wears
  ASSERT_GT(plain.gold, 0);
  ASSERT_GT(plain.exp, 0);
  ASSERT_GT(plain.battles, 0) << "rough ground brings enemies out";
  auto anyPiece = [&](int kind, const std::function<bool(const Wearing&)>& does) {
    for (auto& [id, w] : wearing)
      if (g.ItemData[id][kItemKind] == kind && does(w)) return true;
    return false;
  };

  // Where each enemy turns up at random: the cave, and every zone colour of the overworld.
  auto meets = [&](int map, int x, int y) {
    std::set<int> seen;
    g.MapNumber = static_cast<int16_t>(map);
    g.ViewX = static_cast<int16_t>(x - 1 - g.HeroPxX / 32);
    g.ViewY = static_cast<int16_t>(y - 1 - g.HeroPxY / 32);
    for (int i = 0; i < 200; ++i) seen.insert(ChooseEnemyByArea(g));
    return seen;
  };
  const std::set<int> inCave = meets(6, 0, 0);
  std::set<int> overworld;
  std::set<uint32_t> zones;
  for (int y = 0; y < g.AMAP.h; ++y)
    for (int x = 0; x < g.AMAP.w; ++x)
      if (zones.insert(g.AMAP.Point(x, y)).second)
        for (int e : meets(0, x, y)) overworld.insert(e);
  ASSERT_GT(zones.size(), 3u) << "the zone picture is loaded";

  // Who lives in リュージョン in every part of the story.
  auto alwaysInTheVillage = [&](int object) {
    bool always = true;
    for (auto [mina, rescued] : {std::pair{0, 0}, {0, 1}, {1, 1}}) {
      NewGame(g, mina ? 2 : 0);
      g.StoryFlags[flag::BeastFallen] = 2;
      g.StoryFlags[flag::PrincessRescued] = static_cast<int16_t>(rescued);
      g.GameState = StateField;
      t.Load(5);
      const MapObject& o = g.ObjectTable[object];
      always &= g.Object(o.x, o.y) == object;
    }
    return always;
  };
  const std::map<const char*, int> villagers = {{"ミミ", 7}, {"ノラ", 17}, {"シャム", 18}};

  auto techByName = [&](const std::string& text) {
    for (int n : {9, 10})
      if (shows(text, g.TechniqueNames[n])) return n;
    return 0;
  };
  auto highest = [&](const std::string& text) {
    const int column = shows(text, word("攻撃力")) ? kEnemyAttack : shows(text, word("防御力")) ? kEnemyDefense : kEnemySpeed;
    bool all = true;
    for (int e : {3, 10, 11})
      for (int other : {kEnemyAttack, kEnemyDefense, kEnemySpeed})
        if (other != column) all &= g.EnemyData[e][column] > g.EnemyData[e][other];
    return all;
  };
  auto onlyBelow = [&](int e) { return inCave.count(e) && !overworld.count(e); };
  auto swordOf = [&](int tech, const std::string& text) {
    for (int w : {2, 3})
      if (shows(text, item(w))) return swordArt[w] == tech;
    return false;
  };

  const std::map<int, std::function<bool(const std::string&)>> truth = {
      {1, [&](const std::string& s) { return shows(s, Num(castleChests)); }},
      {2, [&](const std::string& s) { return shows(s, Num(ruinsChests)); }},
      {3, [&](const std::string& s) { return way(1, 3, shows(s, word("西")) ? "西" : "東"); }},
      {4, [&](const std::string& s) { return way(4, 3, shows(s, word("西")) ? "西" : "東"); }},
      {5, [&](const std::string& s) { return shows(s, word("ウォルゼン城")) ? castlePond : lastCastlePond; }},
      {6, [&](const std::string& s) { return shows(s, Num(beds)); }},
      {7, [&](const std::string&) { return !castleCircle; }},
      {8, [&](const std::string& s) { return shows(s, Num(lastCastleChests)); }},
      {19, [&](const std::string& s) {
         const int than = shows(s, item(5)) ? 5 : 6;
         for (int w = 1; w < kItemRows; ++w)
           if (g.ItemData[w][kItemKind] == kItemKindWeapon && power(w) > power(than)) return true;
         return false;
       }},
      {20, [&](const std::string& s) { return shows(s, item(startWeapon)); }},
      {22, [&](const std::string&) { return startBag == std::set<int>{13, 16}; }},
      {23, [&](const std::string& s) { return shows(s, Num(levelCap)); }},
      {25, [&](const std::string& s) { return swordOf(3, s); }},
      {28, [&](const std::string&) { return bagHealsHpOnly; }},
      {29, [&](const std::string& s) { return shows(s, Num(g.ItemData[18][kItemPrice])); }},
      {31, [&](const std::string& s) { return shows(s, Num(g.ItemData[16][kItemPrice])); }},
      {32, [&](const std::string& s) { return shows(s, Num(g.ItemData[13][kItemPrice])); }},
      {33, [&](const std::string& s) { return shows(s, g.TechniqueNames[swordArt[4]]); }},
      {38, [&](const std::string& s) { return shows(s, word("低い")) == (power(9) < power(10)); }},
      {40, [&](const std::string& s) { return shows(s, g.TechniqueNames[swordArt[27]]); }},
      {41, [&](const std::string& s) { return TechniqueLearnedAt(3, number(s)) == 14; }},
      {43, [&](const std::string& s) {
         return g.TechniqueData[8][kTechKind] == kTechKindDamage &&
                g.TechniqueData[techByName(s)][kTechKind] != kTechKindDamage;
       }},
      {44, [&](const std::string& s) {
         for (auto& [name, object] : villagers)
           if (shows(s, word(name))) return alwaysInTheVillage(object);
         return false;
       }},
      {47, [&](const std::string&) { return tpItems == std::set<int>{16, 17}; }},
      {52, [&](const std::string& s) { return swordOf(1, s); }},
      {54, [&](const std::string& s) { return highest(s); }},
      {34, [&](const std::string& s) {
         const bool hp = shows(s, word("ＨＰ"));
         return anyPiece(kItemKindArmor, [&](const Wearing& w) { return hp ? w.hpOnTheWay : w.tpOnTheWay; });
       }},
      {35, [&](const std::string&) {
         return anyPiece(kItemKindArmor, [](const Wearing& w) { return w.battles == 0; });
       }},
      {37, [&](const std::string& s) { return wearing.at(shows(s, item(26)) ? 26 : 8).battles < plain.battles; }},
      {39, [&](const std::string&) {
         return anyPiece(kItemKindArmor, [&](const Wearing& w) { return w.gold == 2 * plain.gold; });
       }},
      {46, [&](const std::string& s) {
         const int kind = shows(s, word("剣")) ? kItemKindWeapon : kItemKindArmor;
         return anyPiece(kind, [&](const Wearing& w) { return w.exp == 2 * plain.exp; });
       }},
      {56, [&](const std::string& s) { return onlyBelow(shows(s, g.EnemyNames[5]) ? 5 : 6); }},
      {57, [&](const std::string& s) { return number(s) == startMaxHp; }},
      {59, [&](const std::string& s) { return TechniqueLearnedAt(2, number(s)) == 8; }},
  };

  // The facts above come from the rules and the maps, whatever the language;
  // each language's statements must keep the truth the bank marks.
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    std::string error;
    ASSERT_TRUE(SetLanguage(g, language, error)) << error;
    g.HeroName = Japanese(g) ? "ルイディア" : "Luidia";
    for (const auto& [q, holds] : truth) {
      std::set<std::string> drawn;
      for (int i = 0; i < 40; ++i) {
        const QuizStatement s = BuildQuizStatement(g, q, 5);
        drawn.insert(s.text);
        EXPECT_EQ(s.answer, holds(s.text) ? 0 : 1) << "question " << q << ": " << s.text;
      }
      if (q != 7 && q != 22 && q != 28 && q != 33 && q != 35 && q != 39 && q != 40 && q != 47) {
        EXPECT_GT(drawn.size(), 1u) << "question " << q << " never drew its other option";
      }
    }
  }
}

// People who point the way point where the overworld has the place: the
// compass word they highlight is checked against the exits of the two places.
TEST(WorldTruth, PeoplePointTheWayTheOverworldGoes) {
  struct Pointer {
    const char* who;
    int map, object;
    std::vector<std::pair<int, int>> flags;
    int room;
    std::string about;  // picks the line that gives the direction
    int from, to;       // map numbers of the two places
  };
  const std::vector<Pointer> pointers = {
      {"castle soldier: the first town", 1, 3, {}, 0, "ベスタ", 1, 2},
      {"king: the beast's cave", 1, 20, {}, 0, "洞窟", 2, 6},
      {"king: the villain's castle", 1, 20, {{16, 2}}, 0, "城は", 7, 12},
      {"merchant of ベスタ: the cave", 2, 8, {}, 0, "洞窟", 2, 6},
      {"youth of ベスタ: beyond the cave", 2, 10, {{16, 2}}, 0, "ウェスタン", 7, 3},
      {"man of ウェスタン: the spring", 3, 9, {{16, 2}}, 0, "泉", 3, 8},
      {"old man of ウェスタン: the ruins", 3, 11, {{16, 2}}, 0, "遺跡", 3, 9},
      {"villager of ネバレイス: the castle", 4, 6, {{16, 2}}, 0, "城", 4, 12},
      {"chief: the ruins", 4, 12, {{16, 2}}, 4, "遺跡じゃ", 4, 9},
      {"chief: the villain's castle", 4, 12, {{16, 2}}, 4, "城は", 4, 12},
  };
  const std::map<int, Spot>& places = Places();
  for (const Pointer& c : pointers) {
    SCOPED_TRACE(c.who);
    EventTest t(std::string("pointer-") + std::to_string(c.map) + "-" + std::to_string(c.object));
    Game& g = t.game;
    for (auto [n, v] : c.flags) g.StoryFlags[n] = static_cast<int16_t>(v);
    t.Load(c.map);
    if (c.room) t.Room(c.room);
    else t.SetCamera(-99, -99, 100, 100);
    t.Talk(c.object);
    int lines = 0;
    for (const std::string& line : t.said) {
      if (line.find(c.about) == std::string::npos) continue;
      const std::vector<std::string> words = HighlightedDirections(line);
      if (words.empty()) continue;
      ++lines;
      ASSERT_EQ(words.size(), 1u) << line;
      const Spot &a = places.at(c.from), &b = places.at(c.to);
      EXPECT_TRUE(DirectionHolds(words[0], b.x - a.x, b.y - a.y))
          << line << "\n  the way runs " << b.x - a.x << " cells east and " << b.y - a.y << " cells south";
    }
    EXPECT_EQ(lines, 1) << ::testing::PrintToString(t.said);
  }
}

TEST(QuizBank, QuestionNumberStatementStaysInRange) {
  TestGame t("count");
  struct Case {
    int j;
    std::set<int> allowed;
  };
  for (const Case& c : std::vector<Case>{{1, {1, 2}}, {8, {7, 8, 9}}, {15, {14, 15}}}) {
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      QuizStatement s = BuildQuizStatement(t.game, 26, c.j);
      int k = std::stoi(s.text.substr(s.text.find('B') + 1));
      EXPECT_TRUE(c.allowed.count(k)) << "question " << c.j << " says " << k;
      EXPECT_EQ(s.answer, k == c.j ? 0 : 1);
      seen.insert(k);
    }
    EXPECT_EQ(seen, c.allowed);
  }
}

// A quiz run with a player who answers by a policy; returns the score.
struct QuizRun {
  explicit QuizRun(const std::string& name, uint32_t seed, bool showAnswers = true) : t(name) {
    t.game.rng.seed(seed);
    t.game.DebugFlags[9] = static_cast<int16_t>(showAnswers ? -1 : 0);
    t.watch = [this](HeadlessPlatform& p) {
      Game& g = t.game;
      if (g.InBattle != -1 && g.Waiting.kind == WaitKind::Other) inBattleWhileAsking = false;
      if (g.Waiting.kind == WaitKind::Other && g.Waiting.text.find("「Ｚ」") != std::string::npos) {
        const int j = g.Waiting.row;
        if (questions.size() < static_cast<size_t>(j)) {
          questions.push_back(g.Waiting.text);
          asked.push_back(p.Millis());
          fullBarStart.push_back(g.MESW.pic.At(100, 65) == QbColor(10) && g.MESW.pic.At(440, 65) == QbColor(1));
        }
        emptyBar |= g.MESW.pic.At(2, 65) == QbColor(1) && g.MESW.pic.At(100, 65) == QbColor(1);
      }
      // The bar runs until the question's wait ends.
      if (g.Waiting.kind != WaitKind::Other && answering.size() < asked.size())
        answering.push_back(p.Millis() - asked.back());
      if (g.Waiting.kind == WaitKind::Message && g.Waiting.text == "時間切れ！！" && timedOut.size() < asked.size())
        timedOut.push_back(answering.back());
    };
  }
  int Run(std::function<int(const std::string&, int)> policy, int n = 15) {
    t.quiz = std::move(policy);
    return QuizGame(t.game, n);
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(t.said.begin(), t.said.end(), line)); }

  EventTest t;
  std::vector<std::string> questions;
  std::vector<uint32_t> asked, answering, timedOut;
  std::vector<bool> fullBarStart;
  bool inBattleWhileAsking = true;
  bool emptyBar = false;
};

TEST(Quiz, AllRight) {
  QuizRun r("quiz-right", 7);
  EXPECT_EQ(r.Run([](const std::string& s, int) { return TrueAnswer(s); }), 15);
  EXPECT_EQ(r.Count("正解"), 15);
  EXPECT_EQ(r.Count("不正解"), 0);
  EXPECT_EQ(r.questions.size(), 15u);
  EXPECT_TRUE(r.inBattleWhileAsking);
  EXPECT_EQ(r.t.game.InBattle, 0);
  EXPECT_EQ(r.t.platform.audio.openFile, r.t.game.DataPath(BgmFile(7)));
  for (bool full : r.fullBarStart) EXPECT_TRUE(full) << "the bar starts full";
}

TEST(Quiz, AllWrong) {
  QuizRun r("quiz-wrong", 8);
  EXPECT_EQ(r.Run([](const std::string& s, int) { return 1 - TrueAnswer(s); }), 0);
  EXPECT_EQ(r.Count("不正解"), 15);
  EXPECT_EQ(r.Count("正解"), 0);
}

TEST(Quiz, SilenceRunsOutTheClockOnEveryQuestion) {
  QuizRun r("quiz-silent", 9);
  EXPECT_EQ(r.Run([](const std::string&, int) { return -1; }), 0);
  EXPECT_EQ(r.Count("時間切れ！！"), 15);
  ASSERT_EQ(r.timedOut.size(), 15u);
  // 43 passes of 100 ms from the first look at the bar to the time-out.
  for (uint32_t ms : r.timedOut) {
    EXPECT_GE(ms, 4200u);
    EXPECT_LE(ms, 4400u);
  }
  EXPECT_TRUE(r.emptyBar) << "an empty bar before the time runs out";
}

TEST(Quiz, BothKeysAnswerCircle) {
  QuizRun r("quiz-both", 10);
  int circles = 0;
  int score = r.Run([&](const std::string& s, int) {
    circles += TrueAnswer(s) == 0;
    return 2;
  });
  EXPECT_EQ(score, circles);
  EXPECT_EQ(r.Count("正解"), circles);
  EXPECT_EQ(r.Count("不正解"), 15 - circles);
}

TEST(Quiz, FifteenDifferentQuestionsInEveryRun) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    QuizRun r("quiz-draw-" + std::to_string(seed), seed);
    r.Run([](const std::string& s, int) { return TrueAnswer(s); });
    std::set<std::string> templates;
    for (const std::string& q : r.questions) templates.insert(Template(Statement(q)));
    EXPECT_EQ(templates.size(), 15u) << "seed " << seed;
  }
}

TEST(Quiz, AnswersAreShownOnlyWithTheDeveloperSwitch) {
  QuizRun r("quiz-plain", 11, false);
  int asked = 0;
  r.Run([&](const std::string& s, int) {
    ++asked;
    EXPECT_EQ(s.find("正解　"), std::string::npos);
    EXPECT_NE(s.find("「Ｚ」B○W　「Ｘ」B×W"), std::string::npos);
    return 0;
  });
  EXPECT_EQ(asked, 15);
}

// Whether the page typed into the message window and the time bar drawn over
// it leave each other alone: none of the page's ink lies in the bar's rows,
// and every pixel of it is still there with the bar drawn.
void ExpectPageClearOfTheBar(const Game& g, const Surface& typed, const std::string& page) {
  const Surface &shown = g.MESW.pic, &empty = g.MESW.frame;
  ASSERT_EQ(typed.w, shown.w);
  int intoBar = 0, covered = 0, ink = 0;
  for (int y = 0; y < shown.h; ++y)
    for (int x = 0; x < shown.w; ++x) {
      if (typed.At(x, y) == empty.At(x, y)) continue;
      ++ink;
      intoBar += y >= 60 && y <= 70 && x >= 1 && x <= 445;
      covered += shown.At(x, y) != typed.At(x, y);
    }
  EXPECT_GT(ink, 500) << page;
  EXPECT_EQ(intoBar, 0) << "the page reaches into the bar: " << page;
  EXPECT_EQ(covered, 0) << "the bar covers the page: " << page;
  EXPECT_EQ(shown.At(100, 65), QbColor(10)) << "the bar is there";
}

// Every statement of the bank, with and without the developer's answer, as
// the quiz puts it: the whole page (the statement, the answer and the keys'
// hint) stays above the time bar, and the bar leaves every pixel of the page
// as it was typed. A run of the whole bank shows one option of each; every
// other option goes through the same page and bar. With ZV_FRAMES the page
// of the longest statement is saved as quiz_longest[_answer].png.
TEST(Quiz, TheTimeBarAndThePageNeverCoverEachOther) {
  for (bool answers : {false, true}) {
    SCOPED_TRACE(answers ? "with the answers shown" : "without the answers");
    QuizRun r("quiz-layout", 1, answers);
    Game& g = r.t.game;
    g.HeroName = "ルイディア";
    // Every text the bank can show but the one that names the question's own number.
    std::set<std::string> texts;
    std::map<std::string, int> answerOf;
    std::string longest;
    for (int q = 1; q <= kQuizBankSize; ++q)
      for (int i = 0; i < 60 && q != 26; ++i) {
        const QuizStatement st = BuildQuizStatement(g, q, 5);
        texts.insert(st.text);
        answerOf[st.text] = st.answer;
        if (g.font.TextWidth(st.text, 15) > g.font.TextWidth(longest, 15)) longest = st.text;
      }
    g.rng.seed(1);

    Surface typed;
    int j = 0;
    const auto base = r.t.watch;
    r.t.watch = [&](HeadlessPlatform& p) {
      base(p);
      if (g.Waiting.kind == WaitKind::Message && g.Waiting.text.find("「Ｚ」") != std::string::npos)
        typed = g.MESW.pic;  // the last look before the bar is the whole page
      if (g.Waiting.kind != WaitKind::Other || g.Waiting.row == j ||
          g.Waiting.text.find("「Ｚ」") == std::string::npos)
        return;
      j = g.Waiting.row;  // the first look at the bar of question j
      ExpectPageClearOfTheBar(g, typed, g.Waiting.text);
      texts.erase(Statement(g.Waiting.text));
      if (Statement(g.Waiting.text) == longest) p.SaveFrame(answers ? "quiz_longest_answer" : "quiz_longest");
    };
    r.Run([](const std::string& s, int) { return std::max(0, TrueAnswer(s)); }, kQuizBankSize);
    EXPECT_EQ(j, kQuizBankSize) << "the whole bank was asked";

    r.t.watch = nullptr;
    SetInBattle(g, true);
    for (const std::string& text : texts) {
      ShowMessage(g, g.MESW, QuizPage(g, {text, answerOf[text]}));
      typed = g.MESW.pic;
      DrawQuizBar(g, 400);
      ExpectPageClearOfTheBar(g, typed, text);
    }
    SetInBattle(g, false);
  }
}

// The chief takes 100 G first and gives a prize by the score.
TEST(Quiz, ChiefTakesTheFeeAndGivesThePrize) {
  struct Prize {
    int right, item, count;
  };
  const std::vector<Prize> prizes = {{15, 28, 1}, {14, 23, 1}, {13, 24, 1}, {12, 17, 5},
                                     {11, 15, 5}, {10, 14, 5}, {9, 0, 0}};
  for (const Prize& p : prizes) {
    SCOPED_TRACE(p.right);
    EventTest t("quiz-prize-" + std::to_string(p.right));
    Game& g = t.game;
    g.rng.seed(100 + p.right);
    g.DebugFlags[9] = -1;
    t.Flag(16) = 2;
    t.Load(5);
    t.Room(4);
    g.Gold = 100;
    for (int i = 0; i < 52; ++i) g.InventoryCounts[i] = 0;
    g.InventorySize = 0;
    int goldAtFirstQuestion = -1;
    t.quiz = [&](const std::string& s, int j) {
      if (j == 1) goldAtFirstQuestion = g.Gold;
      return j <= p.right ? TrueAnswer(s) : 1 - TrueAnswer(s);
    };
    t.plan[18] = {0};
    t.Talk(15);
    EXPECT_EQ(goldAtFirstQuestion, 0);
    EXPECT_EQ(g.Gold, 0);
    EXPECT_TRUE(t.Said("s村長s&B" + std::to_string(p.right) + "W問正解しました。"));
    if (p.item) {
      EXPECT_EQ(g.InventoryCounts[p.item], p.count);
      const std::string tail = p.count == 5 ? "W５個差し上げます。" : "Wを差し上げます。";
      EXPECT_TRUE(t.Said("s村長s&賞品としてB" + g.ItemNames[p.item] + tail));
    } else {
      EXPECT_EQ(g.InventorySize, 0);
      EXPECT_TRUE(t.Said("s村長s&残念ながら賞品はありません。"));
    }
    EXPECT_EQ(t.said.back(), "s村長s&又の挑戦をお待ちしております。");
    EXPECT_EQ(t.platform.audio.openFile, g.DataPath(BgmFile(4)));
  }
}

TEST(Quiz, ChiefTurnsAwayThePoorAndTheUnwilling) {
  EventTest t("quiz-refused");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Load(5);
  t.Room(4);
  g.Gold = 99;
  t.plan[18] = {0};
  t.Talk(15);
  EXPECT_EQ(g.Gold, 99);
  EXPECT_EQ(t.said.back(), "s村長s&お金が足りないようですね。またの機会をお待ちしてます。");
  g.Gold = 500;
  t.plan[18] = {1};
  t.Talk(15);
  EXPECT_EQ(g.Gold, 500);
  EXPECT_EQ(t.said.back(), "s村長s&そうですか、残念です。");
}

}  // namespace
}  // namespace zv
