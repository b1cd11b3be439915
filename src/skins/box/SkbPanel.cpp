/*
 * Skins a panel: base placement, colour and font through the Window and WindowText roles, and a
 * filled background.
 */
#include "skins/box/SkbPanel.h"

#include <QPalette>
#include <QWidget>

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbPanel, TSkinboxVCL)

void TSkbPanel::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  ApplyColorAndFont(control, QPalette::Window, QPalette::WindowText);
  control->setAutoFillBackground(true);
}

}  // namespace zova
