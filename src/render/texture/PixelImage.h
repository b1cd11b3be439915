#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zova {

// A decoded picture in the texture loader's memory form: width × height
// pixels of four bytes (red, green, blue, alpha), rows in the order the file
// stores them (bottom row first for bitmaps and most Targa files).
struct TPixelImage {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;    // of the source
  uint32_t imageSize = 0;  // bytes of source pixel data
  std::vector<uint8_t> pixels;
  // A bitmap's colour table, 4 bytes per entry (blue, green, red, reserved).
  std::array<uint8_t, 1024> palette{};

  bool Empty() const { return pixels.empty(); }
};

// The largest picture the decoders accept (pixels on a side, pixels in all).
inline constexpr int64_t kMaxPictureSide = 32768;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 27;

}  // namespace zova
