/*
 * Turns a picture into a window region. Each row is scanned for runs of pixels that do not match
 * the transparent colour, and each run becomes a rectangle one pixel high. The rectangles are
 * gathered in blocks of 2000, and each block is united into the region.
 */
#include "skins/form/WindowRegion.h"

#include <algorithm>
#include <vector>

namespace zova {

namespace {

// Rectangles are handed to the region in blocks of this many.
constexpr size_t kBlockRects = 2000;

bool Near(int component, int key) {
  // A component matches its key or one above it, capped at 255: key 254 accepts 254 and 255, and
  // key 255 accepts only 255.
  return component >= key && component <= std::min(key + 1, 255);
}

}  // namespace

bool IsRegionTransparent(QRgb pixel, TColor transparent) {
  // Bytes are taken as red lowest, then green, then blue.
  const uint32_t rgb = ColorToRGB(transparent);  // red in the lowest byte
  return Near(qRed(pixel), static_cast<int>(rgb & 0xFF)) &&
         Near(qGreen(pixel), static_cast<int>((rgb >> 8) & 0xFF)) &&
         Near(qBlue(pixel), static_cast<int>((rgb >> 16) & 0xFF));
}

QRegion RegionFromPicture(const QImage& picture, TColor transparent) {
  QRegion region;
  // A null picture gives an empty region.
  if (picture.isNull()) return region;
  // Other formats are converted so each pixel reads as one QRgb; alpha plays no part in the test.
  const QImage image =
      picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
          ? picture
          : picture.convertToFormat(QImage::Format_RGB32);
  std::vector<QRect> block;
  block.reserve(kBlockRects);
  const auto flush = [&] {
    if (block.empty()) return;
    QRegion part;
    // Each block becomes one region through setRects and joins the result in a single union,
    // rather than one union per run.
    part.setRects(block.data(), static_cast<int>(block.size()));
    region += part;
    block.clear();
  };
  const int w = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int x = 0;
    while (x < w) {
      while (x < w && IsRegionTransparent(row[x], transparent)) ++x;
      const int start = x;
      while (x < w && !IsRegionTransparent(row[x], transparent)) ++x;
      if (x > start) {
        block.emplace_back(start, y, x - start, 1);
        if (block.size() == kBlockRects) flush();
      }
    }
  }
  // The last, partly filled block is added here.
  flush();
  return region;
}

}  // namespace zova
