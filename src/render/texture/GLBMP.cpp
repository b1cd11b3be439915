/*
 * Loads a picture file into the TPixelImage held by TGLBMP, choosing the decoder by the file's
 * extension, and turns those pixels into a mipmapped OpenGL texture. Each load path first clears
 * the old pixels and leaves the image empty when it fails, so HasData shows whether the last load
 * worked. The texture name is kept separately from the pixels. GenTexture replaces any existing
 * texture, DeleteTexture and the destructor release it, and neither touches the pixel data.
 */
#include "render/texture/GLBMP.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cctype>

#include "common/AtomicFile.h"
#include "render/texture/BmpDecoder.h"
#include "render/texture/JpegDecoder.h"
#include "render/texture/TgaDecoder.h"

namespace zova {
namespace {

// Returns everything from the last dot in lower case, dot included: "Skin/Back.JPG" gives ".jpg".
// A dot that only appears in a directory name, as in "a.b/c", gives an empty string.
std::string LowerExtension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = fileName.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

TGLBMP::~TGLBMP() {
  DeleteTexture();
}

bool TGLBMP::LoadImage(const std::string& fileName) {
  FreeData();
  const std::string ext = LowerExtension(fileName);
  if (ext == ".bmp") return LoadBitmap(fileName);
  if (ext == ".jpg") return LoadJPEG(fileName);
  if (ext == ".tga") return LoadTGA(fileName);
  return false;
}

// This is the common path of the three file loaders: it reads the whole file into a string, then
// hands its bytes to the decoder.
bool TGLBMP::LoadWith(const std::string& fileName, TDecoder decode) {
  FreeData();
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  if (!decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image_)) {
    // The image is reset here as well, so a refused file leaves no pixel data whatever the decoder
    // wrote.
    image_ = TPixelImage();
    return false;
  }
  return true;
}

bool TGLBMP::LoadBitmap(const std::string& fileName) {
  return LoadWith(fileName, &DecodeBmp);
}

bool TGLBMP::LoadJPEG(const std::string& fileName) {
  return LoadWith(fileName, &DecodeJpeg);
}

bool TGLBMP::LoadTGA(const std::string& fileName) {
  return LoadWith(fileName, &DecodeTga);
}

bool TGLBMP::LoadFromImage(const QImage& image) {
  FreeData();
  if (!PixelImageFromQImage(image, image_)) {
    image_ = TPixelImage();
    return false;
  }
  return true;
}

void TGLBMP::GenTexture() {
  // Without pixels, an existing texture is kept as it is.
  if (image_.pixels.empty()) return;
  // The old name is deleted first, so repeated calls do not leak texture names.
  DeleteTexture();
  GLuint name = 0;
  glGenTextures(1, &name);
  textureName_ = name;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  // Rows are width × 4 bytes, so 4-byte alignment always holds, and a row length of 0 means rows
  // packed at image_.width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Internal format 3 keeps only red, green and blue from the RGBA data. GLU scales the picture to
  // power-of-two sides where needed and builds every mipmap level.
  gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image_.width, image_.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image_.pixels.data());
}

void TGLBMP::Bind() const {
  if (textureName_ != 0) glBindTexture(GL_TEXTURE_2D, textureName_);
}

void TGLBMP::FreeData() {
  image_ = TPixelImage();
}

void TGLBMP::DeleteTexture() {
  if (textureName_ == 0) return;
  const GLuint name = textureName_;
  glDeleteTextures(1, &name);
  // Zeroing the name makes a second call, or the destructor, do nothing.
  textureName_ = 0;
}

}  // namespace zova
