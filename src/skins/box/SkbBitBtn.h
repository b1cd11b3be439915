#pragma once

#include "skins/box/SkinBox.h"

namespace zova {

// The skin box of a bitmap button (a QPushButton): place and size, and its glyph drawn from the box
// (2 pixels smaller than the button each way, the transparent colour
// see-through).
class TSkbBitBtn : public TSkinBox {
  ZOVA_SKIN_BOX_CLASS()

 public:
  void ApplyTo(QWidget* control) const override;
};

}  // namespace zova
