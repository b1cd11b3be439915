#pragma once

#include <vector>

#include "skins/box/MetaSkinBox.h"

namespace zova {

// A growable array of colours (border line colours).
using TDynTabColor = std::vector<TColor>;

// Adds the border: NbLines rings of LineWidth pixels, outermost first, with
// rounded corners (an ellipse of RoundBorderWidth × RoundBorderHeight), the
// lower-right half optionally in shadow colours.
class TMetaSkinBoxBorder : public TMetaSkinBox {
  ZOVA_SKIN_BOX_CLASS()

 public:
  // Largest "NbLines" a file may give (larger values keep the current one).
  static constexpr int kMaxLines = 256;
  static constexpr int kMaxLineWidth = 4096;

  bool DrawBorder = false;
  int32_t LineWidth = 1;
  int32_t RoundBorderWidth = 0;
  int32_t RoundBorderHeight = 0;
  int32_t NbLines = 4;
  TDynTabColor TabColor = DefaultLineColors();
  bool UseShadowColor = false;
  TDynTabColor TabColorShadow;
  bool FillInterBorder = true;

  static TDynTabColor DefaultLineColors();

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
