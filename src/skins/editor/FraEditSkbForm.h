#pragma once

#include "skins/editor/FraSkinEdit.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace zova {

class TSkinColorSquare;

// The panel of plain windows: window colour, the window's shape taken from
// its background picture, partial transparency, and the window's size.
class TfraEditSkbForm : public TfraSkinEdit {
  Q_OBJECT

 public:
  explicit TfraEditSkbForm(QWidget* parent = nullptr);
  void OnRetranslate() override;

 protected:
  void ShowBox() override;

 private:
  void Collect();

  QLabel* lblColor_;
  TSkinColorSquare* clrWindow_;
  QCheckBox* cbxRegion_;
  QLabel* lblRegionNote_;
  QCheckBox* cbxAlpha_;
  QSpinBox* edtAlpha_;
  QLabel* lblAlphaOf_;
  QLabel* lblAlphaNote_;
  QLabel* lblSize_;
};

}  // namespace zova
