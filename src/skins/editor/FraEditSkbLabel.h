#pragma once

#include "skins/editor/FraEditSkbVCL.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace zova {

// The panel of labels: transparency, vertical layout and alignment.
class TfraEditSkbLabel : public TfraEditSkbVCL {
  Q_OBJECT

 public:
  explicit TfraEditSkbLabel(QWidget* parent = nullptr);
  void OnRetranslate() override;

 protected:
  void ShowBox() override;

 private:
  void Collect();

  QCheckBox* cbxTransparent_;
  QLabel* lblLayout_;
  QComboBox* cmbLayout_;
  QLabel* lblAlignment_;
  QComboBox* cmbAlignment_;
};

}  // namespace zova
