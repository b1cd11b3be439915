// Fuzzes the JPEG decoder (Qt's image reader over libjpeg) over memory: any
// bytes decode or are refused without a crash or a read outside them, and an
// accepted picture holds exactly its pixels.
#include <cstddef>
#include <cstdint>

#include "PictureFuzzCheck.h"
#include "render/texture/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zova::TPixelImage image;
  const bool accepted = zova::DecodeJpeg(data, size, image);
  zova::CheckDecoded(accepted, image);
  return 0;
}
