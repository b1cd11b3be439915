/*
 * Keeps an image, its format index and a shared byte cache in step. FromBytes fills all three,
 * Bytes fills the cache on demand, and ConvertTo replaces all three only once both encoding and
 * decoding succeed.
 */
#include "skins/box/SkinPicture.h"

#include <utility>

namespace zova {

TSkinPicture::TSkinPicture(QImage image, int format) : image_(std::move(image)), format_(format) {}

std::unique_ptr<TSkinPicture> TSkinPicture::FromBytes(std::string bytes, int format,
                                                      std::string& error) {
  QImage image;
  if (!TPictureFormat::Decode(bytes, format, image, error)) return nullptr;
  auto picture = std::make_unique<TSkinPicture>(std::move(image), format);
  // The source bytes are kept only after they decode, so later saves return them unchanged.
  picture->bytes_ = std::make_shared<const std::string>(std::move(bytes));
  return picture;
}

bool TSkinPicture::Bytes(std::string_view& bytes, std::string& error) const {
  if (!bytes_) {
    std::string encoded;
    // A failed encode leaves the cache empty, so the next call tries again.
    if (!TPictureFormat::Encode(image_, format_, encoded, error)) return false;
    bytes_ = std::make_shared<const std::string>(std::move(encoded));
  }
  bytes = *bytes_;
  return true;
}

bool TSkinPicture::ConvertTo(int format, std::string& error) {
  if (format == format_) return true;
  std::string encoded;
  if (!TPictureFormat::Encode(image_, format, encoded, error)) return false;
  QImage decoded;
  if (!TPictureFormat::Decode(encoded, format, decoded, error)) return false;
  image_ = std::move(decoded);
  format_ = format;
  // A new buffer replaces the shared one, so copies that hold the old buffer keep their bytes.
  bytes_ = std::make_shared<const std::string>(std::move(encoded));
  return true;
}

}  // namespace zova
