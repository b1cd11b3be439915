#pragma once

#include "skins/editor/FraEditSkbVCL.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace zova {

// The panel of list views: grid lines, column headers, flat scroll bars,
// border, bevel and border width.
class TfraEditSkbListView : public TfraEditSkbVCL {
  Q_OBJECT

 public:
  explicit TfraEditSkbListView(QWidget* parent = nullptr);
  void OnRetranslate() override;

 protected:
  void ShowBox() override;

 private:
  void Collect();

  QCheckBox* cbxGrid_;
  QCheckBox* cbxHeader_;
  QCheckBox* cbxFlat_;
  QCheckBox* cbxBorder_;
  QLabel* lblBevel_;
  QComboBox* cmbBevel_;
  QLabel* lblWidth_;
  QSpinBox* edtWidth_;
};

}  // namespace zova
