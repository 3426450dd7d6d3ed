// Every text of the catalogue, drawn where the game shows it with the game's
// face and sizes, fits its room: in Japanese, in English and in a
// pseudo-language made from the English that is 30 % longer and full of
// accented letters (so a translation that runs a little longer than the
// English, or has letters that reach higher, still fits). Messages wrap and
// page as the message window lays them out; names, rows and labels stay
// within their column.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/font.h"
#include "data/language.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "menus/inventory.h"
#include "menus/status_screen.h"
#include "platform/bound_input.h"
#include "shell/shell.h"
#include "story/ending_roll.h"
#include "test_menus_support.h"
#include "test_support.h"

namespace zv {
namespace {

struct Entry {
  std::string context, ja, en;
  std::vector<std::string> notes;  // the "#." comments: where it shows, what fills it
};

// The entries of a PO file in the source tree (msgctxt, msgid, msgstr).
std::vector<Entry> ReadCatalogue(const std::string& path) {
  std::ifstream in(path);
  std::vector<Entry> out;
  Entry cur;
  std::string* field = nullptr;
  auto unquote = [](const std::string& s) {
    std::string r;
    for (size_t i = s.find('"') + 1; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        ++i;
        r += s[i] == 'n' ? '\n' : s[i];
      } else {
        r += s[i];
      }
    }
    return r;
  };
  auto flush = [&]() {
    if (!cur.ja.empty() && !cur.en.empty()) out.push_back(cur);
    cur = {};
    field = nullptr;
  };
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) {
      flush();
    } else if (line.rfind("msgctxt ", 0) == 0) {
      field = &cur.context;
      *field = unquote(line);
    } else if (line.rfind("msgid ", 0) == 0) {
      field = &cur.ja;
      *field = unquote(line);
    } else if (line.rfind("msgstr ", 0) == 0) {
      field = &cur.en;
      *field = unquote(line);
    } else if (line[0] == '"' && field) {
      *field += unquote(line);
    } else if (line.rfind("#. ", 0) == 0) {
      cur.notes.push_back(line.substr(3));
      field = nullptr;
    } else if (line[0] == '#') {
      field = nullptr;
    }
  }
  flush();
  return out;
}

// The pseudo-language: each word of the English gets accents and grows by
// a third of its letters (its vowels doubled, then "~" when it has too few),
// so words get longer, not only more numerous. Mark-up (<B>, <W>, <s>, <K>,
// <L>, & and @) and {placeholders} stay as they are.
std::string Pseudo(const std::string& english) {
  static const std::map<char32_t, char32_t> kAccent = {
      {U'a', U'á'}, {U'e', U'é'}, {U'i', U'í'}, {U'o', U'ö'}, {U'u', U'ü'}, {U'y', U'ý'}, {U'c', U'ç'},
      {U'n', U'ñ'}, {U'A', U'Å'}, {U'E', U'É'}, {U'I', U'Í'}, {U'O', U'Ö'}, {U'U', U'Ü'}, {U'C', U'Ç'},
      {U'N', U'Ñ'}, {U'Y', U'Ý'}};
  const std::u32string t = Utf8ToU32(english);
  std::u32string out;
  auto isLetter = [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); };
  auto isVowel = [](char32_t c) { return std::u32string_view(U"aeiouyAEIOUY").find(c) != std::u32string_view::npos; };
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == U'<' && i + 2 < t.size() && t[i + 2] == U'>') {
      out += t.substr(i, 3);
      i += 3;
    } else if (t[i] == U'{') {
      const size_t end = t.find(U'}', i);
      out += t.substr(i, end == std::u32string::npos ? std::u32string::npos : end - i + 1);
      i = end == std::u32string::npos ? t.size() : end + 1;
    } else if (isLetter(t[i])) {
      size_t end = i;
      while (end < t.size() && isLetter(t[end]) && !(t[end] == U'<' || t[end] == U'{')) ++end;
      const std::u32string word = t.substr(i, end - i);
      int extra = static_cast<int>((word.size() * 3 + 9) / 10);  // 30 %, rounded up
      std::u32string grown;
      for (char32_t c : word) {
        auto a = kAccent.find(c);
        const char32_t shown = a == kAccent.end() ? c : a->second;
        grown += shown;
        if (extra > 0 && isVowel(c)) {
          grown += shown;
          --extra;
        }
      }
      out += grown + std::u32string(static_cast<size_t>(extra), U'~');
      i = end;
    } else {
      out += t[i++];
    }
  }
  return U32ToUtf8(out);
}

enum class Lang { Japanese, English, Pseudo };
const char* Name(Lang l) { return l == Lang::Japanese ? "ja" : l == Lang::English ? "en" : "pseudo"; }

// The kinds of text that go through the message window with its mark-up.
const std::set<std::string> kMessages = {"message", "scene", "battle", "shop", "item-use", "save", "level-up",
                                         "field-menu", "treasure", "quiz.result", "status.records", "music-room"};

struct Room {
  int size;  // the text's size in pixels
  int width;  // the room's width in pixels, from where the text starts
  int smallest = 0;  // a text too long is drawn smaller, down to this size
  int lines = 1;  // or goes on over this many lines, broken between words
  int longer = 0;  // a text too long for `width` has this room (starting earlier)
};

// The smallest size the legibility check keeps letters apart at.
constexpr int kSmallest = 12;

struct Fit : ::testing::Test {
  void SetUp() override {
    t.game.saveDir = t.game.configDir = files.path();
    t.StartUp();
    entries = ReadCatalogue(std::string(ZV_SOURCE_DIR) + "/po/en.po");
    ASSERT_GT(entries.size(), 500u);
  }

  Game& g() { return t.game; }
  int W(const std::string& s, int size = 15) { return g().font.TextWidth(s, size); }
  int Blank(int size = 15) { return g().font.Advance(U' ', size); }

  std::string Text(const Entry& e, Lang l) {
    return l == Lang::Japanese ? e.ja : l == Lang::English ? e.en : Pseudo(e.en);
  }
  void Play(Lang l) {
    std::string error;
    ASSERT_TRUE(SetLanguage(g(), l == Lang::Japanese ? "ja" : "en", error)) << error;
  }

  // The widest text of a context in a language, at 15 px.
  std::string Longest(const std::string& context, Lang l, const std::string& fallback) {
    std::string best = fallback;
    for (const Entry& e : entries)
      if (e.context == context && W(Text(e, l)) > W(best)) best = Text(e, l);
    return best;
  }

  // A table's name in `l`.
  std::string TableName(const std::string& kind, int n, Lang l) {
    const std::string* table = kind == "item" ? g().ItemNames : kind == "enemy" ? g().EnemyNames : g().TechniqueNames;
    return l == Lang::Pseudo ? Pseudo(table[n]) : table[n];
  }
  // A value the entry's notes name for `{name}` ("{item} = item(13)", the
  // quiz's "the option drawn: ... or ..."), the widest of them, or "" when
  // the notes do not say which (then the widest of its kind is put in).
  std::string NamedValue(const Entry& e, const std::string& name, Lang l) {
    static const std::regex kTable(R"((item|enemy|tech)\((\d+)\)|g\.(Item|Enemy|Technique)Names\[(\d+)\])");
    static const std::regex kQuoted(R"~("([^"]*)")~");
    std::string best;
    bool said = false;
    auto consider = [&](const std::string& v) {
      if (W(v) > W(best) || best.empty()) best = v;
    };
    auto tables = [&](const std::string& s) {
      bool any = false;
      for (std::sregex_iterator it(s.begin(), s.end(), kTable), end; it != end; ++it) {
        std::string kind = (*it)[1].matched ? (*it)[1].str() : (*it)[3].str();
        const int n = std::stoi((*it)[2].matched ? (*it)[2].str() : (*it)[4].str());
        kind = kind == "tech" || kind == "Technique" ? "technique" : kind == "Item" ? "item" : kind == "Enemy" ? "enemy" : kind;
        consider(TableName(kind, n, l));
        any = true;
      }
      return any;
    };
    for (const std::string& note : e.notes) {
      if (name == "option" && note.rfind("the option drawn: ", 0) == 0) {
        said = true;
        const std::string options = note.substr(0, note.find(';'));
        if (tables(options)) continue;
        for (std::sregex_iterator it(options.begin(), options.end(), kQuoted), end; it != end; ++it) {
          std::string v = (*it)[1];
          for (const Entry& o : entries)
            if (o.context == "quiz.option" && o.ja == v) v = Text(o, l);
          consider(v);
        }
      } else if (note.rfind("{" + name + "} = ", 0) == 0) {
        if (!tables(note)) return "";  // a value the notes do not pin down
        said = true;
      }
    }
    return said ? best : "";
  }

  // Placeholders filled with the widest value each can take in `l`.
  std::string Fill(const Entry& e, Lang l) {
    std::string text = Text(e, l);
    static const std::regex kName(R"(\{(\w+)\})");
    std::map<std::string, std::string> named;
    for (std::sregex_iterator it(text.begin(), text.end(), kName), end; it != end; ++it)
      if (std::string v = NamedValue(e, (*it)[1], l); !v.empty()) named[(*it)[1]] = v;
    for (const auto& [name, v] : named) {
      for (size_t at; (at = text.find("{" + name + "}")) != std::string::npos;) text.replace(at, name.size() + 2, v);
    }
    return Fill(text, l, e.context);
  }
  std::string Fill(const std::string& text, Lang l, const std::string& context = "") {
    // The hero's name at its longest: five full-width characters, or ten
    // Latin letters of the widest.
    const std::string hero = l == Lang::Japanese ? "ＷＷＷＷＷ" : "WWWWWWWWWW";
    const std::string item = Longest("name.item", l, ""), enemy = Longest("name.enemy", l, "");
    const std::string person = W(hero) > W(enemy) ? hero : enemy;
    std::map<std::string, std::string> v = {
        {"hero", hero}, {"initial", l == Lang::Japanese ? "Ｗ" : "W"}, {"item", item}, {"item2", item},
        {"enemy", enemy}, {"enemy2", enemy}, {"enemy3", enemy}, {"actor", person}, {"target", person},
        {"who", person}, {"technique", Longest("name.technique", l, "")},
        {"specialty", Longest("name.specialty", l, "")}, {"option", Longest("quiz.option", l, "")},
        {"stat", Longest("level-up.label", l, "")}, {"slot", "DATA 9"}, {"i", "9"}};
    // A phrase that is an entry of its own: the widest battle line without
    // placeholders (more than any phrase put there).
    std::string phrase;
    for (const Entry& e : entries)
      if (e.context == "battle" && e.ja.find('{') == std::string::npos && W(Text(e, l)) > W(phrase) &&
          Text(e, l).find('&') == std::string::npos)
        phrase = Text(e, l);
    v["text"] = v["action"] = phrase;
    // The key-settings notes: an action's name, and a key or button's name
    // at its longest (the pad's right shoulder).
    if (context == "key-settings") {
      std::string action;
      for (const char* ja : {"上", "下", "左", "右", "決定", "キャンセル", "早送り", "画面写真", "画面変更", "メニューバー"})
        for (const Entry& e : entries)
          if (e.context == context && e.ja == ja && W(Text(e, l)) > W(action)) action = Text(e, l);
      v["action"] = v["other"] = action;
      v["input"] = v["old"] = "PadRightShoulder";
    }
    // The records screen's marks ("cleared" or a dash line): the wider.
    std::string mark;
    for (const Entry& e : entries)
      if (e.context == "status.records" && (e.ja == "クリア済" || e.ja == "－－－－") && W(Text(e, l)) > W(mark))
        mark = Text(e, l);
    v["sword"] = v["magic"] = v["ki"] = v["clearedwithsword"] = v["clearedwithmagic"] = v["clearedwithki"] = mark;
    static const std::regex kPlaceholder(R"(\{(\w+)\})");
    std::string out;
    std::sregex_iterator it(text.begin(), text.end(), kPlaceholder), end;
    size_t at = 0;
    for (; it != end; ++it) {
      out += text.substr(at, it->position() - at);
      auto found = v.find((*it)[1].str());
      out += found != v.end() ? found->second : "9999";  // numbers at their widest
      at = it->position() + it->length();
    }
    return out + text.substr(at);
  }

  // What runs past its room, said in one line, or "" when the text fits.
  std::string MessageProblem(const std::string& text, Lang l) {
    const int width = g().MESW.pic.w, limit = width - 10;
    const int bottom = g().MESW.pic.h - 3;  // the window's border is three pixels wide
    if (l == Lang::Japanese) {
      // Japanese breaks between any two characters: every page must end
      // above the window's border.
      size_t from = 0;
      for (;;) {
        const size_t at = text.find('@', from);
        const std::string page = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (MessageInkBottom(g(), width, page) > bottom) return "a page runs past the window: " + page;
        if (at == std::string::npos) return "";
        from = at + 1;
      }
    }
    // The speakers' names: written once a page, or repeated by the window
    // on a page it starts by itself; the words compared are the others.
    static const std::regex kSpeaker(R"(<s>([^<]*)<s>&?)");
    std::set<std::string> speakers;
    for (std::sregex_iterator it(text.begin(), text.end(), kSpeaker), end; it != end; ++it) speakers.insert((*it)[1]);
    const auto pages = LatinMessagePages(g(), width, text);
    std::string shown;
    for (const auto& page : pages) {
      if (page.size() > 3) return "a page of " + std::to_string(page.size()) + " lines";
      for (size_t i = 0; i < page.size(); ++i) {
        const std::string& line = page[i];
        if (Blank() + W(line) >= limit)
          return "a line of " + std::to_string(Blank() + W(line)) + " px, room " + std::to_string(limit) + ": " + line;
        if (i > 0 || !speakers.count(line)) shown += line + " ";
      }
    }
    // No word cut: the words shown are the words written.
    static const std::regex kMark(R"(<[BWKLs]>)");
    std::string written = std::regex_replace(std::regex_replace(text, kSpeaker, " "), kMark, "");
    std::replace(written.begin(), written.end(), '&', ' ');
    std::replace(written.begin(), written.end(), '@', ' ');
    std::istringstream a(written), b(shown);
    std::vector<std::string> wa{std::istream_iterator<std::string>(a), {}}, wb{std::istream_iterator<std::string>(b), {}};
    if (wa != wb) return "a word is cut";
    return "";
  }

  test::ScratchDir files{"fit"};
  test::TestGame t{"fit", true};
  std::vector<Entry> entries;
};

constexpr Lang kLangs[] = {Lang::Japanese, Lang::English, Lang::Pseudo};

TEST(FitPseudo, LongerAccentedAndMarkUpKept) {
  const std::string p = Pseudo("<s>Elder<s>&Take the <B>{item}<W>, {hero}.@Go on<K>");
  EXPECT_NE(p.find("<s>"), std::string::npos);
  EXPECT_NE(p.find("<B>{item}<W>"), std::string::npos) << p;
  EXPECT_NE(p.find("{hero}"), std::string::npos);
  EXPECT_NE(p.find("&"), std::string::npos);
  EXPECT_NE(p.find("@"), std::string::npos);
  EXPECT_EQ(p.substr(p.size() - 3), "<K>");
  EXPECT_NE(p.find("É"), std::string::npos) << p;
  EXPECT_EQ(Pseudo("Take"), "Táákéé") << "a word grows inside, by 30 % of its letters";
  EXPECT_EQ(Pseudo("Rhythm"), "Rhýýthm~");
}

// Messages: Latin lines wrap between words within the window, pages hold
// three lines; Japanese pages end above the window's border.
TEST_F(Fit, MessagesWrapWithinTheWindow) {
  for (Lang l : kLangs) {
    Play(l);
    for (const Entry& e : entries) {
      if (!kMessages.count(e.context)) continue;
      const std::string text = Fill(e, l);
      const std::string problem = MessageProblem(text, l);
      EXPECT_EQ(problem, "") << Name(l) << " [" << e.context << "] " << text;
    }
  }
}

// A quiz statement shows whole on one page with its answer hint, above the
// time bar (the quiz puts the hint on a line of its own or after the text).
TEST_F(Fit, QuizStatementsAndHintAboveTheBar) {
  constexpr int kBarTop = 60;  // the quiz's time bar starts at this row of the window
  for (Lang l : kLangs) {
    Play(l);
    std::string hint;
    for (const Entry& e : entries)
      if (e.context == "quiz.hint" && e.ja.find("「Ｚ」") == 0) hint = Text(e, l);
    ASSERT_FALSE(hint.empty());
    for (const Entry& e : entries) {
      if (e.context != "quiz.statement") continue;
      const std::string text = Fill(e, l);
      bool fits = false;
      for (const std::string& page : {text + "&" + hint, text + (l == Lang::Japanese ? "　" : " ") + hint}) {
        const bool onePage = l == Lang::Japanese || LatinMessagePages(g(), g().MESW.pic.w, page).size() == 1;
        if (onePage && MessageInkBottom(g(), g().MESW.pic.w, page) <= kBarTop) fits = true;
      }
      EXPECT_TRUE(fits) << Name(l) << " " << text;
      EXPECT_EQ(MessageProblem(text, l), "") << Name(l) << " " << text;
    }
  }
}

// Names, rows and labels stay within their column: the room of each kind
// of text, measured from where the code draws it.
TEST_F(Fit, NamesRowsAndLabelsStayInTheirColumns) {
  const int border = 3;  // the frame pictures' border is three pixels wide
  const int menu = g().MENUW.pic.w - border, mes = g().MESW.pic.w - border;
  const int sheet = 319;  // the save list's box ends at x=319 (its line)
  const int indent = LineIndent(g());
  // The bestiary's widest number: the largest of the enemies' numbers.
  int most = 0;
  for (int e = 0; e < kEnemyRows; ++e)
    for (int c = kEnemyHp; c <= kEnemyGold; ++c) most = std::max<int>(most, g().EnemyData[e][c]);
  const int number = W(std::to_string(most));
  const int afterCursor = menu - (5 + g().font.Advance(U'■', 15) + 1);
  const int helpLines = (g().MESW.pic.h - border - 20) / g().font.LineHeight(15);  // from y=20 down
  const std::map<std::string, Room> rooms = {
      // Choice rows and list rows (DrawMenuRow): from x=25 in the menu
      // window; a longer one from a pixel after the cursor (drawn at x=5),
      // and smaller when even that is too short.
      {"choice", {15, menu - 25, kSmallest, 1, afterCursor}},
      {"choice.warp", {15, menu - 25, kSmallest, 1, afterCursor}},
      {"name.item", {15, menu - 25, kSmallest, 1, afterCursor}},
      {"name.technique", {15, menu - 25, kSmallest, 1, afterCursor}},
      // The help line under a list (DrawHelpLine), from the line indent at
      // y=20 in the message window: as many lines as the window holds.
      {"help.item", {15, mes - indent, 15, helpLines}}, {"help.technique", {15, mes - indent, 15, helpLines}},
      // The save list: the place from x=212, or ending at the box (x=318)
      // when longer, clear of the level before it ("LV 99" from x=152);
      // a place too long even so goes under the name, from x=62.
      {"save.place", {15, sheet - 1 - (152 + W("LV 99") + Blank()), kSmallest, 1, sheet - 1 - 62}},
      // The level-up screen: labels from x=100 at 20 px, numbers at x=200.
      {"level-up.label", {20, 200 - 100 - 1, kSmallest}},
      // The bestiary panel: labels from x=5 and 105, their numbers 50 px on
      // or a blank after a longer label, before the next label 100 px on.
      {"bestiary", {15, 100 - Blank() - number - 1}},
      // The title screen's commands: 25 px from x=170 on the 473 px screen.
      {"title", {25, g().MSCREEN.w - 170}},
      // The name entry: lines on the enlarged screen, 8 px from each side.
      {"name-entry", {15, 473 - 16}},
      // The key-settings panel (440 px wide): its lines at 14 px from 14 px
      // in to 8 px before the edge, smaller down to 11 px.
      {"key-settings", {14, 440 - 1 - 8 - 14, 11}},
  };
  // Texts whose room differs from the rest of their kind.
  const std::map<std::pair<std::string, std::string>, Room> special = {
      {{"bestiary", "すばやさ"}, {15, mes - 205 - Blank() - number}},  // the last label
      {{"bestiary", "{n}：{enemy}"}, {15, mes - 5}},         // the panel's title line
      {{"bestiary", "{n}：？？？"}, {15, mes - 5}},
      {{"bestiary", "？"}, {200, g().DISPLAY.w - 40}},       // the unknown enemy's picture
      {{"title", "ＴＯＲＶＥＬ"}, {15, g().MSCREEN.w - 380}},
      {{"save.slot", "{i}："}, {15, 62 - 37}},              // the name follows at x=62
      {{"save.slot", "{i}：なし"}, {15, sheet - 37}},
      {{"save.slot", "セーブ"}, {20, sheet - 152}},
      {{"save.slot", "ロード"}, {20, sheet - 152}},
      {{"credits.title", "ＣＡＳＴ"}, {80, g().MSCREEN.w - 120}},
      {{"credits.title", "ＳＴＡＦＦ"}, {80, g().MSCREEN.w - 100}},
      {{"credits.title", "ＴＨＥ　ＥＮＤ"}, {80, g().MSCREEN.w - 20}},
      // The key-settings panel's columns: actions before the key column
      // (x=168), the column heads and values in their 124 px cells, the pad
      // switch's label before its value (x=300).
      {{"key-settings", "上"}, {14, 168 - 6 - 14, 11}}, {{"key-settings", "下"}, {14, 168 - 6 - 14, 11}},
      {{"key-settings", "左"}, {14, 168 - 6 - 14, 11}}, {{"key-settings", "右"}, {14, 168 - 6 - 14, 11}},
      {{"key-settings", "決定"}, {14, 168 - 6 - 14, 11}}, {{"key-settings", "キャンセル"}, {14, 168 - 6 - 14, 11}},
      {{"key-settings", "早送り"}, {14, 168 - 6 - 14, 11}}, {{"key-settings", "画面写真"}, {14, 168 - 6 - 14, 11}},
      {{"key-settings", "画面変更"}, {14, 168 - 6 - 14, 11}}, {{"key-settings", "メニューバー"}, {14, 168 - 6 - 14, 11}},
      {{"key-settings", "キーボード"}, {14, 124 - 12, 11}}, {{"key-settings", "パッド"}, {14, 124 - 12, 11}},
      {{"key-settings", "なし"}, {14, 124 - 12}}, {{"key-settings", "する"}, {14, 124 - 12}},
      {{"key-settings", "しない"}, {14, 124 - 12}},
      {{"key-settings", "パッドの決定とキャンセルを入れ替える"}, {14, 300 - 14, 11}},
  };
  int checked = 0;
  for (Lang l : kLangs) {
    Play(l);
    for (const Entry& e : entries) {
      auto s = special.find({e.context, e.ja});
      auto r = rooms.find(e.context);
      if (s == special.end() && r == rooms.end()) continue;
      Room room = s != special.end() ? s->second : r->second;
      // What each specialty does: from a blank after the widest specialty
      // name (x=70 at least) to 8 px from the screen's edge, in two lines
      // at most.
      if (e.context == "name-entry" && (e.ja == "剣の未知なる力を引きだす事ができる。" ||
                                        e.ja == "攻撃と回復が使えるようになる。" || e.ja == "攻撃と補助系が使えるようになる。")) {
        int aboutX = 70;
        for (const Entry& name : entries)
          if (name.context == "name-entry" && (name.ja == "剣術" || name.ja == "魔法" || name.ja == "気功"))
            aboutX = std::max(aboutX, 30 + W(Fill(name, l)) + Blank());
        room = {15, 473 - 8 - aboutX, 0, 2};
      }
      const std::string text = Fill(e, l);
      const std::string what = std::string(Name(l)) + " [" + e.context + "] \"" + text + "\"";
      ++checked;
      // The key-settings screen's notes: one line or two, each in the room.
      if (e.context == "key-settings" && (e.ja == "方向で選び、決定で変更。Esc（Back）で戻る" ||
                                          e.ja.find("しました") != std::string::npos || e.ja.find("{input}") != std::string::npos ||
                                          e.ja.find("押して") != std::string::npos || e.ja == "初期設定に戻しました")) {
        const std::vector<NoteLine> lines = KeyNoteLines(g().font, text);
        EXPECT_LE(lines.size(), 2u) << what;
        for (const NoteLine& line : lines) {
          EXPECT_GE(line.size, 11) << what;
          EXPECT_LE(W(line.text, line.size), kKeyNoteRoom) << what << ": " << line.text;
        }
        continue;
      }
      if (room.lines > 1) {
        const std::vector<std::string> lines = WrapWords(g(), text, room.size, room.width);
        EXPECT_LE(lines.size(), static_cast<size_t>(room.lines)) << what;
        std::string again;
        for (const std::string& line : lines) {
          EXPECT_LE(W(line, room.size), room.width) << what << ": " << line;
          again += (again.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(again, text) << "a word cut or lost";
        continue;
      }
      const int width = room.longer && W(text, room.size) > room.width ? room.longer : room.width;
      const int size = room.smallest ? FittingSize(g(), text, room.size, width, room.smallest) : room.size;
      EXPECT_LE(W(text, size), width) << what << " at " << size << " px";
      // Japanese keeps its size.
      if (l == Lang::Japanese) EXPECT_EQ(size, room.size) << what;
    }
  }
  EXPECT_GT(checked, 3 * 150);
}

// Labels beside numbers, where longer labels push what follows along:
// everything a line of the panel holds, at its widest, a blank apart,
// within the panel.
TEST_F(Fit, PanelLinesHoldTheirLabelsAndNumbers) {
  const int border = 3;
  for (Lang l : kLangs) {
    Play(l);
    std::map<std::string, std::string> t;
    for (const Entry& e : entries)
      if (e.context == "label" || e.context == "status" || e.context == "status.sheet") t[e.ja] = Text(e, l);
    const std::string b = " ";
    // A list panel's first line (DrawLabelled): a label, its number at least
    // 70 px on, the next label at least 150 px on.
    auto labelled = [&](const std::string& label, const std::string& value) {
      return std::max(70, W(label) + Blank()) + W(value);
    };
    const int room = g().MESW.pic.w - border - LineIndent(g());
    const std::string sellFor = W(t["不可"]) > W("9999 G") ? t["不可"] : "9999 G";
    for (auto [first, second] : {std::pair{labelled(t["売値"], sellFor), labelled(t["所持数"], "99")},
                                 std::pair{labelled(t["値段"], "9999"), labelled(t["所持数"], "99")},
                                 std::pair{labelled(t["消費ＴＰ"], "99"), 0}})
      EXPECT_LE(std::max(150, first + 2 * Blank()) + second, room) << Name(l) << " " << first << " + " << second;
    // The status panel's last line: the label and the three marks, each in
    // a place as wide as the widest a blank apart (and 20 px at least), the
    // first at x=50 or a blank after the label, within the panel's frame,
    // at 14 px or smaller.
    int stateSize = 14;
    auto stateEnd = [&](int size) {
      const int widest = std::max({W(t["毒"], size), W(t["眠"], size), W(t["封"], size)});
      return std::max(50, 10 + W(t["状態"], size) + W(b, size)) + 2 * std::max(20, widest + W(b, size)) + widest;
    };
    if (stateEnd(stateSize) > g().STWI.pic.w - border - 1) stateSize = kSmallest;
    EXPECT_LE(stateEnd(stateSize), g().STWI.pic.w - border - 1) << Name(l);
    if (l == Lang::Japanese) EXPECT_EQ(stateSize, 14);
    // The status sheet: the longest label and the longest value side by
    // side in the box (from x=40 to its line at x=319).
    int label = 0;
    for (const auto& [ja, text] : t)
      if (ja.rfind("・", 0) == 0) label = std::max(label, W(text));
    const std::string value = W(Longest("name.item", l, "")) > W(Longest("name.specialty", l, ""))
                                  ? Longest("name.item", l, "")
                                  : Longest("name.specialty", l, "");
    const int valueX = std::max(182 - 92, label + Blank());
    const int size = FittingSize(g(), value, 15, 319 - 40 - valueX, kSmallest);
    EXPECT_LE(valueX + W(value, size), 319 - 40) << Name(l) << " " << value;
  }
}

// The hero's name at its longest on the status panel, beside the level or
// over the whole top line with the level on the HP line's right end, clear
// of the HP numbers (drawn from x=40) and of the frame.
TEST_F(Fit, HeroNameBesideTheLevel) {
  for (Lang l : kLangs) {
    Play(l);
    g().HeroName = l == Lang::Japanese ? "ＷＷＷＷＷ" : "WWWWWWWWWW";
    g().Level = 99;
    g().Hp = g().MaxHp = g().Tp = g().MaxTp = 999;
    DrawStatusPanel(g());
    const Surface& s = g().STWI.pic;
    const int frame = 3, hpEnd = 40 + W("999/999", 14);
    int nameRight = 0, topWhite = s.w, hpWhite = 0, levelOnHpLine = s.w;
    for (int y = 3; y < 40; ++y)
      for (int x = frame + 1; x < s.w - frame; ++x) {
        const uint32_t p = s.At(x, y);
        if (y < 20 && p == QbColor(11)) nameRight = std::max(nameRight, x);
        if (y < 20 && p == QbColor(15)) topWhite = std::min(topWhite, x);
        if (y >= 23 && p == QbColor(15) && x < hpEnd) hpWhite = std::max(hpWhite, x);
        if (y >= 23 && p == QbColor(15) && x >= hpEnd) levelOnHpLine = std::min(levelOnHpLine, x);
      }
    EXPECT_LT(nameRight, s.w - frame - 1) << Name(l) << ": the name runs into the frame";
    EXPECT_LT(nameRight, topWhite) << Name(l) << ": the name runs into the level";
    EXPECT_GT(levelOnHpLine, hpWhite + 2) << Name(l) << ": the level runs into the HP numbers";
    EXPECT_TRUE(topWhite < s.w || levelOnHpLine < s.w) << Name(l) << ": no level";
    test::SaveFrame(std::string("fit_panel_") + Name(l), s);
  }
}

// The menu bar's titles side by side within the window.
TEST_F(Fit, MenuBarTitlesSideBySide) {
  Font bar;  // the bar's face: regular weight, smooth, 13 px, 14 px around each title
  ASSERT_TRUE(bar.Open(g().font.Path()));
  bar.SetStyle(false, true);
  std::map<std::string, std::string> en;
  for (const Entry& e : entries)
    if (e.context == "menu-bar") en[e.ja] = e.en;
  Play(Lang::Japanese);
  const FrameSource f = t.BuildFrame();
  for (Lang l : kLangs) {
    int x = 4;
    for (const MenuView& m : f.menus) {
      if (!m.visible) continue;
      ASSERT_TRUE(l == Lang::Japanese || en.count(m.caption)) << m.caption;
      const std::string caption =
          l == Lang::Japanese ? m.caption : l == Lang::English ? en[m.caption] : Pseudo(en[m.caption]);
      x += bar.TextWidth(caption, 13) + 14;
    }
    EXPECT_LE(x, g().MSCREEN.w) << Name(l);
  }
}

// The ending's roll keeps every line on the screen and clear of the page's
// pictures, the longest names included; a credits line has the whole
// screen's width at its size.
TEST_F(Fit, EndingRollStaysOnTheScreen) {
  std::map<std::string, int> sizeOf;
  Play(Lang::Japanese);
  for (int page = 0; page < 20; ++page)
    for (const RollText& r : RollPage(g(), page)) sizeOf[r.text] = std::max(sizeOf[r.text], r.size);
  for (Lang l : kLangs) {
    Play(l);
    g().HeroName = l == Lang::Japanese ? "ＷＷＷＷＷ" : "WWWWWWWWWW";
    for (int page = 0; page < 20; ++page)
      for (const RollText& r : RollPage(g(), page)) {
        const RollSpot spot = RollPlace(g(), r);
        const std::string what = std::string(Name(l)) + " page " + std::to_string(page) + ": " + r.text;
        EXPECT_GE(spot.x, r.left) << what << " runs into the page's pictures";
        EXPECT_LE(spot.x + W(r.text, spot.size), g().MSCREEN.w - 4) << what;
        EXPECT_GE(spot.size, 15) << what;
        if (l == Lang::Japanese) EXPECT_EQ(spot.x, r.x) << what << " keeps its place";
        if (r.centre && l != Lang::Japanese && spot.size == r.size)
          EXPECT_NEAR(spot.x + W(r.text, r.size) / 2, r.centre, 1) << what << " is centred";
      }
    for (const Entry& e : entries) {
      if (e.context != "credits") continue;
      auto s = sizeOf.find(e.ja);
      ASSERT_NE(s, sizeOf.end()) << e.ja << " is not on the roll";
      EXPECT_LE(W(Text(e, l), s->second), g().MSCREEN.w - 4) << Name(l) << " " << Text(e, l);
    }
  }
}

// The item list while selling, in the game itself: every row, the panel's
// labels and numbers and the help line stay off the windows' right
// borders, in Japanese and in English with every item in the bag.
TEST(FitFrames, TheSellingListStaysInsideItsWindows) {
  for (const char* lang : {"ja", "en"}) {
    test::TestGame t("fitlist", true);
    test::ScratchDir files("fitlist");
    t.game.saveDir = t.game.configDir = files.path();
    test::ReadyGame(t);
    Game& g = t.game;
    std::string error;
    ASSERT_TRUE(SetLanguage(g, lang, error)) << error;
    test::ClearInventory(g);
    for (int id = 1; id < kItemRows; ++id)
      if (!g.ItemNames[id].empty()) AddItem(g, static_cast<int16_t>(id), 1);
    // Down the list row by row, looking at each.
    std::vector<std::pair<Surface, Surface>> seen;
    test::MenuDriver d(t, std::vector<int>(12, VK_DOWN));
    d.onLook = [&](Game& g) {
      if (g.Waiting.kind != WaitKind::ItemList) return;
      if (seen.empty() || seen.back().second.px != g.MESW.pic.px || seen.back().first.px != g.MENUW.pic.px) {
        seen.push_back({g.MENUW.pic, g.MESW.pic});
        if (seen.size() == 6) test::SaveWindowFrame(g, std::string("fit_selling_") + lang);
      }
    };
    ItemList(g, 1);
    ASSERT_GT(seen.size(), 5u) << lang;
    for (const auto& [menu, mes] : seen) {
      int touched = 0;
      for (int y = 0; y < menu.h; ++y)
        for (int x = menu.w - 3; x < menu.w; ++x) touched += menu.At(x, y) != g.MENUW.frame.At(x, y);
      for (int y = 0; y < mes.h; ++y)
        for (int x = mes.w - 3; x < mes.w; ++x) touched += mes.At(x, y) != g.MESW.frame.At(x, y);
      EXPECT_EQ(touched, 0) << lang << ": text over a window's border";
    }
  }
}

}  // namespace
}  // namespace zv
