// Turning picture files into the game's picture and mask surfaces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/surface.h"

namespace zv {

// How a picture is drawn: opaque, a sprite with a mask of form A (black on
// the sprite) or of form B (white on the sprite), or a window frame.
enum class PictureForm { Opaque, A, B, Frame };

// Builds one picture of an exact size from the bytes of its file. Bytes that
// are not a PNG of exactly w x h give a blank picture of that size
// (transparent for sprites, the frame colour for frames) and false, with the
// reason in *why.
bool BuildPicture(const uint8_t* data, size_t size, int w, int h, PictureForm form, Surface& pic, Surface* mask,
                  std::string* why = nullptr);

}  // namespace zv
