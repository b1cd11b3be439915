#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <string_view>

#include "skins/box/PictureFormat.h"

namespace zova {

// A picture embedded in a skin box: its image and its graphic class (a
// TPictureFormat index). A picture read from a skin keeps the bytes it was
// read from, so it is written back exactly; a picture made from an image is
// encoded by its class when it is first saved. Copies share the image and
// the bytes.
class TSkinPicture {
 public:
  TSkinPicture(QImage image, int format);

  // Decodes the bytes of class `format`; none (and `error`) when they do not
  // decode.
  static std::unique_ptr<TSkinPicture> FromBytes(std::string bytes, int format, std::string& error);

  const QImage& Image() const { return image_; }
  int Format() const { return format_; }
  const char* FormatName() const { return TPictureFormat::Name(format_); }
  bool IsBitmap() const { return TPictureFormat::IsBitmap(format_); }

  // The bytes the class saves (encoded on first use); false (and `error`)
  // when the class cannot write the picture.
  bool Bytes(std::string_view& bytes, std::string& error) const;

  // Turns the picture into one of class `format`: encoded by that class and
  // decoded again, so the image is what a skin file will hold (JPEG loses
  // detail). Nothing changes on failure.
  bool ConvertTo(int format, std::string& error);

 private:
  QImage image_;
  int format_;
  mutable std::shared_ptr<const std::string> bytes_;
};

}  // namespace zova
