/*
 * Extends the standard-control panel for labels with a transparency check box and two three-item
 * combos for layout and alignment. All three are placed in the form the base class exposes through
 * Form(). ShowBox lets TfraEditSkbVCL show its own fields, then sets these controls inside a
 * TShowGuard scope. Each change signal calls Collect, which writes the three values into the
 * TSkbLabel and calls BoxChanged.
 */
#include "skins/editor/FraEditSkbLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include "common/Translate.h"
#include "skins/box/SkbLabel.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

}  // namespace

TfraEditSkbLabel::TfraEditSkbLabel(QWidget* parent) : TfraEditSkbVCL(parent) {
  setObjectName("fraEditSkbLabel");
  cbxTransparent_ = new QCheckBox;
  // The empty label text puts the check box in the field column, lined up with the other fields.
  Form()->addRow(QString(), cbxTransparent_);
  lblLayout_ = new QLabel;
  cmbLayout_ = new QComboBox;
  cmbLayout_->addItems({QString(), QString(), QString()});
  Form()->addRow(lblLayout_, cmbLayout_);
  lblAlignment_ = new QLabel;
  cmbAlignment_ = new QComboBox;
  cmbAlignment_->addItems({QString(), QString(), QString()});
  Form()->addRow(lblAlignment_, cmbAlignment_);
  connect(cbxTransparent_, &QCheckBox::toggled, this, [this] { Collect(); });
  connect(cmbLayout_, &QComboBox::currentIndexChanged, this, [this] { Collect(); });
  connect(cmbAlignment_, &QComboBox::currentIndexChanged, this, [this] { Collect(); });
  OnRetranslate();
}

void TfraEditSkbLabel::OnRetranslate() {
  TfraEditSkbVCL::OnRetranslate();
  cbxTransparent_->setText(Text("Transparent"));
  lblLayout_->setText(QStringLiteral("Layout"));
  cmbLayout_->setItemText(0, Text("Haut"));
  cmbLayout_->setItemText(1, Text("Centre"));
  cmbLayout_->setItemText(2, Text("Bas"));
  lblAlignment_->setText(Text("Alignement"));
  cmbAlignment_->setItemText(0, Text("Gauche"));
  cmbAlignment_->setItemText(1, Text("Droite"));
  cmbAlignment_->setItemText(2, Text("Centre"));
}

void TfraEditSkbLabel::ShowBox() {
  TfraEditSkbVCL::ShowBox();
  auto* label = dynamic_cast<TSkbLabel*>(working_.get());
  if (!label) return;
  TShowGuard guard(*this);
  cbxTransparent_->setChecked(label->Transparent);
  // Stored values above 2 select the last item; for example, Layout 3 shows "Bas".
  cmbLayout_->setCurrentIndex(std::min<int>(label->Layout, 2));
  cmbAlignment_->setCurrentIndex(std::min<int>(label->Alignment, 2));
}

void TfraEditSkbLabel::Collect() {
  auto* label = dynamic_cast<TSkbLabel*>(working_.get());
  if (Showing() || !label) return;
  label->Transparent = cbxTransparent_->isChecked();
  // A combo with no selection gives -1, which is stored as 0.
  label->Layout = static_cast<uint8_t>(std::max(0, cmbLayout_->currentIndex()));
  label->Alignment = static_cast<uint8_t>(std::max(0, cmbAlignment_->currentIndex()));
  // This goes through TfraEditSkbVCL::BoxChanged, which redresses the test control before passing
  // the change on.
  BoxChanged();
}

}  // namespace zova
