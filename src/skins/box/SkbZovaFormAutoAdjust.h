#pragma once

#include "skins/box/SkbZoDesktopForm.h"

namespace zova {

// The skin box of a self-arranging window (TfrmProtoZovaFormAutoAdjust):
// margins, the space between controls and the kind of control arranged.
class TSkbZovaFormAutoAdjust : public TSkbZoDesktopForm {
  ZOVA_SKIN_BOX_CLASS()

 public:
  int32_t MarginLeft = 0;
  int32_t MarginRight = 0;
  int32_t MarginTop = 0;
  int32_t MarginBottom = 0;
  int32_t Interspace = 0;
  uint8_t AutoAdjustControlType = 0;

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
