/*
 * Gives the skin box of the standard controls a background colour and a font on top of what
 * TSkinBox holds. Reset and Assign extend the base class's versions. ApplyTo writes both values
 * into a widget's palette and font. WriteKeys and ReadKeys store them after the base keys, under
 * "BgColor" and the "items" font prefix. ToQFont turns a stored font into the Qt font that the
 * widget receives.
 */
#include "skins/box/SkinboxVCL.h"

#include <QFont>
#include <QPalette>
#include <QWidget>
#include <cmath>

#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkinboxVCL, TSkinBox)

QFont ToQFont(const TFontInfo& font) {
  QFont f(QString::fromStdString(font.Name));
  // The default of 11 pixels is 8 points at 96 dpi rounded: 8 x 96 / 72 = 10.67.
  int pixels = 11;  // 8 points
  // Positive sizes are points, capped at 1000 before conversion, so 12 gives 16 pixels. Negative
  // sizes are pixel heights capped at 1000, so -13 gives 13. Zero keeps the default. Widening to
  // long long lets even the most negative int be negated without overflow.
  if (font.Size > 0)
    pixels = static_cast<int>(std::nearbyint(std::min(font.Size, 1000) * 96.0 / 72.0));
  else if (font.Size < 0)
    pixels = std::min(-static_cast<long long>(font.Size), 1000LL);
  f.setPixelSize(std::max(pixels, 1));
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  return f;
}

void TSkinboxVCL::Reset() {
  TSkinBox::Reset();
  BgColor = clWindow;
  Font = DefaultFont();
}

void TSkinboxVCL::Assign(const TMetaSkinBox& source) {
  TSkinBox::Assign(source);
  auto* other = dynamic_cast<const TSkinboxVCL*>(&source);
  // The colour and the font come only from another TSkinboxVCL. A source of another kind leaves
  // them unchanged after the base class has taken its part.
  if (!other || other == this) return;
  BgColor = other->BgColor;
  Font = other->Font;
}

void TSkinboxVCL::ApplyTo(QWidget* control) const {
  // A null control is ignored before the base class sees it.
  if (!control) return;
  TSkinBox::ApplyTo(control);
  ApplyColorAndFont(control, QPalette::Window, QPalette::WindowText);
}

void TSkinboxVCL::ApplyColorAndFont(QWidget* control, int backgroundRole, int textRole) const {
  // Also the roles the control paints with (a check box's is Button).
  QPalette palette = control->palette();
  const QColor background = QColor::fromRgb(ColorToPixel(BgColor));
  const QColor text = QColor::fromRgb(ColorToPixel(Font.Color));
  palette.setColor(static_cast<QPalette::ColorRole>(backgroundRole), background);
  palette.setColor(control->backgroundRole(), background);
  palette.setColor(static_cast<QPalette::ColorRole>(textRole), text);
  palette.setColor(control->foregroundRole(), text);
  control->setPalette(palette);
  control->setFont(ToQFont(Font));
}

void TSkinboxVCL::WriteKeys(TSkinBoxWriter& writer) const {
  TSkinBox::WriteKeys(writer);
  writer.Color("BgColor", BgColor);
  SaveFont(writer, "items", Font);
}

void TSkinboxVCL::ReadKeys(const TSkinBoxReader& reader) {
  TSkinBox::ReadKeys(reader);
  reader.Color("BgColor", BgColor);
  LoadFont(reader, "items", Font);
}

}  // namespace zova
