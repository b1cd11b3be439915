/*
 * Paints a colour sequence as equal-width vertical bands inside a one-pixel frame, or a diagonal
 * line when the sequence is empty; SetColors repaints.
 */
#include "skins/editor/ColorStrip.h"

#include <QPainter>

namespace zova {

TColorStrip::TColorStrip(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
}

void TColorStrip::SetColors(TDynTabColor colors) {
  colors_ = std::move(colors);
  update();
}

void TColorStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  if (colors_.empty()) {
    p.fillRect(inner, palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(inner.topLeft(), inner.bottomRight());
  } else {
    const int n = static_cast<int>(colors_.size());
    for (int i = 0; i < n; ++i) {
      // Band edges come from integer division of the whole width, so the bands fill it exactly:
      // width 100 with 3 colours gives edges 0, 33, 66, 100.
      const int x0 = inner.left() + inner.width() * i / n;
      const int x1 = inner.left() + inner.width() * (i + 1) / n;
      // Red is taken from the low byte, green from the next and blue from the third.
      const TColor rgb = ColorToRGB(colors_[i]);
      p.fillRect(QRect(x0, inner.top(), x1 - x0, inner.height()),
                 QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    }
  }
  // The frame turns to the highlight colour while the pointer is over the strip.
  p.setPen(underMouse() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace zova
