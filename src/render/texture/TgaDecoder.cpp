/*
 * Reads the 18-byte Targa header, accepts only uncompressed true-colour pictures without a colour
 * map, and expands each pixel into the four-byte memory form, swapping the file's blue-green-red
 * order to red-green-blue.
 */
#include "render/texture/TgaDecoder.h"

namespace zova {

bool DecodeTga(const uint8_t* data, size_t size, TPixelImage& out) {
  out = TPixelImage();
  constexpr size_t kHeader = 18;
  if (!data || size < kHeader) return false;
  const size_t idLength = data[0];
  const uint8_t colourMapType = data[1];
  const uint8_t imageType = data[2];
  // Width and height are little-endian 16-bit values, 1 to 65535 once 0 is refused.
  const int width = data[12] | (data[13] << 8);
  const int height = data[14] | (data[15] << 8);
  const int bits = data[16];
  if (colourMapType != 0 || imageType != 2) return false;
  if (bits != 24 && bits != 32) return false;
  if (width == 0 || height == 0) return false;

  // The pixels follow the header and the image identification field.
  const size_t start = kHeader + idLength;
  const size_t bytesPerPixel = static_cast<size_t>(bits / 8);
  // Example: 256 × 128 at 24 bits needs 98,304 bytes.
  const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel;
  // start is tested first so that size − start cannot wrap. Trailing bytes beyond the pixels are
  // allowed.
  if (start > size || size - start < need) return false;

  out.width = width;
  out.height = height;
  out.bitsPerPixel = bits;
  out.imageSize = static_cast<uint32_t>(need);
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const uint8_t* src = data + start;
  uint8_t* dst = out.pixels.data();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i, src += bytesPerPixel, dst += 4) {
    // The file stores blue, green, red (and alpha), so the first and third bytes trade places.
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
    dst[3] = bits == 32 ? src[3] : 255;
  }
  return true;
}

}  // namespace zova
