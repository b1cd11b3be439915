#pragma once

#include <QDialog>

#include "skins/box/MetaSkinBoxBorder.h"

class QLabel;
class QSlider;
class QSpinBox;

namespace zova {

// The colour sequence dialog: the border's colours as a grid (TColorGrid);
// a click selects an entry and shows its index, its value ("$%.8x") and its
// red, green and blue components, which rewrite it; "Editer" opens the
// colour dialog on it; "Gradient de" i "à" j "!" recomputes the entries
// between. "OK" hands the sequence back; cancelling leaves it.
class TfrmSkinBoxColors : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSkinBoxColors(QWidget* parent = nullptr);
  ~TfrmSkinBoxColors() override;

  // Runs the dialog on `colors`; true (and `colors` rewritten) for "OK".
  bool Execute(TDynTabColor& colors);

  void SetColors(const TDynTabColor& colors);
  const TDynTabColor& Colors() const { return colors_; }
  // Selects an entry (-1: none).
  void Select(int index);
  int Selected() const { return selected_; }
  // The "!" button with the two indexes.
  void Gradient(int from, int to);
  // The grid as the dialog shows it.
  QImage GridPicture() const;
  QString ValueText() const;
  void OnRetranslate();

 private:
  class TGrid;
  void ShowSelected();
  void ComponentChanged();

  TDynTabColor colors_;
  int selected_ = -1;
  bool showing_ = false;
  TGrid* grid_;
  QLabel* lblIndexCaption_;
  QLabel* lblIndex_;
  QLabel* lblValue_;
  QSlider* trb_[3];
  QSpinBox* edt_[3];
  QLabel* lblComponent_[3];
  QWidget* btnEdit_;
  QLabel* lblFrom_;
  QLabel* lblTo_;
  QSpinBox* edtFrom_;
  QSpinBox* edtTo_;
  QWidget* btnGradient_;
};

}  // namespace zova
