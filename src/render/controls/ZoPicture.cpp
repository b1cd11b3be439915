/*
 * Holds a picture's image and its transparent colour, which is either fixed or read from the
 * bottom-left pixel. Stretched makes nearest-pixel copies that keep the same transparency
 * settings.
 */
#include "render/controls/ZoPicture.h"

#include <QPainter>

#include "render/controls/ColorValue.h"

namespace zova {

uint32_t TZoPicture::TransparentColor() const {
  if (fixed_) return color_;
  if (!HasGraphic()) return 0;
  // Row height − 1 is the bottom row, so a 10×4 image reads pixel (0, 3).
  return RgbToColorValue(image_.pixel(0, image_.height() - 1));
}

TZoPicture TZoPicture::Stretched(int width, int height) const {
  TZoPicture out = *this;
  if (!HasGraphic() || width <= 0 || height <= 0) return out;
  if (image_.width() == width && image_.height() == height) return out;
  QImage scaled(width, height, QImage::Format_ARGB32);
  scaled.fill(Qt::transparent);
  QPainter painter(&scaled);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(0, 0, width, height), image_);
  painter.end();
  out.image_ = std::move(scaled);
  return out;
}

}  // namespace zova
