#pragma once

#include "skins/box/SkbZoMetaForm.h"

namespace zova {

// The skin box of a plain window (a TZoForm): window region, translucency
// and window colour.
class TSkbZoForm : public TSkbZoMetaForm {
  ZOVA_SKIN_BOX_CLASS()

 public:
  bool AlphaBlend = false;
  int32_t AlphaBlendValue = 255;  // 0..255
  TColor WinColor = clBtnFace;

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  // The window's width and height (not its position), its region (a copy),
  // its opacity and its colour.
  void ApplyTo(QWidget* control) const override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
