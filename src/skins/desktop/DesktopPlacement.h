#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

namespace zova {

struct TFormDesktopInfo;

// Layout values are per-mille of the desktop area: a horizontal value v
// stands for v x area width / 1000 pixels, a vertical one for v x area
// height / 1000, rounded half to even both ways. Positions are measured
// from the area's top-left corner; a negative left (top) places the
// window's right (bottom) edge that many per-mille before the area's right
// (bottom) edge, and -1000 exactly against it.
namespace placement {

constexpr int kAgainstFarEdge = -1000;

int PerMilleToPixels(int64_t value, int extent);
int PixelsToPerMille(int64_t pixels, int extent);

// Where a window of `size` starts along one axis of the area
// [areaStart, areaStart + areaExtent) for the layout value `value`.
int StartFromLayout(int32_t value, int size, int areaStart, int areaExtent);
// The layout value of a window starting at `start` (never negative: a window
// partly beyond the area's start is recorded at its start, which it then
// takes when the layout is applied).
int32_t LayoutFromStart(int start, int areaStart, int areaExtent);

// The size an entry gives (width, height from per-mille).
QSize SizeFromLayout(const TFormDesktopInfo& entry, const QRect& area);
// The top-left corner an entry gives a window of `size`.
QPoint PositionFromLayout(const TFormDesktopInfo& entry, const QSize& size, const QRect& area);
// Records `bounds` into the entry (left, top, width, height in per-mille).
void RecordBounds(TFormDesktopInfo& entry, const QRect& bounds, const QRect& area);

// Sticking to the edges of the area: nothing when `distance` is -1 or the
// new position is (0, 0). A window whose left lies within `distance` of the
// area's left edge (or beyond it) takes that edge, else one whose right edge
// comes within `distance` of the area's right edge takes that one; the
// same vertically.
QPoint StickToArea(const QPoint& position, const QSize& size, const QRect& area, int distance);
// Sticking to other windows: an edge within `distance` of another window's
// facing edge (or of its same-side edge, to line windows up) takes its
// place, when the windows overlap along the other axis. The area's edges
// come first (StickToArea); a window already stuck to the area on an axis
// stays there.
QPoint StickToWindows(const QPoint& position, const QSize& size, const std::vector<QRect>& others,
                      int distance);

// A window pulled inside the area: it keeps its place when it lies within
// it; otherwise it moves (along each axis) to the edge it passes, and a
// window larger than the area starts at the area's start.
QPoint PullInside(const QRect& bounds, const QRect& area);
// A window brought whole inside a (smaller) area: larger than the area it
// takes the area's size, then it is pulled inside.
QRect BringInside(const QRect& bounds, const QRect& area);

}  // namespace placement
}  // namespace zova
