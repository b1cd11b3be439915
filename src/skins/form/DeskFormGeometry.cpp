/*
 * Implements the pure geometry rules of borderless windows. SizingZoneAt finds the zone under the
 * mouse, and EdgesOfZone and CursorOfZone map that zone to moving edges and a cursor. SizedBounds
 * and StickSizedToArea turn a sizing drag into bounds, StickToArea adjusts a move, and
 * AutoSizeLimit caps a self-arranging size. Right and bottom are computed as left+width and
 * top+height, one past the last pixel, rather than with QRect::right().
 */
#include "skins/form/DeskFormGeometry.h"

#include <algorithm>

namespace zova {

TSizingEdges EdgesOfZone(TSizingZone zone) {
  TSizingEdges edges;
  edges.left = zone == szLeft || zone == szTopLeft || zone == szBottomLeft;
  edges.right = zone == szRight || zone == szTopRight || zone == szBottomRight;
  edges.top = zone == szTop || zone == szTopLeft || zone == szTopRight;
  edges.bottom = zone == szBottom || zone == szBottomLeft || zone == szBottomRight;
  return edges;
}

TSizingZone SizingZoneAt(const QSize& size, const QPoint& point, int border, int ellipseWidth,
                         int ellipseHeight) {
  const int w = size.width(), h = size.height();
  const int x = point.x(), y = point.y();
  if (border <= 0 || x < 0 || y < 0 || x >= w || y >= h) return szNone;
  // Negative ellipse sizes count as 0. Example: for size 100x80, border 4 and ellipse 10x6, reachX
  // is 14 and reachY is 10, so (12, 5) is szTopLeft while (20, 2) falls through to szTop.
  const int reachX = border + std::max(0, ellipseWidth);
  const int reachY = border + std::max(0, ellipseHeight);
  const bool nearLeft = x < reachX, nearRight = x >= w - reachX;
  const bool nearTop = y < reachY, nearBottom = y >= h - reachY;
  // Corners first: the corner rectangles.
  if (nearLeft && nearTop) return szTopLeft;
  if (nearRight && nearTop) return szTopRight;
  if (nearLeft && nearBottom) return szBottomLeft;
  if (nearRight && nearBottom) return szBottomRight;
  // Outside the corner rectangles, only the plain border bands count.
  if (x < border) return szLeft;
  if (x >= w - border) return szRight;
  if (y < border) return szTop;
  if (y >= h - border) return szBottom;
  return szNone;
}

Qt::CursorShape CursorOfZone(TSizingZone zone) {
  switch (zone) {
    case szLeft:
    case szRight:
      return Qt::SizeHorCursor;
    case szTop:
    case szBottom:
      return Qt::SizeVerCursor;
    case szTopLeft:
    case szBottomRight:
      return Qt::SizeFDiagCursor;
    case szTopRight:
    case szBottomLeft:
      return Qt::SizeBDiagCursor;
    case szNone:
      break;
  }
  return Qt::ArrowCursor;
}

QRect SizedBounds(const QRect& start, TSizingZone zone, const QPoint& delta, const QSize& minimum) {
  const TSizingEdges edges = EdgesOfZone(zone);
  // Minimums below 1 are raised to 1, so the bounds never collapse to zero.
  const int minW = std::max(1, minimum.width()), minH = std::max(1, minimum.height());
  int left = start.left(), top = start.top();
  int right = start.left() + start.width(), bottom = start.top() + start.height();
  // Example: start (10,10,100,50), zone szLeft, delta (95,0) and minimum 20x20 give right 110 and
  // left min(105, 90) = 90, so the width stops at 20.
  if (edges.left) left = std::min(left + delta.x(), right - minW);
  if (edges.right) right = std::max(right + delta.x(), left + minW);
  if (edges.top) top = std::min(top + delta.y(), bottom - minH);
  if (edges.bottom) bottom = std::max(bottom + delta.y(), top + minH);
  return QRect(left, top, right - left, bottom - top);
}

QPoint StickToArea(const QRect& area, const QPoint& position, const QSize& size, int distance) {
  if (distance == -1 || position == QPoint(0, 0)) return position;
  const int areaRight = area.left() + area.width();
  const int areaBottom = area.top() + area.height();
  int x = position.x(), y = position.y();
  // The left and top tests come first, so a window wider than the area sticks left. Example: area
  // (0,0,1000,800), distance 10, size 200x100 and position (795,300) give x+200 = 995 >= 990, so x
  // becomes 800.
  if (x <= area.left() + distance)
    x = area.left();
  else if (x + size.width() >= areaRight - distance)
    x = areaRight - size.width();
  if (y <= area.top() + distance)
    y = area.top();
  else if (y + size.height() >= areaBottom - distance)
    y = areaBottom - size.height();
  return {x, y};
}

QRect StickSizedToArea(const QRect& area, const QRect& bounds, TSizingEdges edges, int distance) {
  // Any negative distance disables sticking here, while StickToArea tests only for -1.
  if (distance < 0) return bounds;
  const int areaRight = area.left() + area.width();
  const int areaBottom = area.top() + area.height();
  int left = bounds.left(), top = bounds.top();
  int right = bounds.left() + bounds.width(), bottom = bounds.top() + bounds.height();
  // Each edge sticks only while the area edge stays on the near side of the opposite edge, so the
  // result always keeps a positive width and height.
  if (edges.left && left <= area.left() + distance && area.left() < right) left = area.left();
  if (edges.right && right >= areaRight - distance && areaRight > left) right = areaRight;
  if (edges.top && top <= area.top() + distance && area.top() < bottom) top = area.top();
  if (edges.bottom && bottom >= areaBottom - distance && areaBottom > top) bottom = areaBottom;
  return QRect(left, top, right - left, bottom - top);
}

QSize AutoSizeLimit(const QSize& needed, const QPoint& position, const QRect& area,
                    const QSize& minimum) {
  // The room can be negative when the position is past the area, but the max with minimum restores
  // the floor. Example: needed 300x200 at (900,700) in area (0,0,1000,800) with minimum 50x50
  // gives room 100x100 and a result of 100x100.
  const int roomW = area.left() + area.width() - position.x();
  const int roomH = area.top() + area.height() - position.y();
  return {std::max(minimum.width(), std::min(needed.width(), roomW)),
          std::max(minimum.height(), std::min(needed.height(), roomH))};
}

}  // namespace zova
