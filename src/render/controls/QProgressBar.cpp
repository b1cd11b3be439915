/*
 * A progress bar and slider widget that paints itself into an RGB32 image rebuilt on every paint
 * event. SetRange and SetPosition keep min ≤ position ≤ max, and Reached turns the position into a
 * lit length in pixels that Render, DrawnStep and, in reverse, PositionAt share over the same
 * inner area, one pixel smaller on each side when shaped. While sliding_ is set, a mouse drag
 * moves the position and emits PositionChanging, then SlideFinished on release.
 */
#include "render/controls/QProgressBar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/SystemColors.h"

namespace zova {

namespace {

struct TComponents {
  double r, g, b;
};

TComponents Split(uint32_t color) {
  // Channels become doubles so Mix blends without rounding; ToPixel rounds and clamps once at the
  // end.
  const TColor rgb = ColorToRGB(color);
  return {double(GetRValue(rgb)), double(GetGValue(rgb)), double(GetBValue(rgb))};
}

QRgb ToPixel(const TComponents& c) {
  auto clamp = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
  return qRgb(clamp(c.r), clamp(c.g), clamp(c.b));
}

TComponents Mix(const TComponents& a, const TComponents& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The colour at `u` (0 at one edge, 1 at the other) across a cylinder.
TComponents Shade(const TComponents& c, double u, int look) {
  const TComponents white{255, 255, 255}, black{0, 0, 0};
  // Glass example: at u 0 the colour is mixed 45% towards white, falling towards 20% near the
  // middle, where the plain colour takes over; darkening starts at u 0.75 and reaches 15% at the
  // far edge.
  if (look == 1) {
    // Glass: a bright reflection over the upper half, the colour below,
    // slightly darker along the lower edge.
    if (u < 0.5) return Mix(c, white, 0.45 - 0.5 * u);
    return Mix(c, black, std::max(0.0, (u - 0.75) * 0.6));
  }
  // Metal: a highlight a third of the way across, darker towards the edges.
  const double highlight = 1.0 - std::min(1.0, std::abs(u - 0.3) / 0.7);
  return Mix(Mix(c, black, 0.35), Mix(c, white, 0.45), highlight);
}

}  // namespace

TQProgressBar::TQProgressBar(QWidget* parent) : QWidget(parent) {
  // Render fills every pixel, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TQProgressBar::~TQProgressBar() = default;

void TQProgressBar::Changed() {
  update();
}

void TQProgressBar::SetMin(int min) {
  // Raising the minimum drags the maximum up with it; SetMax likewise drags the minimum down.
  SetRange(min, std::max(min, max_));
}

void TQProgressBar::SetMax(int max) {
  SetRange(std::min(min_, max), max);
}

void TQProgressBar::SetRange(int min, int max) {
  max = std::max(min, max);
  if (min == min_ && max == max_) return;
  min_ = min;
  max_ = max;
  Changed();
  // Re-clamps the kept position into the new range; this may emit PositionChanged.
  SetPosition(position_);
}

void TQProgressBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  const int drawn = DrawnStep();
  position_ = position;
  // A song's position changes every few milliseconds; the bar is painted
  // again only when that moves what it shows.
  if (DrawnStep() != drawn) Changed();
  emit PositionChanged(position_);
}

int TQProgressBar::DrawnStep() const {
  // Example: reached lengths of 10.3 and 10.45 both give step 21, so no repaint; 10.6 gives 22 and
  // the bar is painted again.
  const double reached = Reached();
  // Pixels are lit when their index (or a block's middle, a half) is below
  // the reached length: the picture changes when that crosses a half.
  return static_cast<int>(std::ceil(2.0 * std::max(0.0, reached)));
}

double TQProgressBar::Reached() const {
  const QRect area = shaped_ ? rect().adjusted(1, 1, -1, -1) : rect();
  const int length = orientation_ == poHorizontal ? area.width() : area.height();
  // The span is computed in long long so that max_ - min_ cannot overflow int. Example: a shaped
  // width of 102 gives length 100; range 0..200 at position 50 reaches 25.0 pixels.
  const long long span = static_cast<long long>(max_) - min_;
  if (length <= 0 || span <= 0) return 0.0;
  return static_cast<double>(length) * (static_cast<long long>(position_) - min_) / span;
}

void TQProgressBar::SetOrientation(TOrientation orientation) {
  orientation_ = orientation;
  Changed();
}

void TQProgressBar::SetShaped(bool shaped) {
  shaped_ = shaped;
  Changed();
}

void TQProgressBar::SetShapeColor(uint32_t color) {
  shapeColor_ = color;
  Changed();
}

void TQProgressBar::SetRoundCorner(bool round) {
  roundCorner_ = round;
  Changed();
}

void TQProgressBar::SetBackgroundColor(uint32_t color) {
  backgroundColor_ = color;
  Changed();
}

void TQProgressBar::SetBarColor(uint32_t color) {
  startColor_ = finalColor_ = color;
  Changed();
}

void TQProgressBar::SetStartColor(uint32_t color) {
  startColor_ = color;
  Changed();
}

void TQProgressBar::SetFinalColor(uint32_t color) {
  finalColor_ = color;
  Changed();
}

void TQProgressBar::SetBlockSize(int size) {
  // A block size of 0 draws a continuous bar, and the space size then has no effect.
  blockSize_ = std::max(size, 0);
  Changed();
}

void TQProgressBar::SetSpaceSize(int size) {
  spaceSize_ = std::max(size, 0);
  Changed();
}

void TQProgressBar::SetShowInactivePos(bool show) {
  showInactivePos_ = show;
  Changed();
}

void TQProgressBar::SetInvertInactPos(bool invert) {
  invertInactPos_ = invert;
  Changed();
}

void TQProgressBar::SetInactivePosColor(uint32_t color) {
  inactivePosColor_ = color;
  Changed();
}

void TQProgressBar::SetBarKind(TBarKind kind) {
  barKind_ = kind;
  Changed();
}

void TQProgressBar::SetBarLook(int look) {
  barLook_ = look;
  Changed();
}

void TQProgressBar::SetCaption(const QString& caption) {
  caption_ = caption;
  Changed();
}

QSize TQProgressBar::sizeHint() const {
  return orientation_ == poHorizontal ? QSize(150, 16) : QSize(16, 150);
}

QImage TQProgressBar::Render() const {
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return {};
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(ToPixel(Split(backgroundColor_)));

  const QRect area = shaped_ ? rect().adjusted(1, 1, -1, -1) : rect();
  const bool horizontal = orientation_ == poHorizontal;
  const int length = horizontal ? area.width() : area.height();
  const int thickness = horizontal ? area.height() : area.width();
  if (length > 0 && thickness > 0) {
    const double reached = Reached();
    const TComponents start = Split(startColor_), end = Split(finalColor_),
                      inactive = Split(inactivePosColor_);
    const bool cylinder = barKind_ == bkCylinder;
    std::vector<QRgb> across(static_cast<size_t>(thickness));
    for (int s = 0; s < length; ++s) {
      // Blocks: a block is reached when its middle is.
      bool lit;
      if (blockSize_ > 0) {
        const int period = blockSize_ + spaceSize_;
        // Example: block 4 and space 2 give period 6; s 7 lies in the block 6..9, which is lit
        // once reached exceeds its middle 8.0; s 10 is a space. The last block is cut at length,
        // and its middle is taken from the visible part.
        const int blockStart = s - s % period;
        if (s - blockStart >= blockSize_) continue;  // a space
        const int blockEnd = std::min(blockStart + blockSize_, length);
        lit = (blockStart + blockEnd) / 2.0 < reached;
      } else {
        lit = s < reached;
      }
      // With inversion the reached part takes the inactive colour and the rest takes the bar
      // gradient.
      const bool inverted = showInactivePos_ && invertInactPos_;
      const bool barColours = inverted ? !lit : lit;
      if (!barColours && !showInactivePos_) continue;
      const TComponents base =
          barColours ? Mix(start, end, length > 1 ? double(s) / (length - 1) : 0.0) : inactive;
      for (int t = 0; t < thickness; ++t)
        across[t] = ToPixel(
            cylinder ? Shade(base, thickness > 1 ? double(t) / (thickness - 1) : 0.5, barLook_)
                     : base);
      for (int t = 0; t < thickness; ++t) {
        const int x = horizontal ? area.left() + s : area.left() + t;
        // Vertical bars grow upwards from the bottom of the area.
        const int y = horizontal ? area.top() + t : area.bottom() - s;
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = across[t];
      }
    }
  }

  if (shaped_) {
    const QRgb outline = ToPixel(Split(shapeColor_));
    const QRgb background = ToPixel(Split(backgroundColor_));
    auto set = [&](int x, int y, QRgb p) {
      if (x >= 0 && y >= 0 && x < w && y < h) reinterpret_cast<QRgb*>(image.scanLine(y))[x] = p;
    };
    for (int x = 0; x < w; ++x) {
      set(x, 0, outline);
      set(x, h - 1, outline);
    }
    for (int y = 0; y < h; ++y) {
      set(0, y, outline);
      set(w - 1, y, outline);
    }
    // Each corner pixel becomes background and the outline moves one pixel inwards diagonally; at
    // 3 pixels or fewer in either direction the square outline stays.
    if (roundCorner_ && w > 3 && h > 3) {
      for (auto [x, y, ix, iy] :
           {std::array{0, 0, 1, 1}, std::array{w - 1, 0, w - 2, 1}, std::array{0, h - 1, 1, h - 2},
            std::array{w - 1, h - 1, w - 2, h - 2}}) {
        set(x, y, background);
        set(ix, iy, outline);
      }
    }
  }

  if (!caption_.isEmpty()) {
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The caption is drawn last, centred on the whole widget over bar and outline, in the widget's
    // font and window-text colour.
    painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, caption_);
  }
  return image;
}

void TQProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Render());
}

int TQProgressBar::PositionAt(const QPoint& point) const {
  const QRect area = shaped_ ? rect().adjusted(1, 1, -1, -1) : rect();
  const bool horizontal = orientation_ == poHorizontal;
  const int length = horizontal ? area.width() : area.height();
  if (length <= 0) return min_;
  // The half pixel takes the pixel's centre, and vertical bars measure from the bottom. Example:
  // area left 1, width 100, range 0..200 and x 50 give 49.5/100 and position 99; points outside
  // clamp to min or max.
  const double along = horizontal ? point.x() - area.left() + 0.5 : area.bottom() - point.y() + 0.5;
  const double fraction = std::clamp(along / length, 0.0, 1.0);
  return min_ + static_cast<int>(std::lround(fraction * (static_cast<double>(max_) - min_)));
}

void TQProgressBar::SlideTo(const QPoint& point) {
  const int position = PositionAt(point);
  SetPosition(position);
  // Emitted with the clamped position, even when it did not change.
  emit PositionChanging(position_);
}

void TQProgressBar::mousePressEvent(QMouseEvent* event) {
  // Only a left press on an enabled widget with sliding on starts a drag; other presses go to
  // QWidget's default handling.
  if (event->button() != Qt::LeftButton || !sliding_ || !isEnabled()) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragging_ = true;
  SlideTo(event->position().toPoint());
}

void TQProgressBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) SlideTo(event->position().toPoint());
}

void TQProgressBar::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  // The release point is applied before SlideFinished, so listeners receive the final position.
  SlideTo(event->position().toPoint());
  emit SlideFinished(position_);
}

void TQProgressBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace zova
