#pragma once

#include <QAbstractButton>

#include "common/SystemColors.h"

namespace zova {

// A colour square: shows a skin colour (system colours resolved) and opens
// the colour dialog when clicked; ColorChanged tells the new colour.
class TSkinColorSquare : public QAbstractButton {
  Q_OBJECT

 public:
  explicit TSkinColorSquare(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  // Shows a colour without telling it.
  void SetColor(TColor color);
  // The colour dialog on the current colour; true (and ColorChanged) when
  // the user chose one.
  bool ChooseColor();

  QSize sizeHint() const override { return {40, 22}; }

 signals:
  void ColorChanged(TColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor color_ = clBlack;
};

// The colour dialog on a skin colour; true with the chosen colour.
bool ChooseSkinColor(QWidget* parent, TColor& color, const QString& title = {});

}  // namespace zova
