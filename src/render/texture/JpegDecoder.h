#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

#include "render/texture/PixelImage.h"

namespace zova {

// Decodes a JPEG picture held in memory (Qt's image reader, libjpeg) into
// `out`: rows bottom-up, as bitmaps store them, every alpha 255. False for
// data that does not decode.
bool DecodeJpeg(const uint8_t* data, size_t size, TPixelImage& out);

// Any picture Qt holds, in the memory form (rows bottom-up, its alpha kept).
bool PixelImageFromQImage(const QImage& image, TPixelImage& out);

}  // namespace zova
