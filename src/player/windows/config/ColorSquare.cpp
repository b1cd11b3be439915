/*
 * Shows a small framed colour square painted through a style sheet. SetColor resolves system
 * colours with ColorToRGB and reads red from the lowest byte. A release inside the square reports
 * which button was used.
 */
#include "player/windows/config/ColorSquare.h"

#include <QMouseEvent>

#include "common/SystemColors.h"

namespace zova {

TColorSquare::TColorSquare(QWidget* parent) : QFrame(parent) {
  setFixedSize(40, 22);
  setCursor(Qt::PointingHandCursor);
  SetColor(0);
}

void TColorSquare::SetColor(uint32_t color) {
  color_ = color;
  const TColor rgb = ColorToRGB(color);
  const QColor c(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  setStyleSheet(
      QStringLiteral("QFrame { background: %1; border: 1px solid #5a5a5a; }").arg(c.name()));
}

void TColorSquare::mouseReleaseEvent(QMouseEvent* event) {
  // A release after dragging off the square emits nothing.
  if (rect().contains(event->position().toPoint())) emit Released(event->button());
  QFrame::mouseReleaseEvent(event);
}

}  // namespace zova
