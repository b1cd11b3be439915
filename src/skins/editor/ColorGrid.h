#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "skins/box/MetaSkinBoxBorder.h"

namespace zova {

// The grid of the colour sequence dialog: `count` colours in n × n cells,
// n = max(1, ⌈√count⌉), so that every entry has a cell (and none is
// computed for an empty sequence). Entry e sits in column e mod n, row
// e div n; a cell is the picture's width and height divided by n.
class TColorGrid {
 public:
  static int Side(int count);
  // The cell of an entry in a picture of `size`.
  static QRect CellRect(int entry, int count, QSize size);
  // The entry under a point of the picture; -1 outside it or on a cell
  // beyond the last entry.
  static int EntryAt(QPoint point, int count, QSize size);

  // "Gradient de i à j": the entries strictly between the smaller and the
  // larger index are recomputed, component by component, as
  // c_lo + (k − lo) × (c_hi − c_lo) / (|hi − lo| + 1), rounded (system
  // colours taken as their RGB values). Indexes outside the sequence
  // change nothing; answers how many entries were rewritten.
  static int GradientBetween(TDynTabColor& colors, int i, int j);
};

}  // namespace zova
