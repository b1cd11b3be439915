#pragma once

namespace zova {

class TSkinBoxBase;

// A control that applies some skin boxes itself. The window prototypes
// implement it: a desktop window's box (TSkbZoDesktopForm and its
// descendants) hands itself to the window, which sets its region,
// background picture, border and behaviour.
class TSkinBoxTarget {
 public:
  virtual ~TSkinBoxTarget() = default;
  // True when the control took the box; false leaves it to the box's own
  // default (place, size, anchors, visibility).
  virtual bool ApplySkinBox(const TSkinBoxBase& box) = 0;
};

}  // namespace zova
