#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

namespace zova {

// The system buttons a skinned window can carry, in their picture order.
enum TSystemButton : uint8_t {
  sbMenu = 0,
  sbClose = 1,
  sbMaximize = 2,
  sbMinimize = 3,
  sbAutosize = 4,
};
constexpr int kSystemButtonCount = 5;

// A set of system buttons: bit 1 << TSystemButton for each member.
using TSystemButtons = uint8_t;
constexpr TSystemButtons SystemButtonBit(TSystemButton button) {
  return static_cast<TSystemButtons>(1u << button);
}

struct TSystemButtonInfo {
  const char* name;  // the control's name ("btnClose")
  const char* hint;  // its hint, translated when shown ("Fermer")
  int size;          // width and height in pixels
  bool left;         // placed from the left edge (else from the right)
};

const TSystemButtonInfo& SystemButtonInfo(TSystemButton button);

// The places of the members of `set` in a window `windowWidth` wide, in
// button order (one rectangle per member): left-placed buttons from x = 6
// going right, right-placed ones from the right edge less 6 going left, 3
// pixels apart, all at y = 6.
std::vector<QRect> SystemButtonPlaces(TSystemButtons set, int windowWidth);

// Our own picture of a system button (used when the desktop manager has no
// picture list): a small dark face with a light symbol, pure red (the
// transparent colour) around its rounded corners.
QImage DrawSystemButtonPicture(TSystemButton button, int size);

}  // namespace zova
