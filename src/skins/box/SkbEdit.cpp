/*
 * Skins an edit box: base placement, colour and font through the Base and Text palette roles, and
 * no background auto-fill.
 */
#include "skins/box/SkbEdit.h"

#include <QPalette>
#include <QWidget>

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbEdit, TSkinboxVCL)

void TSkbEdit::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  ApplyColorAndFont(control, QPalette::Base, QPalette::Text);
  control->setAutoFillBackground(false);
}

}  // namespace zova
