#pragma once

#include <cstddef>
#include <cstdint>

#include "render/texture/PixelImage.h"

namespace zova {

// Decodes a Windows bitmap file held in memory into `out` (memory form,
// every alpha 255). Accepted: a "BM" file header, an information header of
// 40 bytes or more (not the 12-byte OS/2 form), no compression or bit
// fields, 32, 24, 16, 8, 4 or 1 bits per pixel. Below 16 bits the colour
// table follows the information header: as many entries as its used-colours
// count, or 2^bits when that count is 0; 16-bit pictures use their three
// masks with bit fields, else 5-5-5. Refused (false, `out` empty): any other
// form, a used-colours count above 256, a width or height of 0 (or a width
// below 0), sizes beyond kMaxPictureSide / kMaxPicturePixels, and pixel data
// shorter than its rows need.
bool DecodeBmp(const uint8_t* data, size_t size, TPixelImage& out);

}  // namespace zova
