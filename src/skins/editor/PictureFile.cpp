/*
 * Reads, writes and fingerprints picture files for the skin editors. The graphic format comes from
 * the file extension, with aliases folded onto one name. Loading reads the bytes and hands them to
 * TSkinPicture with that format. Saving writes the picture's stored bytes unchanged when the
 * target format matches its own and re-encodes otherwise.
 */
#include "skins/editor/PictureFile.h"

#include <QCryptographicHash>
#include <QString>

#include "common/AtomicFile.h"
#include "skins/box/PictureFormat.h"
#include "skins/box/SkinPicture.h"

namespace zova {

int PictureFormatOfFile(const std::filesystem::path& file) {
  // Lower-cased first, so ".JPEG" becomes "jpeg" and then "jpg".
  std::string ext = QString::fromStdString(file.extension().string()).toLower().toStdString();
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (ext == "jpeg" || ext == "jpe") ext = "jpg";
  if (ext == "tiff") ext = "tif";
  if (ext == "pgm" || ext == "pbm") ext = "ppm";
  return ext.empty() ? -1 : TPictureFormat::Find(ext);
}

std::unique_ptr<TSkinPicture> LoadPictureFile(const std::filesystem::path& file,
                                              std::string* error) {
  const int format = PictureFormatOfFile(file);
  if (format < 0) {
    if (error) *error = "unknown picture format: " + file.filename().string();
    return nullptr;
  }
  std::string bytes, why;
  // The last argument is 256 << 20, that is 268,435,456 bytes.
  if (!ReadWholeFile(file, bytes, &why, size_t(256) << 20)) {
    if (error) *error = why;
    return nullptr;
  }
  std::unique_ptr<TSkinPicture> picture = TSkinPicture::FromBytes(std::move(bytes), format, why);
  if (!picture && error) *error = why;
  return picture;
}

bool SavePictureFile(const TSkinPicture& picture, const std::filesystem::path& file,
                     std::string* error) {
  int format = PictureFormatOfFile(file);
  // A name with no known extension is written as BMP.
  if (format < 0) format = TPictureFormat::kBmp;
  std::string bytes, why;
  if (format == picture.Format()) {
    std::string_view stored;
    if (!picture.Bytes(stored, why)) {
      if (error) *error = why;
      return false;
    }
    // The stored bytes are copied as they are, so a picture saved in its own format is not decoded
    // and encoded again.
    bytes.assign(stored);
  } else if (!TPictureFormat::Encode(picture.Image(), format, bytes, why)) {
    if (error) *error = why;
    return false;
  }
  return WriteFileAtomically(file, bytes, 0644, error);
}

std::string FileDigest(const std::filesystem::path& file) {
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) return {};
  // fromRawData wraps the string's bytes without copying; `bytes` lives until the hash returns.
  return QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), bytes.size()),
                                  QCryptographicHash::Md5)
      .toHex()
      .toStdString();
}

}  // namespace zova
