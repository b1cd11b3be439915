/*
 * Provides a square pad of kSide plus a one-pixel border on each side. A left press starts
 * tracking, each move updates the point and colour and emits Moved, and the release emits
 * Released. Painting shows the colour and a grid, plus a crosshair while tracking or the caption
 * while idle.
 */
#include "player/windows/XYPad.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "common/Translate.h"

namespace zova {

TXYPad::TXYPad(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("PXYCtl"));
  setFixedSize(kSide + 2, kSide + 2);
  setCursor(Qt::CrossCursor);
}

TXYPad::~TXYPad() = default;

QPoint TXYPad::Clamp(const QPoint& position) {
  return {std::clamp(position.x(), 0, kSide - 1), std::clamp(position.y(), 0, kSide - 1)};
}

void TXYPad::Track(const QPoint& position) {
  // Removes the border before clamping; for example, (1,1) gives (0,0) and (200,-5) gives (127,0).
  point_ = Clamp(position - QPoint(1, 1));
  // The largest value, 2*127 = 254, stays a valid colour component.
  color_ = QColor(2 * point_.y(), 2 * point_.x(), 0);
  update();
  emit Moved(point_.x(), point_.y());
}

void TXYPad::mousePressEvent(QMouseEvent* event) {
  // Other buttons are ignored and do not start tracking.
  if (event->button() != Qt::LeftButton) return;
  active_ = true;
  Track(event->position().toPoint());
}

void TXYPad::mouseMoveEvent(QMouseEvent* event) {
  if (active_) Track(event->position().toPoint());
}

void TXYPad::mouseReleaseEvent(QMouseEvent* event) {
  // Only the tracking flag is cleared: the point and colour stay, and the repaint swaps the
  // crosshair for the caption.
  if (event->button() != Qt::LeftButton || !active_) return;
  active_ = false;
  update();
  emit Released();
}

void TXYPad::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), color_);
  p.setPen(QColor(74, 84, 104));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // A light grid, and the caption while the pad rests.
  p.setPen(QColor(255, 255, 255, 28));
  // Lines at 32, 64 and 96, offset by the border.
  for (int i = 32; i < kSide; i += 32) {
    p.drawLine(1 + i, 1, 1 + i, kSide);
    p.drawLine(1, 1 + i, kSide, 1 + i);
  }
  if (active_) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255), 1));
    // The 1.5 offset skips the border and centres the marker on the point's pixel.
    const QPointF at(1.5 + point_.x(), 1.5 + point_.y());
    p.drawLine(QPointF(at.x(), 1), QPointF(at.x(), kSide));
    p.drawLine(QPointF(1, at.y()), QPointF(kSide, at.y()));
    p.setBrush(QColor(70, 210, 230));
    p.drawEllipse(at, 4, 4);
  } else {
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const QString caption = QString::fromUtf8(Tr("XY Controler"));
    p.setPen(QColor(0, 0, 0, 150));  // a shadow: readable on every pad colour
    p.drawText(rect().translated(1, 1), Qt::AlignCenter, caption);
    p.setPen(QColor(222, 228, 239));
    p.drawText(rect(), Qt::AlignCenter, caption);
  }
}

}  // namespace zova
