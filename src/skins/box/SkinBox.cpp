/*
 * Holds what every control's box shares: place, size, anchors and visibility, plus drawing the box
 * into bitmaps. ApplyTo and ReadFrom move these values between box and widget. RenderState and
 * ApplyGlyphTo build bitmaps through NewBitmap, which refuses empty or oversized sizes, and
 * through the drawing singleton TSkinDrawCanvas. TransparentColorToAlpha turns the transparent
 * colour into real alpha for icons.
 */
#include "skins/box/SkinBox.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

#include "skins/box/Anchors.h"
#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"
#include "skins/box/SkinDrawCanvas.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkinBox, TSkinBoxBase)

namespace {

// Bitmaps above this many pixels are not drawn (a box from a file may claim
// any size).
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

}  // namespace

void TSkinBox::Reset() {
  TSkinBoxBase::Reset();
  CtrlLeft = 0;
  CtrlTop = 0;
  CtrlWidth = 10;
  CtrlHeight = 8;
  AnchorHori = 3;
  AnchorVerti = 3;
  Visible = true;
}

void TSkinBox::Assign(const TMetaSkinBox& source) {
  TSkinBoxBase::Assign(source);
  auto* other = dynamic_cast<const TSkinBox*>(&source);
  if (!other || other == this) return;
  CtrlLeft = other->CtrlLeft;
  CtrlTop = other->CtrlTop;
  CtrlWidth = other->CtrlWidth;
  CtrlHeight = other->CtrlHeight;
  AnchorHori = other->AnchorHori;
  AnchorVerti = other->AnchorVerti;
  Visible = other->Visible;
}

void TSkinBox::ApplyTo(QWidget* control) const {
  if (!control) return;
  // Only the size is clamped to 0..kMaxControlSide, so a negative width becomes 0; the position is
  // passed as stored.
  control->setGeometry(CtrlLeft, CtrlTop, std::clamp(CtrlWidth, 0, kMaxControlSide),
                       std::clamp(CtrlHeight, 0, kMaxControlSide));
  // Starts from the control's current anchors, so only the two axes coded in the box change.
  TAnchors anchors = GetAnchors(control);
  anchors = WithAnchorCode(anchors, AnchorHori, true);
  anchors = WithAnchorCode(anchors, AnchorVerti, false);
  SetAnchors(control, anchors);
  control->setVisible(Visible);
}

void TSkinBox::ReadFrom(const QWidget* control) {
  if (!control) return;
  const QRect r = control->geometry();
  CtrlLeft = r.x();
  CtrlTop = r.y();
  CtrlWidth = r.width();
  CtrlHeight = r.height();
  const TAnchors anchors = GetAnchors(control);
  AnchorHori = AnchorCode(anchors, true);
  AnchorVerti = AnchorCode(anchors, false);
  // isHidden reflects the control's own hidden flag, not whether a hidden parent hides it.
  Visible = !control->isHidden();
}

void TSkinBox::DrawPreview(int state, TBitmapCanvas& canvas) const {
  TSkinDrawCanvas::Instance().DrawPreviewScaled(*this, canvas, clWhite, state);
}

QImage TSkinBox::NewBitmap(int width, int height, TColor background) {
  // The product is taken in long long, so large sides cannot overflow int before the check.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxBitmapPixels)
    return {};
  QImage bitmap(width, height, QImage::Format_RGB32);
  if (!bitmap.isNull()) bitmap.fill(ColorToPixel(background));
  return bitmap;
}

// The state is not consulted here; every state draws the same main-fill box.
QImage TSkinBox::RenderState(int, int width, int height, TColor background) const {
  QImage bitmap = NewBitmap(width, height, background);
  if (bitmap.isNull()) return bitmap;
  TBitmapCanvas canvas(bitmap);
  TSkinDrawCanvas::Instance().DrawBox(*this, canvas);
  return bitmap;
}

void TSkinBox::ApplyGlyphTo(QWidget* control) const {
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (!button) return;
  // A 1-pixel control gives a negative size, which NewBitmap refuses, and the icon is then
  // cleared.
  const int width = control->width() - 2, height = control->height() - 2;
  const QImage glyph = RenderState(sbsNormal, width, height);
  if (glyph.isNull()) {
    button->setIcon(QIcon());
    return;
  }
  button->setIcon(QIcon(QPixmap::fromImage(TransparentColorToAlpha(glyph, TransparentColor))));
  button->setIconSize(QSize(width, height));
}

QImage TransparentColorToAlpha(const QImage& image, TColor transparent) {
  if (image.isNull()) return {};
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  // Only the RGB bits are compared; the stored alpha is ignored.
  const QRgb key = ColorToPixel(transparent) & 0xFFFFFF;
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      row[x] = (row[x] & 0xFFFFFF) == key ? 0 : (row[x] | 0xFF000000u);
  }
  return out;
}

void TSkinBox::WriteKeys(TSkinBoxWriter& writer) const {
  TSkinBoxBase::WriteKeys(writer);
  writer.Int("CtrlLeft", CtrlLeft);
  writer.Int("CtrlTop", CtrlTop);
  writer.Int("CtrlWidth", CtrlWidth);
  writer.Int("CtrlHeight", CtrlHeight);
  writer.Int("AnchorHori", AnchorHori);
  writer.Int("AnchorVerti", AnchorVerti);
  writer.Bool("Visible", Visible);
}

void TSkinBox::ReadKeys(const TSkinBoxReader& reader) {
  // Key names and order match WriteKeys.
  TSkinBoxBase::ReadKeys(reader);
  reader.Int("CtrlLeft", CtrlLeft);
  reader.Int("CtrlTop", CtrlTop);
  reader.Int("CtrlWidth", CtrlWidth);
  reader.Int("CtrlHeight", CtrlHeight);
  reader.Int("AnchorHori", AnchorHori);
  reader.Int("AnchorVerti", AnchorVerti);
  reader.Bool("Visible", Visible);
}

}  // namespace zova
