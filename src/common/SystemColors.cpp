#include "common/SystemColors.h"

#include <iterator>

namespace zova {

namespace {

// The classic desktop scheme, by system colour index.
constexpr TColor kClassicScheme[] = {
    RGBColor(212, 208, 200),  //  0 scroll bar
    RGBColor(58, 110, 165),   //  1 desktop background
    RGBColor(10, 36, 106),    //  2 active caption
    RGBColor(128, 128, 128),  //  3 inactive caption
    RGBColor(212, 208, 200),  //  4 menu
    RGBColor(255, 255, 255),  //  5 window
    RGBColor(0, 0, 0),        //  6 window frame
    RGBColor(0, 0, 0),        //  7 menu text
    RGBColor(0, 0, 0),        //  8 window text
    RGBColor(255, 255, 255),  //  9 caption text
    RGBColor(212, 208, 200),  // 10 active border
    RGBColor(212, 208, 200),  // 11 inactive border
    RGBColor(128, 128, 128),  // 12 application work space
    RGBColor(10, 36, 106),    // 13 highlight
    RGBColor(255, 255, 255),  // 14 highlighted text
    RGBColor(212, 208, 200),  // 15 button face
    RGBColor(128, 128, 128),  // 16 button shadow
    RGBColor(128, 128, 128),  // 17 grey text
    RGBColor(0, 0, 0),        // 18 button text
    RGBColor(212, 208, 200),  // 19 inactive caption text
    RGBColor(255, 255, 255),  // 20 button highlight
    RGBColor(64, 64, 64),     // 21 dark 3-D shadow
    RGBColor(212, 208, 200),  // 22 3-D light
    RGBColor(0, 0, 0),        // 23 tooltip text
    RGBColor(255, 255, 225),  // 24 tooltip background
    RGBColor(0, 0, 0),        // 25 (no colour)
    RGBColor(0, 0, 128),      // 26 hot-tracked item
    RGBColor(166, 202, 240),  // 27 gradient of the active caption
    RGBColor(192, 192, 192),  // 28 gradient of the inactive caption
    RGBColor(10, 36, 106),    // 29 highlighted menu item
    RGBColor(212, 208, 200),  // 30 menu bar
};

}  // namespace

TColor SystemColorRGB(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kClassicScheme))) return 0;
  return kClassicScheme[index];
}

TColor ColorToRGB(TColor color) {
  if (IsSystemColor(color)) return SystemColorRGB(static_cast<int>(color & 0xFF));
  return color & 0xFFFFFF;
}

}  // namespace zova
