/*
 * Adds a "Fenetre" page to the standard editor panel for desktop windows and keeps its controls in
 * step with the edited TSkbZoDesktopForm. ShowBox sets the background mode, stay-on-top, sizable,
 * movable and border widgets inside a TShowGuard scope. Every control's change signal calls
 * Collect, which reads all of them back into the box and reports the change with BoxChanged.
 * Collect returns at once while Showing() is true or the working box is not a desktop form.
 */
#include "skins/editor/FraEditDesktopForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "skins/box/SkbZoDesktopForm.h"

namespace zova {

namespace {

// Translates a French source string with Tr and turns the UTF-8 result into a QString; each editor
// file keeps its own copy in an anonymous namespace.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

}  // namespace

TfraEditDesktopForm::TfraEditDesktopForm(QWidget* parent) : TfraEditStandard(parent) {
  setObjectName("fraEditDesktopForm");
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  grpMode_ = new QGroupBox;
  auto* modes = new QVBoxLayout(grpMode_);
  for (QRadioButton*& r : rbtMode_) {
    r = new QRadioButton;
    modes->addWidget(r);
    // The button being switched off also emits toggled(false); only the one switched on calls
    // Collect, so one mode change writes the box once.
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) Collect();
    });
  }
  layout->addWidget(grpMode_);
  cbxStayOnTop_ = new QCheckBox;
  cbxSizable_ = new QCheckBox;
  cbxMovable_ = new QCheckBox;
  for (QCheckBox* c : {cbxStayOnTop_, cbxSizable_, cbxMovable_}) {
    layout->addWidget(c);
    connect(c, &QCheckBox::toggled, this, [this] { Collect(); });
  }
  cmbBorder_ = new QComboBox;
  // Three empty items are added now so OnRetranslate can set their texts by index 0 to 2.
  cmbBorder_->addItems({QString(), QString(), QString()});
  connect(cmbBorder_, &QComboBox::currentIndexChanged, this, [this] { Collect(); });
  layout->addWidget(cmbBorder_);
  layout->addStretch();
  AddPage(page, QString());
  // Runs last, once every widget it writes to exists.
  OnRetranslate();
}

void TfraEditDesktopForm::OnRetranslate() {
  TfraEditStandard::OnRetranslate();
  // The tab is named by the fixed index 3, so this page must be the fourth one in Pages().
  Pages()->setTabText(3, Text("Fenetre"));
  grpMode_->setTitle(Text("Type de fenetre"));
  rbtMode_[0]->setText(Text("Afficher l'image de fond avec transparence"));
  rbtMode_[1]->setText(Text("Afficher l'image de fond sans transparence"));
  rbtMode_[2]->setText(Text("Utiliser la transparence de l'image sans l'afficher"));
  cbxStayOnTop_->setText(QStringLiteral("Stay on top"));
  cbxSizable_->setText(Text("Redimenssionable"));
  cbxMovable_->setText(Text("Dépaçable"));
  cmbBorder_->setItemText(0, Text("Sans bords"));
  cmbBorder_->setItemText(1, Text("Windows standard"));
  cmbBorder_->setItemText(2, Text("Windows outils"));
}

void TfraEditDesktopForm::ShowBox() {
  TfraEditStandard::ShowBox();
  auto* form = dynamic_cast<TSkbZoDesktopForm*>(working_.get());
  if (!form) return;
  TShowGuard guard(*this);
  // Stored values above 2 show as the last choice: a mode of 5 checks rbtMode_[2], while a mode of
  // 0 checks rbtMode_[0].
  rbtMode_[std::min<int>(form->ImgBackgroundMode, 2)]->setChecked(true);
  cbxStayOnTop_->setChecked(form->StayOnTop);
  cbxSizable_->setChecked(form->Sizable);
  cbxMovable_->setChecked(form->Movable);
  cmbBorder_->setCurrentIndex(std::min<int>(form->FormBorderType, 2));
}

void TfraEditDesktopForm::Collect() {
  auto* form = dynamic_cast<TSkbZoDesktopForm*>(working_.get());
  if (Showing() || !form) return;
  // Stores the index of the checked radio button; if none is checked, the stored mode is left as
  // it was.
  for (int i = 0; i < 3; ++i)
    if (rbtMode_[i]->isChecked()) form->ImgBackgroundMode = static_cast<uint8_t>(i);
  form->StayOnTop = cbxStayOnTop_->isChecked();
  form->Sizable = cbxSizable_->isChecked();
  form->Movable = cbxMovable_->isChecked();
  // currentIndex() is -1 when the combo has no selection; max turns that into 0 before the
  // narrowing cast.
  form->FormBorderType = static_cast<uint8_t>(std::max(0, cmbBorder_->currentIndex()));
  BoxChanged();
}

}  // namespace zova
