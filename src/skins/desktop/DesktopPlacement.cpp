/*
 * Converts window places and sizes between layout per-mille values and pixels of a desktop area,
 * and adjusts positions. DivideRounded makes both conversion directions round half to even.
 * StartFromLayout and LayoutFromStart work along one axis, and the entry-level functions apply
 * them to both axes of a TFormDesktopInfo. The sticking functions snap a position to the area's
 * edges or to other windows' edges. PullInside and BringInside move, and if needed shrink, a
 * window so that it lies inside the area.
 */
#include "skins/desktop/DesktopPlacement.h"

#include <algorithm>
#include <cstdlib>

#include "skins/desktop/DesktopInfo.h"

namespace zova::placement {

namespace {

// numerator / denominator rounded half to even, exactly (denominator > 0).
int64_t DivideRounded(int64_t numerator, int64_t denominator) {
  // Division truncates toward zero and the remainder keeps the numerator's sign. Examples: 7/2
  // gives quotient 3 with twice the remainder equal to 2; 3 is odd, so the result becomes 4. 5/2
  // stays 2, and -7/2 becomes -4.
  int64_t quotient = numerator / denominator;
  const int64_t remainder = numerator % denominator;
  const int64_t twice = 2 * std::llabs(remainder);
  const int64_t away = numerator < 0 ? -1 : 1;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += away;
  return quotient;
}

int Right(const QRect& r) {
  return r.x() + r.width();
}
int Bottom(const QRect& r) {
  return r.y() + r.height();
}

// One axis of StickToWindows: the new start of a segment [start, start+size)
// against the others' segments [a, b).
int StickAxis(int start, int size, const std::vector<std::pair<int, int>>& edges, int distance) {
  int best = start;
  // The best gap starts one beyond `distance`, so only candidates within reach can win. On equal
  // gaps the earlier candidate is kept.
  int bestGap = distance + 1;
  for (const auto& [a, b] : edges) {
    // Candidate starts: my start on its end or start, my end on its start or end.
    const int candidates[] = {b, a, a - size, b - size};
    for (int c : candidates) {
      const int gap = std::abs(c - start);
      if (gap <= distance && gap < bestGap) {
        best = c;
        bestGap = gap;
      }
    }
  }
  return best;
}

}  // namespace

int PerMilleToPixels(int64_t value, int extent) {
  // Example: 250 per-mille of 1366 pixels is 341500 / 1000 = 341.5, which rounds to the even 342.
  return static_cast<int>(DivideRounded(value * extent, 1000));
}

int PixelsToPerMille(int64_t pixels, int extent) {
  // An empty area gives 0 instead of dividing by zero.
  if (extent <= 0) return 0;
  return static_cast<int>(DivideRounded(pixels * 1000, extent));
}

int StartFromLayout(int32_t value, int size, int areaStart, int areaExtent) {
  if (value == kAgainstFarEdge) return areaStart + areaExtent - size;
  // Example: area 0 to 1000, window width 200, value -100 gives 1000 - 100 - 200 = 700, so the
  // right edge is at 900.
  if (value < 0) return areaStart + areaExtent + PerMilleToPixels(value, areaExtent) - size;
  return areaStart + PerMilleToPixels(value, areaExtent);
}

int32_t LayoutFromStart(int start, int areaStart, int areaExtent) {
  // A negative result is clamped to 0.
  return std::max(0, PixelsToPerMille(start - areaStart, areaExtent));
}

QSize SizeFromLayout(const TFormDesktopInfo& entry, const QRect& area) {
  return {PerMilleToPixels(entry.Width, area.width()),
          PerMilleToPixels(entry.Height, area.height())};
}

QPoint PositionFromLayout(const TFormDesktopInfo& entry, const QSize& size, const QRect& area) {
  return {StartFromLayout(entry.Left, size.width(), area.x(), area.width()),
          StartFromLayout(entry.Top, size.height(), area.y(), area.height())};
}

void RecordBounds(TFormDesktopInfo& entry, const QRect& bounds, const QRect& area) {
  entry.Left = LayoutFromStart(bounds.x(), area.x(), area.width());
  entry.Top = LayoutFromStart(bounds.y(), area.y(), area.height());
  // The result is clamped to what the int16 Width and Height fields can hold.
  entry.Width =
      static_cast<int16_t>(std::clamp(PixelsToPerMille(bounds.width(), area.width()), 0, 32767));
  entry.Height =
      static_cast<int16_t>(std::clamp(PixelsToPerMille(bounds.height(), area.height()), 0, 32767));
}

QPoint StickToArea(const QPoint& position, const QSize& size, const QRect& area, int distance) {
  if (distance == -1 || position == QPoint(0, 0)) return position;
  QPoint p = position;
  if (p.x() <= area.x() + distance)
    p.setX(area.x());
  else if (p.x() + size.width() >= Right(area) - distance)
    p.setX(Right(area) - size.width());
  if (p.y() <= area.y() + distance)
    p.setY(area.y());
  else if (p.y() + size.height() >= Bottom(area) - distance)
    p.setY(Bottom(area) - size.height());
  return p;
}

QPoint StickToWindows(const QPoint& position, const QSize& size, const std::vector<QRect>& others,
                      int distance) {
  // Any negative distance turns sticking off here, not only -1.
  if (distance < 0) return position;
  std::vector<std::pair<int, int>> horizontal, vertical;
  for (const QRect& o : others) {
    // Only windows beside each other along the other axis (within reach).
    if (position.y() <= Bottom(o) + distance && position.y() + size.height() >= o.y() - distance)
      horizontal.emplace_back(o.x(), Right(o));
    if (position.x() <= Right(o) + distance && position.x() + size.width() >= o.x() - distance)
      vertical.emplace_back(o.y(), Bottom(o));
  }
  // Each axis is settled on its own, against the segments collected for it.
  return {StickAxis(position.x(), size.width(), horizontal, distance),
          StickAxis(position.y(), size.height(), vertical, distance)};
}

QPoint PullInside(const QRect& bounds, const QRect& area) {
  QPoint p = bounds.topLeft();
  if (p.x() < area.x())
    p.setX(area.x());
  else if (p.x() + bounds.width() > Right(area))
    p.setX(std::max(area.x(), Right(area) - bounds.width()));
  if (p.y() < area.y())
    p.setY(area.y());
  else if (p.y() + bounds.height() > Bottom(area))
    p.setY(std::max(area.y(), Bottom(area) - bounds.height()));
  return p;
}

QRect BringInside(const QRect& bounds, const QRect& area) {
  // Only the size is clamped here; the position is fixed by PullInside afterwards.
  QRect r(bounds.topLeft(),
          QSize(std::min(bounds.width(), area.width()), std::min(bounds.height(), area.height())));
  r.moveTopLeft(PullInside(r, area));
  return r;
}

}  // namespace zova::placement
