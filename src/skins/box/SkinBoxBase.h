#pragma once

#include <QString>

#include "skins/box/MetaSkinBoxFill.h"

class QWidget;

namespace zova {

// Adds the operations on controls.
class TSkinBoxBase : public TMetaSkinBoxFill {
  ZOVA_SKIN_BOX_CLASS()

 public:
  // The text the editors show for a control: its caption for windows and
  // picture controls, its name otherwise; empty for no control.
  virtual QString GetControlCaption(const QWidget* control) const;
  // Makes the control look and sit as the box describes.
  virtual void ApplyTo(QWidget* control) const;
  // Takes place, size, anchors and visibility (and, for picture controls,
  // the picture) from a control.
  virtual void ReadFrom(const QWidget* control);
};

}  // namespace zova
