// Whole frames of a conversation in a town and of a quiz question, saved for
// looking at when frames are asked for (ZV_FRAMES), with a few checks that
// the message window really shows them.
#include <gtest/gtest.h>

#include "data/language.h"
#include "field/quiz.h"
#include "state/text.h"
#include "state/choice_ids.h"
#include "test_events_support.h"

namespace zv {
namespace {

using test::EventTest;

// Pixels of the message window that differ from its empty frame, above the
// quiz's time bar.
int Inked(const Game& g) {
  int n = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < g.MESW.pic.w; ++x) n += g.MESW.pic.At(x, y) != g.MESW.frame.At(x, y);
  return n;
}

TEST(EventFrames, ConversationInATown) {
  EventTest t("frame-town");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Load(4);
  const std::string path = "talk_nebareis.png";
  bool saved = false;
  int ink = 0;
  t.watch = [&](HeadlessPlatform& p) {
    if (!saved && g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait) {
      saved = p.SaveFrame(path);
      ink = Inked(g);
    }
  };
  t.TalkFrom(10, 3);  // the young man who remembers the villain as a boy
  EXPECT_TRUE(saved) << path;
  EXPECT_GT(ink, 500) << "the line is written in the message window";
  EXPECT_EQ(g.ObjectTable[10].facing, g.ObjectTable[10].homeFacing);
}

TEST(EventFrames, ChiefSpeaksInHisHall) {
  EventTest t("frame-chief");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Load(4);
  t.Room(4);
  const std::string path = "talk_chief.png";
  bool saved = false;
  t.watch = [&](HeadlessPlatform& p) {
    if (!saved && g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait &&
        g.Waiting.text.find("待つのじゃ") != std::string::npos)
      saved = p.SaveFrame(path);
  };
  t.TalkFrom(12, 1);
  EXPECT_TRUE(saved) << path;
}

// In each language: the English page is saved as quiz_en.png.
TEST(EventFrames, QuizQuestionWithItsTimeBar) {
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    EventTest t(std::string("frame-quiz-") + language);
    Game& g = t.game;
    std::string error;
    ASSERT_TRUE(SetLanguage(g, language, error)) << error;
    t.Flag(16) = 2;
    t.Load(5);
    t.Room(4);
    t.Put(31, 41);
    g.HeroFacing = 1;
    ComposeFieldView(g);
    g.rng.seed(3);
    const std::string path = std::string("quiz") + (Japanese(g) ? "" : "_en") + ".png";
    bool saved = false;
    int passes = 0, ink = 0;
    t.watch = [&](HeadlessPlatform& p) {
      if (g.Waiting.kind == WaitKind::Other && g.Waiting.row == 1 && ++passes == 1500) {
        saved = p.SaveFrame(path);
        ink = Inked(g);
        EXPECT_EQ(g.MESW.pic.At(20, 65), QbColor(10)) << "time left in green";
        EXPECT_EQ(g.MESW.pic.At(440, 65), QbColor(1)) << "time gone in blue";
      }
    };
    t.quiz = [](const std::string&, int j) { return j == 1 ? -1 : 0; };
    QuizGame(g, 2);
    EXPECT_TRUE(saved) << path;
    EXPECT_GT(ink, 500) << "the question is written in the message window";
  }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {
TEST(EventFrames, TrainerOfferWithItsChoice) {
  test::EventTest t("frame-trainer");
  Game& g = t.game;
  t.Flag(16) = 2;
  t.Load(5);
  const std::string path = "trainer.png";
  bool saved = false;
  t.watch = [&](HeadlessPlatform& p) {
    if (!saved && g.Waiting.kind == WaitKind::Choice && g.Waiting.menuId == choice::Pay) saved = p.SaveFrame(path);
  };
  t.plan[17] = {1};
  t.TalkFrom(13, 1);
  EXPECT_TRUE(saved) << path;
  EXPECT_EQ(t.said.back(), "そうですか。なら仕方ありませんね。");
}
}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Whether the message window has ink on its last rows left of the ▼ mark:
// a fifth line of text would be cut off there.
bool SpillsOver(const Game& g) {
  const Surface& s = g.MESW.pic;
  for (int y = s.h - 4; y < s.h; ++y)
    for (int x = 0; x < 190; ++x)
      if (s.At(x, y) != g.MESW.frame.At(x, y)) return true;
  return false;
}

// The lines that name people and follow the story, each seen whole in its
// window (frames: talk_<case>_<page>.png).
TEST(EventFrames, StoryLinesFitTheirWindow) {
  struct Scene {
    const char* name;
    int map, object, room;
    std::vector<std::pair<int, int>> flags;
  };
  const std::vector<Scene> scenes = {
      {"hunter", 5, 16, 0, {{16, 2}}},
      {"hunter_westan", 3, 12, 0, {{0, 1}, {16, 2}, {31, 1}}},
      {"wife_westan", 3, 12, 0, {{16, 2}}},
      {"wife_home", 5, 18, 0, {{0, 1}, {16, 2}, {31, 1}}},
      {"nora_home", 5, 17, 0, {{0, 1}, {16, 2}, {31, 1}}},
      {"chief_rescued", 4, 12, 4, {{16, 2}, {31, 1}}},
      {"door", 12, 4, 0, {{16, 2}}},
  };
  for (const Scene& c : scenes) {
    SCOPED_TRACE(c.name);
    test::EventTest t(std::string("frame-") + c.name);
    Game& g = t.game;
    for (auto [n, v] : c.flags) g.StoryFlags[n] = static_cast<int16_t>(v);
    t.Load(c.map);
    if (c.room) t.Room(c.room);
    else t.SetCamera(-99, -99, 100, 100);
    int page = 0;
    uint64_t last = 0;
    t.watch = [&](HeadlessPlatform& p) {
      if (g.Waiting.kind != WaitKind::Message || !g.Waiting.keyWait || g.InBattle == -1) return;
      // One frame per page: a page ends at every wait for a key.
      uint64_t key = 1469598103934665603ull;
      for (uint32_t px : g.MESW.pic.px) key = (key ^ px) * 1099511628211ull;
      if (key == last) return;
      last = key;
      EXPECT_FALSE(SpillsOver(g)) << g.Waiting.text;
      if (page < 12) p.SaveFrame(std::string("talk_") + c.name + "_" + std::to_string(page++) + ".png");
    };
    t.Talk(c.object);
    EXPECT_GT(page, 0);
  }
}

}  // namespace
}  // namespace zv
