// Save slot files: any bytes read as a slot must give a record that copies
// into the game with every index in range, and that writes and reads back
// unchanged.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_game.h"
#include "menus/save_slots.h"
#include "state/story_flags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  SaveSlotFile r = ParseSlotBytes(data, size);
  // What the reader makes of a file, the writer stores and the reader gets back.
  const std::vector<uint8_t> bytes = SlotFileBytes(r);
  SaveSlotFile back = ParseSlotBytes(bytes.data(), bytes.size());
  if (back.Name != r.Name || std::memcmp(back.Block, r.Block, sizeof r.Block) != 0 ||
      std::memcmp(back.StoryFlags, r.StoryFlags, sizeof r.StoryFlags) != 0 ||
      std::memcmp(back.InventoryIds, r.InventoryIds, sizeof r.InventoryIds) != 0 ||
      std::memcmp(back.InventoryCounts, r.InventoryCounts, sizeof r.InventoryCounts) != 0 ||
      std::memcmp(back.Techniques, r.Techniques, sizeof r.Techniques) != 0)
    __builtin_trap();
  Game& g = fuzz::SharedGame();
  g.SaveRecord = r;
  CopySaveRecord(g, SaveCopy::FromRecord);
  if (g.InventorySize < 0 || g.InventorySize > 51 || g.KnownTechniqueCount < 0 || g.KnownTechniqueCount > 16 ||
      g.MapNumber < 0 || g.MapNumber > 12)
    __builtin_trap();
  (void)SlotPlaceLabel(r.Block[13], r.Block[16]);
  (void)SlotNumberColour(r.StoryFlags[flag::ClearCount]);
  CopySaveRecord(g, SaveCopy::IntoRecord);
  return 0;
}
