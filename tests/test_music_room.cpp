#include <gtest/gtest.h>

#include "menus/music_room.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

// Answers each choice list with the next row of a plan and records which
// piece was opened before each answer.
struct Plan {
  Plan(TestGame& t, std::vector<int> rows) : t(t), rows(std::move(rows)) {
    t.platform.onPoll = [this](HeadlessPlatform& p) {
      Game& g = this->t.game;
      if (g.Waiting.kind != WaitKind::Choice || g.KeyFlags[key::Confirm] || g.KeyFlags[key::Cancel] ||
          g.KeyFlags[key::Down])
        return;
      titleShown |= g.MESW.pic.px != g.MESW.frame.px;
      if (g.Waiting.row == target && armed) {
        p.Push({EventType::KeyDown, VK_Z});
        armed = false;
        return;
      }
      if (!armed) {
        if (next >= this->rows.size()) return;
        opened.push_back(this->t.platform.audio.openFile);
        target = this->rows[next++];
        armed = true;
        if (target < 0) { p.Push({EventType::KeyDown, VK_X}); armed = false; return; }
      }
      if (g.Waiting.row != target) p.Push({EventType::KeyDown, VK_DOWN});
    };
  }
  TestGame& t;
  std::vector<int> rows;
  size_t next = 0;
  int target = 0;
  bool armed = false;
  std::vector<std::string> opened;
  bool titleShown = false;
};

std::string File(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

TEST(MusicRoom, StepsThroughThePlayListWithWrapAround) {
  TestGame t("jukebox");
  t.StartUp();
  // 前へ from the first entry goes to the ending; 次へ from there back to the title.
  Plan plan(t, {1, 0, 0, 2});
  MusicRoom(t.game);
  ASSERT_EQ(plan.opened.size(), 4u);
  EXPECT_EQ(File(plan.opened[0]), "bg01.mid");  // plays at once
  EXPECT_EQ(File(plan.opened[1]), "bg13.mid");
  EXPECT_EQ(File(plan.opened[2]), "bg01.mid");
  EXPECT_EQ(File(plan.opened[3]), "bg03.mid");
  // Leaving keeps the last piece playing.
  EXPECT_EQ(File(t.platform.audio.openFile), "bg03.mid");
}

// The whole list in order: each title plays its own piece, whose file does
// not follow the list's order.
TEST(MusicRoom, EveryTitlePlaysItsOwnPiece) {
  TestGame t("jukebox-all");
  t.StartUp();
  std::vector<int> rows(12, 0);  // 次へ through the list, then やめる
  rows.push_back(2);
  Plan plan(t, rows);
  MusicRoom(t.game);
  std::vector<std::string> files;
  for (const std::string& path : plan.opened) files.push_back(File(path));
  EXPECT_EQ(files, (std::vector<std::string>{"bg01.mid", "bg03.mid", "bg10.mid", "bg05.mid", "bg07.mid",
                                             "bg06.mid", "bg09.mid", "bg02.mid", "bg11.mid", "bg08.mid",
                                             "bg14.mid", "bg12.mid", "bg13.mid"}));
}

TEST(MusicRoom, LateFieldThemeStartsPastItsBeginningAndCancelLeaves) {
  TestGame t("jukebox2");
  t.StartUp();
  Plan plan(t, {1, 1, 1, 1, 1, 1, -1});  // back to "08:フィールド後半", then X
  MusicRoom(t.game);
  EXPECT_EQ(File(t.platform.audio.openFile), "bg02.mid");
  bool from15 = false;
  for (auto& c : t.platform.audio.calls) from15 |= c == "play from 15";
  EXPECT_TRUE(from15);
}

TEST(MusicRoom, WithMusicOffTitlesShowButNothingPlays) {
  TestGame t("jukebox3");
  t.StartUp();
  t.game.Settings[setting::Music] = kSoundOff;
  Plan plan(t, {2});
  MusicRoom(t.game);
  EXPECT_EQ(t.platform.audio.openFile, "");
  EXPECT_TRUE(plan.titleShown);  // the title stays in the message window while the list waits
}

}  // namespace
}  // namespace zv
