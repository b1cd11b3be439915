#pragma once

#include "skins/editor/FraEditStandard.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace zova {

// The panel of skinnable desktop windows: how the background picture is
// used ("Type de fenetre"), stay on top, sizable, movable and the border.
class TfraEditDesktopForm : public TfraEditStandard {
  Q_OBJECT

 public:
  explicit TfraEditDesktopForm(QWidget* parent = nullptr);
  void OnRetranslate() override;

 protected:
  void ShowBox() override;

 private:
  void Collect();

  QGroupBox* grpMode_;
  QRadioButton* rbtMode_[3];
  QCheckBox* cbxStayOnTop_;
  QCheckBox* cbxSizable_;
  QCheckBox* cbxMovable_;
  QComboBox* cmbBorder_;
};

}  // namespace zova
