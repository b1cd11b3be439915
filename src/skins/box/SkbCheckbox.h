#pragma once

#include "skins/box/SkinboxVCL.h"

namespace zova {

// The skin box of a check box (QCheckBox): colour and font.
class TSkbCheckbox : public TSkinboxVCL {
  ZOVA_SKIN_BOX_CLASS()

 public:
  void ApplyTo(QWidget* control) const override;
};

}  // namespace zova
