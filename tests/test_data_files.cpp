// A broken installation is told plainly: each missing or wrong data file is
// named once, at start-up or when first needed, and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "map/load_map.h"
#include "shell/data_files.h"
#include "test_support.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::TestGame;

// The game's real data, linked file by file into a scratch folder (removed
// at the end) so single files can be taken away or replaced.
struct BrokenData {
  // The scratch folder mirrors the real data tree. Folders are created for real and files are
  // linked, so one entry can be taken away without touching the installed data. Files ending in
  // .zv1 or .tmp and opti.dat are left out.
  explicit BrokenData(const std::string& name) : t(name) {
    for (const auto& e : fs::recursive_directory_iterator(ZV_TEST_DATA_DIR)) {
      fs::path rel = fs::relative(e.path(), ZV_TEST_DATA_DIR);
      std::string file = rel.string();
      if (file.ends_with(".zv1") || file == "opti.dat" || file.ends_with(".tmp")) continue;
      if (e.is_directory()) fs::create_directories(fs::path(t.dir) / rel);
      else fs::create_symlink(e.path(), fs::path(t.dir) / rel);
    }
  }
  // The error_code overload keeps remove_all from throwing inside a destructor.
  ~BrokenData() {
    std::error_code ec;
    fs::remove_all(t.dir, ec);
  }
  std::string Path(const std::string& file) const { return t.game.DataPath(file); }
  void Remove(const std::string& file) { fs::remove(Path(file)); }
  // The link is removed first so the write makes a new file in the scratch folder instead of
  // writing through the link into the real data.
  void Replace(const std::string& file, const std::string& bytes) {
    Remove(file);
    std::ofstream(Path(file), std::ios::binary) << bytes;
  }
  // For the same reason the link goes first, and copy_file then makes a real file in its place.
  void ReplaceWithCopyOf(const std::string& file, const std::string& other) {
    Remove(file);
    fs::copy_file(fs::path(ZV_TEST_DATA_DIR) / other, Path(file));
  }
  // Counts the told lines that contain part. The tests expect 1 to show that a problem is named
  // exactly once.
  int Told(const std::string& part) const {
    int n = 0;
    for (const std::string& line : t.game.told) n += line.find(part) != std::string::npos;
    return n;
  }
  TestGame t;
};

TEST(DataFiles, AWholeInstallationTellsNothing) {
  BrokenData d("data-whole");
  d.t.StartUp();
  for (int map : {0, 1, 2, 6, 9, 10, 12}) LoadMap(d.t.game, map);
  // gtest evaluates the streamed message only on failure, so front() is called only when told is
  // not empty.
  EXPECT_TRUE(d.t.game.told.empty()) << d.t.game.told.front();
  EXPECT_EQ(d.t.game.missingPictures, 0);
  EXPECT_FALSE(DataFolderIsEmpty(d.t.dir));
}

TEST(DataFiles, EachMissingOrWrongFileIsNamedOnceWithWhatHappens) {
  BrokenData d("data-broken");
  d.Remove("gfx/pl05.png");
  d.ReplaceWithCopyOf("gfx/en03.png", "gfx/en01.png");
  d.Replace("gfx/hai1.png", "");
  // A 1000-byte map is far short of the 65536 bytes of a 256 x 256 map.
  d.Replace("town.map", std::string(1000, '\x05'));
  d.Remove("cave.map");
  d.Remove("bg03.mid");
  d.Replace("bg04.mid", "MTh");
  d.Replace("s05.wav", "");
  // The string is built with a length of 16 because the header holds zero bytes, which would
  // otherwise end it early.
  d.Replace("s06.wav", std::string("RIFF\x10\0\0\0JUNKfmt ", 16));
  d.t.StartUp();
  // Map 2 is loaded twice; the second load must add no line.
  for (int map : {2, 3, 6, 2, 7}) LoadMap(d.t.game, map);  // reloads tell nothing new
  struct Want { const char* part; };
  const Want wants[] = {
      {"the picture PATH/gfx/pl05.png is missing; it is drawn blank"},
      {"the picture PATH/gfx/en03.png is 150 x 144 pixels, not 100 x 101; it is drawn blank"},
      {"the picture PATH/gfx/hai1.png is empty; it is drawn blank"},
      {"the map file PATH/town.map is 1000 bytes long, not 65536; its maps show as empty ground"},
      {"the map file PATH/cave.map is missing; its maps show as empty ground"},
      {"the music file PATH/bg03.mid is missing; that piece is silent"},
      {"the music file PATH/bg04.mid is cut short; that piece is silent"},
      {"the sound file PATH/s05.wav is empty; that effect is silent"},
      {"the sound file PATH/s06.wav is damaged; that effect is silent"},
  };
  for (const Want& w : wants) {
    std::string part = w.part;
    // PATH stands for the scratch folder, so the expected text names the files where the game
    // looked for them.
    part.replace(part.find("PATH"), 4, d.t.dir);
    EXPECT_EQ(d.Told(part), 1) << part;
  }
  // The total must match the list, so no problem may be told in any other words as well.
  EXPECT_EQ(d.t.game.told.size(), std::size(wants));
  EXPECT_EQ(d.t.game.missingPictures, 3);
  // The game goes on: the short map keeps its bytes and blocks the rest.
  LoadMap(d.t.game, 2);
  // The first 1000 bytes are kept, so cell (0, 0) reads 5. Cell (255, 255) lies past them and
  // reads 99, the filler that blocks the rest.
  EXPECT_EQ(d.t.game.Tile(0, 0), 5);
  EXPECT_EQ(d.t.game.Tile(255, 255), 99);
}

// With no audio the missing music is not named. A missing picture folder is told in a single line,
// not once per picture.
TEST(DataFiles, SilentPlayNamesNoMusicAndNoPictureFolderIsOneLine) {
  BrokenData d("data-silent");
  d.Remove("bg03.mid");
  fs::remove_all(d.Path("gfx"));
  StartOptions opt;
  opt.noAudio = true;
  d.t.StartUp(opt);
  ASSERT_EQ(d.t.game.told.size(), 1u) << d.t.game.told.back();
  EXPECT_EQ(d.t.game.told[0], "the picture folder " + d.Path("gfx") +
                                  " is missing; every picture is drawn blank (reinstall the game's data, or point "
                                  "--data-dir at it)");
  EXPECT_GT(d.t.game.missingPictures, 100);
}

TEST(DataFiles, AnEmptyFolderIsToldFromAnInstalledOne) {
  TestGame empty("data-empty");
  EXPECT_TRUE(DataFolderIsEmpty(empty.dir));
  // A path that does not exist counts as empty, the same as a folder with nothing in it.
  EXPECT_TRUE(DataFolderIsEmpty(empty.dir + "/not-there"));
  EXPECT_FALSE(DataFolderIsEmpty(ZV_TEST_DATA_DIR));
  std::error_code ec;
  fs::remove_all(empty.dir, ec);
}

}  // namespace
}  // namespace zv
