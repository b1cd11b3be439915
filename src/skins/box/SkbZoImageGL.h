#pragma once

#include "render/gl/GLRSkin.h"
#include "skins/box/FontInfo.h"
#include "skins/box/SkinBox.h"

namespace zova {

// The skin box of the OpenGL song screen (TZoScreenSong): besides the
// border and fill its renderer draws, the colours and opacity of the
// information panels and the small and big fonts.
class TSkbZoImageGL : public TSkinBox {
  ZOVA_SKIN_BOX_CLASS()

 public:
  TColor PanelFill = 8421504;                    // "clPanelFill"
  TColor PanelBorder = RGBColor(127, 127, 127);  // "clPanelBorder"
  double PanelTransp = 1.0;                      // "clPanelTransp": opacity
  TFontInfo FntSmall = DefaultSmallFont();
  TFontInfo FntBig = DefaultBigFont();
  // The level meter's colours.
  TColor MeterLeft = RGBColor(255, 0, 0);   // "clMeterLeft": left channel
  TColor MeterRight = RGBColor(0, 0, 255);  // "clMeterRight": right channel
  TColor MeterLine = RGBColor(0, 255, 0);   // "clMeterLine": centre line

  static TFontInfo DefaultSmallFont() { return {"Arial", 8, 0, clBlack}; }
  static TFontInfo DefaultBigFont() { return {"Arial", 10, fsBold, clBlack}; }

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  // As TSkinBox; a screen without renderer gets the picture renderer, which
  // then takes the box's settings (ToRenderSkin) and draws again.
  void ApplyTo(QWidget* control) const override;

  // What the renderer takes from the box: the border (width, count and
  // colours, none when the border is off), the fill's colour (0 unless the
  // fill is a plain colour), its picture (a picture fill's), the panel
  // colours, the opacity, the fonts and the level meter's colours; system
  // colours resolved.
  TGLRSkin ToRenderSkin() const;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
