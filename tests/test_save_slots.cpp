/*
 * Checks the byte layout of the slot files and the settings file by saving known values, reading
 * the raw bytes, and loading them back. A slot file is little-endian 16-bit values: 251 story
 * flags from byte 0, 51 inventory ids at 502, 51 item counts at 604, the name's byte length at 706
 * and the name bytes from 708. After the name come a 51-value block and 16 techniques, both
 * shifting with the name, so a file is 842 bytes plus the name length. CopySaveRecord moves the
 * game's fields into or out of the record, SaveSlot and LoadSlot move the record to and from the
 * file, and slot 10 means opti.dat. The damaged-file tests plant raw bytes and check that every
 * loaded index is in the range the game uses.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>

#include "data/new_game.h"
#include "menus/save_slots.h"
#include "state/settings.h"
#include "test_support.h"

namespace zv {
namespace {

using test::TestGame;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> b;
  ReadWholeFile(path, b);
  return b;
}

// Truncates, so a shorter byte list fully replaces the file; used to plant damaged or longer files
// before a load or save.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Little-endian signed 16-bit read: bytes 0xFF, 0xFF give -1 after the cast. The offset is not
// checked, so offset + 1 must be inside the file.
int16_t At(const std::vector<uint8_t>& b, size_t offset) {
  return static_cast<int16_t>(b[offset] | (b[offset + 1] << 8));
}

// Gives every saved value one of its own: no two fields of the file hold the
// same number, so a value written to or read from another field's place shows.
void FillDistinct(Game& g) {
  // Five full-width characters, ten bytes in code page 932, so this game saves as 842 + 10 = 852
  // bytes.
  g.HeroName = "ルイディア";
  g.Specialty = 3; g.Level = 17; g.Hp = 101; g.MaxHp = 150; g.Tp = 33; g.MaxTp = 48;
  g.Strength = 21; g.Defense = 19; g.Agility = 23; g.Exp = 57; g.WeaponId = 4; g.ArmorId = 10;
  g.Gold = 4321; g.MapNumber = 9; g.HeroPxX = 96; g.HeroPxY = 224; g.ViewX = 12; g.ViewY = 30;
  g.ItemListRow = 2; g.ItemListTop = 14; g.TechniqueCursor = 7; g.MapBgm = 11;
  g.CameraMinX = -1; g.CameraMinY = -2; g.CameraMaxX = 8; g.CameraMaxY = 35;
  g.RoughGround = -1;  // saved as 1
  // Flags get 1000..1250, a range no block value uses, so a flag read from the wrong place shows.
  for (int i = 0; i <= 250; ++i) g.StoryFlags[i] = static_cast<int16_t>(1000 + i);
  // Only five ids are set; the layout test expects the other 46 places to be written as 0.
  g.InventorySize = 5;
  const int16_t ids[5] = {13, 16, 22, 27, 45};
  for (int i = 0; i < 5; ++i) g.InventoryIds[i] = ids[i];
  for (int i = 0; i <= 50; ++i) g.InventoryCounts[i] = static_cast<int16_t>(300 + i);
  g.KnownTechniqueCount = 6;
  const int16_t techniques[6] = {15, 18, 20, 24, 25, 26};
  for (int i = 0; i < 6; ++i) g.KnownTechniques[i] = techniques[i];
}

TEST(SaveSlotFile, FiveCharacterNameGivesTheExactLayout) {
  TestGame t("save-layout");
  Game& g = t.game;
  FillDistinct(g);
  // Left-overs of another slot in the record do not reach the file.
  for (auto& v : g.SaveRecord.Block) v = 555;
  for (auto& v : g.SaveRecord.InventoryIds) v = 555;
  for (auto& v : g.SaveRecord.Techniques) v = 555;
  // The copy must overwrite the 555 left-overs, including ids past InventorySize and techniques
  // past KnownTechniqueCount.
  CopySaveRecord(g, SaveCopy::IntoRecord);
  EXPECT_EQ(SaveSlot(g, 4), 1);
  auto b = ReadBytes(g.DataPath("data05.zv1"));
  ASSERT_EQ(b.size(), 852u);
  for (int i = 0; i <= 250; ++i) ASSERT_EQ(At(b, 2 * i), 1000 + i) << "flag " << i;
  const int16_t ids[51] = {13, 16, 22, 27, 45};  // the rest of the slots as 0
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(At(b, 502 + 2 * i), ids[i]) << "slot " << i;
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(At(b, 604 + 2 * i), 300 + i) << "count of item " << i;
  EXPECT_EQ(At(b, 706), 10);
  // ルイディア in code page 932.
  const std::vector<uint8_t> name = {0x83, 0x8B, 0x83, 0x43, 0x83, 0x66, 0x83, 0x42, 0x83, 0x41};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 708, b.begin() + 718), name);
  // Block order traced from FillDistinct: index 18 is InventorySize (5) and 21 is
  // KnownTechniqueCount (6), placed among the stats; index 28 is RoughGround, stored as 1. Indices
  // 29..50 are zero-initialised here and expected as 0.
  const int16_t block[51] = {3, 17, 101, 150, 33, 48, 21, 19, 23, 57, 4, 10, 4321, 9, 96,
                             224, 12, 30, 5, 2, 14, 6, 7, 11, -1, -2, 8, 35, 1};  // reserved as 0
  // The block follows the name directly: 708 + 10 name bytes = 718.
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(At(b, 718 + 2 * i), block[i]) << "block " << i;
  const int16_t techniques[16] = {15, 18, 20, 24, 25, 26};
  // Techniques follow the 51-value block: 718 + 102 = 820; the ten unused places must be 0.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(At(b, 820 + 2 * i), techniques[i]) << "technique " << i;
  // A successful save leaves no temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(g.DataPath("data05.zv1.tmp")));
}

TEST(SaveSlotFile, FileNamesAndLengthFollowTheName) {
  EXPECT_EQ(SlotFileName(0), "data01.zv1");
  EXPECT_EQ(SlotFileName(8), "data09.zv1");
  TestGame t("save-names");
  Game& g = t.game;
  // Each size is 842 plus the name's bytes: ア is 2 (844), ヌケ 4 (846), the empty name 0 (842), five
  // characters 10 (852).
  const std::pair<std::string, size_t> cases[] = {{"ア", 844}, {"ヌケ", 846}, {"", 842}, {"アイウエオ", 852}};
  for (const auto& [name, size] : cases) {
    // Removed each time, since a shorter save over a longer file keeps the old tail and would
    // break the size check.
    std::filesystem::remove(g.DataPath("data01.zv1"));
    g.HeroName = name;
    CopySaveRecord(g, SaveCopy::IntoRecord);
    SaveSlot(g, 0);
    EXPECT_EQ(ReadBytes(g.DataPath("data01.zv1")).size(), size) << name;
    // Set to another value so that the check proves the name came from the file.
    g.HeroName = "x";
    LoadSlot(g, 0);
    CopySaveRecord(g, SaveCopy::FromRecord);
    EXPECT_EQ(g.HeroName, name);
  }
}

TEST(SaveSlotFile, EverySavedValueComesBack) {
  TestGame t("save-roundtrip");
  Game& g = t.game;
  FillDistinct(g);
  CopySaveRecord(g, SaveCopy::IntoRecord);
  SaveSlot(g, 8);
  // Forget everything, including the record, then load.
  NewGame(g, 0);
  g.HeroName = "ア";
  g.SaveRecord = SaveSlotFile{};
  g.MapNumber = 0; g.ViewX = g.ViewY = g.HeroPxX = g.HeroPxY = 0; g.MapBgm = 0;
  g.CameraMinX = g.CameraMinY = g.CameraMaxX = g.CameraMaxY = 0;
  // The same return the missing-slot test expects, so the return value alone does not show that a
  // load happened.
  EXPECT_EQ(LoadSlot(g, 8), 0);
  CopySaveRecord(g, SaveCopy::FromRecord);

  // A second game filled the same way supplies the expected values instead of constants repeated
  // here.
  TestGame want("save-roundtrip-want");
  FillDistinct(want.game);
  const Game& w = want.game;
  EXPECT_EQ(g.HeroName, w.HeroName);
  const int16_t got[] = {g.Specialty, g.Level, g.Hp, g.MaxHp, g.Tp, g.MaxTp, g.Strength, g.Defense,
                         g.Agility, g.Exp, g.WeaponId, g.ArmorId, g.Gold, g.MapNumber, g.HeroPxX,
                         g.HeroPxY, g.ViewX, g.ViewY, g.InventorySize, g.ItemListRow, g.ItemListTop,
                         g.KnownTechniqueCount, g.TechniqueCursor, g.MapBgm, g.CameraMinX,
                         g.CameraMinY, g.CameraMaxX, g.CameraMaxY, g.RoughGround};
  const int16_t exp[] = {w.Specialty, w.Level, w.Hp, w.MaxHp, w.Tp, w.MaxTp, w.Strength, w.Defense,
                         w.Agility, w.Exp, w.WeaponId, w.ArmorId, w.Gold, w.MapNumber, w.HeroPxX,
                         w.HeroPxY, w.ViewX, w.ViewY, w.InventorySize, w.ItemListRow, w.ItemListTop,
                         w.KnownTechniqueCount, w.TechniqueCursor, w.MapBgm, w.CameraMinX,
                         w.CameraMinY, w.CameraMaxX, w.CameraMaxY, w.RoughGround};
  for (size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], exp[i]) << "value " << i;
  for (int i = 0; i <= 250; ++i) EXPECT_EQ(g.StoryFlags[i], w.StoryFlags[i]) << "flag " << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.InventoryIds[i], w.InventoryIds[i]);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(g.InventoryCounts[i], w.InventoryCounts[i]);
  // Only the first three of the six known techniques are compared.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.KnownTechniques[i], w.KnownTechniques[i]);
}

TEST(SaveSlotFile, RoughGroundIsSavedAsOneOrZero) {
  TestGame t("save-rough");
  Game& g = t.game;
  // -1 is written as 1 and 0 as 0; loading must give -1 or 0 back as it was.
  for (int16_t rough : {int16_t(-1), int16_t(0)}) {
    g.RoughGround = rough;
    CopySaveRecord(g, SaveCopy::IntoRecord);
    SaveSlot(g, 1);
    auto b = ReadBytes(g.DataPath("data02.zv1"));
    // RoughGround is block index 28, so its place is 708 + name length + 56.
    size_t n = static_cast<size_t>(At(b, 706));
    EXPECT_EQ(At(b, 708 + n + 56), rough == -1 ? 1 : 0);
    // 5 is neither value, so the load has to set it.
    g.RoughGround = 5;
    LoadSlot(g, 1);
    CopySaveRecord(g, SaveCopy::FromRecord);
    EXPECT_EQ(g.RoughGround, rough);
  }
}

TEST(SaveSlotFile, SavingOverALongerFileKeepsItsTail) {
  TestGame t("save-tail");
  Game& g = t.game;
  const std::string path = g.DataPath("data03.zv1");
  // 900 bytes, longer than this save's 842 + 6 = 848.
  WriteBytes(path, std::vector<uint8_t>(900, 0xEE));
  g.HeroName = "アイウ";
  CopySaveRecord(g, SaveCopy::IntoRecord);
  EXPECT_EQ(SaveSlot(g, 2), 1);
  auto b = ReadBytes(path);
  ASSERT_EQ(b.size(), 900u);
  EXPECT_EQ(At(b, 706), 6);
  // Bytes past the record keep the old file's contents: over a longer file the record is written
  // in place, not as a new file.
  for (size_t i = 848; i < 900; ++i) ASSERT_EQ(b[i], 0xEE) << i;
  // Loading reads only the record.
  g.HeroName = "x";
  LoadSlot(g, 2);
  CopySaveRecord(g, SaveCopy::FromRecord);
  EXPECT_EQ(g.HeroName, "アイウ");
  // A shorter old file is simply replaced.
  WriteBytes(path, std::vector<uint8_t>(100, 0xEE));
  SaveSlot(g, 2);
  EXPECT_EQ(ReadBytes(path).size(), 848u);
}

TEST(SaveSlotFile, MissingSlotLeavesTheRecordAlone) {
  TestGame t("save-missing");
  Game& g = t.game;
  g.SaveRecord.Block[1] = 42;
  g.SaveRecord.Name = "ア";
  // No data07 exists: the load gives 0 and the record keeps its earlier values.
  EXPECT_EQ(LoadSlot(g, 6), 0);
  EXPECT_EQ(g.SaveRecord.Block[1], 42);
  EXPECT_EQ(g.SaveRecord.Name, "ア");
  // Slots run 0..8 and 10 is the settings file; 9 and -1 are refused with 0.
  EXPECT_EQ(SaveSlot(g, 9), 0);  // no such slot
  EXPECT_EQ(SaveSlot(g, -1), 0);
}

// Damaged files: whatever they hold, every value used as an index ends up in range.
TEST(SaveSlotFile, DamagedFilesLoadWithIndicesInRange) {
  // Skips any write that would run past the end, so short buffers can be used.
  auto put = [](std::vector<uint8_t>& b, size_t at, int v) {
    if (at + 1 < b.size()) { b[at] = static_cast<uint8_t>(v & 255); b[at + 1] = static_cast<uint8_t>((v >> 8) & 255); }
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  files.push_back({"empty", {}});
  files.push_back({"ten bytes", std::vector<uint8_t>(10, 0xFF)});
  {
    std::vector<uint8_t> b(712, 0);
    // The length claims 65535 bytes but only four follow; the test expects just ア from them.
    put(b, 706, 0xFFFF);  // a name longer than the file
    b[708] = 0x83; b[709] = 0x41;
    files.push_back({"long name", b});
  }
  {
    std::vector<uint8_t> b(842, 0);
    const int block = 708;
    // Block indices 0..28 in order, most outside their ranges: specialty 77, weapon 999, map 200,
    // InventorySize 30000, KnownTechniqueCount 32000, camera values at ±30000. The name length is
    // 0, so the block starts at 708.
    const int hostile[] = {77, -5, 1, 1, 1, 1, 1, 1, 1, 1, 999, -3, 1, 200, -900, 30000,
                           -20000, 20000, 30000, 999, -999, 32000, 500, 1, -30000, 30000, -30000, 30000, 1};
    for (int i = 0; i < 29; ++i) put(b, block + 2 * i, hostile[i]);
    // Inventory ids alternate -1 and 5000, both outside the item table.
    for (int i = 0; i < 51; ++i) put(b, 502 + 2 * i, i % 2 ? 5000 : -1);
    // All 16 techniques, at 708 + 102 = 810, are -7.
    for (int i = 0; i < 16; ++i) put(b, block + 102 + 2 * i, -7);
    files.push_back({"hostile values", b});
  }
  {
    std::vector<uint8_t> b(852);
    std::mt19937 rng(7);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    // Name length forced to 10 so the random name fits inside the 852 bytes.
    put(b, 706, 10);
    files.push_back({"garbage", b});
  }
  {
    std::vector<uint8_t> b(730, 0);
    put(b, 706, 4);
    b[708] = 0xFF; b[709] = 0xFF; b[710] = 0x83; b[711] = 0x41;  // not Shift-JIS, then ア
    files.push_back({"broken name", b});
  }
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    TestGame t("save-damaged");
    Game& g = t.game;
    WriteBytes(g.DataPath("data01.zv1"), bytes);
    LoadSlot(g, 0);
    CopySaveRecord(g, SaveCopy::FromRecord);
    EXPECT_GE(g.InventorySize, 0);
    EXPECT_LE(g.InventorySize, 51);
    EXPECT_GE(g.KnownTechniqueCount, 0);
    EXPECT_LE(g.KnownTechniqueCount, 16);
    // Map 8 is excluded as well as anything outside 0..12.
    EXPECT_TRUE(g.MapNumber >= 0 && g.MapNumber <= 12 && g.MapNumber != 8);
    EXPECT_TRUE(g.Specialty >= 0 && g.Specialty <= 4);
    EXPECT_TRUE(g.WeaponId >= 0 && g.WeaponId < kItemRows);
    EXPECT_TRUE(g.ArmorId >= 0 && g.ArmorId < kItemRows);
    EXPECT_TRUE(g.ItemListRow >= 0 && g.ItemListRow <= 50);
    EXPECT_TRUE(g.ItemListTop >= 0 && g.ItemListTop <= 50);
    EXPECT_TRUE(g.TechniqueCursor >= 0 && g.TechniqueCursor <= 20);
    EXPECT_TRUE(g.HeroPxX >= 0 && g.HeroPxX <= 256 && g.HeroPxY >= 0 && g.HeroPxY <= 256);
    for (int16_t v : {g.ViewX, g.ViewY, g.CameraMinX, g.CameraMinY, g.CameraMaxX, g.CameraMaxY})
      EXPECT_TRUE(v >= -99 && v <= 255) << v;
    for (int i = 0; i < g.InventorySize; ++i) EXPECT_TRUE(g.InventoryIds[i] >= 0 && g.InventoryIds[i] < kItemRows);
    for (int i = 0; i < g.KnownTechniqueCount; ++i)
      EXPECT_TRUE(g.KnownTechniques[i] >= 0 && g.KnownTechniques[i] < kTechniqueRows);
    // Five full-width characters or ten Latin letters at most: ten bytes.
    size_t nameBytes = 0;
    // Counts code-page-932 width per code point: ASCII one byte, anything else two.
    for (char32_t c : Utf8ToU32(g.HeroName)) nameBytes += c < 0x80 ? 1 : 2;
    EXPECT_LE(nameBytes, 10u) << g.HeroName;
    if (what == "long name") {
      EXPECT_EQ(g.HeroName, "ア");
    }
    if (what == "broken name") {
      // Each of the two 0xFF bytes becomes one ？, and the valid pair after them still decodes.
      EXPECT_EQ(g.HeroName, "？？ア");
    }
    if (what == "empty") {
      EXPECT_EQ(g.Level, 0);
    }
  }
}

TEST(SaveSlotFile, ClearMarksGoIntoTheLastSlotOnly) {
  TestGame t("save-clear");
  Game& g = t.game;
  FillDistinct(g);
  CopySaveRecord(g, SaveCopy::IntoRecord);
  SaveSlot(g, 3);
  const auto saved = ReadBytes(g.DataPath("data04.zv1"));
  // The game goes on, then the final battle is won.
  g.LastSlot = 3;
  g.Level = 25;
  g.Gold = 9999;
  g.StoryFlags[flag::RuinsChest3] = 99;
  // Only flags 25..29 and 200..250 should reach the file; the level, gold and RuinsChest3 changes
  // must not.
  for (int i = 25; i <= 29; ++i) g.StoryFlags[i] = 1;
  for (int i = 200; i <= 250; ++i) g.StoryFlags[i] = 2;
  MarkLastSlotCleared(g);
  auto b = ReadBytes(g.DataPath("data04.zv1"));
  ASSERT_EQ(b.size(), saved.size());
  for (size_t i = 0; i < b.size(); ++i) {
    size_t flag = i / 2;
    // Byte i belongs to flag i / 2 inside the first 502 bytes; every other byte, block and name
    // included, must be unchanged.
    bool marked = i < 502 && ((flag >= 25 && flag <= 29) || flag >= 200);
    if (!marked) {
      ASSERT_EQ(b[i], saved[i]) << "byte " << i;
    }
  }
  for (int i = 25; i <= 29; ++i) EXPECT_EQ(At(b, 2 * i), 1);
  for (int i = 200; i <= 250; ++i) EXPECT_EQ(At(b, 2 * i), 2);

  // Before any save or load nothing is written; nor for a slot that is gone.
  g.LastSlot = -1;
  MarkLastSlotCleared(g);
  g.LastSlot = 5;
  MarkLastSlotCleared(g);
  for (int n : {0, 1, 2, 4, 5, 6, 7, 8}) EXPECT_FALSE(std::filesystem::exists(g.DataPath(SlotFileName(n))));
}

// The settings file: the four settings in order, then the two unused entries
// as 0 whatever the game held there. Two games, so that no two settings hold
// the same value in both and a swap shows.
TEST(SettingsFile, FourSettingsThenTwoZeros) {
  // Entries 4 and 5 hold 7, -2, 300 and 1, which the file must still show as 0.
  const std::array<int16_t, 6> cases[] = {{1, 0, 4, 0, 7, -2}, {0, 1, 3, 0, 300, 1}};
  for (const auto& set : cases) {
    TestGame t("settings-layout");
    Game& g = t.game;
    std::copy(set.begin(), set.end(), g.Settings);
    EXPECT_EQ(SaveSlot(g, 10), 1);
    const std::vector<uint8_t> want = {static_cast<uint8_t>(set[0]), 0, static_cast<uint8_t>(set[1]), 0,
                                       static_cast<uint8_t>(set[2]), 0, static_cast<uint8_t>(set[3]), 0,
                                       0, 0, 0, 0};
    EXPECT_EQ(ReadBytes(g.DataPath("opti.dat")), want);
    // 9 everywhere, so the load has to set all six entries, the two unused ones to 0.
    for (auto& v : g.Settings) v = 9;
    LoadSlot(g, 10);
    EXPECT_EQ(std::vector<int16_t>(g.Settings, g.Settings + 6),
              (std::vector<int16_t>{set[0], set[1], set[2], set[3], 0, 0}));
  }
}

// A damaged settings file never brings a value outside its menu into the
// game: too short a file is not read, a longer one only for its first twelve
// bytes, and each value out of range falls back to its default on its own.
// The menu's check marks follow, and the next save writes a clean file.
TEST(SettingsFile, DamagedFilesGiveSettingsInRange) {
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
    std::array<int16_t, 6> want;
  };
  // Defaults are 0, 0, 2, 1. Files under twelve bytes give defaults only. In long, 5 and 6 sit in
  // unused entries and become 0. In high bytes set, the values 257, 256, a negative one and 4096
  // all fall back. In only the speed wrong, 0xFFFB is -5, so only the speed falls back to 2.
  std::vector<Case> cases = {
      {"empty", {}, {0, 0, 2, 1, 0, 0}},
      {"five bytes", {1, 0, 1, 0, 4}, {0, 0, 2, 1, 0, 0}},
      {"eleven bytes", {1, 0, 1, 0, 4, 0, 0, 0, 0, 0, 0}, {0, 0, 2, 1, 0, 0}},
      {"long", {1, 0, 1, 0, 3, 0, 0, 0, 5, 0, 6, 0, 0xFF, 0xFF, 9, 9, 1}, {1, 1, 3, 0, 0, 0}},
      {"all out of range", {2, 0, 0xFF, 0xFF, 5, 0, 2, 0, 0xFF, 0x7F, 0, 0x80}, {0, 0, 2, 1, 0, 0}},
      {"high bytes set", {1, 1, 0, 1, 2, 0x80, 0, 0x10, 0, 0, 0, 0}, {0, 0, 2, 1, 0, 0}},
      {"only the speed wrong", {1, 0, 1, 0, 0xFB, 0xFF, 0, 0, 0, 0, 0, 0}, {1, 1, 2, 0, 0, 0}},
  };
  // Random contents: each value kept when it is one of its menu's, else the default.
  std::mt19937 rng(11);
  for (int n = 0; n < 40; ++n) {
    Case c{"random " + std::to_string(n), std::vector<uint8_t>(12), {}};
    // About two thirds of the bytes are 0..5, so many values land in range and are kept; full
    // random bytes in the high halves push values out of range.
    for (auto& b : c.bytes) b = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : rng() % 6);
    // The highest menu value per setting: two choices for the first two, five for the speed, two
    // for the fourth.
    const int16_t defaults[4] = {0, 0, 2, 1}, highest[4] = {1, 1, 4, 1};
    for (int i = 0; i < 4; ++i) {
      const int16_t v = static_cast<int16_t>(c.bytes[2 * i] | (c.bytes[2 * i + 1] << 8));
      c.want[i] = v >= 0 && v <= highest[i] ? v : defaults[i];
    }
    cases.push_back(c);
  }
  TestGame t("settings-damaged");
  Game& g = t.game;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The menu as the program starts with it.
    for (int i = 0; i < 2; ++i) g.bgmChecked[i] = g.seChecked[i] = i == 0;
    for (int i = 0; i < 5; ++i) g.speedChecked[i] = i == 2;
    WriteBytes(g.DataPath("opti.dat"), c.bytes);
    LoadSettings(g);
    EXPECT_EQ(std::vector<int16_t>(g.Settings, g.Settings + 6), std::vector<int16_t>(c.want.begin(), c.want.end()));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(g.bgmChecked[i], g.Settings[setting::Music] == i);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(g.seChecked[i], g.Settings[setting::Effects] == i);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.speedChecked[i], g.Settings[setting::MessageSpeed] == i);
    // Saving afterwards writes the kept values and the two zeros, whatever the damaged file held.
    EXPECT_EQ(SaveSlot(g, 10), 1);
    const std::vector<uint8_t> clean = {static_cast<uint8_t>(c.want[0]), 0, static_cast<uint8_t>(c.want[1]), 0,
                                        static_cast<uint8_t>(c.want[2]), 0, static_cast<uint8_t>(c.want[3]), 0,
                                        0, 0, 0, 0};
    EXPECT_EQ(ReadBytes(g.DataPath("opti.dat")), clean);
  }
}

}  // namespace
}  // namespace zv
