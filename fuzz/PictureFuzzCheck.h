#pragma once

#include <cstdlib>

#include "render/texture/PixelImage.h"

namespace zova {

// What every decoder promises: a refusal leaves nothing, an accepted
// picture has sane sizes and exactly its pixels.
inline void CheckDecoded(bool accepted, const TPixelImage& image) {
  if (!accepted) {
    if (!image.pixels.empty() || image.width != 0 || image.height != 0) std::abort();
    return;
  }
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxPictureSide ||
      image.height > kMaxPictureSide)
    std::abort();
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) std::abort();
}

}  // namespace zova
