#pragma once

#include <QSize>
#include <cstdint>

class QWidget;

namespace zova {

// Which edges of its parent a control follows when the parent is resized.
// Widgets keep their anchors in the dynamic property "anchors" (an int of
// TAnchor bits); a widget without it is anchored left and top. A control
// class may declare a Q_PROPERTY(int anchors ...) instead.
enum TAnchor : uint8_t {
  akLeft = 1,
  akTop = 2,
  akRight = 4,
  akBottom = 8,
};
using TAnchors = uint8_t;

constexpr const char* kAnchorsProperty = "anchors";

TAnchors GetAnchors(const QWidget* control);
void SetAnchors(QWidget* control, TAnchors anchors);

// Skin boxes store the anchors of each axis as a code: 0 the left (top) edge
// only, 1 the right (bottom) edge only, 2 both, 3 neither (and, when
// applied, "keep the control's anchors on that axis").
uint8_t AnchorCode(TAnchors anchors, bool horizontal);
// `anchors` with one axis set from a code (codes 3 and above keep the axis).
TAnchors WithAnchorCode(TAnchors anchors, int code, bool horizontal);

// Moves and sizes the direct children of `parent` after it changed from
// `oldSize` to its current size: a control anchored to both edges of an axis
// grows with the parent, one anchored to the far edge only moves with it,
// one anchored to neither keeps its centre at the same proportion.
void ReanchorChildren(QWidget* parent, const QSize& oldSize);

}  // namespace zova
