#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <cstdint>

namespace zova {

// The geometry rules of the borderless skinned windows, as pure functions
// (the windows call them; tests check them as tables).

// Where the mouse is over a window that sizes itself: one of the eight
// sizing zones, or none.
enum TSizingZone : uint8_t {
  szNone = 0,
  szLeft,
  szRight,
  szTop,
  szBottom,
  szTopLeft,
  szTopRight,
  szBottomLeft,
  szBottomRight,
};

// The edges a sizing zone moves.
struct TSizingEdges {
  bool left = false, top = false, right = false, bottom = false;
};
TSizingEdges EdgesOfZone(TSizingZone zone);

// The zone under `point` (window coordinates) of a window of `size`. The
// zones are the bands `border` pixels wide along the edges; each corner zone
// reaches `border` + the corner ellipse's width horizontally and `border` +
// its height vertically from its corner, so rounded corners stay easy to
// grab. A point outside the window, or a border of 0 or less, is no zone.
TSizingZone SizingZoneAt(const QSize& size, const QPoint& point, int border, int ellipseWidth,
                         int ellipseHeight);

// The cursor that shows over a zone (the arrow for none).
Qt::CursorShape CursorOfZone(TSizingZone zone);

// The window's bounds while the mouse, pressed in `zone` when the window
// had bounds `start`, has moved by `delta`: the zone's edges follow the
// mouse, the others stay; the size never goes below `minimum` (the moving
// edge stops there).
QRect SizedBounds(const QRect& start, TSizingZone zone, const QPoint& delta, const QSize& minimum);

// Screen-border sticking of a moved window: with the window's new position
// and size, a left edge within `distance` of the area's left edge (or left
// of it) sticks to it, otherwise a right edge within `distance` of the
// area's right edge (or beyond it) sticks to that; the same vertically.
// Nothing when `distance` is -1 or the new position is (0, 0).
QPoint StickToArea(const QRect& area, const QPoint& position, const QSize& size, int distance);

// Sticking while sizing: each moving edge within `distance` of the area's
// matching edge (or beyond it) is placed on it; the other edges stay, so
// the window grows or shrinks to the edge instead of being pushed away.
QRect StickSizedToArea(const QRect& area, const QRect& bounds, TSizingEdges edges, int distance);

// The size a self-arranging window takes: the size its content needs,
// limited to the room between its position and the right and bottom edges
// of the area, but never below `minimum`.
QSize AutoSizeLimit(const QSize& needed, const QPoint& position, const QRect& area,
                    const QSize& minimum);

}  // namespace zova
