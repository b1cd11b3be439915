/*
 * Shows a skin colour as a rounded swatch button and edits it through Qt's colour dialog.
 * ChooseSkinColor converts between TColor and QColor; TSkinColorSquare keeps the colour, repaints
 * on change and signals only colours the user picked.
 */
#include "skins/editor/SkinColorSquare.h"

#include <QColorDialog>
#include <QPainter>

#include "common/Translate.h"

namespace zova {

namespace {

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // ColorToRGB resolves system colours to an RGB value holding red in the low byte, then green,
  // then blue.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

bool ChooseSkinColor(QWidget* parent, TColor& color, const QString& title) {
  const QColor chosen = QColorDialog::getColor(
      ToQColor(color), parent, title.isEmpty() ? QString::fromUtf8(Tr("Couleur")) : title);
  // Cancelling the dialog yields an invalid colour, and `color` stays untouched.
  if (!chosen.isValid()) return false;
  color = RGBColor(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

TSkinColorSquare::TSkinColorSquare(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(48, 22);
  connect(this, &QAbstractButton::clicked, this, [this] { ChooseColor(); });
}

void TSkinColorSquare::SetColor(TColor color) {
  // An unchanged colour skips the repaint.
  if (color_ == color) return;
  color_ = color;
  update();
}

bool TSkinColorSquare::ChooseColor() {
  TColor color = color_;
  if (!ChooseSkinColor(this, color)) return false;
  SetColor(color);
  // Emitted for every colour the dialog returns, even one equal to the current colour.
  emit ColorChanged(color_);
  return true;
}

void TSkinColorSquare::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The 1.5-pixel inset keeps the 2-pixel focus pen inside the widget.
  const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QColor frame = palette().color(QPalette::Mid);
  if (underMouse()) frame = palette().color(QPalette::Highlight);
  // The pressed state wins over hover, and hover wins over the plain Mid frame.
  if (isDown()) frame = palette().color(QPalette::Dark);
  p.setPen(QPen(frame, hasFocus() ? 2 : 1));
  p.setBrush(ToQColor(color_));
  p.drawRoundedRect(r, 3, 3);
}

}  // namespace zova
