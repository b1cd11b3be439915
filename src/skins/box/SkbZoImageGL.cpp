/*
 * Carries the OpenGL screen's skin settings: their defaults, copying, key storage, and the
 * translation into a TGLRSkin that the 2D renderer draws with. ApplyTo places the control, makes
 * sure it has a renderer, then hands a TGLRenderDraw2D renderer a fresh TGLRSkin and asks for a
 * frame. WriteKeys and ReadKeys use the same keys in the same order.
 */
#include "skins/box/SkbZoImageGL.h"

#include <QWidget>

#include "render/controls/ZoImageGL.h"
#include "render/gl/GLRenderDraw2D.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbZoImageGL, TSkinBox)

namespace {

// Only the name, the size and the four style flags are carried over; any other style bits and the
// font's colour are dropped.
TGLRFont ToRenderFont(const TFontInfo& font) {
  TGLRFont f;
  f.name = font.Name;
  f.size = font.Size;
  f.style = 0;
  if (font.Style & fsBold) f.style |= TGLRFont::kBold;
  if (font.Style & fsItalic) f.style |= TGLRFont::kItalic;
  if (font.Style & fsUnderline) f.style |= TGLRFont::kUnderline;
  if (font.Style & fsStrikeOut) f.style |= TGLRFont::kStrikeOut;
  return f;
}

}  // namespace

// Repeats the member initialisers, so a reused box returns to the same defaults as a new one.
void TSkbZoImageGL::Reset() {
  TSkinBox::Reset();
  PanelFill = 8421504;
  PanelBorder = RGBColor(127, 127, 127);
  PanelTransp = 1.0;
  FntSmall = DefaultSmallFont();
  FntBig = DefaultBigFont();
  MeterLeft = RGBColor(255, 0, 0);
  MeterRight = RGBColor(0, 0, 255);
  MeterLine = RGBColor(0, 255, 0);
}

void TSkbZoImageGL::Assign(const TMetaSkinBox& source) {
  TSkinBox::Assign(source);
  auto* other = dynamic_cast<const TSkbZoImageGL*>(&source);
  // A source of another class contributes only the base fields.
  if (!other || other == this) return;
  PanelFill = other->PanelFill;
  PanelBorder = other->PanelBorder;
  PanelTransp = other->PanelTransp;
  FntSmall = other->FntSmall;
  FntBig = other->FntBig;
  MeterLeft = other->MeterLeft;
  MeterRight = other->MeterRight;
  MeterLine = other->MeterLine;
}

TGLRSkin TSkbZoImageGL::ToRenderSkin() const {
  TGLRSkin skin;
  skin.borderWidth = LineWidth;
  skin.borderCount = DrawBorder ? NbLines : 0;
  // One colour per border line comes from TabColor, padded with black: NbLines 3 with two tab
  // colours gives colours 0, 1 and black.
  for (int i = 0; i < skin.borderCount; ++i)
    skin.borderColors.push_back(
        ColorToRGB(i < static_cast<int>(TabColor.size()) ? TabColor[i] : clBlack));
  // Gradient and picture fills leave the background at 0.
  skin.backgroundColor = MainFill.FillStyle == fillColor ? ColorToRGB(MainFill.BgColor) : 0;
  if (MainFill.FillStyle == fillPicture && MainFill.Picture)
    skin.picture = MainFill.Picture->Image();
  skin.panelFillColor = ColorToRGB(PanelFill);
  skin.panelBorderColor = ColorToRGB(PanelBorder);
  skin.panelOpacity = PanelTransp;
  skin.smallFont = ToRenderFont(FntSmall);
  skin.bigFont = ToRenderFont(FntBig);
  skin.meterLeftColor = ColorToRGB(MeterLeft);
  skin.meterRightColor = ColorToRGB(MeterRight);
  skin.meterLineColor = ColorToRGB(MeterLine);
  return skin;
}

void TSkbZoImageGL::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  auto* screen = qobject_cast<TZoImageGL*>(control);
  if (!screen) return;
  // Only a screen without a renderer is switched; a renderer type that is already set is kept.
  if (!screen->Renderer()) screen->SetGLRenderType(TZoImageGL::glrImage);
  // Until its first frame, and for good on a display without OpenGL, the
  // screen shows its background's colour.
  screen->SetColor(MainFill.BgColor);
  // Any other renderer type gets no skin here, only the frame request.
  if (auto* renderer = dynamic_cast<TGLRenderDraw2D*>(screen->Renderer())) {
    renderer->ApplySkin(ToRenderSkin());
    renderer->Render();
  }
  screen->RequestFrame();
}

void TSkbZoImageGL::WriteKeys(TSkinBoxWriter& writer) const {
  TSkinBox::WriteKeys(writer);
  // These key names must match ReadKeys exactly, or stored values are not read back.
  writer.Color("clPanelFill", PanelFill);
  writer.Color("clPanelBorder", PanelBorder);
  writer.Double("clPanelTransp", PanelTransp);
  SaveFont(writer, "FntSmall", FntSmall);
  SaveFont(writer, "FntBig", FntBig);
  writer.Color("clMeterLeft", MeterLeft);
  writer.Color("clMeterRight", MeterRight);
  writer.Color("clMeterLine", MeterLine);
}

void TSkbZoImageGL::ReadKeys(const TSkinBoxReader& reader) {
  TSkinBox::ReadKeys(reader);
  reader.Color("clPanelFill", PanelFill);
  reader.Color("clPanelBorder", PanelBorder);
  reader.Double("clPanelTransp", PanelTransp);
  LoadFont(reader, "FntSmall", FntSmall);
  LoadFont(reader, "FntBig", FntBig);
  reader.Color("clMeterLeft", MeterLeft);
  reader.Color("clMeterRight", MeterRight);
  reader.Color("clMeterLine", MeterLine);
}

}  // namespace zova
