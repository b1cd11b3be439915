/*
 * Reads and writes TGA pictures held in memory. DecodeTga checks the 18-byte header, skips the ID
 * field and the colour map, and keeps the map as a palette for colour-mapped pictures. It then
 * decodes every pixel, raw or run-length, into a flat row-major buffer and copies the rows into a
 * QImage in the order the origin bits give. EncodeTga writes a run-length true-colour header
 * followed by run and raw packets, row by row. ReadPixel converts one stored pixel, both for map
 * entries and for true-colour data.
 */
#include "skins/box/TgaCodec.h"

#include <cstdint>
#include <vector>

namespace zova {

namespace {

constexpr int kHeaderSize = 18;
constexpr int kMaxSide = 65535;  // what the header can hold
// Caps width x height at 64 Mi pixels (256 MiB as ARGB32), whatever the data length.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

uint16_t Le16(const unsigned char* p) {
  // Little-endian: the bytes 0x34 0x12 give 0x1234.
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// One pixel of `bits` bits (little-endian B, G, R, A order) as ARGB.
QRgb ReadPixel(const unsigned char* p, int bits) {
  switch (bits) {
    case 15:
    case 16: {
      const int v = p[0] | (p[1] << 8);
      // Five-bit channels are widened to eight bits by repeating their top bits, so 31 becomes 255
      // and 16 becomes 132. The top bit of a 16-bit pixel is not read.
      const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      return qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    case 24:
      return qRgb(p[2], p[1], p[0]);
    case 32:
      return qRgba(p[2], p[1], p[0], p[3]);
    default:
      return qRgb(p[0], p[0], p[0]);  // 8-bit grey
  }
}

}  // namespace

bool DecodeTga(std::string_view data, QImage& image, std::string& error) {
  // The image is cleared first, so every failed decode leaves it null.
  image = QImage();
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const size_t size = data.size();
  if (size < kHeaderSize) {
    error = "en-tête TGA trop court";
    return false;
  }
  const int idLength = bytes[0];
  const int mapType = bytes[1];
  const int type = bytes[2];
  const int mapFirst = Le16(bytes + 3);
  const int mapLength = Le16(bytes + 5);
  const int mapBits = bytes[7];
  const int width = Le16(bytes + 12);
  const int height = Le16(bytes + 14);
  const int bits = bytes[16];
  const int descriptor = bytes[17];
  // Types 9 to 11 are the run-length forms of 1 to 3; type 10, for instance, gives kind 2. Types
  // 0, 4 to 8 and above 11 give kinds outside 1 to 3 and are refused below.
  const bool rle = type >= 9;
  const int kind = rle ? type - 8 : type;  // 1 colour map, 2 true colour, 3 grey

  if (kind < 1 || kind > 3 || mapType > 1) {
    error = "type d'image TGA non géré : " + std::to_string(type);
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    error = "taille d'image TGA invalide";
    return false;
  }
  // Colour-mapped pictures need 8-bit indices and a map, true colour needs one of four depths, and
  // grey needs 8 bits.
  if ((kind == 1 && (bits != 8 || mapType != 1)) ||
      (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) ||
      (kind == 3 && bits != 8)) {
    error = "profondeur TGA non gérée : " + std::to_string(bits);
    return false;
  }
  // `at` is the read offset, moved past the ID field. It may already lie past the end, which the
  // checks further down catch.
  size_t at = kHeaderSize + static_cast<size_t>(idLength);

  // The colour map (present in true-colour pictures too, where it is skipped).
  std::vector<QRgb> palette;
  if (mapType == 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) {
      error = "taille d'entrée de palette TGA non gérée";
      return false;
    }
    // Bytes per map entry: 15 or 16 bits take 2, 24 takes 3, 32 takes 4.
    const size_t entry = (mapBits + 7) / 8;
    const size_t mapBytes = entry * static_cast<size_t>(mapLength);
    // `at > size` is tested first, so `size - at` cannot wrap around.
    if (at > size || size - at < mapBytes) {
      error = "palette TGA tronquée";
      return false;
    }
    if (kind == 1) {
      // Indices below mapFirst keep the black filler. Indices past the palette also give black
      // (see fetch).
      palette.resize(static_cast<size_t>(mapFirst) + mapLength, qRgb(0, 0, 0));
      for (int i = 0; i < mapLength; ++i)
        palette[static_cast<size_t>(mapFirst) + i] = ReadPixel(bytes + at + entry * i, mapBits);
    }
    at += mapBytes;
  }
  if (at > size) {
    error = "données TGA tronquées";
    return false;
  }

  const size_t pixelBytes = (bits + 7) / 8;
  const long long pixels = static_cast<long long>(width) * height;
  const size_t left = size - at;
  // Every pixel needs its bytes; a run packet (1 + pixelBytes bytes) gives at
  // most 128 pixels.
  const long long describable = rle ? static_cast<long long>(left / (1 + pixelBytes)) * 128
                                    : static_cast<long long>(left / pixelBytes);
  if (pixels > describable || pixels > kMaxPixels) {
    error = "données TGA trop courtes pour la taille de l'image";
    return false;
  }

  // Alpha is kept only for 32-bit pixels whose descriptor gives a non-zero count of alpha bits.
  // All other pixels are made opaque in fetch.
  const bool alpha = bits == 32 && (descriptor & 0x0F) != 0;
  std::vector<QRgb> decoded(static_cast<size_t>(pixels));
  auto fetch = [&](size_t offset) -> QRgb {
    QRgb rgb = qRgb(0, 0, 0);
    if (kind == 1) {
      const size_t index = bytes[offset];
      if (index < palette.size()) rgb = palette[index];
    } else {
      rgb = ReadPixel(bytes + offset, bits);
    }
    return alpha ? rgb : (rgb | 0xFF000000u);
  };
  if (!rle) {
    for (long long i = 0; i < pixels; ++i) decoded[i] = fetch(at + i * pixelBytes);
  } else {
    long long i = 0;
    while (i < pixels) {
      if (at >= size) {
        error = "données TGA compressées tronquées";
        return false;
      }
      const int header = bytes[at++];
      // The low seven bits plus one give 1 to 128 pixels: header 0x85 is a run of 6 copies of one
      // pixel.
      const long long count = (header & 0x7F) + 1;
      if (header & 0x80) {
        if (size - at < pixelBytes) {
          error = "données TGA compressées tronquées";
          return false;
        }
        const QRgb value = fetch(at);
        at += pixelBytes;
        // Runs and raw packets are cut off at the picture's last pixel, and their surplus counts
        // are ignored.
        for (long long k = 0; k < count && i < pixels; ++k) decoded[i++] = value;
      } else {
        for (long long k = 0; k < count && i < pixels; ++k) {
          if (size - at < pixelBytes) {
            error = "données TGA compressées tronquées";
            return false;
          }
          decoded[i++] = fetch(at);
          at += pixelBytes;
        }
      }
    }
  }

  image = QImage(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    error = "mémoire insuffisante pour l'image TGA";
    return false;
  }
  // Bit 5 set means rows are stored top first; the default is bottom first, so data row 0 lands on
  // the last image line. Bit 4 mirrors each row.
  const bool topDown = (descriptor & 0x20) != 0;
  const bool rightToLeft = (descriptor & 0x10) != 0;
  for (int row = 0; row < height; ++row) {
    const int y = topDown ? row : height - 1 - row;
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const QRgb* source = decoded.data() + static_cast<size_t>(row) * width;
    for (int x = 0; x < width; ++x) line[rightToLeft ? width - 1 - x : x] = source[x];
  }
  return true;
}

std::string EncodeTga(const QImage& source) {
  const bool alpha = source.hasAlphaChannel();
  // Both formats store one QRgb per pixel, so each scanline can be read as an array of QRgb.
  const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const int width = image.width(), height = image.height();
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return {};
  const int pixelBytes = alpha ? 4 : 3;
  std::string out(kHeaderSize, '\0');
  // The header bytes not set here stay zero: no ID field and no colour map.
  out[2] = 10;  // run-length encoded true colour
  out[12] = static_cast<char>(width & 0xFF);
  out[13] = static_cast<char>(width >> 8);
  out[14] = static_cast<char>(height & 0xFF);
  out[15] = static_cast<char>(height >> 8);
  out[16] = static_cast<char>(alpha ? 32 : 24);
  // Bit 0x20 means top-down rows. The low bits give 8 alpha bits when the pixels are 32-bit.
  out[17] = static_cast<char>(0x20 | (alpha ? 8 : 0));  // top-left origin
  auto put = [&](QRgb p) {
    out += static_cast<char>(qBlue(p));
    out += static_cast<char>(qGreen(p));
    out += static_cast<char>(qRed(p));
    if (pixelBytes == 4) out += static_cast<char>(qAlpha(p));
  };
  for (int y = 0; y < height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 128 && row[x + run] == row[x]) ++run;
      if (run > 1) {
        // Five equal pixels give header 0x84 followed by a single pixel.
        out += static_cast<char>(0x80 | (run - 1));
        put(row[x]);
        x += run;
        continue;
      }
      // A raw packet up to the next run of at least two equal pixels.
      int count = 1;
      // A raw packet stops before a pixel that starts a pair of equal pixels, so the pair can form
      // a run. For A B C C this gives a raw packet of A and B (header 0x01), then a run of two Cs.
      while (x + count < width && count < 128 &&
             !(x + count + 1 < width && row[x + count] == row[x + count + 1]))
        ++count;
      out += static_cast<char>(count - 1);
      for (int k = 0; k < count; ++k) put(row[x + k]);
      x += count;
    }
  }
  return out;
}

}  // namespace zova
