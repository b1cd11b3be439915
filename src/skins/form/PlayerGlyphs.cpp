/*
 * Draws vector glyphs for the player's buttons, chosen by control name, and can render a whole
 * button face in a raised or sunken bevel around such a glyph. Each glyph is laid out in unit
 * coordinates on a square fitted and centred in the target box, so it scales with the button and
 * keeps its proportions. DrawClassicButtonFace paints the bevel into a new image and then calls
 * DrawPlayerGlyph for the inner area.
 */
#include "skins/form/PlayerGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "common/SystemColors.h"

namespace zova {

namespace {

enum TGlyph {
  glNone,
  glPlay,
  glPause,
  glStop,
  glPrevious,
  glNext,
  glLoad,
  glPlaylist,
  glLoop,
  glPreview,
  glDesktop,
};

TGlyph GlyphOf(std::string_view name) {
  // Exact, case-sensitive names; any other control gets glNone and no glyph.
  if (name == "btnPlaySong") return glPlay;
  if (name == "btnPauseSong") return glPause;
  if (name == "btnStopSong") return glStop;
  if (name == "btnPreviousSong") return glPrevious;
  if (name == "btnNextSong") return glNext;
  if (name == "btnLoadSong") return glLoad;
  if (name == "btnShowPlayList") return glPlaylist;
  if (name == "btnLoop") return glLoop;
  if (name == "btnPlayPreview") return glPreview;
  if (name == "btnShowDesktop") return glDesktop;
  return glNone;
}

QPainterPath Triangle(QPointF a, QPointF b, QPointF c) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  path.closeSubpath();
  return path;
}

QColor SystemQColor(int index) {
  // Reads the system colour at that index and splits the TColor into red, green and blue.
  const TColor rgb = SystemColorRGB(index);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

}  // namespace

bool HasPlayerGlyph(std::string_view controlName) {
  return GlyphOf(controlName) != glNone;
}

bool DrawPlayerGlyph(QPainter& p, const QRectF& box, std::string_view controlName,
                     const QColor& ink) {
  const TGlyph glyph = GlyphOf(controlName);
  if (glyph == glNone) return false;
  // The painter's state is saved so the caller's pen, brush and hints return after drawing.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // A square of side s centred in the box; the shapes are laid out on it.
  const double s = std::min(box.width(), box.height());
  const QPointF o(box.center().x() - s / 2, box.center().y() - s / 2);
  const auto at = [&](double x, double y) { return QPointF(o.x() + x * s, o.y() + y * s); };
  const auto rect = [&](double x, double y, double w, double h) {
    return QRectF(o.x() + x * s, o.y() + y * s, w * s, h * s);
  };
  // The stroke is 11% of the side but never below 1.2 pixels; s = 20 gives 2.2.
  const double stroke = std::max(1.2, s * 0.11);
  QPen pen(ink, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // Shapes are filled without outline by default; the outlined glyphs switch to the pen and back.
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  switch (glyph) {
    case glPlay:
      p.drawPath(Triangle(at(0.22, 0.1), at(0.88, 0.5), at(0.22, 0.9)));
      break;
    case glPause:
      p.drawRoundedRect(rect(0.2, 0.12, 0.2, 0.76), s * 0.03, s * 0.03);
      p.drawRoundedRect(rect(0.6, 0.12, 0.2, 0.76), s * 0.03, s * 0.03);
      break;
    case glStop:
      p.drawRoundedRect(rect(0.17, 0.17, 0.66, 0.66), s * 0.06, s * 0.06);
      break;
    case glPrevious:
      p.drawRect(rect(0.1, 0.16, 0.13, 0.68));
      p.drawPath(Triangle(at(0.23, 0.5), at(0.56, 0.16), at(0.56, 0.84)));
      p.drawPath(Triangle(at(0.56, 0.5), at(0.9, 0.16), at(0.9, 0.84)));
      break;
    case glNext:
      p.drawPath(Triangle(at(0.1, 0.16), at(0.44, 0.5), at(0.1, 0.84)));
      p.drawPath(Triangle(at(0.44, 0.16), at(0.77, 0.5), at(0.44, 0.84)));
      p.drawRect(rect(0.77, 0.16, 0.13, 0.68));
      break;
    case glLoad:
      p.drawPath(Triangle(at(0.5, 0.1), at(0.9, 0.56), at(0.1, 0.56)));
      p.drawRect(rect(0.1, 0.7, 0.8, 0.16));
      break;
    case glPlaylist:
      // Three rows at y = 0.2, 0.5 and 0.8, each a dot and a bar.
      for (int i = 0; i < 3; ++i) {
        const double y = 0.2 + i * 0.3;
        p.drawEllipse(QPointF(at(0.16, y)), s * 0.08, s * 0.08);
        p.drawRoundedRect(rect(0.34, y - 0.065, 0.58, 0.13), s * 0.04, s * 0.04);
      }
      break;
    case glLoop: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // drawArc takes sixteenths of a degree, counter-clockwise from three o'clock; the halves
      // span 100 to 250 and 280 to 70 degrees, leaving 30-degree gaps at top and bottom for the
      // arrow heads.
      const QRectF ring = rect(0.14, 0.2, 0.72, 0.6);
      p.drawArc(ring, 100 * 16, 150 * 16);  // the left half, open at top and bottom
      p.drawArc(ring, -80 * 16, 150 * 16);  // the right half
      // Pen off and brush back on so the heads are filled.
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      // Arrow heads: at the top going right, at the bottom going left.
      p.drawPath(Triangle(at(0.56, 0.06), at(0.78, 0.2), at(0.56, 0.34)));
      p.drawPath(Triangle(at(0.44, 0.66), at(0.22, 0.8), at(0.44, 0.94)));
      break;
    }
    case glPreview: {  // a stopwatch: the length of the preview
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(at(0.5, 0.56)), s * 0.34, s * 0.34);
      p.drawLine(at(0.5, 0.56), at(0.5, 0.36));
      p.drawLine(at(0.5, 0.56), at(0.64, 0.64));
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawRoundedRect(rect(0.4, 0.04, 0.2, 0.1), s * 0.03, s * 0.03);
      break;
    }
    case glDesktop:
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(rect(0.1, 0.14, 0.8, 0.54), s * 0.05, s * 0.05);
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawRect(rect(0.44, 0.7, 0.12, 0.12));
      p.drawRoundedRect(rect(0.28, 0.8, 0.44, 0.08), s * 0.03, s * 0.03);
      break;
    case glNone:
      break;
  }
  p.restore();
  return true;
}

QImage DrawClassicButtonFace(std::string_view controlName, int width, int height, int state) {
  // At least 1x1, so a zero or negative size still gives a real image.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(QColor(255, 0, 0));
  // Below 4 pixels in either direction the image is returned as a plain red fill, with no bevel or
  // glyph.
  if (width < 4 || height < 4) return image;
  QPainter p(&image);
  // States 2 and 4 draw sunken; state 3 uses a different face colour and state 4 a dark blue
  // glyph.
  const bool down = state == 2 || state == 4;
  const QColor face = state == 3 ? SystemQColor(22) /* light 3-D */ : SystemQColor(15);
  const QColor light = SystemQColor(20), shadow = SystemQColor(16), dark = SystemQColor(21);
  // r and b are the last pixel column and row.
  const int r = width - 1, b = height - 1;
  p.fillRect(0, 0, width, height, face);
  // The top and left edges stop one short of the far corners; the right and bottom edges take the
  // other colour, and sunken swaps the two.
  p.setPen(down ? dark : light);
  p.drawLine(0, 0, r - 1, 0);
  p.drawLine(0, 0, 0, b - 1);
  p.setPen(down ? light : dark);
  p.drawLine(r, 0, r, b);
  p.drawLine(0, b, r, b);
  p.setPen(shadow);
  // The inner shadow line runs inside the top-left when sunken and inside the bottom-right when
  // raised.
  if (down) {
    p.drawLine(1, 1, r - 2, 1);
    p.drawLine(1, 1, 1, b - 2);
  } else {
    p.drawLine(r - 1, 1, r - 1, b - 1);
    p.drawLine(1, b - 1, r - 1, b - 1);
  }
  // The margin is 26% of the smaller side: a 32x24 face gives inset 6.24 and a 19.52x11.52 glyph
  // box.
  const double inset = std::min(width, height) * 0.26;
  QRectF box(inset, inset, width - 2 * inset, height - 2 * inset);
  // A sunken face shifts the glyph one pixel right and down.
  if (down) box.translate(1, 1);
  // For a name without a glyph nothing is drawn here, leaving a bare bevel.
  DrawPlayerGlyph(p, box, controlName, state == 4 ? QColor(0, 0, 128) : QColor(32, 32, 32));
  return image;
}

}  // namespace zova
