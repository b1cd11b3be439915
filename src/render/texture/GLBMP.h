#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "render/texture/PixelImage.h"

namespace zova {

// A picture file turned into an OpenGL texture for the song screen: bitmaps
// (".bmp") and uncompressed Targa files (".tga") through our own decoders,
// JPEG pictures (".jpg") through Qt's image reader, all into one memory form
// (32-bit red-green-blue-alpha pixels, rows in file order; see
// TPixelImage), then a mipmapped texture without alpha.
//
// Loading needs no OpenGL; GenTexture, Bind and the destructor's texture
// deletion need the context of the texture current (ForgetTexture lets go
// of a texture whose context is gone).
class TGLBMP {
 public:
  TGLBMP() = default;
  ~TGLBMP();
  TGLBMP(const TGLBMP&) = delete;
  TGLBMP& operator=(const TGLBMP&) = delete;

  // Frees the pixel data, then picks the decoder by the name's extension
  // (any case): ".bmp", ".jpg", ".tga"; false for any other.
  bool LoadImage(const std::string& fileName);
  // False when the file does not exist, cannot be read or is not accepted;
  // a refused file leaves no pixel data.
  bool LoadBitmap(const std::string& fileName);
  bool LoadJPEG(const std::string& fileName);
  bool LoadTGA(const std::string& fileName);
  // A picture already in memory (a skin's own picture).
  bool LoadFromImage(const QImage& image);

  // Builds the texture from the pixel data (nothing without): modulate,
  // linear magnification, trilinear minification over all mipmap levels,
  // 3 colour components.
  void GenTexture();
  // Binds the texture to the 2-D target when there is one.
  void Bind() const;
  void FreeData();
  // Deletes the texture (its context current).
  void DeleteTexture();
  // Forgets the texture without deleting it (its context is gone).
  void ForgetTexture() { textureName_ = 0; }

  unsigned TextureName() const { return textureName_; }
  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  int BitsPerPixel() const { return image_.pixels.empty() ? image_.bitsPerPixel : 32; }
  uint32_t ImageSize() const { return image_.imageSize; }
  bool HasData() const { return !image_.pixels.empty(); }
  const std::vector<uint8_t>& Pixels() const { return image_.pixels; }
  const TPixelImage& Image() const { return image_; }

 private:
  using TDecoder = bool (*)(const uint8_t*, size_t, TPixelImage&);
  bool LoadWith(const std::string& fileName, TDecoder decode);

  unsigned textureName_ = 0;
  TPixelImage image_;
};

}  // namespace zova
