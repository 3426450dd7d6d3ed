// A translation catalogue read from a GNU .mo file, with nothing asked of the
// system's locales: the game picks its language itself, so a machine that
// has only the C locale still plays in any language the game ships.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace zv {

class Catalogue {
 public:
  // Reads a compiled catalogue (either byte order). On failure returns false,
  // leaves the catalogue empty and says why in `error`; every offset and
  // length in the file is checked against its size, so a cut or damaged file
  // is refused instead of read past its end.
  bool Load(const std::string& path, std::string& error);
  bool Parse(std::string_view bytes, std::string& error);

  // The translation of `msgid` shown in `context` (the msgctxt; empty for
  // none), or `msgid` itself when the catalogue has no translation of it.
  std::string_view Translate(std::string_view context, std::string_view msgid) const;

  size_t size() const { return texts_.size(); }
  void Clear() { texts_.clear(); }

 private:
  // Keyed as gettext keys them: context, '\x04', msgid.
  std::unordered_map<std::string, std::string> texts_;
};

}  // namespace zv
