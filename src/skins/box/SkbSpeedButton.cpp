#include "skins/box/SkbSpeedButton.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbSpeedButton, TSkinBox)

void TSkbSpeedButton::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (!button) return;
  const int width = control->width() - 2, height = control->height() - 2;
  const QImage glyph = RenderState(sbsNormal, width, height);
  if (glyph.isNull()) {
    button->setIcon(QIcon());
    return;
  }
  button->setIcon(QIcon(QPixmap::fromImage(TransparentColorToAlpha(glyph, TransparentColor))));
  button->setIconSize(QSize(width, height));
}

}  // namespace zova
