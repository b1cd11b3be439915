// Pictures embedded in skin boxes over any bytes: the first byte picks the
// graphic class; a picture that decodes is written as TGA by our encoder and
// must read back as the same pixels.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "skins/box/SkinPicture.h"
#include "skins/box/TgaCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zova;
  if (size == 0) return 0;
  const int format = data[0] % TPictureFormat::kCount;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  auto picture = TSkinPicture::FromBytes(bytes, format, error);
  if (!picture) return 0;
  const QImage& image = picture->Image();
  if (image.width() * static_cast<long long>(image.height()) > 1 << 20) return 0;
  const std::string tga = EncodeTga(image);
  if (tga.empty()) {
    // Only pictures TGA cannot hold (a side above 65535) are refused.
    if (image.width() <= 65535 && image.height() <= 65535) std::abort();
    return 0;
  }
  QImage back;
  if (!DecodeTga(tga, back, error)) std::abort();
  const QImage::Format f = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  if (back.convertToFormat(f) != image.convertToFormat(f)) std::abort();
  return 0;
}
