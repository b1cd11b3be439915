/*
 * Keeps a widget's TAnchors in its dynamic property, translates between that bit set and the
 * per-axis codes that skins store, and applies the anchors when a parent is resized.
 * ReanchorChildren reads each child's anchors through GetAnchors and moves the child using the
 * parent's old and new sizes.
 */
#include "skins/box/Anchors.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace zova {

TAnchors GetAnchors(const QWidget* control) {
  if (!control) return akLeft | akTop;
  const QVariant value = control->property(kAnchorsProperty);
  bool ok = false;
  const int anchors = value.toInt(&ok);
  // A missing or non-integer property (toInt fails) gives left and top. Only the four low bits are
  // kept.
  return ok ? static_cast<TAnchors>(anchors & 0x0F) : static_cast<TAnchors>(akLeft | akTop);
}

void SetAnchors(QWidget* control, TAnchors anchors) {
  if (control) control->setProperty(kAnchorsProperty, static_cast<int>(anchors & 0x0F));
}

// Example: akLeft | akRight on the horizontal axis gives 2, akBottom alone on the vertical axis
// gives 1, and no bits on an axis gives 3.
uint8_t AnchorCode(TAnchors anchors, bool horizontal) {
  const bool first = anchors & (horizontal ? akLeft : akTop);
  const bool second = anchors & (horizontal ? akRight : akBottom);
  if (first && second) return 2;
  if (first) return 0;
  if (second) return 1;
  return 3;
}

TAnchors WithAnchorCode(TAnchors anchors, int code, bool horizontal) {
  const TAnchors first = horizontal ? akLeft : akTop;
  const TAnchors second = horizontal ? akRight : akBottom;
  TAnchors axis;
  switch (code) {
    case 0:
      axis = first;
      break;
    case 1:
      axis = second;
      break;
    case 2:
      axis = first | second;
      break;
    default:
      return anchors;
  }
  // Only the two bits of that axis are replaced. Example: anchors 3 (left, top), code 1,
  // horizontal gives (3 & ~5) | 4 = 6, that is top and right.
  return static_cast<TAnchors>((anchors & ~(first | second)) | axis);
}

void ReanchorChildren(QWidget* parent, const QSize& oldSize) {
  // An invalid old size, such as a default QSize, changes nothing.
  if (!parent || !oldSize.isValid()) return;
  const int dw = parent->width() - oldSize.width();
  const int dh = parent->height() - oldSize.height();
  if (dw == 0 && dh == 0) return;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // Only direct child widgets move; child windows keep their own geometry.
    if (!child || child->isWindow()) continue;
    const TAnchors anchors = GetAnchors(child);
    QRect r = child->geometry();
    auto axis = [](int pos, int size, int delta, int old, bool first, bool second, int& newPos,
                   int& newSize) {
      newPos = pos;
      newSize = size;
      if (first && second) {
        // The size follows the parent's change, but never below 0.
        newSize = std::max(0, size + delta);
      } else if (second) {
        newPos = pos + delta;
      } else if (!first && old > 0) {
        // The centre is scaled by new / old. Example: pos 40, size 20, old 100, delta 100 gives
        // centre 100 and position 90. With an old size of 0 the control stays where it is.
        const double centre = (pos + size / 2.0) * (old + delta) / old;
        newPos = static_cast<int>(std::lround(centre - size / 2.0));
      }
    };
    int x, w, y, h;
    axis(r.x(), r.width(), dw, oldSize.width(), anchors & akLeft, anchors & akRight, x, w);
    axis(r.y(), r.height(), dh, oldSize.height(), anchors & akTop, anchors & akBottom, y, h);
    child->setGeometry(x, y, w, h);
  }
}

}  // namespace zova
