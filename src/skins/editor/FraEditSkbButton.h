#pragma once

#include "skins/editor/FraEditStandard.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace zova {

// The panel of skinned buttons: the state list ("Normal", "Selectionné",
// "Enfoncé", "Coché") chooses the fill the "Fond" pages edit (the states
// other than "Normal" with the picture and no-fill pages only); "Image
// calculée automatiquement" lets the button derive that state's look;
// "Check button" makes the test button a check button.
class TfraEditSkbButton : public TfraEditStandard {
  Q_OBJECT

 public:
  explicit TfraEditSkbButton(QWidget* parent = nullptr);
  void OnRetranslate() override;

  // 0 normal, 1 selected, 2 pressed, 3 checked.
  void SelectState(int state);
  int State() const { return state_; }
  void SetAutomatic(bool automatic);

 protected:
  void ShowBox() override;
  TFillInfo& EditedFill() override;
  int PreviewState() const override;
  bool FillPageAllowed(int page) const override;

 private:
  void ShowState();

  int state_ = 0;
  QLabel* lblState_;
  QComboBox* cmbState_;
  QCheckBox* cbxAutomatic_;
  QCheckBox* cbxCheckButton_;
};

}  // namespace zova
