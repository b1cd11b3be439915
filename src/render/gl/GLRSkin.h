#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace zova {

// A font of the song screen: name, size in points (drawn at 96 DPI) and
// style.
struct TGLRFont {
  enum TStyle : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
  std::string name = "Arial";
  int size = 8;
  uint8_t style = 0;  // TStyle bits

  bool operator==(const TGLRFont&) const = default;
};

// What a skin gives the song screen's renderer (ApplySkin). Colours are
// 24-bit values with red in the lowest byte, system colours already
// resolved. The skin's owner fills it; the renderer copies what it uses.
struct TGLRSkin {
  // Border rings, outermost first: `borderCount` rings of `borderWidth`
  // pixels (0 rings when the skin draws no border).
  int borderWidth = 1;
  int borderCount = 0;
  std::vector<uint32_t> borderColors;
  // The colour behind the song (0 when the skin has no fill colour).
  uint32_t backgroundColor = 0;
  // The background picture: a file, or, when no such file exists, the skin's
  // own picture. Neither: the renderer keeps no picture.
  std::string pictureFile;
  QImage picture;
  // The information panels (boxes behind the texts).
  uint32_t panelFillColor = 0x808080;
  uint32_t panelBorderColor = 0x7F7F7F;
  double panelOpacity = 1.0;
  // The level meter: the left and right channels' bars and the symmetric
  // meter's centre line.
  uint32_t meterLeftColor = 0x0000FF;   // red
  uint32_t meterRightColor = 0xFF0000;  // blue
  uint32_t meterLineColor = 0x00FF00;   // green
  TGLRFont smallFont{"Arial", 8, 0};
  TGLRFont bigFont{"Arial", 10, TGLRFont::kBold};
};

}  // namespace zova
