// Loading every picture set from the data folder at start-up.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/read_file.h"
#include "shell/data_files.h"
#include "shell/pictures.h"
#include "shell/shell.h"
#include "state/game.h"

namespace zv {

// For forms A and B, mask must point to a surface. Opaque and Frame do not use it. The result
// tells whether decoding worked, but the picture gets its full size either way.
bool BuildPicture(const uint8_t* data, size_t size, int w, int h, PictureForm form, Surface& pic, Surface* mask,
                  std::string* why) {
  // The pixels are decoded into the picture itself and its mask is made from
  // them in one pass: no second copy of the picture is ever held.
  pic.w = std::max(w, 0);
  pic.h = std::max(h, 0);
  // Negative sizes are clamped to zero before the resize. The decoder still gets w and h as they
  // were passed.
  pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
  bool ok = DecodePngInto(data, size, w, h, pic.px.data(), why);
  // A failed decode still leaves a full-size picture: frames are filled with one fixed colour, and
  // every other form with zero.
  if (!ok) std::fill(pic.px.begin(), pic.px.end(), form == PictureForm::Frame ? 0xFF0000AAu : 0u);
  // This pass also runs on a blank picture, so sprites still get a mask of the right size.
  switch (form) {
    case PictureForm::Opaque:
    case PictureForm::Frame: OpaqueInPlace(pic); break;
    case PictureForm::A: FormAInPlace(pic, *mask); break;
    case PictureForm::B: FormBInPlace(pic, *mask); break;
  }
  return ok;
}

namespace {

using Form = PictureForm;

// Loads one picture of an exact size. A missing or wrong file gives a blank
// picture of that size (transparent for sprites), so every screen still runs;
// the file is named once on the standard error.
bool LoadOne(Game& g, const std::string& name, int w, int h, Form form, Surface& pic, Surface* mask) {
  const std::string path = g.DataPath("gfx/" + name);
  std::vector<uint8_t> bytes;
  std::string why;
  // Once the folder is known to be missing, no read is tried and each picture counts as missing.
  ReadStatus st = g.pictureFolderMissing ? ReadStatus::Missing : ReadRegularFile(path, kMaxPictureFileBytes, bytes);
  if (st != ReadStatus::Ok) {
    why = ReadStatusText(st);
    bytes.clear();
  } else if (bytes.empty()) {
    why = "is empty";
  } else if (bytes.size() > kMaxPictureFileBytes) {
    why = "is too large to be one of the game's pictures";
    bytes.clear();
  }
  std::string decodeWhy;
  // BuildPicture runs even with no bytes, so the surface always gets its size. ok needs both a
  // clean read and a clean decode.
  bool ok = BuildPicture(bytes.data(), bytes.size(), w, h, form, pic, mask, &decodeWhy) && why.empty();
  // A read problem is told in place of any decode reason.
  if (why.empty()) why = decodeWhy;
  // With no picture folder at all one line has already said so.
  if (!ok && !g.pictureFolderMissing)
    TellOnce(g, "the picture " + path + " " + why + "; it is drawn blank (reinstall the game's data, or point "
                "--data-dir at it)");
  return ok;
}

}  // namespace

int LoadPictures(Game& g) {
  int failures = 0;
  std::error_code ec;
  // The error_code form lets a path that cannot be looked at count as missing instead of throwing.
  g.pictureFolderMissing = !std::filesystem::is_directory(g.DataPath("gfx"), ec);
  if (g.pictureFolderMissing)
    TellOnce(g, "the picture folder " + g.DataPath("gfx") + " is missing; every picture is drawn blank (reinstall "
                "the game's data, or point --data-dir at it)");
  char name[32];
  // Only the failure count is kept; the name passed in goes unused.
  auto count = [&](bool ok, const char* n) {
    if (!ok) ++failures;
    (void)n;
  };
  // The width and height of each pl picture, indexed by file number: pl05.png is 32 by 160.
  static const int kPl[28][2] = {{32, 32},  {32, 128}, {32, 128}, {32, 128}, {32, 128}, {32, 160}, {32, 128},
                                 {32, 64},  {160, 160}, {32, 192}, {32, 64},  {32, 32},  {32, 32},  {32, 128},
                                 {32, 128}, {32, 32},  {32, 32},  {32, 128}, {64, 64},  {32, 32},  {128, 128},
                                 {96, 128}, {128, 32}, {32, 128}, {32, 128}, {32, 128}, {32, 128}, {32, 128}};
  for (int i = 0; i < 28; ++i) {
    std::snprintf(name, sizeof name, "pl%02d.png", i);
    count(LoadOne(g, name, kPl[i][0], kPl[i][1], Form::A, g.PL[i], &g.PLM[i]), name);
  }
  static const int kToku[30][2] = {{107, 121}, {107, 121}, {180, 265}, {180, 265}, {180, 265}, {132, 206},
                                   {132, 206}, {150, 100}, {150, 100}, {100, 150}, {100, 150}, {100, 100},
                                   {100, 100}, {100, 100}, {100, 100}, {400, 100}, {400, 100}, {100, 100},
                                   {70, 70},   {100, 100}, {100, 100}, {90, 30},   {32, 32},   {100, 100},
                                   {100, 100}, {288, 288}, {288, 288}, {100, 100}, {320, 32},  {128, 32}};
  for (int i = 0; i < 30; ++i) {
    std::snprintf(name, sizeof name, "toku%02d.png", i);
    bool full = i == 25 || i == 26;  // whole-scene pictures have no mask
    count(LoadOne(g, name, kToku[i][0], kToku[i][1], full ? Form::Opaque : Form::B, g.TOKU[i], &g.TOKUM[i]), name);
  }
  static const int kEn[27][2] = {{0, 0},     {150, 144}, {165, 103}, {100, 101}, {200, 207}, {150, 67},  {120, 234},
                                 {230, 209}, {250, 250}, {250, 176}, {100, 165}, {180, 210}, {182, 245}, {120, 268},
                                 {215, 275}, {200, 267}, {255, 245}, {279, 270}, {190, 270}, {205, 278}, {255, 245},
                                 {160, 264}, {300, 284}, {205, 278}, {190, 270}, {160, 264}, {300, 284}};
  // Entry 0 of kEn is never loaded. Every enemy is loaded before the mask lines below run. So each
  // shared mask comes from a loaded outline and replaces the one built for the recolour.
  for (int i = 1; i <= 26; ++i) {
    std::snprintf(name, sizeof name, "en%02d.png", i);
    count(LoadOne(g, name, kEn[i][0], kEn[i][1], Form::B, g.EN[i], &g.ENM[i]), name);
  }
  // The stronger recolours share the outlines of the enemies they come from.
  g.ENM[23] = g.ENM[19];
  g.ENM[24] = g.ENM[18];
  g.ENM[25] = g.ENM[21];
  g.ENM[26] = g.ENM[22];
  // A zero size marks a number with no file, and the loop skips it: hai6 and hai7 are never read.
  static const int kHai[9][2] = {{288, 288}, {288, 300}, {288, 300}, {288, 300}, {288, 300},
                                 {333, 300}, {0, 0},     {0, 0},     {512, 177}};
  for (int i = 0; i < 9; ++i) {
    if (kHai[i][0] == 0) continue;
    std::snprintf(name, sizeof name, "hai%d.png", i);
    count(LoadOne(g, name, kHai[i][0], kHai[i][1], Form::Opaque, g.HAI[i], nullptr), name);
  }
  // Entry 0 is a placeholder; only haik1 to haik6 are loaded.
  static const int kHaik[7][2] = {{0, 0}, {288, 288}, {288, 288}, {288, 500}, {288, 288}, {288, 290}, {288, 288}};
  for (int i = 1; i < 7; ++i) {
    std::snprintf(name, sizeof name, "haik%d.png", i);
    count(LoadOne(g, name, kHaik[i][0], kHaik[i][1], Form::Opaque, g.HAIK[i], nullptr), "haik");
  }
  count(LoadOne(g, "logoo.png", 310, 65, Form::Opaque, g.LOGOO, nullptr), "logoo");
  count(LoadOne(g, "part.png", 608, 320, Form::Opaque, g.PART, nullptr), "part");
  count(LoadOne(g, "amap.png", 100, 45, Form::Opaque, g.AMAP, nullptr), "amap");
  struct FrameDef { const char* file; FrameSurface* f; int w, h; };
  FrameDef frames[3] = {{"stwi.png", &g.STWI, 161, 97}, {"menuw.png", &g.MENUW, 160, 185}, {"mesw.png", &g.MESW, 457, 75}};
  for (auto& fd : frames) {
    count(LoadOne(g, fd.file, fd.w, fd.h, Form::Frame, fd.f->frame, nullptr), fd.file);
    // The working picture is set from the frame just loaded, whether that frame is blank or not.
    fd.f->pic = fd.f->frame;
  }
  // Each picture that failed is counted once. With the folder missing, every picture counts.
  return failures;
}

}  // namespace zv
