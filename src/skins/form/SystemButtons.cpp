/*
 * Describes the five system buttons in a table indexed by TSystemButton, lays a set of them along
 * the top of a window, and draws a default picture for each. Layout follows button order: the menu
 * button goes from the left, and the other four go inward from the right edge, close outermost.
 */
#include "skins/form/SystemButtons.h"

#include <QPainter>
#include <QPainterPath>

namespace zova {

namespace {

constexpr int kMargin = 6;
constexpr int kGap = 3;

const TSystemButtonInfo kButtons[kSystemButtonCount] = {
    {"btnMenu", "Menu", 14, true},
    {"btnClose", "Fermer", 16, false},
    {"btnMaximize", "Maximiser", 16, false},
    {"btnMinimize", "Minimiser", 16, false},
    {"btnAutosize", "Taille auto", 16, false},
};

}  // namespace

const TSystemButtonInfo& SystemButtonInfo(TSystemButton button) {
  // A value past the table falls back to the close button's entry.
  return kButtons[button < kSystemButtonCount ? button : sbClose];
}

std::vector<QRect> SystemButtonPlaces(TSystemButtons set, int windowWidth) {
  std::vector<QRect> places;
  // Example: width 200 with {menu, close, minimize}: menu at x=6, close at 200-6-16 = 178, and
  // minimize at 178-3-16 = 159.
  int left = kMargin, right = windowWidth - kMargin;
  for (int i = 0; i < kSystemButtonCount; ++i) {
    const auto button = static_cast<TSystemButton>(i);
    if (!(set & SystemButtonBit(button))) continue;
    const TSystemButtonInfo& info = kButtons[i];
    // One rectangle per member, in button order, so the result's index counts members, not
    // TSystemButton values.
    if (info.left) {
      places.emplace_back(left, kMargin, info.size, info.size);
      left += info.size + kGap;
    } else {
      right -= info.size;
      places.emplace_back(right, kMargin, info.size, info.size);
      right -= kGap;
    }
  }
  return places;
}

QImage DrawSystemButtonPicture(TSystemButton button, int size) {
  QImage image(size, size, QImage::Format_RGB32);
  // Red fills the image first, so the area outside the rounded corners stays pure red.
  image.fill(QColor(255, 0, 0));
  QPainter p(&image);
  // The face: a rounded square without antialiasing, so that no pixel
  // between it and the red around it is a blend of the two.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(38, 41, 48));
  p.setBrush(QColor(74, 79, 90));
  // The rectangle ends at size-1 so that the 1-pixel outline stays inside the image.
  p.drawRoundedRect(QRectF(0, 0, size - 1, size - 1), 3, 3);
  p.setPen(QColor(104, 110, 124));
  p.drawLine(3, 1, size - 4, 1);  // a light top edge
  // The symbol, antialiased over the face only.
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor ink(238, 240, 244);
  // A slightly thicker line is used from 16 pixels up.
  QPen pen(ink, size >= 16 ? 1.6 : 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // m is a 30% margin: for size 16, m = 4.8 and c = 8, so the close cross runs from (4.8, 4.8) to
  // (11.2, 11.2).
  const double s = size, m = s * 0.3, c = s / 2.0;
  switch (button) {
    case sbMenu: {  // a small downward triangle
      QPainterPath path;
      path.moveTo(s * 0.28, s * 0.4);
      path.lineTo(s * 0.72, s * 0.4);
      path.lineTo(c, s * 0.68);
      path.closeSubpath();
      // The menu triangle is filled with the symbol colour and has no outline.
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawPath(path);
      break;
    }
    case sbClose:
      p.drawLine(QPointF(m, m), QPointF(s - m, s - m));
      p.drawLine(QPointF(s - m, m), QPointF(m, s - m));
      break;
    case sbMaximize:
      p.drawRect(QRectF(m, m, s - 2 * m, s - 2 * m));
      break;
    case sbMinimize:
      p.drawLine(QPointF(m, s * 0.66), QPointF(s - m, s * 0.66));
      break;
    case sbAutosize:
      p.drawLine(QPointF(m, m), QPointF(s - m, s - m));
      // Short 3-pixel strokes at both ends of the diagonal make it a double-headed arrow.
      p.drawLine(QPointF(m, m), QPointF(m + 3, m));
      p.drawLine(QPointF(m, m), QPointF(m, m + 3));
      p.drawLine(QPointF(s - m, s - m), QPointF(s - m - 3, s - m));
      p.drawLine(QPointF(s - m, s - m), QPointF(s - m, s - m - 3));
      break;
  }
  return image;
}

}  // namespace zova
