#pragma once

#include "skins/box/SkinboxVCL.h"

namespace zova {

// The skin box of a label (QLabel): colour, font, transparency, and the
// alignment and vertical layout (not stored in files).
class TSkbLabel : public TSkinboxVCL {
  ZOVA_SKIN_BOX_CLASS()

 public:
  enum TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
  enum TLayout : uint8_t { tlTop = 0, tlCenter = 1, tlBottom = 2 };

  bool Transparent = false;
  uint8_t Layout = tlCenter;
  uint8_t Alignment = taLeftJustify;

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  void ApplyTo(QWidget* control) const override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
