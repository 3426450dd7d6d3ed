/*
 * Reads a compiled gettext catalogue into a map from key to first translated form. Load pulls the
 * whole file into memory and hands it to Parse, which checks the header, takes the byte order from
 * the magic number and bounds-checks both string tables and every string. Only after all of that
 * succeeds does Parse replace the map. Translate then looks up keys with the context joined on.
 */
#include "base/catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace zv {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
constexpr size_t kHeaderSize = 28;  // magic, revision, count, two table offsets, hash size and offset

// Reads four bytes at `at` in the file's byte order; callers must already have checked that they
// lie inside b.
uint32_t Word(std::string_view b, size_t at, bool swapped) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return swapped ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]})
                 : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]});
}

// String `i` of the table at `table`: checked to lie inside the file with its
// terminating NUL, as msgfmt writes it.
bool StringAt(std::string_view b, uint64_t table, uint32_t i, bool swapped, std::string_view& out,
              std::string& error, const char* which) {
  const uint64_t at = table + 8ull * i;
  const uint32_t length = Word(b, at, swapped), offset = Word(b, at + 4, swapped);
  // The terminating NUL must also lie inside the file: in a 100-byte file, offset 90 with length
  // 10 puts it at byte 100 and is refused.
  if (uint64_t{offset} + length >= b.size() || b[offset + length] != '\0') {
    error = std::string(which) + " text " + std::to_string(i) + " lies outside the file (offset " +
            std::to_string(offset) + ", length " + std::to_string(length) + ", file " +
            std::to_string(b.size()) + " bytes)";
    return false;
  }
  out = b.substr(offset, length);
  return true;
}

}  // namespace

bool Catalogue::Load(const std::string& path, std::string& error) {
  texts_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  if (!Parse(bytes, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool Catalogue::Parse(std::string_view b, std::string& error) {
  texts_.clear();
  if (b.size() < kHeaderSize) {
    error = "too short for a catalogue (" + std::to_string(b.size()) + " bytes)";
    return false;
  }
  const uint32_t magic = Word(b, 0, false);
  if (magic != kMagic && magic != kMagicSwapped) {
    error = "not a compiled catalogue (wrong magic number)";
    return false;
  }
  // Read little-endian, the magic of a big-endian file comes out as kMagicSwapped, so every later
  // word is read swapped.
  const bool swapped = magic == kMagicSwapped;
  const uint32_t revision = Word(b, 4, swapped);
  // Only the major revision in the top 16 bits is checked; 0 and 1 are accepted.
  if ((revision >> 16) > 1) {
    error = "catalogue format revision " + std::to_string(revision >> 16) + " is not known";
    return false;
  }
  const uint32_t count = Word(b, 8, swapped);
  const uint64_t originals = Word(b, 12, swapped), translations = Word(b, 16, swapped);
  for (uint64_t table : {originals, translations}) {
    // Each entry is 8 bytes (length, offset), computed in 64 bits so that a huge count cannot wrap
    // past the check.
    if (table + 8ull * count > b.size()) {
      error = "its table of " + std::to_string(count) + " texts runs past the end of the file";
      return false;
    }
  }
  // Built apart and moved in at the end, so a failure part way leaves texts_ empty; emplace keeps
  // the first of duplicate keys.
  std::unordered_map<std::string, std::string> texts;
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view key, text;
    if (!StringAt(b, originals, i, swapped, key, error, "original") ||
        !StringAt(b, translations, i, swapped, text, error, "translated"))
      return false;
    // Plural forms are joined by NULs; the game needs only the first form.
    key = key.substr(0, key.find('\0'));
    text = text.substr(0, text.find('\0'));
    if (key.empty() || text.empty()) continue;  // the header, or untranslated
    texts.emplace(std::string(key), std::string(text));
  }
  texts_ = std::move(texts);
  return true;
}

std::string_view Catalogue::Translate(std::string_view context, std::string_view msgid) const {
  std::string key;
  if (!context.empty()) {
    key.reserve(context.size() + 1 + msgid.size());
    key.append(context).push_back('\x04');
  }
  key.append(msgid);
  auto it = texts_.find(key);
  // The view points into the map or at the caller's msgid, so it lasts only as long as those do.
  return it == texts_.end() ? msgid : std::string_view(it->second);
}

}  // namespace zv
