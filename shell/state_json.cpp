/*
 * Builds a pretty-printed JSON text of a Game by plain string concatenation. The text holds the
 * game state, a party object of named integers, inventory and technique arrays whose names come
 * from the game's tables, the story flags and settings as number arrays, and the map position.
 * Quoted escapes text values and Array prints fixed-length number arrays. Counts are clamped and
 * ids are bounds-checked first, so out-of-range state prints an empty name or a zero count instead
 * of reading past a table.
 */
#include "shell/state_json.h"

#include <algorithm>
#include <cstdio>

#include "state/game.h"
#include "state/story_flags.h"

namespace zv {

namespace {

// Escapes only the quote, the backslash and control bytes below 0x20; bytes from 0x80 up pass
// through unchanged, so UTF-8 names survive.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

template <typename T>
std::string Array(const T* v, int n) {
  std::string out = "[";
  // Every element but the first gets a leading comma: {3,0,7} prints as [3,0,7].
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out + "]";
}

}  // namespace

std::string GameStateJson(const Game& g) {
  // Four spaces of indent, because each of these lines sits inside a nested object.
  auto num = [](const char* name, int v) { return std::string("    \"") + name + "\": " + std::to_string(v); };
  std::string j = "{\n";
  j += "  \"gameState\": " + std::to_string(g.GameState) + ",\n";
  j += "  \"party\": {\n";
  j += "    \"name\": " + Quoted(g.HeroName) + ",\n";
  // The princess entry is a bool converted to int, so it prints 0 or 1, never the raw flag.
  const std::pair<const char*, int> party[] = {
      {"specialty", g.Specialty}, {"level", g.Level},       {"hp", g.Hp},           {"maxHp", g.MaxHp},
      {"tp", g.Tp},               {"maxTp", g.MaxTp},       {"gold", g.Gold},       {"exp", g.Exp},
      {"strength", g.Strength},   {"defense", g.Defense},   {"agility", g.Agility}, {"weapon", g.WeaponId},
      {"armor", g.ArmorId},       {"princess", g.MinaFlag() != 0}};
  // Only the last party entry ends without a comma, keeping the object valid JSON.
  for (size_t i = 0; i < std::size(party); ++i)
    j += num(party[i].first, party[i].second) + (i + 1 < std::size(party) ? ",\n" : "\n");
  j += "  },\n";
  j += "  \"inventory\": [";
  // Never walks more than 52 slots, even if InventorySize is negative or too large.
  const int used = std::clamp<int>(g.InventorySize, 0, 52);
  for (int i = 0; i < used; ++i) {
    const int id = g.InventoryIds[i];
    // A name is looked up only for an id inside the item table; any other id prints an empty name.
    const bool known = id >= 0 && id < kItemRows;
    j += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(id) +
         ", \"name\": " + Quoted(known ? g.ItemNames[id] : "") +
         ", \"count\": " + std::to_string(id >= 0 && id < 52 ? g.InventoryCounts[id] : 0) + "}";
  }
  j += "],\n";
  j += "  \"techniques\": [";
  // The technique list is capped at 21 entries in the same way as the inventory.
  const int known = std::clamp<int>(g.KnownTechniqueCount, 0, 21);
  for (int i = 0; i < known; ++i) {
    const int id = g.KnownTechniques[i];
    j += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(id) +
         ", \"name\": " + Quoted(id >= 0 && id < kTechniqueRows ? g.TechniqueNames[id] : "") + "}";
  }
  j += "],\n";
  j += "  \"storyFlags\": " + Array(g.StoryFlags, flag::Count) + ",\n";
  j += "  \"map\": {\n";
  j += num("number", g.MapNumber) + ",\n" + num("viewX", g.ViewX) + ",\n" + num("viewY", g.ViewY) + ",\n";
  j += num("heroPxX", g.HeroPxX) + ",\n" + num("heroPxY", g.HeroPxY) + ",\n";
  // The cell is the view origin plus one, plus whole 32-pixel cells of the hero's offset: with the
  // defaults ViewX -1 and HeroPxX 160, that is -1 + 1 + 5 = 5.
  j += num("cellX", g.ViewX + 1 + g.HeroPxX / 32) + ",\n" + num("cellY", g.ViewY + 1 + g.HeroPxY / 32) + ",\n";
  j += num("facing", g.HeroFacing) + "\n  },\n";
  j += "  \"settings\": " + Array(g.Settings, 6) + "\n";
  return j + "}\n";
}

}  // namespace zv
