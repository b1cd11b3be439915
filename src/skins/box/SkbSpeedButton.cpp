/*
 * Applies the base place and size to a speed button, then its glyph.
 */
#include "skins/box/SkbSpeedButton.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbSpeedButton, TSkinBox)

void TSkbSpeedButton::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  ApplyGlyphTo(control);
}

}  // namespace zova
