/*
 * Lays a colour sequence out on an n × n grid, maps between entries, cells and picture points, and
 * rewrites a run of entries as a gradient. All of it is static arithmetic on the entry count and
 * the picture size.
 */
#include "skins/editor/ColorGrid.h"

#include <algorithm>
#include <cmath>

namespace zova {

// Side(10): √10 ≈ 3.16 rounds up to 4, and 3 × 3 = 9 < 10 keeps it there; Side(9) gives 3. Zero
// and negative counts give 1.
int TColorGrid::Side(int count) {
  if (count <= 1) return 1;
  int n = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  // Square roots of perfect squares may come out a hair above the integer.
  while (n > 1 && (n - 1) * (n - 1) >= count) --n;
  while (n * n < count) ++n;
  return n;
}

QRect TColorGrid::CellRect(int entry, int count, QSize size) {
  const int n = Side(count);
  const int w = std::max(1, size.width() / n);
  const int h = std::max(1, size.height() / n);
  // Entry 5 of 10 in a 100 × 80 picture: n = 4 and cells are 25 × 20, so column 1, row 1 at (25,
  // 20).
  return QRect((entry % n) * w, (entry / n) * h, w, h);
}

int TColorGrid::EntryAt(QPoint point, int count, QSize size) {
  if (count <= 0 || point.x() < 0 || point.y() < 0) return -1;
  const int n = Side(count);
  const int w = std::max(1, size.width() / n);
  const int h = std::max(1, size.height() / n);
  const int column = point.x() / w;
  const int row = point.y() / h;
  // Pixels past n whole cells, the remainder of the division, give a column or row of n and count
  // as outside.
  if (column >= n || row >= n) return -1;
  const int entry = row * n + column;
  return entry < count ? entry : -1;
}

int TColorGrid::GradientBetween(TDynTabColor& colors, int i, int j) {
  const int count = static_cast<int>(colors.size());
  if (i < 0 || j < 0 || i >= count || j >= count) return 0;
  const int lo = std::min(i, j), hi = std::max(i, j);
  const TColor a = ColorToRGB(colors[lo]);
  const TColor b = ColorToRGB(colors[hi]);
  // With lo = 2 and hi = 5 the divisor is 4 and entries 3 and 4 are rewritten: a component going
  // from 0 to 200 becomes 50, then 100. The two end entries are only read.
  const int divisor = hi - lo + 1;
  int rewritten = 0;
  for (int k = lo + 1; k < hi; ++k) {
    TColor c = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int ca = static_cast<int>((a >> shift) & 0xFF);
      const int cb = static_cast<int>((b >> shift) & 0xFF);
      const double v = ca + static_cast<double>(k - lo) * (cb - ca) / divisor;
      const int component = std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255);
      c |= static_cast<TColor>(component) << shift;
    }
    colors[k] = c;
    ++rewritten;
  }
  return rewritten;
}

}  // namespace zova
