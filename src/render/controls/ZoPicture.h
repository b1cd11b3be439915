#pragma once

#include <QImage>
#include <cstdint>

namespace zova {

// The picture a skinned control shows: an image plus the transparency of a
// bitmap. With automatic transparency the transparent colour is the colour of
// the bottom-left pixel; setting a colour switches to that fixed colour.
// A value type (the image is shared until written).
class TZoPicture {
 public:
  TZoPicture() = default;
  explicit TZoPicture(QImage image) : image_(std::move(image)) {}

  bool HasGraphic() const { return !image_.isNull() && image_.width() > 0 && image_.height() > 0; }
  const QImage& Image() const { return image_; }
  void SetImage(QImage image) { image_ = std::move(image); }
  void Clear() { image_ = QImage(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }

  bool TransparentFixed() const { return fixed_; }
  void SetTransparentFixed(bool fixed) { fixed_ = fixed; }
  // The fixed colour, or the bottom-left pixel's colour (0 without a graphic).
  uint32_t TransparentColor() const;
  void SetTransparentColor(uint32_t color) {
    color_ = color & 0xFFFFFF;
    fixed_ = true;
  }

  // The picture stretched to width × height (nearest pixel, so the
  // transparent colour stays exact), keeping the transparency.
  TZoPicture Stretched(int width, int height) const;

 private:
  QImage image_;
  bool fixed_ = false;
  uint32_t color_ = 0;
};

}  // namespace zova
