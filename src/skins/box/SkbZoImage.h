#pragma once

#include "skins/box/SkinBox.h"

namespace zova {

// The skin box of a skinned picture control (TZoImage; also registered for
// TZoImageGL, which takes only its place): its picture is the box drawn at
// the control's size.
class TSkbZoImage : public TSkinBox {
  ZOVA_SKIN_BOX_CLASS()

 public:
  // The control's caption.
  QString GetControlCaption(const QWidget* control) const override;
  // As TSkinBox; then a transparent picture control takes the transparent
  // colour, and its picture becomes the box drawn at the control's size.
  void ApplyTo(QWidget* control) const override;
  // As TSkinBox; from a picture control also its transparent colour and its
  // picture (fill style 2, in the fill's format, BMP when it names none).
  void ReadFrom(const QWidget* control) override;
};

}  // namespace zova
