// The nine save slots: the record, its file layout, and the save/load screen.
//
// Slot file layout (16-bit little-endian integers, no padding; N = name bytes):
//   0        story flags 0-250
//   502      inventory slots 0-50
//   604      counts of item numbers 0-50
//   706      N
//   708      the hero's name in Shift-JIS (code page 932), no terminator
//   708+N    party and field block, 51 integers (see the Block enum)
//   810+N    known techniques 0-15
// A file is 842 + N bytes long.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/bytes.h"
#include "base/font.h"
#include "base/read_file.h"
#include "data/choice_lists.h"
#include "data/new_game.h"
#include "gfx/field_view.h"
#include "gfx/message.h"
#include "gfx/screen.h"
#include "gfx/status_panel.h"
#include "gfx/text.h"
#include "gfx/transition.h"
#include "loop/loop.h"
#include "map/load_map.h"
#include "menus/level_up.h"
#include "menus/save_slots.h"
#include "state/direction.h"
#include "state/game.h"
#include "state/story_flags.h"
#include "state/text.h"

namespace zv {

namespace {

// Indices of the party and field block.
enum Block {
  kSpecialty, kLevel, kHp, kMaxHp, kTp, kMaxTp, kStrength, kDefense, kAgility, kExp,
  kWeaponId, kArmorId, kGold, kMapNumber, kHeroPxX, kHeroPxY, kViewX, kViewY,
  kInventorySize, kItemListRow, kItemListTop, kTechniqueCount, kTechniqueCursor, kMapBgm,
  kCameraMinX, kCameraMinY, kCameraMaxX, kCameraMaxY, kRoughGround,
};

constexpr size_t kIdsAt = 502, kCountsAt = 604, kNameLengthAt = 706, kNameAt = 708;
constexpr int kSavedTechniques = 16;
constexpr size_t kNameBytes = 10;

// ---- Shift-JIS ---------------------------------------------------------

// Converts through iconv one piece at a time; a character the other side
// cannot express is skipped (encoding) or shown as "？" (decoding), so a
// broken name never stops a save or a load.
// The two converters are opened once and kept: opening one loads the
// conversion tables, far dearer than converting a five-character name.
std::string Convert(const std::string& in, bool decoding) {
  static iconv_t encoder = iconv_open("CP932", "UTF-8");
  static iconv_t decoder = iconv_open("UTF-8", "CP932");
  iconv_t cd = decoding ? decoder : encoder;
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buf[64];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    if (errno == EINVAL) break;  // cut off in the middle of a character
    // EILSEQ: skip the offending character.
    if (decoding) {
      out += "？";
      ++src;
      --left;
    } else {
      unsigned char c = static_cast<unsigned char>(*src);
      size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      len = std::min(len, left);
      src += len;
      left -= len;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::string ToShiftJis(const std::string& utf8) { return Convert(utf8, false); }
std::string FromShiftJis(const std::string& sjis) { return Convert(sjis, true); }

// ---- the record as bytes -------------------------------------------------

void Put16(std::vector<uint8_t>& b, size_t at, int16_t v) { StoreLe16(b, at, static_cast<uint16_t>(v)); }

}  // namespace

std::vector<uint8_t> SlotFileBytes(const SaveSlotFile& r) {
  std::string name = ToShiftJis(r.Name);
  if (name.size() > 0xFFFF) name.resize(0xFFFF);
  const size_t n = name.size();
  std::vector<uint8_t> b(842 + n, 0);
  for (int i = 0; i < flag::Count; ++i) Put16(b, 2 * i, r.StoryFlags[i]);
  for (int i = 0; i < 51; ++i) Put16(b, kIdsAt + 2 * i, r.InventoryIds[i]);
  for (int i = 0; i < 51; ++i) Put16(b, kCountsAt + 2 * i, r.InventoryCounts[i]);
  Put16(b, kNameLengthAt, static_cast<int16_t>(static_cast<uint16_t>(n)));
  std::copy(name.begin(), name.end(), b.begin() + kNameAt);
  for (int i = 0; i < 51; ++i) Put16(b, kNameAt + n + 2 * i, r.Block[i]);
  for (int i = 0; i < kSavedTechniques; ++i) Put16(b, kNameAt + n + 102 + 2 * i, r.Techniques[i]);
  return b;
}

SaveSlotFile ParseSlotBytes(const uint8_t* data, size_t size) {
  auto get = [&](size_t at) -> int16_t {
    if (at >= size || size - at < 2) return 0;
    return static_cast<int16_t>(LoadLe16(data + at));
  };
  SaveSlotFile r;
  for (int i = 0; i < flag::Count; ++i) r.StoryFlags[i] = get(2 * i);
  for (int i = 0; i < 51; ++i) r.InventoryIds[i] = get(kIdsAt + 2 * i);
  for (int i = 0; i < 51; ++i) r.InventoryCounts[i] = get(kCountsAt + 2 * i);
  const size_t n = static_cast<uint16_t>(get(kNameLengthAt));
  const size_t have = size > kNameAt ? std::min(n, size - kNameAt) : 0;
  std::string raw(reinterpret_cast<const char*>(data) + std::min(kNameAt, size), have);
  // The name entry makes at most ten bytes of name: five full-width
  // characters or ten Latin letters. A longer one can only come from a
  // damaged file and would run over the status window. Control characters
  // (a zero-filled tail, say) are no part of a name.
  std::u32string name;
  size_t bytes = 0;
  for (char32_t c : Utf8ToU32(FromShiftJis(raw))) {
    if (c < 0x20 || c == 0x7F) continue;
    const size_t width = c < 0x80 ? 1 : 2;
    if (bytes + width > kNameBytes) break;
    bytes += width;
    name += c;
  }
  r.Name = U32ToUtf8(name);
  for (int i = 0; i < 51; ++i) r.Block[i] = get(kNameAt + n + 2 * i);
  for (int i = 0; i < kSavedTechniques; ++i) r.Techniques[i] = get(kNameAt + n + 102 + 2 * i);
  return r;
}

size_t SlotLayoutBytes(const uint8_t* data, size_t size) {
  if (size < kNameAt) return size;
  const size_t n = LoadLe16(data + kNameLengthAt);
  return std::min(size, 842 + n);
}

namespace {

std::string SlotPath(const Game& g, int n) { return g.SavePath(SlotFileName(n)); }

// Writes the whole slot through a temporary file. A longer old file keeps its
// bytes beyond the new end, as an overwrite in place would leave them.
bool WriteSlotFile(Game& g, int n, const SaveSlotFile& r) {
  std::vector<uint8_t> bytes = SlotFileBytes(r);
  std::vector<uint8_t> old;
  if (ReadRegularFile(SlotPath(g, n), kMaxSlotFileBytes, old) == ReadStatus::Ok) {
    old.resize(std::min(old.size(), kMaxSlotFileBytes));
    if (old.size() > bytes.size()) bytes.insert(bytes.end(), old.begin() + static_cast<long>(bytes.size()), old.end());
  }
  std::string why;
  if (WriteFileAtomic(SlotPath(g, n), bytes, &why)) return true;
  std::fprintf(stderr, "zorvane: DATA %d was not saved: %s\n", n + 1, why.c_str());
  return false;
}

bool ReadSlotFile(Game& g, int n, SaveSlotFile& r) {
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(SlotPath(g, n), kMaxSlotFileBytes, bytes) != ReadStatus::Ok) return false;
  r = ParseSlotBytes(bytes.data(), bytes.size());
  return true;
}

int16_t Clamp(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

// The hero's place, the view and the camera's bounds from a record's block,
// each brought into the range the field can draw.
void PlaceFromRecord(Game& g, const int16_t* b) {
  g.HeroPxX = Clamp(b[kHeroPxX], 0, 256);
  g.HeroPxY = Clamp(b[kHeroPxY], 0, 256);
  g.ViewX = Clamp(b[kViewX], -99, 255);
  g.ViewY = Clamp(b[kViewY], -99, 255);
  g.CameraMinX = Clamp(b[kCameraMinX], -99, 255);
  g.CameraMinY = Clamp(b[kCameraMinY], -99, 255);
  g.CameraMaxX = Clamp(b[kCameraMaxX], -99, 255);
  g.CameraMaxY = Clamp(b[kCameraMaxY], -99, 255);
}
bool ValidMap(int m) { return m >= 0 && m <= 12 && m != 8; }

}  // namespace

// ---- public helpers --------------------------------------------------------

std::string SlotFileName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "data%02d.zv1", n + 1);
  return name;
}

int SlotNumberColour(int clearedHeroes) {
  if (clearedHeroes >= 3) return 14;
  if (clearedHeroes == 2) return 10;
  if (clearedHeroes == 1) return 11;
  return 15;
}

// Towns, villages and the forest have no label of their own in the list; they
// are named after what they are (the towns play the town music, the villages
// the village music).
std::string SlotPlaceLabel(int mapNumber, int viewX) {
  switch (mapNumber) {
    case 0: return viewX <= 49 ? "フィールド西" : "フィールド東";
    case 1: return "ウォルゼン城";
    case 2: case 3: return "町";
    case 4: case 5: return "村";
    case 6: case 7: return "洞窟";
    case 9: return "遺跡";
    case 10: case 11: return "森";
    case 12: return "ネバレイス城";
    default: return "";
  }
}

// ---- copying between the game and the record ------------------------------

void CopySaveRecord(Game& g, SaveCopy direction) {
  SaveSlotFile& r = g.SaveRecord;
  int16_t* b = r.Block;
  if (direction == SaveCopy::IntoRecord) {
    r.Name = g.HeroName;
    const int16_t values[28] = {
        g.Specialty, g.Level, g.Hp, g.MaxHp, g.Tp, g.MaxTp, g.Strength, g.Defense, g.Agility, g.Exp,
        g.WeaponId, g.ArmorId, g.Gold, g.MapNumber, g.HeroPxX, g.HeroPxY, g.ViewX, g.ViewY,
        g.InventorySize, g.ItemListRow, g.ItemListTop, g.KnownTechniqueCount, g.TechniqueCursor, g.MapBgm,
        g.CameraMinX, g.CameraMinY, g.CameraMaxX, g.CameraMaxY};
    std::copy(values, values + 28, b);
    b[kRoughGround] = g.RoughGround == -1 ? 1 : 0;
    // The reserved entries and the list entries past the counts are written as
    // 0, so a save never carries what the slot list last read into the record.
    std::fill(b + 29, b + 51, int16_t(0));
    std::copy(g.StoryFlags, g.StoryFlags + flag::Count, r.StoryFlags);
    const int items = std::clamp<int>(g.InventorySize, 0, 51);
    std::fill(r.InventoryIds, r.InventoryIds + 51, int16_t(0));
    std::copy(g.InventoryIds, g.InventoryIds + items, r.InventoryIds);
    std::copy(g.InventoryCounts, g.InventoryCounts + 51, r.InventoryCounts);
    const int techniques = std::clamp<int>(g.KnownTechniqueCount, 0, kSavedTechniques);
    std::fill(r.Techniques, r.Techniques + kSavedTechniques, int16_t(0));
    std::copy(g.KnownTechniques, g.KnownTechniques + techniques, r.Techniques);
    return;
  }

  // Record into the game. Every value that is later used to index an array is
  // brought into range here, so a damaged slot file cannot reach past one.
  g.HeroName = r.Name;
  g.Specialty = (b[kSpecialty] >= 0 && b[kSpecialty] <= 4) ? b[kSpecialty] : 1;
  g.Level = b[kLevel];
  g.Hp = b[kHp];
  g.MaxHp = b[kMaxHp];
  g.Tp = b[kTp];
  g.MaxTp = b[kMaxTp];
  g.Strength = b[kStrength];
  g.Defense = b[kDefense];
  g.Agility = b[kAgility];
  g.Exp = b[kExp];
  auto item = [](int16_t id) -> int16_t { return (id >= 0 && id < kItemRows) ? id : 0; };
  g.WeaponId = item(b[kWeaponId]);
  g.ArmorId = item(b[kArmorId]);
  g.Gold = b[kGold];
  g.MapNumber = ValidMap(b[kMapNumber]) ? b[kMapNumber] : 0;
  PlaceFromRecord(g, b);
  g.InventorySize = Clamp(b[kInventorySize], 0, 51);
  g.ItemListRow = Clamp(b[kItemListRow], 0, 50);
  g.ItemListTop = Clamp(b[kItemListTop], 0, 50);
  g.KnownTechniqueCount = Clamp(b[kTechniqueCount], 0, kSavedTechniques);
  g.TechniqueCursor = Clamp(b[kTechniqueCursor], 0, 20);
  g.MapBgm = b[kMapBgm];
  g.RoughGround = b[kRoughGround] == 1 ? -1 : 0;
  std::copy(r.StoryFlags, r.StoryFlags + flag::Count, g.StoryFlags);
  for (int i = 0; i < g.InventorySize; ++i) g.InventoryIds[i] = item(r.InventoryIds[i]);
  std::copy(r.InventoryCounts, r.InventoryCounts + 51, g.InventoryCounts);
  for (int i = 0; i < g.KnownTechniqueCount; ++i) {
    int16_t t = r.Techniques[i];
    g.KnownTechniques[i] = (t >= 0 && t < kTechniqueRows) ? t : 0;
  }
}

// ---- slot files ------------------------------------------------------------

int SaveSlot(Game& g, int n) {
  if (n == 10) return SaveSettingsFile(g);
  if (n < 0 || n > 8) return 0;
  return WriteSlotFile(g, n, g.SaveRecord) ? 1 : 0;
}

int LoadSlot(Game& g, int n) {
  if (n == 10) LoadSettingsFile(g);
  if (n >= 0 && n <= 8) ReadSlotFile(g, n, g.SaveRecord);
  return 0;
}

void MarkLastSlotCleared(Game& g) {
  if (g.LastSlot < 0 || g.LastSlot > 8) return;
  // Only a slot that can still be read is marked; writing the record without
  // it would store whatever the last slot list left there.
  SaveSlotFile r;
  if (!ReadSlotFile(g, g.LastSlot, r)) return;
  for (int i = flag::ClearedWithSword; i <= flag::EndingReached; ++i) r.StoryFlags[i] = g.StoryFlags[i];
  for (int i = flag::BestiaryMark(1); i <= flag::Last; ++i) r.StoryFlags[i] = g.StoryFlags[i];
  g.SaveRecord = r;
  SaveSlot(g, g.LastSlot);
}

// ---- the save/load screen --------------------------------------------------

namespace {

// Puts the hero back on the loaded map at the saved place.
void RestoreMap(Game& g) {
  const SaveSlotFile& r = g.SaveRecord;
  LoadMap(g, g.MapNumber);
  g.RoughGround = r.Block[kRoughGround] == 1 ? -1 : 0;
  if (g.MapNumber != 0) {
    PlaceFromRecord(g, r.Block);
  }
  if (g.MapNumber == 12) {
    if (g.ViewY < 17) g.BgOffsetY = 20;
    if (g.ViewY <= 3) {
      g.ViewX = 3;
      g.ViewY = 10;
      g.HeroPxX = 128;
      g.HeroPxY = 128;
    }
  }
  BuildMapLayer(g, g.ViewX, g.ViewY);
  DrawStatusPanel(g);
}

// One slot's row on the list: its number, the hero's name, the level and
// where the game was saved.
struct SlotRow {
  std::string name, level, place;
  int colour = 15;
};

// On one line, the place's room: from a blank after the level (at x=152)
// to the box's end (x=318).
int PlaceRoom(Game& g, const std::string& level) {
  return 318 - (152 + g.font.TextWidth(level, 15) + g.font.Advance(U' ', 15));
}

// Whether a row fits on one line as the list has always drawn it: the name
// in its column before the level, and the place in its room at 12 px at the
// smallest.
bool FitsOneLine(Game& g, const SlotRow& r) {
  return 62 + g.font.TextWidth(r.name, 15) + g.font.Advance(U' ', 15) <= 152 &&
         g.font.TextWidth(r.place, 12) <= PlaceRoom(g, r.level);
}

void DrawSlotList(Game& g, int mode, bool present[9]) {
  Surface& m = g.MASTER;
  FillBox(m, 0, 0, 320, 320, QbColor(1));
  DrawBox(m, 32, 32, 319, 319, QbColor(15));
  DrawText(g, m, mode == 0 ? Tr(g, "save.slot", "セーブ") : Tr(g, "save.slot", "ロード"), 20, 11, 152, 48);
  SlotRow rows[9];
  bool oneLine = true;
  for (int i = 0; i < 9; ++i) {
    // A slot is there when its file can be read into the record.
    present[i] = ReadSlotFile(g, i, g.SaveRecord);
    if (!present[i]) continue;
    const SaveSlotFile& r = g.SaveRecord;
    rows[i].name = r.StoryFlags[flag::Mina] != 0 ? Tr(g, "name.person", "ミナ") : r.Name;
    rows[i].level = "LV " + Num(r.Block[kLevel]);
    rows[i].place = Tr(g, "save.place", SlotPlaceLabel(r.Block[kMapNumber], r.Block[kViewX]));
    rows[i].colour = SlotNumberColour(r.StoryFlags[flag::ClearCount]);
    oneLine &= FitsOneLine(g, rows[i]);
  }
  // A list with a row too long for one line (a long Latin name or place)
  // gives every slot two: the name with the level at the box's end, and
  // the place under the name.
  const int top = oneLine ? 112 : 74, pitch = oneLine ? 20 : 26;
  for (int i = 0; i < 9; ++i) {
    const int y = top + pitch * i;
    if (!present[i]) {
      DrawText(g, m, Tr(g, "save.slot", "{i}：なし", {{"i", Num(i + 1)}}), 15, 11, 37, y);
      continue;
    }
    const SlotRow& r = rows[i];
    DrawText(g, m, Tr(g, "save.slot", "{i}：", {{"i", Num(i + 1)}}), 15, r.colour, 37, y);
    if (oneLine) {
      DrawText(g, m, r.name, 15, 15, 62, y);
      DrawText(g, m, r.level, 15, 15, 152, y);
      // A place name longer than its column ends at the box instead, clear
      // of the level, and is drawn smaller when even that is too short.
      const int size = FittingSize(g, r.place, 15, PlaceRoom(g, r.level), 12);
      DrawText(g, m, r.place, size, 15, std::min(212, 318 - g.font.TextWidth(r.place, size)), y + (15 - size) / 2);
      continue;
    }
    const int levelX = 318 - g.font.TextWidth(r.level, 15);
    const int nameSize = FittingSize(g, r.name, 15, levelX - g.font.Advance(U' ', 15) - 62, 12);
    DrawText(g, m, r.name, nameSize, 15, 62, y + (15 - nameSize) / 2);
    DrawText(g, m, r.level, 15, 15, levelX, y);
    DrawText(g, m, r.place, FittingSize(g, r.place, 12, 318 - 62, 12), 15, 62, y + 14);
  }
}

}  // namespace

int SaveLoadMenu(Game& g, int mode) {
  // 1-3. The slot list, revealed in the play area.
  ScreenTransition(g, 0);
  bool present[9] = {};
  DrawSlotList(g, mode, present);
  BitBlt(g.DISPLAY, 0, 0, 352, 352, g.MASTER, 32, 32, Rop::SrcCopy);
  ScreenTransition(g, 1);

  int result = mode == 0 ? 0 : -1;
  bool princessStart = false;
  // 4.
  const int slot = ChooseMenu(g, choice::SaveSlots);
  const std::string label = "DATA " + Num(slot + 1);
  if (slot < 0) {
    result = (mode == 1 && g.GameState == StateTitle) ? -2 : -1;
  } else if (mode == 0) {
    // 5. Save.
    ShowMessage(g, g.MESW, Tr(g, "save", "B{slot}WにBセーブWします。よろしいですか？L", {{"slot", label}}));
    if (ChooseMenu(g, choice::YesNo) == 0) {
      CopySaveRecord(g, SaveCopy::IntoRecord);
      if (SaveSlot(g, slot) == 1) {
        g.LastSlot = static_cast<int16_t>(slot);
        ShowMessage(g, g.MESW, Tr(g, "save", "B{slot}Wにセーブしました。", {{"slot", label}}));
      } else {
        // The slot keeps what it held, which is not this game: it does not
        // become the last slot used (the final victory marks that one).
        ShowMessage(g, g.MESW, Tr(g, "save", "B{slot}Wのセーブに失敗しました。", {{"slot", label}}));
      }
    }
  } else if (!present[slot]) {
    // 6.1 Nothing there.
    ShowMessage(g, g.MESW, Tr(g, "save", "B{slot}Wには、何もありません。", {{"slot", label}}));
  } else {
    // 6.2, 6.3 Load.
    ShowMessage(g, g.MESW, Tr(g, "save", "B{slot}WをBロードWします。よろしいですか？L", {{"slot", label}}));
    if (ChooseMenu(g, choice::YesNo) != 0) {
      // いいえ or cancel: nothing is loaded.
    } else if (!ReadSlotFile(g, slot, g.SaveRecord)) {
      // The file went away meanwhile: the record holds another slot now.
      ShowMessage(g, g.MESW, Tr(g, "save", "B{slot}Wには、何もありません。", {{"slot", label}}));
    } else {
      g.LastSlot = static_cast<int16_t>(slot);
      CopySaveRecord(g, SaveCopy::FromRecord);
      for (auto& v : g.Motion) v = 0;
      g.CoverActive = 0;
      SetInBattle(g, false);
      g.HeroFrame = 0;
      g.HeroFacing = FacingRow(Direction::Down);
      g.StepCounter = 0;
      g.OnMagicCircle = g.MapNumber != 0 ? -1 : 0;
      result = 1;
      if (g.StoryFlags[flag::EndingReached] != 1) {
        // 6.4
        ShowMessage(g, g.MESW, Tr(g, "save", "B{slot}Wをロードします。", {{"slot", label}}));
        RestoreMap(g);
      } else {
        // 6.5 A game that has reached the ending.
        ShowMessage(g, g.MESW, Tr(g, "save", "このデータは、すでにエンディングに到達しています。&どうしますか？K"));
        switch (ChooseMenu(g, choice::LoadHow)) {
          case 1: g.storyHooks.startOver(g); break;
          case 2:
            g.storyHooks.startAsPrincess(g);
            princessStart = true;
            break;
          default:
            ShowMessage(g, g.MESW, Tr(g, "save", "このままロードします。"));
            RestoreMap(g);
            break;
        }
      }
    }
  }

  // 7. Closing.
  if (!princessStart) ScreenTransition(g, 0);
  if (g.GameState == StateField) {
    BuildMapLayer(g, g.ViewX, g.ViewY);
    if (!princessStart) ScreenTransition(g, 1);
    ComposeFieldView(g);
  }
  return result;
}

}  // namespace zv
