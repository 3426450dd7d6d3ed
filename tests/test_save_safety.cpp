// A save never loses the previous one and never claims success it did not
// have: failed writes, links planted at the temporary name, left-over
// temporary files, and a game killed in the middle of saving.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/safe_file.h"
#include "base/surface.h"
#include "gfx/screen.h"
#include "menus/save_slots.h"
#include "state/settings.h"
#include "test_title_driver.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::LinkedGame;
using test::Player;
using test::TestGame;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> b;
  ReadWholeFile(path, b);
  return b;
}

void WriteBytes(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// Everything in a folder, by name.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void SaveAs(Game& g, int slot, const std::string& name, int level) {
  g.HeroName = name;
  g.Level = static_cast<int16_t>(level);
  CopySaveRecord(g, SaveCopy::IntoRecord);
}

// Collects what is written to stderr. A pipe, not a file: the file-size
// limits below would cut a file short.
class StderrCapture {
 public:
  StderrCapture() {
    if (pipe(fds_) != 0) return;
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fds_[1], 2);
  }
  ~StderrCapture() { Take(); }
  std::string Take() {
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    close(fds_[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds_[0], buf, sizeof buf)) > 0) text_.append(buf, static_cast<size_t>(n));
    close(fds_[0]);
    return text_;
  }

 private:
  int fds_[2] = {-1, -1};
  int saved_ = -1;
  std::string text_;
};

// The ways a write can fail. Each leaves the old slot as it was, leaves no
// temporary file and says why.
struct FailureCase {
  const char* name;
  std::function<std::unique_ptr<FileSizeLimit>(const std::string& dir)> arrange;
  const char* reason;  // a piece of the reason given
};

const FailureCase kFailures[] = {
    {"disk full before the first byte", [](const std::string&) { return std::make_unique<FileSizeLimit>(0); },
     "File too large"},
    {"write cut part-way", [](const std::string&) { return std::make_unique<FileSizeLimit>(300); },
     "File too large"},
    {"read-only folder",
     [](const std::string& dir) -> std::unique_ptr<FileSizeLimit> {
       // Permission bits do not stop the superuser; a zero file-size limit
       // stands in for the refusal then.
       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
       if (geteuid() == 0) return std::make_unique<FileSizeLimit>(0);
       return nullptr;
     },
     ""},
};

TEST(SaveFailure, TheOldSlotStaysAndTheReasonIsGiven) {
  for (const FailureCase& c : kFailures) {
    TestGame t(std::string("save-fail-") + c.name);
    Game& g = t.game;
    SaveAs(g, 0, "アイウ", 7);
    ASSERT_EQ(SaveSlot(g, 0), 1) << c.name;
    const auto before = ReadBytes(g.DataPath("data01.zv1"));
    ASSERT_EQ(before.size(), 848u);
    SaveAs(g, 0, "エオ", 9);
    StderrCapture capture;
    int result;
    {
      auto guard = c.arrange(t.dir);
      result = SaveSlot(g, 0);
    }
    const std::string err = capture.Take();
    fs::permissions(t.dir, fs::perms::owner_all);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(ReadBytes(g.DataPath("data01.zv1")), before) << c.name;
    EXPECT_EQ(Entries(t.dir), std::vector<std::string>{"data01.zv1"}) << c.name;
    EXPECT_NE(err.find("data01.zv1"), std::string::npos) << c.name << ": " << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
  }
}

TEST(SaveFailure, AFolderThatIsAFileFailsWithoutCreatingAnything) {
  TestGame t("save-fail-notdir");
  WriteBytes(t.dir + "/plain", "x");
  std::string why;
  EXPECT_FALSE(WriteFileAtomic(t.dir + "/plain/data01.zv1", {1, 2, 3}, &why));
  EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
  EXPECT_EQ(Entries(t.dir), std::vector<std::string>{"plain"});
}

TEST(SaveFailure, TheSaveScreenSaysSoInsteadOfSaved) {
  LinkedGame lg("save-fail-menu");
  Game& g = lg.t.game;
  g.GameState = StateTitle;
  ShowFrameWindows(g, true);
  g.HeroName = "ケン";
  CopySaveRecord(g, SaveCopy::IntoRecord);
  ASSERT_EQ(SaveSlot(g, 3), 1);
  const auto before = ReadBytes(g.DataPath("data04.zv1"));
  g.LastSlot = 6;
  g.HeroName = "アイ";
  Player pl(lg.t);
  pl.choices = {3, 0};  // DATA 4, はい
  // The window as the failure is told, kept in memory (the size limit would
  // cut a picture file) and written when ZV_FRAMES names a folder.
  Surface told;
  lg.t.platform.onPoll = [&](HeadlessPlatform& p) {
    if (g.Waiting.kind == WaitKind::Message && g.Waiting.keyWait && g.Waiting.text.find("失敗") != std::string::npos)
      told = lg.t.platform.Capture();
    pl.Step(p);
  };
  StderrCapture capture;
  {
    FileSizeLimit full(100);
    EXPECT_EQ(SaveLoadMenu(g, 0), 0);
  }
  const std::string err = capture.Take();
  test::SaveFrame("save_failed", told);
  EXPECT_TRUE(pl.SawMessage("BDATA 4Wのセーブに失敗しました。")) << testing::PrintToString(pl.messages);
  EXPECT_FALSE(pl.SawMessage("BDATA 4Wにセーブしました。"));
  EXPECT_EQ(ReadBytes(g.DataPath("data04.zv1")), before);
  EXPECT_EQ(g.LastSlot, 6) << "the slot does not hold this game, so it is not the last one used";
  EXPECT_NE(err.find("data04.zv1"), std::string::npos) << err;
}

TEST(SaveFailure, TheSettingsFileIsToldOnStderrOnly) {
  TestGame t("save-fail-settings");
  Game& g = t.game;
  g.Settings[setting::MessageSpeed] = kSpeedSlowest;
  ASSERT_EQ(SaveSlot(g, 10), 1);
  const auto before = ReadBytes(g.DataPath("opti.dat"));
  g.Settings[setting::MessageSpeed] = kSpeedFastest;
  StderrCapture capture;
  {
    FileSizeLimit full(5);
    EXPECT_EQ(SaveSlot(g, 10), 0);
  }
  const std::string err = capture.Take();
  EXPECT_EQ(ReadBytes(g.DataPath("opti.dat")), before);
  EXPECT_NE(err.find("opti.dat"), std::string::npos) << err;
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
  // Kept for the end of the game, which tells it where the player looks,
  // until a later write goes through.
  ASSERT_EQ(g.settingsNotSaved.size(), 1u);
  EXPECT_NE(g.settingsNotSaved.begin()->second.find("File too large"), std::string::npos);
  EXPECT_EQ(SaveSlot(g, 10), 1);
  EXPECT_TRUE(g.settingsNotSaved.empty());
}

// Links planted where the temporary file goes: at the name older versions
// used and at the next name this process would pick. The files they point to
// stay untouched; the save goes where it belongs; the links are gone.
TEST(SaveTemporary, PlantedLinksAreNeitherFollowedNorLeft) {
  TestGame t("save-links");
  Game& g = t.game;
  TestGame outside("save-links-target");
  const std::string victim = outside.dir + "/precious";
  WriteBytes(victim, "keep me");
  const std::string slot = g.DataPath("data01.zv1");
  std::vector<std::string> links = {slot + ".tmp"};
  for (int i = 0; i < 200; ++i) links.push_back(TemporaryPrefix(slot) + std::to_string(getpid()) + "." + std::to_string(i));
  for (const auto& l : links) fs::create_symlink(victim, l);
  SaveAs(g, 0, "ケン", 3);
  EXPECT_EQ(SaveSlot(g, 0), 1);
  EXPECT_EQ(ReadBytes(victim), std::vector<uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
  EXPECT_EQ(ReadBytes(slot).size(), 846u);
  EXPECT_EQ(Entries(t.dir), std::vector<std::string>{"data01.zv1"});
  // The settings file goes through the same writer.
  fs::create_symlink(victim, g.DataPath("opti.dat.tmp"));
  EXPECT_EQ(SaveSlot(g, 10), 1);
  EXPECT_EQ(ReadBytes(victim).size(), 7u);
  EXPECT_EQ(ReadBytes(g.DataPath("opti.dat")).size(), 12u);
}

// The id of a process that has ended and been waited for: no process has it
// (until the system hands it out again, long after this test).
pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status;
  waitpid(child, &status, 0);
  return child;
}

TEST(SaveTemporary, LeftOversOfAKilledSaveAreRemovedButFoldersAndOtherFilesAreNot) {
  TestGame t("save-stale");
  Game& g = t.game;
  const std::string slot = g.DataPath("data02.zv1");
  const std::string gone = std::to_string(GonePid());
  WriteBytes(slot + ".tmp", "half");
  WriteBytes(TemporaryPrefix(slot) + gone + ".0", "half a save");
  WriteBytes(g.DataPath("data03.zv1.tmp." + gone + ".0"), "another slot's");
  fs::create_directory(TemporaryPrefix(slot) + "dir");
  WriteBytes(g.DataPath("data02.zv1.bak"), "the player's own");
  SaveAs(g, 1, "ケン", 3);
  EXPECT_EQ(SaveSlot(g, 1), 1);
  EXPECT_EQ(Entries(t.dir), (std::vector<std::string>{"data02.zv1", "data02.zv1.bak", "data02.zv1.tmp.dir",
                                                      "data03.zv1.tmp." + gone + ".0"}));
}

// Two games saving into one folder: a second process is in the middle of
// writing slot 1 (its temporary file made, not yet renamed) while this one
// saves the same slot and the settings. The other's temporary file stays, so
// its save goes through; the slot ends as whichever game renamed last.
TEST(SaveTemporary, AnotherGameSavingAtTheSameTimeKeepsItsFile) {
  TestGame t("save-side-by-side");
  Game& g = t.game;
  const std::string slot = g.DataPath("data01.zv1");
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    close(ready[0]);
    close(go[1]);
    NewFile f;
    const std::string text = "the other game's save";
    const bool opened = f.Open(slot) && f.Write(text.data(), text.size());
    char c = opened ? 1 : 0;
    if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
    std::string why;
    if (!f.Commit(true, &why)) {
      std::fprintf(stderr, "the other game's save failed: %s\n", why.c_str());
      _exit(1);
    }
    _exit(0);
  }
  close(ready[1]);
  close(go[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 1);
  SaveAs(g, 0, "ケン", 3);
  EXPECT_EQ(SaveSlot(g, 0), 1);
  EXPECT_EQ(ReadBytes(slot).size(), 846u);
  const auto entries = Entries(t.dir);
  EXPECT_EQ(entries.size(), 2u) << testing::PrintToString(entries);
  c = 1;
  ASSERT_EQ(write(go[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  close(ready[0]);
  close(go[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other game's save failed";
  EXPECT_EQ(ReadBytes(slot).size(), std::string("the other game's save").size());
  EXPECT_EQ(Entries(t.dir), std::vector<std::string>{"data01.zv1"});
}

// A slot that is a link (into a synced folder, say) is saved through the
// link: the temporary file goes beside the file the link names and replaces
// that one, and the link stays a link. Relative links, chains of links and a
// link to a file not made yet all lead to the same place.
TEST(SaveLinks, ALinkedSlotIsSavedWhereTheLinkLeads) {
  TestGame t("save-linked");
  Game& g = t.game;
  test::ScratchDir synced("save-linked-synced");
  const std::string target = std::string(synced.path()) + "/zorvane-slot1";
  struct Case {
    const char* name;
    std::function<void(const std::string& slot)> link;
  } cases[] = {
      {"absolute link", [&](const std::string& slot) { fs::create_symlink(target, slot); }},
      {"relative link",
       [&](const std::string& slot) { fs::create_symlink(fs::relative(target, t.dir), slot); }},
      {"chain of links",
       [&](const std::string& slot) {
         fs::create_symlink(target, t.dir + "/middle");
         fs::create_symlink("middle", slot);
       }},
  };
  for (const Case& c : cases) {
    for (const bool targetThere : {true, false}) {
      fs::remove(target);
      fs::remove(t.dir + "/middle");
      const std::string slot = g.DataPath("data01.zv1");
      fs::remove(slot);
      if (targetThere) WriteBytes(target, std::string(842, 'o'));
      c.link(slot);
      SaveAs(g, 0, "ケン", 3);
      EXPECT_EQ(SaveSlot(g, 0), 1) << c.name;
      EXPECT_TRUE(fs::is_symlink(slot)) << c.name << ": the link was replaced by a file";
      EXPECT_EQ(ReadBytes(target).size(), 846u) << c.name;
      EXPECT_EQ(Entries(synced.path()), std::vector<std::string>{"zorvane-slot1"}) << c.name;
      g.SaveRecord = SaveSlotFile{};
      LoadSlot(g, 0);
      EXPECT_EQ(g.SaveRecord.Name, "ケン") << c.name;
    }
  }
}

// Files that are not regular files, where a write was asked for: a FIFO, a
// folder and a character device like /dev/full (made in the scratch folder;
// skipped where device files cannot be made). Every writer refuses them
// before writing and leaves them where they are: the slot and the settings,
// a PNG whose encoder deletes its file on an error, and the window settings.
TEST(SaveTargets, FilesThatAreNotRegularAreRefusedAndLeftInPlace) {
  TestGame t("save-special");
  Game& g = t.game;
  std::vector<std::pair<std::string, std::string>> specials;  // kind, path
  ASSERT_EQ(mkfifo((t.dir + "/fifo").c_str(), 0644), 0);
  specials.push_back({"FIFO", t.dir + "/fifo"});
  // Held open here, so that a writer that opened it would not wait for a
  // reader but write into it, and be caught at that.
  const int holder = open((t.dir + "/fifo").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  fs::create_directory(t.dir + "/folder");
  specials.push_back({"folder", t.dir + "/folder"});
  if (mknod((t.dir + "/full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) specials.push_back({"device", t.dir + "/full"});
  else std::printf("no device file can be made here (%s): the device case is skipped\n", std::strerror(errno));
  Surface picture;
  picture.Resize(4, 3, 0x336699);
  for (const auto& [kind, path] : specials) {
    struct stat before;
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    std::string why;
    EXPECT_FALSE(WriteFileAtomic(path, {1, 2, 3}, &why)) << kind;
    EXPECT_NE(why.find("is not a regular file"), std::string::npos) << kind << ": " << why;
    EXPECT_FALSE(SavePng(path, picture)) << kind;
    // Through a link too, as --frame-out /dev/stdout would be.
    const std::string link = t.dir + "/link-to-" + kind;
    fs::create_symlink(path, link);
    EXPECT_FALSE(SavePng(link, picture)) << kind;
    struct stat after;
    ASSERT_EQ(lstat(path.c_str(), &after), 0) << kind << " was removed";
    EXPECT_EQ(after.st_ino, before.st_ino) << kind << " was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode) << kind;
    EXPECT_TRUE(fs::is_symlink(link)) << kind;
  }
  // A slot swapped for a FIFO: the save fails with one line, nothing blocks.
  fs::rename(t.dir + "/fifo", g.DataPath("data02.zv1"));
  SaveAs(g, 1, "ケン", 3);
  StderrCapture capture;
  EXPECT_EQ(SaveSlot(g, 1), 0);
  const std::string err = capture.Take();
  EXPECT_NE(err.find("data02.zv1 is not a regular file"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_fifo(g.DataPath("data02.zv1")));
  close(holder);
}

// An output written over an older one on a full disk: a file-size limit in
// this process, and a real 64 KB tmpfs where one can be mounted. The older
// file stays whole and nothing else is left.
TEST(SaveTargets, AFullDiskLeavesTheOlderOutputWhole) {
  test::ScratchDir dir("output-full");
  Surface big;
  big.Resize(320, 240, 0);
  std::mt19937 noise(7);  // noise does not compress: some 230 KB of PNG
  for (uint32_t& p : big.px) p = noise() & 0xFFFFFF;
  const std::string old = "an older picture";
  {
    const std::string path = std::string(dir.path()) + "/last.png";
    WriteBytes(path, old);
    {
      FileSizeLimit full(1000);
      EXPECT_FALSE(SavePng(path, big));
    }
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>(old.begin(), old.end()));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"last.png"});
  }
  const std::string mnt = std::string(dir.path()) + "/tmpfs";
  fs::create_directory(mnt);
  if (mount("zorvane-test", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
    std::printf("no tmpfs can be mounted here (%s): the real full disk is skipped\n", std::strerror(errno));
    return;
  }
  const std::string path = mnt + "/last.png";
  WriteBytes(path, old);
  EXPECT_FALSE(SavePng(path, big)) << "the picture is larger than the disk";
  const auto kept = ReadBytes(path);
  const auto left = Entries(mnt);
  umount(mnt.c_str());
  EXPECT_EQ(kept, std::vector<uint8_t>(old.begin(), old.end()));
  EXPECT_EQ(left, std::vector<std::string>{"last.png"});
}

// A save killed at any moment leaves the slot whole: the old game or the new
// one. A child process saves two games in turn, over and over, and is killed
// after a random number of finished saves plus a random short while.
// A scratch folder in memory when the machine has one (/dev/shm), so that a
// thousand saves flushed to the disk take no time; removed afterwards.
struct MemoryScratch {
  MemoryScratch(const std::string& name, const std::string& fallback) {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    if (fs::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0) {
      dir = (shm / ("zorvane-test-" + name + "-" + std::to_string(getpid()))).string();
      fs::remove_all(dir, ec);
      if (fs::create_directory(dir, ec)) {
        owned = true;
        return;
      }
    }
    dir = fallback;
  }
  ~MemoryScratch() {
    std::error_code ec;
    if (owned) fs::remove_all(dir, ec);
  }
  std::string dir;
  bool owned = false;
};

TEST(SaveKilled, TheSlotIsAlwaysTheOldOrTheNewGameWhole) {
  TestGame t("save-kill");
  Game& g = t.game;
  MemoryScratch scratch("save-kill", t.dir);
  g.dataDir = scratch.dir;
  const std::string slot = g.DataPath("data01.zv1");
  // Game b has the longer name; saving a over it keeps b's last bytes, as
  // an overwrite in place would (see the slot layout), so the slot is one of
  // exactly two byte strings.
  SaveAs(g, 0, "ア", 3);
  const SaveSlotFile a = g.SaveRecord;
  SaveAs(g, 0, "イイイイイ", 40);
  const SaveSlotFile b = g.SaveRecord;
  ASSERT_EQ(SaveSlot(g, 0), 1);
  const auto bBytes = ReadBytes(slot);
  g.SaveRecord = a;
  ASSERT_EQ(SaveSlot(g, 0), 1);
  const auto aBytes = ReadBytes(slot);
  ASSERT_NE(aBytes, bBytes);

  std::mt19937 rng(2024);
  int trials = 0, midway = 0, aSeen = 0, bSeen = 0;
  for (; trials < 1000; ++trials) {
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(done[0]);
      for (unsigned i = 0;; ++i) {
        g.SaveRecord = i % 2 == 0 ? b : a;
        SaveSlot(g, 0);
        const char c = 1;
        if (write(done[1], &c, 1) != 1) _exit(1);
      }
    }
    close(done[1]);
    // Let a few saves finish (none, one or two), then kill it some time into
    // the next one.
    for (int n = std::uniform_int_distribution<int>(0, 2)(rng); n > 0; --n) {
      char c;
      if (read(done[0], &c, 1) != 1) break;
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 1000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(done[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trials;
    const auto now = ReadBytes(slot);
    if (now == aBytes) ++aSeen;
    else if (now == bBytes) ++bSeen;
    else FAIL() << "trial " << trials << ": the slot is damaged (" << now.size() << " bytes)";
    for (const auto& name : Entries(scratch.dir)) midway += name != "data01.zv1";
  }
  // Whatever was left lying about goes with the next save.
  g.SaveRecord = a;
  EXPECT_EQ(SaveSlot(g, 0), 1);
  EXPECT_EQ(Entries(scratch.dir), std::vector<std::string>{"data01.zv1"});
  RecordProperty("killed_midway", midway);
  std::printf("%d kills: %d left game a, %d game b, %d caught a save midway\n", trials, aSeen, bSeen, midway);
  EXPECT_GT(bSeen, 0) << "no kill came after a finished save";
}

}  // namespace
}  // namespace zv
