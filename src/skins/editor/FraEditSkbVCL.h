#pragma once

#include "skins/editor/FraSkinEdit.h"

class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zova {

class TSkinColorSquare;

// The panel of standard controls (check box, group box, panel, edit, rich
// edit): background colour and font, with a test control of the box's
// kind dressed after every change. List views and labels add their
// options (Form()).
class TfraEditSkbVCL : public TfraSkinEdit {
  Q_OBJECT

 public:
  explicit TfraEditSkbVCL(QWidget* parent = nullptr);
  ~TfraEditSkbVCL() override;
  void OnRetranslate() override;

  QWidget* TestControl() const { return testControl_; }

 protected:
  void ShowBox() override;
  void BoxChanged() override;
  QFormLayout* Form() const { return form_; }

 private:
  void UpdateTestControl();

  QFormLayout* form_;
  QLabel* lblBg_;
  TSkinColorSquare* clrBg_;
  QLabel* lblFont_;
  QPushButton* btnFont_;
  TSkinColorSquare* clrFont_;
  QGroupBox* grpTest_;
  QWidget* testArea_;
  QWidget* testControl_ = nullptr;
};

}  // namespace zova
