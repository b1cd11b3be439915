#pragma once

#include "skins/box/SkinboxVCL.h"

namespace zova {

// The skin box of a group box (QGroupBox): colour and font.
class TSkbGroupbox : public TSkinboxVCL {
  ZOVA_SKIN_BOX_CLASS()

 public:
  void ApplyTo(QWidget* control) const override;
};

}  // namespace zova
