#pragma once

#include <QColor>
#include <cstdint>

namespace zova {

// Colours in controls and renderers are 32-bit values with red in the lowest
// byte, then green, then blue (0x0000FF is red), as skins store them. System
// colours (top byte 0xFF) are resolved by whoever hands a colour over; here
// the top byte is ignored.
inline QRgb ColorValueToRgb(uint32_t color) {
  return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
              static_cast<int>((color >> 16) & 0xFF));
}

inline uint32_t RgbToColorValue(QRgb rgb) {
  return static_cast<uint32_t>(qRed(rgb)) | (static_cast<uint32_t>(qGreen(rgb)) << 8) |
         (static_cast<uint32_t>(qBlue(rgb)) << 16);
}

}  // namespace zova
