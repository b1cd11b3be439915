#pragma once

#include "skins/box/SkinboxVCL.h"

namespace zova {

// The skin box of an edit box (QLineEdit): colour and font.
class TSkbEdit : public TSkinboxVCL {
  ZOVA_SKIN_BOX_CLASS()

 public:
  void ApplyTo(QWidget* control) const override;
};

}  // namespace zova
