#pragma once

#include <cstddef>
#include <cstdint>

#include "render/texture/PixelImage.h"

namespace zova {

// Decodes an uncompressed true-colour Targa file (no colour map, image type
// 2, 24 or 32 bits per pixel) held in memory into `out`. The pixel data
// follows the 18-byte header and the image identification field; rows stay
// in file order. 24-bit pixels get alpha 255, 32-bit pixels keep theirs.
// Anything else, a width or height of 0, or data shorter than the picture
// needs: false, `out` empty.
bool DecodeTga(const uint8_t* data, size_t size, TPixelImage& out);

}  // namespace zova
