/*
 * Supplies the defaults for the control operations: the object name as caption, and ApplyTo and
 * ReadFrom that do nothing.
 */
#include "skins/box/SkinBoxBase.h"

#include <QWidget>

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkinBoxBase, TMetaSkinBoxFill)

QString TSkinBoxBase::GetControlCaption(const QWidget* control) const {
  return control ? control->objectName() : QString();
}

void TSkinBoxBase::ApplyTo(QWidget*) const {}

void TSkinBoxBase::ReadFrom(const QWidget*) {}

}  // namespace zova
