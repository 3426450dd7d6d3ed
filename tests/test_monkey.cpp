// Random play from the logo on, on the virtual clock: random keys, menu bar
// commands, F2, and saving and loading into scratch slots. Whatever the player
// does, the game must not crash, must keep coming back to a point where it
// waits for the player, and every slot it writes must load again.
// ZV_SOAK_MINUTES sets the virtual minutes played in all (a short run by
// default; an hour for a soak).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/read_file.h"
#include "map/load_map.h"
#include "menus/save_slots.h"
#include "state/choice_ids.h"
#include "test_support.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::TestGame;

// Links the real data into the scratch folder, leaving saves and settings
// out, so random saving never writes into the shared data folder.
void LinkRealData(const TestGame& t) {
  for (const auto& e : fs::directory_iterator(ZV_TEST_DATA_DIR)) {
    std::string file = e.path().filename().string();
    if (file.ends_with(".zv1") || file.ends_with(".tmp") || file == "opti.dat") continue;
    std::error_code ec;
    fs::create_symlink(e.path(), fs::path(t.dir) / file, ec);
  }
}

// A slot saved on the overworld, where saving is allowed anywhere, so a
// load from the title puts the monkey where it can save again.
void WriteFieldSlot(const TestGame& t, int slot) {
  TestGame maker("monkey-maker");
  Game& g = maker.game;
  maker.StartUp();
  g.HeroName = slot == 0 ? "ルイディア" : "ゾル";
  g.Specialty = static_cast<int16_t>(1 + slot % 3);
  g.MaxHp = g.Hp = 60;
  g.MaxTp = g.Tp = 20;
  g.Level = 3;
  g.Strength = g.Defense = g.Agility = 10;
  g.Gold = 300;
  g.MapNumber = 0;
  g.ViewX = 35;
  g.ViewY = 1;
  g.HeroPxX = g.HeroPxY = 128;
  g.CameraMinX = g.CameraMinY = -99;
  g.CameraMaxX = g.CameraMaxY = 100;
  g.MapBgm = 1;
  g.StoryFlags[flag::CastleChest1] = 1;
  CopySaveRecord(g, SaveCopy::IntoRecord);
  const std::vector<uint8_t> b = SlotFileBytes(g.SaveRecord);
  std::ofstream(t.game.SavePath(SlotFileName(slot)), std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
  std::error_code ec;
  fs::remove_all(maker.dir, ec);
}

// What a slot must be for the game to load it: the whole layout, a name the
// name entry could make, and a record that copies in and loads its map.
std::string SlotProblem(const std::string& path) {
  std::vector<uint8_t> b;
  if (ReadRegularFile(path, kMaxSlotFileBytes, b) != ReadStatus::Ok) return "cannot be read";
  if (b.size() < 842) return "is cut short at " + std::to_string(b.size()) + " bytes";
  const size_t n = b[706] | (b[707] << 8);
  if (n > 10 || b.size() < 842 + n) return "has a name of " + std::to_string(n) + " bytes";
  SaveSlotFile r = ParseSlotBytes(b.data(), b.size());
  TestGame check("monkey-check");
  check.StartUp();
  check.game.SaveRecord = r;
  CopySaveRecord(check.game, SaveCopy::FromRecord);
  if (check.game.MapNumber != r.Block[13]) return "names map " + std::to_string(r.Block[13]);
  int16_t map = check.game.MapNumber;
  LoadMap(check.game, map);
  std::error_code ec;
  fs::remove_all(check.dir, ec);
  return "";
}

int SoakMinutes() {
  const char* env = std::getenv("ZV_SOAK_MINUTES");
  int m = env ? std::atoi(env) : 0;
  return m > 0 ? m : 12;
}

// Plays for `minutes` of virtual time; input is chosen at each poll from
// what the game waits for, by a small generator of the test's own.
struct Monkey {
  Monkey(TestGame& t, uint32_t seed) : t(t), state(seed * 2654435761u + 1) {}

  uint32_t Next(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
  void Press(HeadlessPlatform& p, int key) {
    p.Push({EventType::KeyDown, key});
    p.KeyAt(p.Millis() + 40 + Next(200), key, false);
  }

  // Ready: the game waits for the player (a key, a choice, walking).
  static bool Ready(const WaitInfo& w) {
    switch (w.kind) {
      case WaitKind::Message: case WaitKind::Scene: return w.keyWait;
      case WaitKind::Choice: case WaitKind::ItemList: case WaitKind::Field: case WaitKind::Other: return true;
      default: return false;
    }
  }

  void OnPoll(HeadlessPlatform& p) {
    const Game& g = t.game;
    const uint32_t now = p.Millis();
    if (Ready(g.Waiting)) lastReady = now;
    if (now - lastReady > kStuckMs && stuckAt == 0) {
      stuckAt = now;
      where = "GameState " + std::to_string(g.GameState) + ", waiting kind " +
              std::to_string(static_cast<int>(g.Waiting.kind)) + " \"" + g.Waiting.text + "\"";
      p.CloseAt(now);
      return;
    }
    if (now < nextAction) return;
    nextAction = now + 60 + Next(240);
    const WaitInfo& w = g.Waiting;
    // Steering towards saving and loading, then random keys.
    if (w.kind == WaitKind::Other && w.text == "title" && goalRow < 0) goalRow = Next(3) == 0 ? 0 : 1;
    if (w.kind == WaitKind::Choice && w.menuId == choice::FieldCommands && goalRow < 0 && Next(3) == 0)
      goalRow = 3 + Next(2);
    // Scratch slots 1-4.
    if (w.kind == WaitKind::Choice && w.menuId == choice::SaveSlots && goalRow < 0) goalRow = Next(4);
    if (w.kind == WaitKind::Choice && w.menuId == choice::YesNo) ++confirms;
    if (g.LastSlot != lastSlot) ++slotUses, lastSlot = g.LastSlot;
    if (goalRow >= 0 && (w.kind == WaitKind::Choice || w.kind == WaitKind::Other)) {
      if (w.row != goalRow) {
        Press(p, w.row < goalRow ? VK_DOWN : VK_UP);
      } else {
        Press(p, VK_Z);
        goalRow = -1;
      }
      return;
    }
    goalRow = -1;
    const uint32_t r = Next(100);
    if (r < 2) {
      // Any command of the menu bar a player sees, but quitting.
      static const int commands[] = {CMD_BGM_ON, CMD_BGM_OFF, CMD_SE_ON, CMD_SE_OFF, CMD_SPEED0, CMD_SPEED1,
                                     CMD_SPEED2, CMD_SPEED3, CMD_SPEED4, CMD_SCREEN_MODE};
      p.Push({EventType::Menu, commands[Next(10)]});
    } else if (r < 3) {
      Press(p, VK_F2);
    } else {
      static const int keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_Z, VK_Z, VK_Z, VK_X};
      Press(p, keys[Next(8)]);
    }
  }

  static constexpr uint32_t kStuckMs = 10 * 60 * 1000;
  TestGame& t;
  uint32_t state;
  uint32_t nextAction = 0, lastReady = 0, stuckAt = 0;
  int goalRow = -1;
  int confirms = 0, slotUses = 0, lastSlot = -1;
  std::string where;
};

TEST(Monkey, RandomPlayNeverCrashesHangsOrBreaksASlot) {
  const int minutes = SoakMinutes();
  const int runs = 3;
  for (uint32_t seed = 1; seed <= runs; ++seed) {
    TestGame t("monkey" + std::to_string(seed));
    LinkRealData(t);
    WriteFieldSlot(t, 0);
    WriteFieldSlot(t, 1);
    Monkey m(t, seed);
    t.platform.onPoll = [&m](HeadlessPlatform& p) { m.OnPoll(p); };
    const uint32_t deadline = static_cast<uint32_t>(minutes) * 60000u / runs;
    t.platform.SetDeadline(deadline);
    StartOptions opt;
    opt.seed = static_cast<int>(seed);
    EXPECT_EQ(GameMain(t.game, opt), 0);
    EXPECT_EQ(m.stuckAt, 0u) << "seed " << seed << ": no wait for the player for " << m.kStuckMs / 60000
                             << " virtual minutes, at " << m.stuckAt << " ms: " << m.where;
    // The run ended by the close box at the deadline, not earlier by a fault.
    EXPECT_GE(t.platform.Millis(), deadline) << "seed " << seed;
    for (int slot = 0; slot < 9; ++slot) {
      const std::string path = t.game.SavePath(SlotFileName(slot));
      if (!fs::exists(path)) continue;
      EXPECT_EQ(SlotProblem(path), "") << "seed " << seed << ": slot " << slot + 1;
    }
    std::printf("[ monkey   ] seed %u: %u virtual s, %d confirmations asked, %d saves or loads\n", seed,
                t.platform.Millis() / 1000, m.confirms, m.slotUses);
    std::error_code ec;
    fs::remove_all(t.dir, ec);
  }
}

}  // namespace
}  // namespace zv
