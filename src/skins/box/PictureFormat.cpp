/*
 * Maps picture class indices to names and codecs. TGA goes through the local codec; every other
 * class goes through Qt's image reader or writer under its Qt format name. Decode and Encode first
 * check the index and route TGA. For other classes they confirm a Qt plugin is installed, then
 * work on an in-memory buffer and report any failure through the error string.
 */
#include "skins/box/PictureFormat.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

#include "common/FunLib.h"
#include "skins/box/TgaCodec.h"

namespace zova {

namespace {

// Indexed by class number; Find scans it in this order and returns the first name that matches.
constexpr const char* kNames[TPictureFormat::kCount] = {
    "tga", "tif", "sgi", "pcx", "rla", "psd", "ppm", "pic",
    "pcd", "gif", "cut", "png", "eps", "jpg", "bmp",
};

// The name Qt's image plugins know each class by (none for ours, TGA).
constexpr const char* kQtNames[TPictureFormat::kCount] = {
    nullptr, "tiff", "sgi", "pcx", "rla", "psd",  "ppm", "pic",
    "pcd",   "gif",  "cut", "png", "eps", "jpeg", "bmp",
};

// Passed to QImageReader::setAllocationLimit, which counts in megabytes, so Qt refuses any single
// decode that needs more than this.
constexpr int kAllocationLimitMb = 256;

bool Known(int format) {
  return format >= 0 && format < TPictureFormat::kCount;
}

}  // namespace

const char* TPictureFormat::Name(int format) {
  return Known(format) ? kNames[format] : "";
}

int TPictureFormat::Find(std::string_view name) {
  for (int i = 0; i < kCount; ++i)
    if (EqualsNoCase(name, kNames[i])) return i;
  return -1;
}

bool TPictureFormat::CanRead(int format) {
  if (!Known(format)) return false;
  if (format == kTga) return true;
  // Asks Qt on every call whether a plugin for the class's Qt name is installed.
  return QImageReader::supportedImageFormats().contains(QByteArray(kQtNames[format]));
}

bool TPictureFormat::CanWrite(int format) {
  if (!Known(format)) return false;
  if (format == kTga) return true;
  return QImageWriter::supportedImageFormats().contains(QByteArray(kQtNames[format]));
}

bool TPictureFormat::Decode(std::string_view bytes, int format, QImage& image, std::string& error) {
  image = QImage();
  if (!Known(format)) {
    error = "format d'image inconnu";
    return false;
  }
  if (format == kTga) return DecodeTga(bytes, image, error);
  if (!CanRead(format)) {
    error = std::string("aucun lecteur pour les images ") + kNames[format];
    return false;
  }
  // fromRawData wraps the caller's bytes without copying them, so they must stay alive until the
  // read finishes; the buffer is only read.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, kQtNames[format]);
  // The class chosen by the caller decides the plugin, and Qt may not sniff the content and pick
  // another.
  reader.setDecideFormatFromContent(false);
  // Orientation metadata is not applied, so the image keeps the pixel layout stored in the bytes.
  reader.setAutoTransform(false);
  reader.setAllocationLimit(kAllocationLimitMb);
  const QSize size = reader.size();
  // The header size is checked before decoding. 8192 × 8192 = 67,108,864 pixels passes; one more
  // row is refused. An unknown size skips this check and leaves the allocation limit to stop it.
  if (size.isValid() && static_cast<long long>(size.width()) * size.height() > 64LL * 1024 * 1024) {
    error = "image trop grande";
    return false;
  }
  if (!reader.read(&image) || image.isNull()) {
    error = reader.errorString().toStdString();
    // Cleared so that a failed read never hands back a partial image.
    image = QImage();
    return false;
  }
  return true;
}

bool TPictureFormat::Encode(const QImage& image, int format, std::string& bytes,
                            std::string& error) {
  bytes.clear();
  if (!Known(format)) {
    error = "format d'image inconnu";
    return false;
  }
  if (image.isNull()) {
    error = "aucune image";
    return false;
  }
  if (format == kTga) {
    bytes = EncodeTga(image);
    if (bytes.empty()) error = "l'image ne peut pas être écrite en TGA";
    return !bytes.empty();
  }
  if (!CanWrite(format)) {
    error = std::string("aucun encodeur pour les images ") + kNames[format];
    return false;
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, kQtNames[format]);
  if (format == kJpg) writer.setQuality(90);
  // Skin pictures are opaque: the transparent colour does the masking.
  const QImage opaque = image.hasAlphaChannel() && format != TPictureFormat::Find("png")
                            ? image.convertToFormat(QImage::Format_RGB32)
                            : image;
  if (!writer.write(opaque)) {
    error = writer.errorString().toStdString();
    return false;
  }
  // Copies the encoded bytes out of the QByteArray that the buffer filled.
  bytes.assign(data.constData(), static_cast<size_t>(data.size()));
  return true;
}

}  // namespace zova
