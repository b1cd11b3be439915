/*
 * Adds a state bar to the standard editor panel for buttons, so the inherited fill pages edit one
 * of four fills. State 0 edits the box's MainFill, and states 1 to 3 edit the button's SelectFill,
 * DownFill or CheckedFill. The EditedFill, PreviewState and FillPageAllowed overrides supply that
 * choice. SelectState changes state_, then ShowState refreshes the bar, the fill pages and the
 * views. SetAutomatic switches a non-normal state between no fill and a picture fill. The
 * check-button box only changes the test control and never calls BoxChanged.
 */
#include "skins/editor/FraEditSkbButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

#include "common/Translate.h"
#include "skins/box/SkbZoButton.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

}  // namespace

TfraEditSkbButton::TfraEditSkbButton(QWidget* parent) : TfraEditStandard(parent) {
  setObjectName("fraEditSkbButton");
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  lblState_ = new QLabel;
  cmbState_ = new QComboBox;
  cmbState_->setObjectName("cmbState");
  cmbState_->addItems({QString(), QString(), QString(), QString()});
  cbxAutomatic_ = new QCheckBox;
  cbxCheckButton_ = new QCheckBox;
  row->addWidget(lblState_);
  row->addWidget(cmbState_);
  row->addSpacing(12);
  row->addWidget(cbxAutomatic_);
  row->addStretch();
  row->addWidget(cbxCheckButton_);
  AddTopBar(bar);
  // activated fires only on a user choice, not on the setCurrentIndex in ShowState, so refreshing
  // the combo from code does not re-enter SelectState.
  connect(cmbState_, &QComboBox::activated, this, [this](int s) { SelectState(s); });
  connect(cbxAutomatic_, &QCheckBox::toggled, this, [this](bool on) {
    // Ignored while Showing(): ShowState sets this box itself, and SetAutomatic would call
    // ShowState again.
    if (!Showing()) SetAutomatic(on);
  });
  connect(cbxCheckButton_, &QCheckBox::toggled, this, [this](bool on) {
    SetTestControlChecked(on);
    UpdateViews();
  });
  OnRetranslate();
}

void TfraEditSkbButton::OnRetranslate() {
  TfraEditStandard::OnRetranslate();
  lblState_->setText(Text("Etat"));
  cmbState_->setItemText(0, Text("Normal"));
  cmbState_->setItemText(1, Text("Selectionné"));
  cmbState_->setItemText(2, Text("Enfoncé"));
  cmbState_->setItemText(3, Text("Coché"));
  cbxAutomatic_->setText(Text("Image calculée automatiquement"));
  cbxCheckButton_->setText(QStringLiteral("Check button"));
}

TFillInfo& TfraEditSkbButton::EditedFill() {
  auto* button = dynamic_cast<TSkbZoButton*>(working_.get());
  // A working box that is not a TSkbZoButton always edits MainFill, whatever state_ is.
  if (!button || state_ == 0) return working_->MainFill;
  // For example, state_ 1 gives SelectFill, 2 gives DownFill and 3 gives CheckedFill.
  return state_ == 1 ? button->SelectFill : state_ == 2 ? button->DownFill : button->CheckedFill;
}

int TfraEditSkbButton::PreviewState() const {
  static constexpr int kStates[] = {sbsNormal, sbsSelected, sbsDown, sbsChecked};
  // Indexed by state_, which SelectState keeps within 0 to 3.
  return kStates[state_];
}

bool TfraEditSkbButton::FillPageAllowed(int page) const {
  // State 0 may use every fill page; the other states allow only the picture and no-fill pages.
  return state_ == 0 || page == fpPicture || page == fpNone;
}

void TfraEditSkbButton::ShowBox() {
  TfraEditStandard::ShowBox();
  ShowState();
}

void TfraEditSkbButton::ShowState() {
  TShowGuard guard(*this);
  cmbState_->setCurrentIndex(state_);
  cbxAutomatic_->setEnabled(state_ != 0);
  // Shows as checked only for states 1 to 3 whose fill has no style, that is, the look is left to
  // be computed.
  cbxAutomatic_->setChecked(state_ != 0 && EditedFill().FillStyle == fillNone);
  // For a non-normal state whose stored style is not allowed, the style is reset to no fill before
  // ShowFill, so the pages get a style this state accepts.
  if (state_ != 0 && !FillPageAllowed(EditedFill().FillStyle)) EditedFill().FillStyle = fillNone;
  ShowFill();
  // The fill pages are disabled while an automatic state is edited; state 0 always keeps them
  // enabled.
  FillPages()->setEnabled(!(state_ != 0 && cbxAutomatic_->isChecked()));
  UpdateViews();
}

void TfraEditSkbButton::SelectState(int state) {
  // Out-of-range states are ignored; this keeps the lookup in PreviewState within bounds.
  if (state < 0 || state > 3) return;
  state_ = state;
  ShowState();
}

void TfraEditSkbButton::SetAutomatic(bool automatic) {
  // State 0 cannot be automatic, and nothing happens without a working box.
  if (!working_ || state_ == 0) return;
  EditedFill().FillStyle = automatic ? fillNone : fillPicture;
  // ShowState runs before BoxChanged, so the pages and their enabled state already match the new
  // style.
  ShowState();
  BoxChanged();
}

}  // namespace zova
