/*
 * Sets every starting value in Game for one of three starts, in numbered steps. It clears the
 * story flags and lists, resets money and counters, gives the hero's numbers by mode and
 * specialty, places the view, hands out the starting items, and applies any secret name. It then
 * rolls the flask drinks with the game's one generator and puts field motion at rest. The clearing
 * step keeps two flag ranges in mode 1 and 2, so the order of the flag numbers matters.
 */
#include "data/new_game.h"

#include "data/random.h"
#include "state/direction.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

bool IsSecretName(const Game& g, const std::string& name, std::string_view ja) {
  // The Japanese spelling always matches; the translated spelling is checked only while another
  // language is being played.
  return name == ja || (!Japanese(g) && name == Tr(g, "name.secret", ja));
}

void NewGame(Game& g, int mode) {
  // 1. Story flags and lists.
  if (mode == 0) {
    for (auto& f : g.StoryFlags) f = 0;
    for (int i = 0; i <= 50; ++i) g.InventoryIds[i] = g.InventoryCounts[i] = 0;
    for (int i = 0; i <= 10; ++i) g.KnownTechniques[i] = 0;
    // Mode 0 starts with one warp destination, the castle.
    g.StoryFlags[flag::WarpCount] = 1;
    g.StoryFlags[flag::WarpDestination(0)] = flag::CastleDestination;
  } else {
    // The cleared-game marks and the bestiary's marks survive.
    for (int i = 0; i < flag::ClearedWithSword; ++i) g.StoryFlags[i] = 0;
    // Flags from ClearedWithSword up to EndingReached, and from BestiaryMark(1) on, are left
    // untouched.
    for (int i = flag::EndingReached; i < flag::BestiaryMark(1); ++i) g.StoryFlags[i] = 0;
    if (mode == 1) {
      g.StoryFlags[flag::WarpCount] = 1;
      g.StoryFlags[flag::WarpDestination(0)] = flag::CastleDestination;
    } else {
      // The princess walks out of her cell: the beast long fallen, the door
      // and the ruins' water already behind her, in quick mode.
      g.StoryFlags[flag::Mina] = 1;
      g.StoryFlags[flag::BeastFallen] = flag::beast::PrincessTaken;
      g.StoryFlags[flag::PrincessRescued] = 1;
      g.StoryFlags[flag::TalkingDoorBeaten] = 1;
      g.StoryFlags[flag::WayAcrossFrozen] = 1;
      g.StoryFlags[flag::QuickMode] = flag::mode::Quick;
    }
    g.OnMagicCircle = 0;
    for (int i = 0; i <= 30; ++i) g.InventoryIds[i] = g.InventoryCounts[i] = 0;
    for (int i = 0; i <= 10; ++i) g.KnownTechniques[i] = 0;
  }
  // 2.
  g.HeroPxX = 160;
  g.HeroPxY = 160;
  g.Gold = 0;
  g.KnownTechniqueCount = 0;
  g.TechniqueCursor = 0;
  g.ItemListTop = 0;
  g.ItemListRow = 0;
  g.InventorySize = 0;
  g.Level = 1;
  // 3. The hero's numbers.
  if (mode == 0 || mode == 1) {
    g.Hp = g.MaxHp = 14;
    // Specialties 1 to 3 each start with their own TP and one technique. Any other specialty
    // leaves Tp, and so MaxTp, as it was, with no technique known.
    switch (g.Specialty) {
      case 1: g.Tp = 3; g.KnownTechniques[0] = 1; g.KnownTechniqueCount = 1; break;
      case 2: g.Tp = 7; g.KnownTechniques[0] = 7; g.KnownTechniqueCount = 1; break;
      case 3: g.Tp = 4; g.KnownTechniques[0] = 12; g.KnownTechniqueCount = 1; break;
      default: break;
    }
    g.Strength = 3;
    g.MaxTp = g.Tp;
    g.Defense = 3;
    g.Agility = 3;
    g.Exp = 12;
    g.WeaponId = 1;
    g.ArmorId = 7;
  } else {
    // The princess start fixes specialty 4 and knows techniques 7 and 12.
    g.Hp = g.MaxHp = 65;
    g.Tp = g.MaxTp = 10;
    g.KnownTechniques[0] = 7;
    g.KnownTechniques[1] = 12;
    g.KnownTechniqueCount = 2;
    g.Exp = 12;
    g.Specialty = 4;
    g.Strength = 2;
    g.Defense = 6;
    g.Agility = 7;
    g.WeaponId = 1;
    g.ArmorId = 7;
  }
  // 4.
  g.ViewX = -1;
  g.ViewY = 35;
  // 5. Starting items, money and the secret names.
  if (mode == 0 || mode == 1) {
    // Slots hold item numbers, while counts are indexed by the item number itself: slot 0 holds
    // item 13, and count[13] is 3.
    g.InventoryIds[0] = 13; g.InventoryCounts[13] = 3;
    g.InventoryIds[1] = 16; g.InventoryCounts[16] = 2;
    g.InventoryIds[2] = 30; g.InventoryCounts[30] = 1;
    g.InventorySize = 3;
    g.Gold = 30;
    const std::string n = g.HeroName;
    const std::string plain = Tr(g, "name.hero", "ルイディア");
    // Each secret name resets the hero to the plain name and changes one thing: gold, weapon and
    // armour, armour with a swapped third slot, or quick mode.
    if (IsSecretName(g, n, "ホセムレト")) {
      g.HeroName = plain;
      g.Gold = 9999;
    } else if (IsSecretName(g, n, "ケワヌテピ")) {
      g.HeroName = plain;
      g.WeaponId = 5;
      g.ArmorId = 11;
    } else if (IsSecretName(g, n, "ユソエチハ")) {
      g.HeroName = plain;
      g.ArmorId = 29;
      // Item 7 takes item 30's slot, so item 30's count is cleared and item 7 gets a count of its
      // own.
      g.InventoryIds[2] = 7;
      g.InventoryCounts[30] = 0;
      g.InventoryCounts[7] = 1;
    } else if (IsSecretName(g, n, "ロミヘネゾ")) {
      g.HeroName = plain;
      g.StoryFlags[flag::QuickMode] = flag::mode::Quick;
    }
  }
  // 6. Drinks left in the two water flasks.
  g.StoryFlags[flag::NaturalWaterDrinks] = RandomRange(g, 2, 3);
  g.StoryFlags[flag::MiracleWaterDrinks] = RandomRange(g, 2, 3);
  // 7. Field motion at rest.
  for (auto& m : g.Motion) m = 0;
  g.CoverActive = 0;
  SetInBattle(g, false);
  g.OnMagicCircle = 0;
  g.RoughGround = 0;
  g.HeroFacing = FacingRow(Direction::Down);
  g.HeroFrame = 0;
  g.StepCounter = 0;
}

}  // namespace zv
