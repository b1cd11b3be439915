#pragma once

#include <QImage>
#include <string>
#include <string_view>

namespace zova {

// Truevision TGA pictures in memory (Qt has no TGA writer).
//
// Reading: colour-mapped (8 bits, 15/16/24/32-bit map entries), true colour
// (15, 16, 24, 32 bits) and grey (8 bits) pictures, uncompressed or run-length
// encoded, in any of the four origins; the image-ID field is skipped. Sizes
// and runs are checked against the data: a picture never needs more memory
// than its data can describe. 32-bit pictures with alpha bits give ARGB32
// images, all others RGB32.
bool DecodeTga(std::string_view data, QImage& image, std::string& error);

// Writing: run-length encoded true colour, 24 bits (32 when the image has an
// alpha channel), top-left origin, runs never crossing a row. Empty for a
// picture TGA cannot hold (no pixels, or a side above 65535).
std::string EncodeTga(const QImage& image);

}  // namespace zova
