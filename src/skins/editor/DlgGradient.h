#pragma once

#include <QDialog>

#include "skins/box/GradientInfo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace zova {

class TSkinColorSquare;

// The gradient dialog: the two colours, the style (24 patterns), shift,
// rotation, reverse, the system's caption colours and the size of the
// rendered bitmap, with a preview drawn as the skin draws it.
class TDlgGradient : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGradient(QWidget* parent = nullptr);
  ~TDlgGradient() override;

  // Runs the dialog on `info`; true (and `info` rewritten) for "OK".
  bool Execute(TGradientInfo& info);

  void SetGradient(const TGradientInfo& info);
  TGradientInfo Gradient() const;
  // The preview as shown.
  QImage PreviewPicture() const;
  void OnRetranslate();

 private:
  void Changed();

  bool showing_ = false;
  TGradientInfo info_;
  QLabel* lblBegin_;
  QLabel* lblEnd_;
  TSkinColorSquare* clrBegin_;
  TSkinColorSquare* clrEnd_;
  QLabel* lblStyle_;
  QComboBox* cmbStyle_;
  QLabel* lblShift_;
  QSlider* trbShift_;
  QLabel* lblRotation_;
  QSlider* trbRotation_;
  QCheckBox* cbxReverse_;
  QCheckBox* cbxSysColors_;
  QLabel* lblSize_;
  QSpinBox* edtWidth_;
  QSpinBox* edtHeight_;
  QLabel* imgPreview_;
};

}  // namespace zova
