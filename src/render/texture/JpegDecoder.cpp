/*
 * Brings pictures Qt can read into the memory form. PixelImageFromQImage checks the size, converts
 * to RGBA8888 and reverses the row order. DecodeJpeg wraps the bytes in an in-memory device
 * without copying them, checks the size the header declares before decoding, then reads the
 * picture and makes it opaque.
 */
#include "render/texture/JpegDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace zova {

bool PixelImageFromQImage(const QImage& image, TPixelImage& out) {
  out = TPixelImage();
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
  // The pixel count is computed in 64 bits. For example, 20000 × 10000 = 200,000,000 exceeds 2^27
  // (134,217,728) and is refused, even though each side is below 32768.
  if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide ||
      static_cast<int64_t>(image.width()) * image.height() > kMaxPicturePixels)
    return false;
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  out.width = rgba.width();
  out.height = rgba.height();
  // This records the depth of the image passed in, not the 32 bits of the result.
  out.bitsPerPixel = image.depth();
  const size_t rowBytes = static_cast<size_t>(out.width) * 4;
  // Example: 640 × 480 gives rowBytes 2560 and imageSize 1,228,800.
  out.imageSize = static_cast<uint32_t>(rowBytes * static_cast<size_t>(out.height));
  out.pixels.resize(rowBytes * static_cast<size_t>(out.height));
  // Bottom row first, as bitmaps store them.
  for (int y = 0; y < out.height; ++y) {
    // Row y of out takes picture row height − 1 − y, so out row 0 holds the picture's last row.
    const uchar* src = rgba.constScanLine(out.height - 1 - y);
    std::copy(src, src + rowBytes, out.pixels.begin() + static_cast<ptrdiff_t>(rowBytes * y));
  }
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, TPixelImage& out) {
  out = TPixelImage();
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return false;
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  // The reader can report the size from the header alone, so oversized pictures are refused before
  // decoding. An invalid size skips this check and leaves it to PixelImageFromQImage.
  const QSize picture = reader.size();
  if (picture.isValid() &&
      (picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide ||
       static_cast<int64_t>(picture.width()) * picture.height() > kMaxPicturePixels))
    return false;
  QImage image;
  if (!reader.read(&image)) return false;
  // Because of the RGB32 conversion, bitsPerPixel comes out as 32 for every JPEG.
  if (!PixelImageFromQImage(image.convertToFormat(QImage::Format_RGB32), out)) return false;
  // In RGBA order every fourth byte, starting at index 3, is alpha.
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  return true;
}

}  // namespace zova
