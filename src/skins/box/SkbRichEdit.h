#pragma once

#include "skins/box/SkinboxVCL.h"

namespace zova {

// The skin box of a rich edit box (QTextEdit): colour and font.
class TSkbRichEdit : public TSkinboxVCL {
  ZOVA_SKIN_BOX_CLASS()

 public:
  void ApplyTo(QWidget* control) const override;
};

}  // namespace zova
