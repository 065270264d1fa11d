// The fast reader of plain PNG files: 8 bits per channel (grey, grey and alpha, RGB, RGBA) or
// 8-bit palette indices, not interlaced -- what our encoders and the usual tools write. It inflates
// all the picture data in one call of libdeflate and undoes the row filters itself, several times
// faster than a general decoder. Private to engine/picture.cpp, which sends every other PNG to
// libpng, and also any file this reader finds anything wrong with: libpng then decodes it or
// names its fault, so a damaged file meets the same judge whichever path it took.
#pragma once

#include <cstdint>

#include "engine/bytes.h"
#include "engine/texture.h"

namespace engine::plain_png {

// Decodes `bytes`, a PNG file whose header chunk says `width` x `height` (already checked against
// the limits), into `texture`. False when the file is not plain or not well formed; `texture` is
// then to be decoded again from scratch.
bool decode(ByteView bytes, std::uint32_t width, std::uint32_t height, Texture& texture);

}  // namespace engine::plain_png
