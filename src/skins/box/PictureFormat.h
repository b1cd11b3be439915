#pragma once

#include <QImage>
#include <string>
#include <string_view>

namespace zova {

// The graphic classes a skin picture belongs to, named by format: "tga",
// "tif", "sgi", "pcx", "rla", "psd", "ppm", "pic", "pcd", "gif", "cut",
// "png", "eps", "jpg", "bmp" (looked up in this order). A picture is kept as
// the bytes its class saves (what skin files embed) and the image they
// decode to.
//
// TGA is our own codec; BMP, PNG, JPEG, PPM and GIF come from Qt's image
// readers and writers, TIFF and the others when an image plugin for them is
// installed. A class without a reader cannot load a picture of its kind;
// one without a writer cannot be converted to (GIF, for example).
class TPictureFormat {
 public:
  static constexpr int kCount = 15;
  static constexpr int kJpg = 13;
  static constexpr int kBmp = 14;
  static constexpr int kTga = 0;

  // The format's name (index 0..14).
  static const char* Name(int format);
  // The index of a name, compared without regard to case; -1 for an unknown
  // name.
  static int Find(std::string_view name);
  // Editors offer these for embedding, in this order: "tga", "jpg", "bmp".
  static constexpr int kEmbeddable[3] = {kTga, kJpg, kBmp};

  static bool CanRead(int format);
  static bool CanWrite(int format);
  // Every class holds a bitmap except JPEG, which keeps its compressed data
  // (so a JPEG picture cannot serve as a brush pattern).
  static bool IsBitmap(int format) { return format != kJpg; }

  // Decodes the bytes a class saved. Pictures larger than 64 M pixels are
  // refused.
  static bool Decode(std::string_view bytes, int format, QImage& image, std::string& error);
  // Encodes an image as the class saves it (JPEG at quality 90).
  static bool Encode(const QImage& image, int format, std::string& bytes, std::string& error);
};

}  // namespace zova
