/*
 * TBevel is a small frame widget that paints a one-pixel raised or lowered bevel in system button
 * colours; its style can be changed at run time.
 */
#include "skins/form/Bevel.h"

#include <QPainter>

#include "common/SystemColors.h"

namespace zova {

namespace {

QColor SystemQColor(int index) {
  const TColor rgb = SystemColorRGB(index);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

constexpr int kBtnShadow = 16;
constexpr int kBtnHighlight = 20;

}  // namespace

TBevel::TBevel(QWidget* parent, TBevelStyle style) : QWidget(parent), style_(style) {
  // It is transparent for mouse events and disabled, so presses reach the widget beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setEnabled(false);
}

TBevel::~TBevel() = default;

void TBevel::SetStyle(TBevelStyle style) {
  // Repaints only on a real style change.
  if (style_ == style) return;
  style_ = style;
  update();
}

void TBevel::paintEvent(QPaintEvent*) {
  // Nothing is drawn for widgets smaller than 2x2 pixels.
  if (width() < 2 || height() < 2) return;
  QPainter p(this);
  const QColor light = SystemQColor(kBtnHighlight), dark = SystemQColor(kBtnShadow);
  const QColor& topLeft = style_ == bsRaised ? light : dark;
  const QColor& bottomRight = style_ == bsRaised ? dark : light;
  const int r = width() - 1, b = height() - 1;
  p.setPen(topLeft);
  // The top and left lines stop one pixel short, so the bottom and right lines own both far
  // corners.
  p.drawLine(0, 0, r - 1, 0);
  p.drawLine(0, 0, 0, b - 1);
  p.setPen(bottomRight);
  p.drawLine(r, 0, r, b);
  p.drawLine(0, b, r, b);
}

}  // namespace zova
