// The readers of files that come from a player's disk, given bytes in memory
// and odd files on disk: nothing they are given may crash, hang or allocate
// what a header merely claims.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/read_file.h"
#include "map/load_map.h"
#include "menus/save_slots.h"
#include "shell/pictures.h"
#include "test_support.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports AddressSanitizer through __has_feature; GCC instead defines __SANITIZE_ADDRESS__,
// which the child in the huge-header test checks beside this flag.
#define ZV_HAS_ASAN 1
#endif
#endif
#ifndef ZV_HAS_ASAN
// Defaulting to 0 lets the plain #if below test the flag on every compiler, including those
// without __has_feature.
#define ZV_HAS_ASAN 0
#endif

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::TestGame;

// A scratch folder removed again when the test ends.
// A scratch folder, removed with everything in it when the case ends.
struct ScratchFolder {
  // dir copies owner.path(), which works because owner is declared before dir and members
  // initialise in declaration order, whatever order the list gives.
  explicit ScratchFolder(const std::string& name) : owner(name), dir(owner.path()) {}
  // Joining through fs::path puts in the separator, so Path("a.png") gives dir followed by
  // "/a.png".
  std::string Path(const std::string& file) const { return (fs::path(dir) / file).string(); }
  test::ScratchDir owner;
  std::string dir;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  // The unnamed stream is closed at the end of this statement, so the whole file is on disk when
  // WriteBytes returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

// True as soon as any message in g.told contains part; an empty log gives false.
bool ToldAbout(const Game& g, const std::string& part) {
  for (const std::string& line : g.told)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// ---- PNG bytes ---------------------------------------------------------------

uint32_t Crc32(const uint8_t* p, size_t n) {
  // Standard CRC-32 as PNG uses it: the register starts all ones and the result is inverted at the
  // end.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the reflected
    // polynomial is XORed in only for a 1 bit, with no branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void PutBE32(std::vector<uint8_t>& b, uint32_t v) {
  // Big-endian, as PNG lengths are: 0x01020304 pushes 01, 02, 03, 04.
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBE32(png, static_cast<uint32_t>(data.size()));
  // at marks the type field, because the chunk CRC covers the type and the data but not the length
  // written just before.
  size_t at = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  // png.size() - at is 4 + data.size(); for IEND's empty data the CRC runs over the four type
  // bytes alone.
  PutBE32(png, Crc32(&png[at], png.size() - at));
}

// A PNG whose header claims w x h RGBA pixels, with one tiny compressed row.
std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h) {
  // The eight-byte PNG signature; a decoder rejects anything that does not begin with it.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBE32(ihdr, w);
  PutBE32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  Chunk(png, "IHDR", ihdr);
  // zlib stream of a stored block holding one filter byte and four pixels' worth of zeros.
  Chunk(png, "IDAT", {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0, 0, 0, 0, 0, 0x00, 0x05, 0x00, 0x01});
  Chunk(png, "IEND", {});
  return png;
}

// A real 2 x 2 picture written by libpng: top-left opaque red, the rest clear.
std::vector<uint8_t> SmallPng(const ScratchFolder& s) {
  Surface src(2, 2, 0);
  src.At(0, 0) = 0xFF0000;
  std::string path = s.Path("small.png");
  // EXPECT rather than ASSERT, since gtest's ASSERT macros may only be used in functions that
  // return void.
  EXPECT_TRUE(SavePng(path, src));
  std::vector<uint8_t> b;
  // 1 << 20 is a 1 MiB ceiling, far above what a 2 x 2 picture needs.
  EXPECT_EQ(ReadRegularFile(path, 1 << 20, b), ReadStatus::Ok);
  return b;
}

TEST(PictureBytes, AHugeHeaderIsRefusedBeforeAnyPixelMemoryIsTaken) {
  const std::vector<uint8_t> png = PngClaiming(1000000, 1000);
  // Signature 8 + IHDR 25 + IDAT 28 + IEND 12 makes 73 bytes, so any large allocation could come
  // only from what the header claims.
  ASSERT_LT(png.size(), 80u);
  // In a child with a small address space: a decoder that sized its buffer
  // from the header would need 4 GB and die of std::bad_alloc.
  pid_t pid = fork();
  // fork returns -1 on failure; the child is the branch where pid is 0.
  ASSERT_GE(pid, 0);
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !ZV_HAS_ASAN
    // Soft and hard limits of 1 << 30 bytes (1 GiB) make a 4 GB request fail at once.
    // AddressSanitizer maps a large shadow region, so the limit is left off under it.
    rlimit lim{1u << 30, 1u << 30};
    setrlimit(RLIMIT_AS, &lim);
#endif
    std::vector<uint32_t> argb;
    std::string why;
    bool ok = DecodePngRgba(png.data(), png.size(), 32, 32, argb, &why);
    // _exit skips atexit handlers and static destructors, so the child never runs gtest's
    // teardown. Exit 0 needs all three: refused, the exact message, and argb left empty.
    _exit(!ok && why == "is 1000000 x 1000 pixels, not 32 x 32" && argb.empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by an uncaught bad_alloc dies of a signal, so WIFEXITED is false and the raw
  // status is printed.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(PictureBytes, OnlyAWholePngOfTheExactSizeIsAccepted) {
  ScratchFolder s("png-bytes");
  const std::vector<uint8_t> good = SmallPng(s);
  // IEND is always the last 12 bytes, so dropping 20 also removes the final 8 bytes of the chunk
  // before it.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 20);
  std::vector<uint8_t> flipped = good;
  // end("IDAT") - 1 leaves out the literal's NUL; idat indexes the chunk's type field.
  const size_t idat = std::search(good.begin(), good.end(), std::begin("IDAT"), std::end("IDAT") - 1) - good.begin();
  // If search found nothing, idat equals good.size() and this stops the case before the write
  // below.
  ASSERT_LT(idat + 8, good.size());
  flipped[idat + 6] ^= 0x5A;  // inside the compressed pixels
  struct Case { const char* name; std::vector<uint8_t> bytes; int w, h; bool ok; const char* why; };
  const Case cases[] = {
      {"exact", good, 2, 2, true, ""},
      {"wrong size", good, 2, 3, false, "is 2 x 2 pixels, not 2 x 3"},
      {"empty", {}, 2, 2, false, "is not a PNG picture"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, 2, 2, false, "is not a PNG picture"},
      {"truncated", truncated, 2, 2, false, "is a damaged PNG picture"},
      {"corrupt pixels", flipped, 2, 2, false, "is a damaged PNG picture"},
      {"no size", good, 0, 0, false, "has no size the game can use"},
  };
  for (const Case& c : cases) {
    // Seeded with {7} so a failing decode that touched the output shows up as a changed vector.
    std::vector<uint32_t> argb = {7};
    std::string why;
    bool ok = DecodePngRgba(c.bytes.data(), c.bytes.size(), c.w, c.h, argb, &why);
    EXPECT_EQ(ok, c.ok) << c.name;
    if (c.ok) {
      ASSERT_EQ(argb.size(), 4u);
      // Top-left opaque red comes back as ARGB 0xFFFF0000, alpha in the top byte.
      EXPECT_EQ(argb[0], 0xFFFF0000u) << c.name;
    } else {
      EXPECT_EQ(why, c.why) << c.name;
      EXPECT_EQ(argb, std::vector<uint32_t>{7}) << c.name << ": the output must stay untouched";
    }
  }
}

// Alpha from 128 up belongs to the sprite; each form makes its picture and
// mask from that, whatever the surfaces held before.
TEST(PictureBytes, EachFormSplitsInkFromBackgroundAtHalfAlpha) {
  // The alphas 0x00, 0x7F, 0x80 and 0xFF sit on either side of the 128 cut. On a little-endian
  // host each 0xAARRGGBB lies in memory as B, G, R, A, which is what PNG_FORMAT_BGRA reads.
  const uint32_t argb[4] = {0x00FF0000, 0x7F00FF00, 0x800000FF, 0xFF123456};
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = 4;
  img.height = 1;
  img.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the encoded size in size; the second call writes into a
  // buffer of that size.
  ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, argb, 0, nullptr));
  std::vector<uint8_t> png(size);
  ASSERT_TRUE(png_image_write_to_memory(&img, png.data(), &size, 0, argb, 0, nullptr));
  struct Case { PictureForm form; std::vector<uint32_t> pic, mask; };
  const Case cases[] = {
      {PictureForm::A, {0x000000, 0x000000, 0x0000FF, 0x123456}, {0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000}},
      {PictureForm::B, {0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x123456}, {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}},
      {PictureForm::Opaque, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}, {}},
  };
  for (const Case& c : cases) {
    // pic starts 3 x 3 and mask 4 x 1 in unrelated colours, so the checks below show both are
    // rebuilt rather than drawn over.
    Surface pic(3, 3, 0xABCDEF), mask(4, 1, 0x777777);
    const uint64_t before = pic.version;
    ASSERT_TRUE(BuildPicture(png.data(), png.size(), 4, 1, c.form, pic, &mask)) << int(c.form);
    ASSERT_EQ(pic.w, 4);
    ASSERT_EQ(pic.h, 1);
    EXPECT_EQ(pic.px, c.pic) << int(c.form);
    EXPECT_NE(pic.version, before) << "a new picture must count as changed";
    // Opaque has an empty mask list, so its mask is not checked.
    if (!c.mask.empty()) {
      ASSERT_EQ(mask.w, 4);
      EXPECT_EQ(mask.px, c.mask) << int(c.form);
    }
  }
}

TEST(PictureBytes, ABadFileGivesABlankPictureOfTheRightSize) {
  struct Case { PictureForm form; uint32_t pic, mask; };
  for (const Case& c : {Case{PictureForm::A, 0x000000, 0xFFFFFF}, Case{PictureForm::B, 0xFFFFFF, 0x000000},
                        Case{PictureForm::Opaque, 0x000000, 0}, Case{PictureForm::Frame, 0x0000AA, 0}}) {
    Surface pic, mask;
    const std::vector<uint8_t> junk = PngClaiming(40, 30);
    // The header claims 40 x 30 but 40 x 20 is asked for, so building fails; pic must still come
    // back at the requested size.
    EXPECT_FALSE(BuildPicture(junk.data(), junk.size(), 40, 20, c.form, pic, &mask));
    ASSERT_EQ(pic.w, 40);
    ASSERT_EQ(pic.h, 20);
    // The far corner shows the whole surface was filled with the form's blank colour, for example
    // 0x0000AA for Frame.
    EXPECT_EQ(pic.At(39, 19), c.pic);
    if (c.form == PictureForm::A || c.form == PictureForm::B) {
      EXPECT_EQ(mask.At(39, 19), c.mask);
    }
  }
}

// ---- maps, settings, slots ------------------------------------------------------

TEST(MapBytes, ShortLongAndEmptyFilesGiveAFullGrid) {
  struct Case { size_t size; bool exact; };
  // Only exactly 65536 bytes return true; 70000 still fills the grid from its first 65536 bytes.
  for (const Case& c : {Case{0, false}, Case{1000, false}, Case{65535, false}, Case{65536, true}, Case{70000, false}}) {
    std::vector<uint8_t> bytes(c.size, 7);
    // tiles starts at size 3 holding 1s, to show the parse resizes it whatever it held.
    std::vector<uint8_t> tiles(3, 1);
    EXPECT_EQ(ParseMapBytes(bytes.data(), bytes.size(), tiles), c.exact) << c.size;
    ASSERT_EQ(tiles.size(), 65536u);
    // Cells the file does not reach read 99: with 1000 bytes, tiles[999] is 7 and tiles[1000] is
    // 99.
    EXPECT_EQ(tiles[0], c.size > 0 ? 7 : 99) << c.size;
    EXPECT_EQ(tiles[65535], c.size >= 65536 ? 7 : 99) << c.size;
    if (c.size > 0 && c.size < 65536) {
      EXPECT_EQ(tiles[c.size - 1], 7);
      EXPECT_EQ(tiles[c.size], 99);
    }
  }
}

TEST(SettingsBytes, SixValuesMendedIntoTheirMenus) {
  struct Case { std::vector<int16_t> v; bool ok; std::vector<int16_t> want; };
  const Case cases[] = {
      // The unused entries 4 and 5 never come from the file.
      {{1, 1, 4, 0, 5, 6}, true, {1, 1, 4, 0, 0, 0}},
      {{2, -1, 5, 9, -7, 32767}, true, {0, 0, 2, 1, 0, 0}},
      {{1, 1, 4, 0, 5, 6, 99}, true, {1, 1, 4, 0, 0, 0}},  // longer: the six come first
      {{1, 1, 4, 0, 5}, false, {}},
      {{}, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b;
    // Each value is written little-endian, low byte first: -7 becomes F9 FF.
    for (int16_t x : c.v) b.insert(b.end(), {static_cast<uint8_t>(x & 255), static_cast<uint8_t>((x >> 8) & 255)});
    // Preset to -5 so a refused parse can be seen to leave out untouched.
    int16_t out[6] = {-5, -5, -5, -5, -5, -5};
    ASSERT_EQ(ParseSettingsBytes(b.data(), b.size(), out), c.ok) << c.v.size();
    if (c.ok) EXPECT_EQ(std::vector<int16_t>(out, out + 6), c.want);
    else EXPECT_EQ(std::vector<int16_t>(out, out + 6), std::vector<int16_t>(6, -5)) << "untouched";
  }
  // An odd number of bytes past the six values changes nothing.
  std::vector<uint8_t> b = {1, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 9};
  int16_t out[6];
  ASSERT_TRUE(ParseSettingsBytes(b.data(), b.size(), out));
  EXPECT_EQ(out[2], 3);
}

TEST(SlotBytes, RoundTripAndEveryCutOfARealSlot) {
  SaveSlotFile r;
  r.Name = "ルイディア";
  for (int i = 0; i < 251; ++i) r.StoryFlags[i] = static_cast<int16_t>(i * 3 - 100);
  for (int i = 0; i < 51; ++i) r.Block[i] = static_cast<int16_t>(1000 + i);
  for (int i = 0; i < 16; ++i) r.Techniques[i] = static_cast<int16_t>(i);
  const std::vector<uint8_t> b = SlotFileBytes(r);
  // 852 bytes is the fixed slot layout that SlotFileBytes writes.
  ASSERT_EQ(b.size(), 852u);
  SaveSlotFile back = ParseSlotBytes(b.data(), b.size());
  EXPECT_EQ(back.Name, r.Name);
  EXPECT_EQ(std::memcmp(back.Block, r.Block, sizeof r.Block), 0);
  EXPECT_EQ(std::memcmp(back.Techniques, r.Techniques, sizeof r.Techniques), 0);
  EXPECT_EQ(std::memcmp(back.StoryFlags, r.StoryFlags, sizeof r.StoryFlags), 0);
  // Every shorter prefix reads what it holds and zero for the rest.
  for (size_t cut = 0; cut < b.size(); ++cut) {
    std::vector<uint8_t> part(b.begin(), b.begin() + static_cast<long>(cut));
    SaveSlotFile p = ParseSlotBytes(part.data(), part.size());
    // The expectation needs this flag whole within the file's first two bytes: a one-byte cut
    // still reads 0.
    EXPECT_EQ(p.StoryFlags[flag::Mina], cut >= 2 ? r.StoryFlags[flag::Mina] : 0) << cut;
    // Techniques[15] ends the layout, so only the uncut 852 bytes hold it.
    EXPECT_EQ(p.Techniques[15], cut >= 852 ? 15 : 0) << cut;
    // A cut through the name never decodes to more than the full name.
    EXPECT_LE(p.Name.size(), r.Name.size()) << cut;
  }
}

TEST(SlotBytes, ANameLengthPastTheEndTakesOnlyWhatIsThere) {
  std::vector<uint8_t> b(720, 0);
  // The name length sits at bytes 706 and 707, low byte first; the name's bytes follow from 708.
  b[706] = 0xFF;
  b[707] = 0xFF;  // 65,535 name bytes claimed
  const char sjis[] = "\x83\x8b\x83\x43";  // two katakana
  std::memcpy(&b[708], sjis, 4);
  SaveSlotFile r = ParseSlotBytes(b.data(), b.size());
  EXPECT_EQ(r.Name, "ルイ");
  // The claimed length runs past the buffer, yet nothing after the name is read as data: Block[0]
  // stays 0.
  EXPECT_EQ(r.Block[0], 0);
}

// ---- odd files on disk ------------------------------------------------------------

TEST(OddFiles, AFifoOrAFolderInPlaceOfADataFileIsNeverOpened) {
  // Each of these would block a reader that opens the FIFO: the test would
  // hang instead of failing.
  struct Case { const char* file; const char* told; };
  const Case cases[] = {
      {"opti.dat", "the settings file"},
      {"field.map", "the map file"},
      {"gfx/part.png", "the picture"},
      {"data01.zv1", nullptr},
  };
  for (const Case& c : cases) {
    // &c - cases gives each case its own folder, fifo-0 to fifo-3.
    const std::string name = std::string("fifo-") + std::to_string(&c - cases);
    ScratchFolder s(name);
    TestGame t(name);  // the same folder, removed by s
    fs::create_directories(fs::path(t.dir) / "gfx");
    const std::string file = c.file;
    // The settings file goes under the config path, slot files under the save path, and everything
    // else under the data path.
    const std::string path = file == "opti.dat"      ? t.game.ConfigPath(file)
                             : file.ends_with(".zv1") ? t.game.SavePath(file)
                                                      : t.game.DataPath(file);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    t.StartUp();  // settings, pictures, the start-up look over the data
    LoadMap(t.game, 0);
    LoadSlot(t.game, 0);
    // The slot case has no message to find; it checks only that loading it does not block.
    if (c.told) {
      EXPECT_TRUE(ToldAbout(t.game, path + " is not a regular file")) << c.file;
    }
    std::vector<uint8_t> b;
    EXPECT_EQ(ReadRegularFile(path, 100, b), ReadStatus::NotRegular);
    // A folder is refused the same way as a FIFO.
    EXPECT_EQ(ReadRegularFile(t.dir, 100, b), ReadStatus::NotRegular);
  }
}

TEST(OddFiles, ReadingStopsOneByteAfterTheLayout) {
  ScratchFolder s("long-file");
  WriteBytes(s.Path("big"), std::vector<uint8_t>(100000, 1));
  std::vector<uint8_t> b;
  ASSERT_EQ(ReadRegularFile(s.Path("big"), 12, b), ReadStatus::Ok);
  // With a limit of 12 the reader takes 13 bytes, one past the layout, so a caller can tell a
  // longer file from an exact one without reading all 100000.
  EXPECT_EQ(b.size(), 13u);
  ASSERT_EQ(ReadRegularFile(s.Path("big"), 200000, b), ReadStatus::Ok);
  EXPECT_EQ(b.size(), 100000u);
  EXPECT_EQ(ReadRegularFile(s.Path("nothing"), 12, b), ReadStatus::Missing);
  // A path below a missing folder also counts as Missing, not as some other error.
  EXPECT_EQ(ReadRegularFile(s.Path("nothing/below"), 12, b), ReadStatus::Missing);
}

}  // namespace
}  // namespace zv
