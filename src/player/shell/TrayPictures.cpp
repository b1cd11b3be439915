/*
 * Paints the tray and application pictures from vector shapes at whatever size is asked. Every
 * picture is a shaded blue disc with one sign on top, and all coordinates are fractions of the
 * size so the drawing scales. Icon and ApplicationIcon gather several sizes of Draw into one
 * QIcon.
 */
#include "player/shell/TrayPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zova::traypictures {

namespace {

// The player's blue (the about window's background) and its light rim.
const QColor kBlue(47, 79, 162);
const QColor kBlueLight(104, 140, 226);
const QColor kBlueDark(24, 40, 92);

// The gradient's centre sits up and left of the middle, giving a lit rim. The pen is s/32 wide but
// at least 1, and the margin m keeps the outline inside the image: at 16 px the pen is 1 and the
// ellipse spans 0.5 to 15.5; at 64 px the pen is 2 and it spans 2 to 62.
void DrawDisc(QPainter& p, double s) {
  QRadialGradient fill(QPointF(s * 0.38, s * 0.32), s * 0.7);
  fill.setColorAt(0, kBlueLight);
  fill.setColorAt(0.55, kBlue);
  fill.setColorAt(1, kBlueDark);
  p.setPen(QPen(QColor(12, 20, 48), std::max(1.0, s / 32)));
  p.setBrush(fill);
  const double m = std::max(0.5, s / 32);
  p.drawEllipse(QRectF(m, m, s - 2 * m, s - 2 * m));
}

void DrawNote(QPainter& p, double s, const QColor& color) {
  // An eighth note: head, stem, flag.
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // save and restore limit the translation and the -20° tilt to the note head, so the stem and
  // flag are drawn upright in image coordinates.
  p.save();
  p.translate(s * 0.42, s * 0.68);
  p.rotate(-20);
  p.drawEllipse(QRectF(-s * 0.13, -s * 0.09, s * 0.26, s * 0.18));
  p.restore();
  p.drawRect(QRectF(s * 0.51, s * 0.22, s * 0.065, s * 0.46));
  QPainterPath flag;
  flag.moveTo(s * 0.51, s * 0.22);
  flag.cubicTo(s * 0.62, s * 0.30, s * 0.78, s * 0.34, s * 0.70, s * 0.52);
  flag.cubicTo(s * 0.70, s * 0.40, s * 0.62, s * 0.36, s * 0.575, s * 0.36);
  flag.closeSubpath();
  p.drawPath(flag);
}

}  // namespace

QImage Draw(int index, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  DrawDisc(p, s);
  p.setPen(Qt::NoPen);
  // Index 4, and any index not listed, falls to the note; 1 draws white and 2 green with the same
  // triangle, so switching between them makes the play sign blink.
  switch (index) {
    case 1:
    case 2: {
      p.setBrush(index == 1 ? QColor(255, 255, 255) : QColor(150, 220, 120));
      QPainterPath play;
      play.moveTo(s * 0.37, s * 0.26);
      play.lineTo(s * 0.76, s * 0.50);
      play.lineTo(s * 0.37, s * 0.74);
      play.closeSubpath();
      p.drawPath(play);
      break;
    }
    case 3:
      p.setBrush(QColor(255, 214, 90));
      // The dot centres are at 0.28, 0.50 and 0.72 of the width, symmetric about the middle.
      for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(s * (0.28 + 0.22 * i), s * 0.5), s * 0.08, s * 0.08);
      break;
    case 5:
      p.setBrush(QColor(255, 190, 80));
      p.drawRoundedRect(QRectF(s * 0.32, s * 0.27, s * 0.13, s * 0.46), s * 0.03, s * 0.03);
      p.drawRoundedRect(QRectF(s * 0.55, s * 0.27, s * 0.13, s * 0.46), s * 0.03, s * 0.03);
      break;
    default:
      DrawNote(p, s, QColor(235, 240, 255));
      break;
  }
  return image;
}

QIcon Icon(int index) {
  QIcon icon;
  // With one pixmap per size, QIcon can pick an exact match instead of scaling.
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(Draw(index, size)));
  return icon;
}

QImage DrawApplication(int size) {
  // The application picture is tray picture 4, the note at rest.
  return Draw(4, size);
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(DrawApplication(size)));
  return icon;
}

}  // namespace zova::traypictures
