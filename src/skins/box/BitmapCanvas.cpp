/*
 * Rasterises skin shapes into a QImage. Every shape becomes horizontal runs of pixels, which
 * PaintBrushSpan and PaintPenSpan fill after clipping them to clip_, so every drawing call
 * respects the clip rectangle. RoundRect builds an outer and an inner rounded shape: pixels
 * between them get the pen, pixels inside the inner one get the brush. Polygon fills even-odd from
 * sorted edge crossings, then outlines with Line, which stamps a square pen at each Bresenham
 * step. FloodFill marks the whole area before painting, and StretchCopy takes for each destination
 * pixel the source pixel under its centre. The canvas holds a reference to the caller's image.
 */
#include "skins/box/BitmapCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zova {

namespace {

// A rounded rectangle in pixel positions: the pixels whose centres lie in
// [x0, x1] × [y0, y1] with the corners cut by quarter ellipses of radii a
// and b (no rounding when either is 0).
struct TRoundShape {
  double x0, y0, x1, y1, a, b;

  // The row's pixels [left, right]; false when the row has none.
  bool Span(int y, int& left, int& right) const {
    // Rows outside y0..y1 (within a small tolerance) and shapes with x1 < x0 have no pixels.
    if (y < y0 - 1e-9 || y > y1 + 1e-9 || x1 < x0) return false;
    double l = x0, r = x1;
    if (a > 0 && b > 0) {
      double dy = 0;
      // dy runs from 0 where the straight edge ends to 1 at the shape's outermost row. Example: y0
      // 0, b 4, row 0 gives dy 1 and dx 0, so the row spans x0 + a to x1 − a.
      if (y < y0 + b)
        dy = (y0 + b - y) / b;
      else if (y > y1 - b)
        dy = (y - (y1 - b)) / b;
      if (dy > 0) {
        double dx = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        l = x0 + a - dx;
        r = x1 - a + dx;
      }
    }
    // The tolerance makes a bound that is an integer up to rounding error count as that pixel.
    left = static_cast<int>(std::ceil(l - 1e-9));
    right = static_cast<int>(std::floor(r + 1e-9));
    return left <= right;
  }
};

// Example: FloorMod(-3, 8) is 5 where -3 % 8 is -3, so patterns and hatches continue across
// negative positions.
int FloorMod(int value, int m) {
  int r = value % m;
  return r < 0 ? r + m : r;
}

// Hatch lines repeat every 8 pixels from the canvas origin. The "/" lines pass through (0, 7), (1,
// 6) and so on, where x + y ≡ 7.
bool HatchHit(TBrushStyle style, int x, int y) {
  const bool horizontal = FloorMod(y, 8) == 0;
  const bool vertical = FloorMod(x, 8) == 0;
  const bool forward = FloorMod(x - y, 8) == 0;   // "\"
  const bool backward = FloorMod(x + y, 8) == 7;  // "/"
  switch (style) {
    case bsHorizontal:
      return horizontal;
    case bsVertical:
      return vertical;
    case bsFDiagonal:
      return forward;
    case bsBDiagonal:
      return backward;
    case bsCross:
      return horizontal || vertical;
    case bsDiagCross:
      return forward || backward;
    default:
      return false;
  }
}

}  // namespace

QRgb ColorToPixel(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor PixelToColor(QRgb pixel) {
  return RGBColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

void TCanvasBrush::SetBitmap(const QImage& bitmap) {
  if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) {
    bitmap_ = QImage();
    return;
  }
  // The bitmap is stored as RGB32 so PaintBrushSpan can read its scan lines as QRgb values.
  bitmap_ = bitmap.format() == QImage::Format_RGB32 ? bitmap
                                                    : bitmap.convertToFormat(QImage::Format_RGB32);
}

TBitmapCanvas::TBitmapCanvas(QImage& image) : image_(image) {
  // image_ refers to the caller's QImage, so the conversion replaces the caller's image as well.
  if (!image_.isNull() && image_.format() != QImage::Format_RGB32)
    image_ = image_.convertToFormat(QImage::Format_RGB32);
  clip_ = {0, 0, image_.width(), image_.height()};
}

void TBitmapCanvas::SetClipRect(const TRect& rect) {
  // Right and Bottom are clamped to at least Left and Top, so the clip is never inverted. Example:
  // {-5, -5, 10, 10} on an 8 × 8 image gives {0, 0, 8, 8}.
  clip_.Left = std::clamp(rect.Left, 0, image_.width());
  clip_.Top = std::clamp(rect.Top, 0, image_.height());
  clip_.Right = std::clamp(rect.Right, clip_.Left, image_.width());
  clip_.Bottom = std::clamp(rect.Bottom, clip_.Top, image_.height());
}

TColor TBitmapCanvas::Pixel(int x, int y) const {
  // Reading is limited to the image, not to the clip rectangle.
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return 0;
  return PixelToColor(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void TBitmapCanvas::SetPixel(int x, int y, TColor color) {
  if (x < clip_.Left || y < clip_.Top || x >= clip_.Right || y >= clip_.Bottom) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ColorToPixel(color);
}

// x0 and x1 are both inclusive.
void TBitmapCanvas::PaintBrushSpan(int y, int x0, int x1) {
  if (y < clip_.Top || y >= clip_.Bottom) return;
  x0 = std::max(x0, clip_.Left);
  x1 = std::min(x1, clip_.Right - 1);
  if (x0 > x1) return;
  QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
  // A brush bitmap paints even when Style is bsClear, because the style is only checked after it.
  if (Brush.HasBitmap()) {
    const QImage& pattern = Brush.Bitmap();
    const QRgb* source =
        reinterpret_cast<const QRgb*>(pattern.constScanLine(FloorMod(y, pattern.height())));
    const int width = pattern.width();
    int sx = FloorMod(x0, width);
    for (int x = x0; x <= x1; ++x) {
      row[x] = source[sx];
      if (++sx == width) sx = 0;
    }
    return;
  }
  if (Brush.Style == bsClear) return;
  const QRgb pixel = ColorToPixel(Brush.Color);
  if (Brush.Style == bsSolid) {
    std::fill(row + x0, row + x1 + 1, pixel);
    return;
  }
  for (int x = x0; x <= x1; ++x)
    if (HatchHit(Brush.Style, x, y)) row[x] = pixel;
}

void TBitmapCanvas::PaintPenSpan(int y, int x0, int x1) {
  if (!Pen.Visible || y < clip_.Top || y >= clip_.Bottom) return;
  x0 = std::max(x0, clip_.Left);
  x1 = std::min(x1, clip_.Right - 1);
  if (x0 > x1) return;
  QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
  std::fill(row + x0, row + x1 + 1, ColorToPixel(Pen.Color));
}

void TBitmapCanvas::FillRect(const TRect& rect) {
  // The rectangle excludes its right and bottom edges, hence rect.Right − 1 as the last column.
  for (int y = std::max(rect.Top, clip_.Top); y < std::min(rect.Bottom, clip_.Bottom); ++y)
    PaintBrushSpan(y, rect.Left, rect.Right - 1);
}

void TBitmapCanvas::Rectangle(const TRect& rect) {
  RoundRect(rect, 0, 0);
}

void TBitmapCanvas::RoundRect(const TRect& rect, int ellipseWidth, int ellipseHeight) {
  if (image_.isNull()) return;
  // The outline runs through the centres of the outermost pixels.
  const double x0 = rect.Left, y0 = rect.Top, x1 = rect.Right - 1.0, y1 = rect.Bottom - 1.0;
  if (x1 < x0 || y1 < y0) return;
  double a = 0, b = 0;
  // Ellipse sizes of 1 or less give square corners. The radius is (size − 1) / 2, capped at half
  // the side: an ellipseWidth of 9 gives a = 4.
  if (ellipseWidth > 1 && ellipseHeight > 1) {
    a = std::min((ellipseWidth - 1) / 2.0, (x1 - x0) / 2.0);
    b = std::min((ellipseHeight - 1) / 2.0, (y1 - y0) / 2.0);
    if (a <= 0 || b <= 0) a = b = 0;
  }
  // Example: pen width 3 gives 1 outside and 1 inside; width 4 gives 2 outside and 1 inside. With
  // no pen, inside −1 makes the inner shape the outline itself, so the brush fills everything.
  const int width = std::max(Pen.Width, 1);
  const int outside = Pen.Visible ? width / 2 : 0;
  const int inside = Pen.Visible ? width - 1 - outside : -1;  // -1: the brush reaches the outline
  const TRoundShape outer{
      x0 - outside,           y0 - outside, x1 + outside, y1 + outside, a > 0 ? a + outside : 0,
      b > 0 ? b + outside : 0};
  // The inner shape starts inside + 1 pixels in from the outline. With width 1 the pen is
  // therefore a one-pixel ring.
  const double in = inside + 1.0;
  TRoundShape inner{
      x0 + in, y0 + in, x1 - in, y1 - in, std::max(a - in, 0.0), std::max(b - in, 0.0)};
  if (inner.a <= 0 || inner.b <= 0) inner.a = inner.b = 0;

  const int top = std::max(static_cast<int>(std::ceil(outer.y0)), clip_.Top);
  const int bottom = std::min(static_cast<int>(std::floor(outer.y1)), clip_.Bottom - 1);
  for (int y = top; y <= bottom; ++y) {
    int ol, orr;
    if (!outer.Span(y, ol, orr)) continue;
    int il, ir;
    // Rows that the inner shape does not reach, such as the top and bottom pen bands, are painted
    // with the pen only.
    if (inner.Span(y, il, ir)) {
      PaintBrushSpan(y, il, ir);
      PaintPenSpan(y, ol, il - 1);
      PaintPenSpan(y, ir + 1, orr);
    } else {
      PaintPenSpan(y, ol, orr);
    }
  }
}

void TBitmapCanvas::StampPen(int x, int y) {
  const int width = std::max(Pen.Width, 1);
  // The stamp is a width × width square: width 3 covers −1..1, width 2 covers −1..0.
  const int from = -(width / 2);
  for (int dy = from; dy < from + width; ++dy) PaintPenSpan(y + dy, x + from, x + from + width - 1);
}

void TBitmapCanvas::Line(TPoint from, TPoint to) {
  if (!Pen.Visible || image_.isNull()) return;
  int x = from.X, y = from.Y;
  // This is Bresenham's line with dy negative, so one error term covers every direction. Example:
  // (0,0) to (3,1) stamps (0,0), (1,0), (2,1), (3,1).
  const int dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
  const int sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    StampPen(x, y);
    if (x == to.X && y == to.Y) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void TBitmapCanvas::Polygon(std::span<const TPoint> points) {
  if (points.size() < 2 || image_.isNull()) return;
  int minY = points[0].Y, maxY = points[0].Y;
  for (const TPoint& p : points) {
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  minY = std::max(minY, clip_.Top);
  maxY = std::min(maxY, clip_.Bottom - 1);
  std::vector<double> crossings;
  for (int y = minY; y <= maxY; ++y) {
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const TPoint& p = points[i];
      const TPoint& q = points[(i + 1) % points.size()];
      // An edge counts from its lower y up to one row below its upper y. A vertex shared by two
      // edges is therefore counted once, and horizontal edges never count.
      if ((p.Y <= y && y < q.Y) || (q.Y <= y && y < p.Y))
        crossings.push_back(p.X + static_cast<double>(y - p.Y) * (q.X - p.X) / (q.Y - p.Y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as inside runs (even-odd), and each run fills the pixels whose
    // columns lie between its two crossings.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      PaintBrushSpan(y, static_cast<int>(std::ceil(crossings[i] - 1e-9)),
                     static_cast<int>(std::floor(crossings[i + 1] + 1e-9)));
  }
  // The outline includes the closing edge from the last point to the first and is drawn after the
  // fill, so the pen covers the brush.
  for (size_t i = 0; i < points.size(); ++i) Line(points[i], points[(i + 1) % points.size()]);
}

void TBitmapCanvas::FloodFill(int x, int y, TColor color, TFloodFillStyle style) {
  if (x < clip_.Left || y < clip_.Top || x >= clip_.Right || y >= clip_.Bottom) return;
  const QRgb key = ColorToPixel(color);
  const bool surface = style == TFloodFillStyle::fsSurface;
  auto fits = [&](QRgb pixel) { return (pixel == key) == surface; };
  auto at = [&](int px, int py) {
    return reinterpret_cast<const QRgb*>(image_.constScanLine(py))[px];
  };
  // A start pixel that does not match paints nothing.
  if (!fits(at(x, y))) return;

  // The area first (a brush with gaps leaves pixels unchanged), then the paint.
  const int width = clip_.Width();
  // One mark byte is kept for each clip pixel, and only clip pixels are searched.
  std::vector<uint8_t> mark(static_cast<size_t>(width) * clip_.Height(), 0);
  auto marked = [&](int px, int py) -> uint8_t& {
    return mark[static_cast<size_t>(py - clip_.Top) * width + (px - clip_.Left)];
  };
  std::vector<TPoint> stack{{x, y}};
  while (!stack.empty()) {
    TPoint seed = stack.back();
    stack.pop_back();
    if (marked(seed.X, seed.Y) || !fits(at(seed.X, seed.Y))) continue;
    // Each seed grows into the full matching run of its row. That run is marked, then one seed is
    // pushed for each open run directly above and below it.
    int left = seed.X, right = seed.X;
    while (left > clip_.Left && !marked(left - 1, seed.Y) && fits(at(left - 1, seed.Y))) --left;
    while (right < clip_.Right - 1 && !marked(right + 1, seed.Y) && fits(at(right + 1, seed.Y)))
      ++right;
    for (int px = left; px <= right; ++px) marked(px, seed.Y) = 1;
    for (int ny : {seed.Y - 1, seed.Y + 1}) {
      if (ny < clip_.Top || ny >= clip_.Bottom) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool open = !marked(px, ny) && fits(at(px, ny));
        if (open && !inRun) stack.push_back({px, ny});
        inRun = open;
      }
    }
  }
  // Marked runs are painted row by row through PaintBrushSpan, so the brush style or bitmap
  // applies.
  for (int py = clip_.Top; py < clip_.Bottom; ++py) {
    int px = clip_.Left;
    while (px < clip_.Right) {
      if (!marked(px, py)) {
        ++px;
        continue;
      }
      int end = px;
      while (end + 1 < clip_.Right && marked(end + 1, py)) ++end;
      PaintBrushSpan(py, px, end);
      px = end + 1;
    }
  }
}

void TBitmapCanvas::Draw(int x, int y, const QImage& source) {
  StretchCopy({x, y, x + source.width(), y + source.height()}, source, false, 0);
}

void TBitmapCanvas::DrawTransparent(int x, int y, const QImage& source, TColor transparent) {
  StretchCopy({x, y, x + source.width(), y + source.height()}, source, true,
              ColorToPixel(transparent));
}

void TBitmapCanvas::StretchDraw(const TRect& dest, const QImage& source) {
  StretchCopy(dest, source, false, 0);
}

void TBitmapCanvas::StretchDrawTransparent(const TRect& dest, const QImage& source,
                                           TColor transparent) {
  StretchCopy(dest, source, true, ColorToPixel(transparent));
}

void TBitmapCanvas::StretchCopy(const TRect& dest, const QImage& source, bool transparent,
                                QRgb key) {
  if (source.isNull() || dest.IsEmpty() || image_.isNull()) return;
  const QImage rgb = source.format() == QImage::Format_RGB32
                         ? source
                         : source.convertToFormat(QImage::Format_RGB32);
  // Computed as long long so that (2i + 1) × sw cannot overflow.
  const long long sw = rgb.width(), sh = rgb.height();
  const long long dw = dest.Width(), dh = dest.Height();
  const int x0 = std::max(dest.Left, clip_.Left), x1 = std::min(dest.Right, clip_.Right);
  const int y0 = std::max(dest.Top, clip_.Top), y1 = std::min(dest.Bottom, clip_.Bottom);
  if (x0 >= x1 || y0 >= y1) return;
  // Source column of each destination column: the pixel under its centre.
  std::vector<int> columns(x1 - x0);
  for (int x = x0; x < x1; ++x)
    columns[x - x0] = static_cast<int>((2 * (x - dest.Left) + 1) * sw / (2 * dw));
  for (int y = y0; y < y1; ++y) {
    const int sy = static_cast<int>((2LL * (y - dest.Top) + 1) * sh / (2 * dh));
    const QRgb* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(sy));
    QRgb* to = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int x = x0; x < x1; ++x) {
      // Alpha is forced to 255 before comparing with the key, whose alpha comes from qRgb, so the
      // source's alpha never affects transparency.
      const QRgb pixel = from[columns[x - x0]] | 0xFF000000u;
      if (!transparent || pixel != key) to[x] = pixel;
    }
  }
}

}  // namespace zova
