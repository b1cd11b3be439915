#pragma once

#include <QImage>
#include <QRegion>

#include "common/SystemColors.h"

namespace zova {

// The window region of a picture: every pixel except the transparent ones,
// where a pixel is transparent when each of its red, green and blue
// components lies between the transparent colour's component and that
// component + 1. Each maximal run of other pixels on a row is a rectangle
// one pixel high; the rectangles are combined into one region. An empty
// picture gives an empty region.
QRegion RegionFromPicture(const QImage& picture, TColor transparent);

// True when the pixel counts as transparent for `transparent` (see above).
bool IsRegionTransparent(QRgb pixel, TColor transparent);

}  // namespace zova
