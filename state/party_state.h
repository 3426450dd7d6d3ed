// The hero, the inventory, known techniques, story flags and menu memory.
#pragma once
#include <cstdint>
#include <string>

#include "state/story_flags.h"

namespace zv {

// The image of one save slot: the transfer buffer between the live state and
// a slot file. Name is kept in UTF-8; the file holds it in Shift-JIS.
struct SaveSlotFile {
  int16_t StoryFlags[flag::Count] = {};
  int16_t InventoryIds[51] = {};
  int16_t InventoryCounts[51] = {};
  std::string Name;
  int16_t Block[51] = {};  // party and field values by index, see menus/save_slots.cpp
  int16_t Techniques[16] = {};
};

struct PartyState {
  std::string HeroName = "ルイディア";
  int16_t Specialty = 1;
  int16_t Level = 1;
  int16_t Hp = 0, MaxHp = 0;
  int16_t Tp = 0, MaxTp = 0;
  int16_t Gold = 0;
  int16_t Strength = 0, Defense = 0, Agility = 0;
  int16_t WeaponId = 0, ArmorId = 0;
  int16_t Exp = 0;

  int16_t StoryFlags[flag::Count] = {};
  int16_t& MinaFlag() { return StoryFlags[flag::Mina]; }
  int16_t MinaFlag() const { return StoryFlags[flag::Mina]; }

  int16_t InventoryIds[52] = {};
  int16_t InventoryCounts[52] = {};
  int16_t InventorySize = 0;

  int16_t KnownTechniques[21] = {};
  int16_t KnownTechniqueCount = 0;

  // Menu memory.
  int16_t TechniqueCursor = 0;
  int16_t ItemListTop = 0;
  int16_t ItemListRow = 0;
  int16_t LastMenuRow = 0;
  int16_t LastSlot = -1;
  SaveSlotFile SaveRecord;
  int16_t MenuItemIds[21] = {};
};

}  // namespace zv
