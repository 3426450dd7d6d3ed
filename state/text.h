// Every text a player reads passes through here. The game's own texts are
// Japanese; each one is the key (msgid) of a catalogue entry, named with the
// kind of place it shows (its context). In Japanese a text comes back exactly
// as written; in another language it comes back from that language's
// catalogue, or in Japanese when the catalogue has no entry for it.
//
// Texts that the code joins from pieces are written as one whole text with
// `{name}` where a value goes, so a language can put the pieces in the order
// it needs; the values are filled in after the text is looked up.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace zv {
struct Game;

// A value put into a text's `{name}`.
struct TextValue {
  std::string_view name;
  std::string value;
};

// `ja` in the language being played, shown in `context`.
std::string Tr(const Game& g, std::string_view context, std::string_view ja);
// The same with its `{name}` placeholders filled in.
std::string Tr(const Game& g, std::string_view context, std::string_view ja, std::initializer_list<TextValue> values);

// Fills `{name}` placeholders of `text` with their values; a placeholder
// without a value stays as it is.
std::string FillText(std::string_view text, std::initializer_list<TextValue> values);

// A mark-up letter (B, W, s, K or L) as the language being played writes it,
// for code that adds one to a text: "L" in Japanese, "<L>" in others.
std::string Mark(const Game& g, char letter);

// In Japanese the message window reads the bare letters B, W, s, K and L
// (and & and @) as mark-up, so a name typed on the Latin grid ("Bill",
// "Lisa") would lose letters there. The values of the placeholders that
// hold a person's name ({hero}, {actor}, {target}, {who}, {initial}) are
// therefore filled with those characters kept as letters: each becomes
// kLiteralBase + its code, which the message window prints as the
// character itself. Other values are filled as they are, since some carry
// mark-up of their own.
inline constexpr char32_t kLiteralBase = 0xE000;
// `name` with its mark-up characters kept as letters, for a Japanese message.
std::string LiteralInMessage(std::string_view name);

// Whether the game is played in Japanese (its message mark-up is then the
// bare letters B, W, s, K and L; in other languages they are written <B>,
// <W>, <s>, <K> and <L>).
bool Japanese(const Game& g);

}  // namespace zv
