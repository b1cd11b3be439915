#pragma once

#include <cstdint>

namespace zova {

// A colour as skins and settings store it: red in the lowest byte, then
// green, then blue (0x0000FF is red). A value whose top byte is 0xFF names a
// system colour by the index in its lowest byte (0xFF00000F is the button
// face colour).
using TColor = uint32_t;

// System colour indexes (the low byte of a system colour value).
enum TSystemColorIndex : uint8_t {
  scScrollBar = 0,
  scBackground = 1,
  scActiveCaption = 2,
  scInactiveCaption = 3,
  scMenu = 4,
  scWindow = 5,
  scWindowFrame = 6,
  scMenuText = 7,
  scWindowText = 8,
  scCaptionText = 9,
  scActiveBorder = 10,
  scInactiveBorder = 11,
  scAppWorkSpace = 12,
  scHighlight = 13,
  scHighlightText = 14,
  scBtnFace = 15,
  scBtnShadow = 16,
  scGrayText = 17,
  scBtnText = 18,
  scInactiveCaptionText = 19,
  scBtnHighlight = 20,
  sc3DDkShadow = 21,
  sc3DLight = 22,
  scInfoText = 23,
  scInfoBk = 24,
  scHotLight = 26,
  scGradientActiveCaption = 27,
  scGradientInactiveCaption = 28,
  scMenuHilight = 29,
  scMenuBar = 30,
};

constexpr TColor kSystemColorFlag = 0xFF000000u;

constexpr TColor SystemColor(TSystemColorIndex index) {
  return kSystemColorFlag | index;
}

// Colours the skins name often.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clBtnFace = SystemColor(scBtnFace);
constexpr TColor cl3DDkShadow = SystemColor(sc3DDkShadow);
constexpr TColor clWindow = SystemColor(scWindow);
constexpr TColor clWindowText = SystemColor(scWindowText);
constexpr TColor clActiveCaption = SystemColor(scActiveCaption);
constexpr TColor clGradientActiveCaption = SystemColor(scGradientActiveCaption);

constexpr bool IsSystemColor(TColor color) {
  return (color & kSystemColorFlag) == kSystemColorFlag;
}

// The RGB value (red in the lowest byte, top byte 0) of system colour
// `index`. The table holds the classic desktop scheme (button face
// 212,208,200; window white; dark 3-D shadow 64,64,64; ...), the same on
// every machine whatever the desktop theme, so skins look alike everywhere.
// Indexes without a colour give black.
TColor SystemColorRGB(int index);

// The RGB value of a colour: system colours resolve through the table, any
// other value keeps its three low bytes.
TColor ColorToRGB(TColor color);

// Components of a colour value (system colours resolved first).
inline uint8_t GetRValue(TColor rgb) {
  return static_cast<uint8_t>(rgb & 0xFF);
}
inline uint8_t GetGValue(TColor rgb) {
  return static_cast<uint8_t>((rgb >> 8) & 0xFF);
}
inline uint8_t GetBValue(TColor rgb) {
  return static_cast<uint8_t>((rgb >> 16) & 0xFF);
}
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

}  // namespace zova
