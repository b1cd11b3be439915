#pragma once

#include "skins/box/SkinBox.h"

namespace zova {

// The skin box of a progress or slide bar (TQProgressBar): orientation,
// blocks and spaces, inactive positions and the bar style. The border gives
// the bar's outline, the transparent colour its background, the main fill
// its colours (a plain colour, or a gradient's two colours).
class TSkbZoQSlidebar : public TSkinBox {
  ZOVA_SKIN_BOX_CLASS()

 public:
  // Bar styles: "Uniforme", "Dégradé métallique", "Dégradé transparent".
  enum TBarStyle : uint8_t { bsUniform = 0, bsMetallic = 1, bsGlass = 2 };

  uint8_t Orientation = 0;  // 0 horizontal, 1 vertical
  int32_t BlockSize = 0;
  int32_t SpaceSize = 0;
  bool DrawInactivePos = false;
  bool ReverseColorIPos = false;
  TColor InactivePosColor = 8421504;
  uint8_t BarStyle = bsUniform;

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  void ApplyTo(QWidget* control) const override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
