// Picture files: any bytes, decoded for the size their header names (kept
// at most 128 x 128 so the run stays fast) or for a sprite cell, and turned into a
// picture and its mask in each of the four forms.
#include <cstdint>

#include "shell/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  int w = 32, h = 32;
  if (size >= 24) {
    const uint32_t hw = (uint32_t(data[16]) << 24) | (uint32_t(data[17]) << 16) | (uint32_t(data[18]) << 8) | data[19];
    const uint32_t hh = (uint32_t(data[20]) << 24) | (uint32_t(data[21]) << 16) | (uint32_t(data[22]) << 8) | data[23];
    if (hw > 0 && hh > 0 && hw <= 1024 && hh <= 1024 && hw * hh <= 128u * 128u) {
      w = static_cast<int>(hw);
      h = static_cast<int>(hh);
    }
  }
  const PictureForm forms[4] = {PictureForm::Opaque, PictureForm::A, PictureForm::B, PictureForm::Frame};
  const PictureForm form = forms[size % 4];
  Surface pic, mask;
  std::string why;
  bool ok = BuildPicture(data, size, w, h, form, pic, &mask, &why);
  if (pic.w != w || pic.h != h || (!ok && why.empty())) __builtin_trap();
  if ((form == PictureForm::A || form == PictureForm::B) && (mask.w != w || mask.h != h)) __builtin_trap();
  return 0;
}
