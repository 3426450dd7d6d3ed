// The catalogue reader against catalogues compiled by the real msgfmt, in
// both byte orders, and against damaged copies of them.
#include "base/catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace zv {
namespace {

// After compiling, the catalogue holds four translations. The header and the entry with an empty
// msgstr are not counted.
const char* const kPo = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgctxt "name.item"
msgid "寝袋"
msgstr "Sleeping Bag"

msgctxt "choice"
msgid "やめる"
msgstr "Quit"

msgctxt "choice.shop"
msgid "やめる"
msgstr "Leave"

msgid "はい"
msgstr "Yes"

msgctxt "message"
msgid "まだ訳されていない。"
msgstr ""
)";

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compiles kPo with msgfmt in the given byte order; the bytes of the .mo.
std::string Compile(const test::ScratchDir& dir, const std::string& endianness) {
  // Each byte order gets its own .mo name, so the two builds do not overwrite each other. The Load
  // test later opens t-little.mo directly.
  const std::string po = dir.path() + "/t.po", mo = dir.path() + "/t-" + endianness + ".mo";
  std::ofstream(po) << kPo;
  const std::string cmd = "msgfmt --endianness=" + endianness + " -o '" + mo + "' '" + po + "'";
  // EXPECT rather than ASSERT, since the function returns a value. On failure, whatever the file
  // holds is returned.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return ReadAll(mo);
}

// Assembles a 32-bit word starting from its most significant byte. In little order that is b[at +
// 3], so bytes de 12 04 95 read as 0x950412de.
uint32_t Get(const std::string& b, size_t at, bool big) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t byte = static_cast<unsigned char>(b[at + (big ? i : 3 - i)]);
    v = v << 8 | byte;
  }
  return v;
}
// Writes the least significant byte at at + 3 in big order and at at in little order.
void Put(std::string& b, size_t at, uint32_t v, bool big) {
  for (int i = 0; i < 4; ++i) b[at + (big ? 3 - i : i)] = static_cast<char>(v >> (8 * i));
}

// A little-endian catalogue written byte by byte, for what msgfmt never
// writes: an empty translation.
std::string HandMade(const std::vector<std::pair<std::string, std::string>>& entries) {
  // A 28-byte header holds the magic, revision 0, the count, the originals table at 28 and the
  // translations table at 28 + 8n. Then come both tables of (length, offset) pairs, then the
  // texts. For three entries, texts start at byte 76.
  const uint32_t n = static_cast<uint32_t>(entries.size());
  std::string b(28 + 16 * n, '\0');
  Put(b, 0, 0x950412de, false);
  Put(b, 8, n, false);
  Put(b, 12, 28, false);
  Put(b, 16, 28 + 8 * n, false);
  for (uint32_t i = 0; i < n; ++i) {
    for (int side = 0; side < 2; ++side) {
      const std::string& text = side == 0 ? entries[i].first : entries[i].second;
      // Side 0 fills the originals table and side 1 the translations table. The offset is the size
      // before appending, so it points at the first byte of the text.
      Put(b, 28 + 8 * n * side + 8 * i, static_cast<uint32_t>(text.size()), false);
      Put(b, 28 + 8 * n * side + 8 * i + 4, static_cast<uint32_t>(b.size()), false);
      b += text;
      b += '\0';
    }
  }
  return b;
}

TEST(Catalogue, LooksUpByContextAndFallsBackToTheOriginalInBothByteOrders) {
  test::ScratchDir dir("catalogue");
  for (const std::string order : {"little", "big"}) {
    SCOPED_TRACE(order);
    Catalogue c;
    std::string error;
    ASSERT_TRUE(c.Parse(Compile(dir, order), error)) << error;
    struct Case { const char* context; const char* msgid; const char* expected; };
    const Case cases[] = {
        {"name.item", "寝袋", "Sleeping Bag"},
        {"choice", "やめる", "Quit"},             // one msgid, two contexts
        {"choice.shop", "やめる", "Leave"},
        {"", "はい", "Yes"},                       // no context at all
        {"choice", "はい", "はい"},                // context not in the catalogue
        {"name.item", "天使の羽", "天使の羽"},     // not in the catalogue
        {"message", "まだ訳されていない。", "まだ訳されていない。"},  // untranslated
        {"", "", ""},                              // the header is no translation
    };
    for (const Case& k : cases) EXPECT_EQ(c.Translate(k.context, k.msgid), k.expected) << k.context << "|" << k.msgid;
    EXPECT_EQ(c.size(), 4u);
  }
  // An empty translation falls back too; of plural forms the first is used.
  Catalogue c;
  std::string error;
  // The context is joined to the msgid with \x04. The plural pairs carry inner NULs, so their
  // length of 10 is given explicitly, because construction from a plain literal would stop at the
  // first \0.
  ASSERT_TRUE(c.Parse(HandMade({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                {std::string("message\x04") + "空", ""},
                                {std::string("item\0items", 10), std::string("Item\0Items", 10)}}),
                      error))
      << error;
  EXPECT_EQ(c.Translate("message", "空"), "空");
  EXPECT_EQ(c.Translate("", "item"), "Item");
}

TEST(Catalogue, RefusesDamagedFilesWithAReasonAndKeepsNothing) {
  test::ScratchDir dir("catalogue-bad");
  for (const std::string order : {"little", "big"}) {
    SCOPED_TRACE(order);
    const bool big = order == "big";
    const std::string good = Compile(dir, order);
    ASSERT_GT(good.size(), 28u);
    // Header words of the good copy are used to aim each piece of damage at a real table entry.
    const uint32_t count = Get(good, 8, big), originals = Get(good, 12, big), translations = Get(good, 16, big);
    struct Case { std::string name, bytes, reason; };
    std::vector<Case> cases;
    cases.push_back({"empty", "", "too short"});
    cases.push_back({"cut in the header", good.substr(0, 20), "too short"});
    // Keeps only 4 bytes of the translations table, so the table runs past the end of the data.
    cases.push_back({"cut in the tables", good.substr(0, translations + 4), "past the end"});
    cases.push_back({"cut before its last text", good.substr(0, good.size() - 3), "outside the file"});
    std::string magic = good;
    magic[0] ^= 0x5a;
    cases.push_back({"wrong magic", magic, "magic"});
    std::string revision = good;
    // Puts 7 in the high half-word of the revision.
    Put(revision, 4, 7u << 16, big);
    cases.push_back({"unknown revision", revision, "revision"});
    std::string many = good;
    // 0x20000000 entries of 8 bytes each would need a 4 GiB table.
    Put(many, 8, 0x20000000u, big);
    cases.push_back({"count past the end", many, "past the end"});
    std::string table = good;
    // Starts the translations table 4 bytes before the end, so it cannot fit.
    Put(table, 16, static_cast<uint32_t>(good.size()) - 4, big);
    cases.push_back({"table past the end", table, "past the end"});
    std::string offset = good;
    Put(offset, translations + 8 * (count - 1) + 4, 0xFFFFFFF0u, big);
    cases.push_back({"text offset past the end", offset, "outside the file"});
    std::string length = good;
    Put(length, originals + 8 * (count - 1), 0xFFFFFFFFu, big);
    cases.push_back({"text length past the end", length, "outside the file"});
    std::string unterminated = good;
    const uint32_t at = Get(good, originals + 4, big), len = Get(good, originals, big);
    // Overwrites the NUL that ends the first original text.
    unterminated[at + len] = 'x';
    cases.push_back({"text without its end", unterminated, "outside the file"});

    for (const Case& k : cases) {
      Catalogue c;
      std::string error;
      // Parsing a good catalogue first lets the size check below show that a refused Parse drops
      // the earlier entries.
      ASSERT_TRUE(c.Parse(good, error)) << error;  // a good one first: a refusal must empty it
      EXPECT_FALSE(c.Parse(k.bytes, error)) << k.name;
      EXPECT_NE(error.find(k.reason), std::string::npos) << k.name << ": " << error;
      EXPECT_EQ(c.size(), 0u) << k.name;
      EXPECT_EQ(c.Translate("name.item", "寝袋"), "寝袋") << k.name;
    }
  }
}

TEST(Catalogue, LoadNamesTheFileItRefuses) {
  test::ScratchDir dir("catalogue-load");
  Catalogue c;
  std::string error;
  EXPECT_FALSE(c.Load(dir.path() + "/missing.mo", error));
  EXPECT_NE(error.find("missing.mo"), std::string::npos) << error;
  const std::string cut = dir.path() + "/cut.mo";
  // 40 bytes pass the header but cut into the tables.
  std::ofstream(cut, std::ios::binary) << Compile(dir, "little").substr(0, 40);
  EXPECT_FALSE(c.Load(cut, error));
  EXPECT_NE(error.find("cut.mo"), std::string::npos) << error;
  const std::string whole = dir.path() + "/t-little.mo";
  ASSERT_TRUE(c.Load(whole, error)) << error;
  EXPECT_EQ(c.Translate("name.item", "寝袋"), "Sleeping Bag");
}

// The English catalogue the build compiles from po/en.po into the data folder.
TEST(Catalogue, ReadsTheBuiltEnglishCatalogue) {
  Catalogue c;
  std::string error;
  // ZV_TEST_DATA_DIR comes from the build and points at the data folder.
  ASSERT_TRUE(c.Load(std::string(ZV_TEST_DATA_DIR) + "/locale/en/LC_MESSAGES/zorvane.mo", error)) << error;
  EXPECT_GT(c.size(), 900u);
  EXPECT_EQ(c.Translate("name.item", "寝袋"), "Sleeping Bag");
  EXPECT_EQ(c.Translate("choice", "はい"), "Yes");
  EXPECT_EQ(c.Translate("name.hero", "ルイディア"), "Luidia");
}

}  // namespace
}  // namespace zv
