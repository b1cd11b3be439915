/*
 * Plain-window skin box that adds translucency and a window colour to the meta form box. ApplyTo
 * sizes the window and sets or clears its mask from the box region. It then applies the opacity
 * and the background colour.
 */
#include "skins/box/SkbZoForm.h"

#include <QPalette>
#include <QRegion>
#include <QWidget>
#include <algorithm>

#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbZoForm, TSkbZoMetaForm)

void TSkbZoForm::Reset() {
  TSkbZoMetaForm::Reset();
  AlphaBlend = false;
  AlphaBlendValue = 255;
  WinColor = clBtnFace;
}

void TSkbZoForm::Assign(const TMetaSkinBox& source) {
  TSkbZoMetaForm::Assign(source);
  auto* other = dynamic_cast<const TSkbZoForm*>(&source);
  if (!other || other == this) return;
  AlphaBlend = other->AlphaBlend;
  AlphaBlendValue = other->AlphaBlendValue;
  WinColor = other->WinColor;
}

void TSkbZoForm::ApplyTo(QWidget* control) const {
  if (!control) return;
  // Only the size is applied. Each side is clamped into 0..kMaxControlSide, so a negative width
  // becomes 0.
  control->resize(std::clamp(CtrlWidth, 0, kMaxControlSide),
                  std::clamp(CtrlHeight, 0, kMaxControlSide));
  const QRegion region = ToQRegion();
  // An empty region removes any earlier mask instead of masking the whole window away.
  if (region.isEmpty())
    control->clearMask();
  else
    control->setMask(region);
  // Opacity is the clamped value over 255; for example, 128 gives about 0.502. With AlphaBlend off
  // the window is fully opaque.
  control->setWindowOpacity(AlphaBlend ? std::clamp(AlphaBlendValue, 0, 255) / 255.0 : 1.0);
  QPalette palette = control->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(ColorToPixel(WinColor)));
  control->setPalette(palette);
  // Auto-fill must be on for the window colour set in the palette to be painted.
  control->setAutoFillBackground(true);
}

void TSkbZoForm::WriteKeys(TSkinBoxWriter& writer) const {
  TSkbZoMetaForm::WriteKeys(writer);
  writer.Bool("AlphaBlend", AlphaBlend);
  writer.Int("AlphaBlendValue", AlphaBlendValue);
  writer.Color("WinColor", WinColor);
}

void TSkbZoForm::ReadKeys(const TSkinBoxReader& reader) {
  TSkbZoMetaForm::ReadKeys(reader);
  reader.Bool("AlphaBlend", AlphaBlend);
  reader.Int("AlphaBlendValue", AlphaBlendValue, 0, 255);
  reader.Color("WinColor", WinColor);
}

}  // namespace zova
