#pragma once

#include "skins/editor/FraEditDesktopForm.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace zova {

// The panel of self-arranging windows: the "Ajustement" page (what is
// arranged, the four margins and the space between controls).
class TfraEditZovaFormAutoAdjust : public TfraEditDesktopForm {
  Q_OBJECT

 public:
  explicit TfraEditZovaFormAutoAdjust(QWidget* parent = nullptr);
  void OnRetranslate() override;

 protected:
  void ShowBox() override;

 private:
  void Collect();

  QLabel* lblAlign_;
  QComboBox* cmbAlign_;
  QLabel* lblMargin_[4];
  QSpinBox* edtMargin_[4];  // left, top, right, bottom
  QLabel* lblSpace_;
  QSpinBox* edtSpace_;
};

}  // namespace zova
