/*
 * Decodes a BMP file held in memory into 8-bit-per-channel pixels with alpha 255, checking the
 * headers, size limits and buffer bounds before reading any pixel. Header fields are read
 * little-endian whatever the host's byte order. Depths of 24 and 32 bits copy their bytes, 16 bits
 * go through channel masks and Widen, and 1, 4 and 8 bits look up the colour table copied into the
 * output.
 */
#include "render/texture/BmpDecoder.h"

#include <bit>
#include <cstdlib>

namespace zova {
namespace {

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Widens an n-bit channel value to 8 bits.
uint8_t Widen(uint32_t v, int n) {
  switch (n) {
    case 0:
      return 0;
    case 1:
      return v ? 255 : 0;
    case 2:
      return static_cast<uint8_t>(v * 64 | v * 16 | v * 4 | v);
    case 3:
      return static_cast<uint8_t>(v * 32 | v * 4 | v / 2);
    case 4:
      return static_cast<uint8_t>(v * 16 | v);
    case 5:
      return static_cast<uint8_t>(v * 8 | v / 4);
    case 6:
      return static_cast<uint8_t>(v * 4 | v / 16);
    case 7:
      return static_cast<uint8_t>(v * 2 | v / 64);
    default:
      // Wider channels keep their top 8 bits.
      return static_cast<uint8_t>(v >> (n - 8));
  }
}

struct TChannelMask {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // E.g. mask 0x03E0 gives shift 5 and 5 bits; a zero mask gives 0 bits, so that channel reads 0.
  explicit TChannelMask(uint32_t m)
      : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
  uint8_t Of(uint32_t pixel) const { return Widen((pixel & mask) >> shift, bits); }
};

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, TPixelImage& out) {
  // Reset first, so a refused file leaves an empty image.
  out = TPixelImage();
  constexpr size_t kFileHeader = 14;
  constexpr size_t kInfoHeader = 40;
  if (!data || size < kFileHeader + kInfoHeader) return false;
  if (Le16(data) != 0x4D42) return false;
  const uint32_t pixelOffset = Le32(data + 10);
  const uint8_t* info = data + kFileHeader;
  const uint32_t headerSize = Le32(info);
  if (headerSize < kInfoHeader) return false;  // 12: the OS/2 form
  const int32_t width = static_cast<int32_t>(Le32(info + 4));
  const int32_t rawHeight = static_cast<int32_t>(Le32(info + 8));
  const int bits = Le16(info + 14);
  const uint32_t compression = Le32(info + 16);
  const uint32_t imageSize = Le32(info + 20);
  uint32_t usedColours = Le32(info + 32);

  // Only the absolute height is kept; INT32_MIN is refused along with 0, as are widths of 0 or
  // below.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
  const int64_t height = std::llabs(static_cast<int64_t>(rawHeight));
  // Both sides are checked before their product is taken in 64 bits, so the product cannot
  // overflow.
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      static_cast<int64_t>(width) * height > kMaxPicturePixels)
    return false;
  if (compression != 0 && compression != 3) return false;
  if (bits != 32 && bits != 24 && bits != 16 && bits != 8 && bits != 4 && bits != 1) return false;

  // 16-bit pixels: masks after a 40-byte header (inside longer ones, at the
  // same place) with bit fields, else 5-5-5.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  // 12 bytes of masks are needed after the 40-byte header; other depths with bit fields keep the
  // default masks, which only 16-bit pixels use.
  if (bits == 16 && compression == 3) {
    if (size < kFileHeader + kInfoHeader + 12) return false;
    for (int i = 0; i < 3; ++i) masks[i] = Le32(info + kInfoHeader + 4 * i);
  }

  // The colour table follows the whole information header (and the masks
  // of a 40-byte bit-field header).
  if (bits < 16) {
    if (usedColours > 256) return false;
    // 0 means a full table: 16 entries for 4-bit pixels.
    if (usedColours == 0) usedColours = 1u << bits;
    size_t tableAt = kFileHeader + headerSize;
    if (compression == 3 && headerSize == kInfoHeader) tableAt += 12;
    const size_t tableBytes = static_cast<size_t>(usedColours) * 4;
    // Written as a subtraction so the offset and length cannot wrap when added.
    if (tableAt > size || size - tableAt < tableBytes) return false;
    std::copy(data + tableAt, data + tableAt + tableBytes, out.palette.begin());
  }

  // Rows are padded to 4 bytes: 24-bit width 3 needs 72 bits, (72 + 31) / 32 = 3 words, 12 bytes.
  const int64_t stride = ((static_cast<int64_t>(bits) * width + 31) / 32) * 4;
  const int64_t need = stride * height;
  if (pixelOffset > size || static_cast<int64_t>(size - pixelOffset) < need) return false;

  out.width = width;
  out.height = static_cast<int>(height);
  out.bitsPerPixel = bits;
  // A zero size field is replaced by the computed pixel bytes.
  out.imageSize = imageSize != 0 ? imageSize : static_cast<uint32_t>(need);
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);

  const TChannelMask red(masks[0]), green(masks[1]), blue(masks[2]);
  const uint8_t* palette = out.palette.data();
  uint8_t* dst = out.pixels.data();
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = data + pixelOffset + y * stride;
    for (int x = 0; x < width; ++x, dst += 4) {
      switch (bits) {
        case 32:
        case 24: {
          // Pixels are stored blue, green, red; a 32-bit pixel's fourth byte is ignored.
          const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
          dst[0] = p[2];
          dst[1] = p[1];
          dst[2] = p[0];
          break;
        }
        case 16: {
          const uint32_t pixel = Le16(row + 2 * static_cast<size_t>(x));
          dst[0] = red.Of(pixel);
          dst[1] = green.Of(pixel);
          dst[2] = blue.Of(pixel);
          break;
        }
        default: {
          int index;
          if (bits == 8) {
            index = row[x];
          } else if (bits == 4) {
            const uint8_t byte = row[x / 2];
            // The high nibble comes first; for 1-bit pixels the most significant bit is the
            // leftmost.
            index = (x % 2 == 0) ? byte >> 4 : byte & 0x0F;
          } else {
            index = (row[x / 8] >> (7 - x % 8)) & 1;
          }
          // Entries are 4 bytes, blue first.
          const uint8_t* entry = palette + 4 * index;
          dst[0] = entry[2];
          dst[1] = entry[1];
          dst[2] = entry[0];
          break;
        }
      }
      dst[3] = 255;
    }
  }
  return true;
}

}  // namespace zova
