#pragma once

#include "skins/box/FontInfo.h"
#include "skins/box/SkinBox.h"

class QFont;
class QPalette;

namespace zova {

// The skin box of the standard controls: background colour and font
// (prefix "items").
class TSkinboxVCL : public TSkinBox {
  ZOVA_SKIN_BOX_CLASS()

 public:
  TColor BgColor = clWindow;
  TFontInfo Font = DefaultFont();

  static TFontInfo DefaultFont() { return {"MS Sans Serif", 8, 0, clBlack}; }

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  // As TSkinBox, then the colour and the font.
  void ApplyTo(QWidget* control) const override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
  // Sets the control's background (`backgroundRole`, usually Window or
  // Base) to BgColor, its text (`textRole`) to the font colour, and its font.
  void ApplyColorAndFont(QWidget* control, int backgroundRole, int textRole) const;
};

// A font of a skin box as Qt draws it: the family, the size in points at 96
// dots per inch (negative sizes are pixel heights), the styles.
QFont ToQFont(const TFontInfo& font);

}  // namespace zova
