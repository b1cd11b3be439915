#pragma once

#include "skins/box/SkinboxVCL.h"

namespace zova {

// The skin box of a panel (a QFrame): colour and font.
class TSkbPanel : public TSkinboxVCL {
  ZOVA_SKIN_BOX_CLASS()

 public:
  void ApplyTo(QWidget* control) const override;
};

}  // namespace zova
