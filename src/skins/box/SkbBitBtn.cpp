/*
 * Applies the base place and size to a bitmap button, then its glyph.
 */
#include "skins/box/SkbBitBtn.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbBitBtn, TSkinBox)

void TSkbBitBtn::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  ApplyGlyphTo(control);
}

}  // namespace zova
