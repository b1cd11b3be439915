#pragma once

#include <QAbstractButton>

#include "skins/box/MetaSkinBoxBorder.h"

namespace zova {

// A colour sequence shown as adjacent bands (the border's line colours);
// a click opens the colour sequence dialog (Clicked).
class TColorStrip : public QAbstractButton {
  Q_OBJECT

 public:
  explicit TColorStrip(QWidget* parent = nullptr);

  const TDynTabColor& Colors() const { return colors_; }
  void SetColors(TDynTabColor colors);

  QSize sizeHint() const override { return {120, 22}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TDynTabColor colors_;
};

}  // namespace zova
