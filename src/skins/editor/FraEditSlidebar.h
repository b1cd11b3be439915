#pragma once

#include "skins/editor/FraEditStandard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace zova {

class TSkinColorSquare;

// The panel of progress and slide bars: the "Slidebar" page (orientation,
// blocks and spaces, bar style, inactive positions with their colour and
// order).
class TfraEditSlidebar : public TfraEditStandard {
  Q_OBJECT

 public:
  explicit TfraEditSlidebar(QWidget* parent = nullptr);
  void OnRetranslate() override;

 protected:
  void ShowBox() override;

 private:
  void Collect();

  QLabel* lblOrientation_;
  QComboBox* cmbOrientation_;
  QLabel* lblBlocks_;
  QSpinBox* edtBlockSize_;
  QLabel* lblSpaces_;
  QSpinBox* edtSpaceSize_;
  QLabel* lblStyle_;
  QComboBox* cmbStyle_;
  QCheckBox* cbxInactive_;
  TSkinColorSquare* clrInactive_;
  QCheckBox* cbxReverse_;
};

}  // namespace zova
