#pragma once

#include "skins/box/SkbZoMetaForm.h"

namespace zova {

// The skin box of a skinnable desktop window (TfrmProtoDeskForm): how its
// background picture is used, stay-on-top, sizable, movable, border type.
// The window applies it (TSkinBoxTarget); a control that does not gets the
// place, size, anchors and visibility.
class TSkbZoDesktopForm : public TSkbZoMetaForm {
  ZOVA_SKIN_BOX_CLASS()

 public:
  // 0 region and picture shown transparent, 1 no region and picture shown
  // opaque, 2 region and picture hidden.
  uint8_t ImgBackgroundMode = 0;
  bool StayOnTop = false;
  bool Sizable = true;
  bool Movable = true;
  // 0 no border, 1 sizable border, 2 sizable tool-window border.
  uint8_t FormBorderType = 0;

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  void ApplyTo(QWidget* control) const override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
