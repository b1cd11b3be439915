/*
 * Extends the standard-control panel for list views with four check boxes, a bevel combo and a
 * border width, all added to the base class's Form(). After the base class shows its own fields,
 * ShowBox maps the TSkbListView fields into these controls inside a TShowGuard scope. Every change
 * signal calls Collect, which writes all six values back and calls BoxChanged, so the test control
 * is redressed.
 */
#include "skins/editor/FraEditSkbListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include "common/Translate.h"
#include "skins/box/SkbListView.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

}  // namespace

TfraEditSkbListView::TfraEditSkbListView(QWidget* parent) : TfraEditSkbVCL(parent) {
  setObjectName("fraEditSkbListView");
  cbxGrid_ = new QCheckBox;
  cbxHeader_ = new QCheckBox;
  cbxFlat_ = new QCheckBox;
  cbxBorder_ = new QCheckBox;
  for (QCheckBox* c : {cbxGrid_, cbxHeader_, cbxFlat_, cbxBorder_}) {
    Form()->addRow(QString(), c);
    connect(c, &QCheckBox::toggled, this, [this] { Collect(); });
  }
  lblBevel_ = new QLabel;
  cmbBevel_ = new QComboBox;
  cmbBevel_->addItems({QString(), QString(), QString(), QString()});
  Form()->addRow(lblBevel_, cmbBevel_);
  lblWidth_ = new QLabel;
  edtWidth_ = new QSpinBox;
  // The editor limits border widths to 0 to 100.
  edtWidth_->setRange(0, 100);
  Form()->addRow(lblWidth_, edtWidth_);
  connect(cmbBevel_, &QComboBox::currentIndexChanged, this, [this] { Collect(); });
  connect(edtWidth_, &QSpinBox::valueChanged, this, [this] { Collect(); });
  OnRetranslate();
}

void TfraEditSkbListView::OnRetranslate() {
  TfraEditSkbVCL::OnRetranslate();
  cbxGrid_->setText(Text("Montrer la grille inter-ligne"));
  cbxHeader_->setText(Text("Montrer les entêtes de colonne"));
  cbxFlat_->setText(Text("Barre de défilement plates"));
  cbxBorder_->setText(Text("Bordure"));
  lblBevel_->setText(Text("Biseau"));
  // The order must match the four items added in the constructor, because Collect stores the item
  // index as BevelKind.
  const char* bevels[] = {"Pas de biseau", "Biseau aiguisé", "Biseau contrasté", "Biseau plat"};
  for (int i = 0; i < 4; ++i) cmbBevel_->setItemText(i, Text(bevels[i]));
  lblWidth_->setText(Text("Bords"));
}

void TfraEditSkbListView::ShowBox() {
  TfraEditSkbVCL::ShowBox();
  auto* list = dynamic_cast<TSkbListView*>(working_.get());
  if (!list) return;
  TShowGuard guard(*this);
  cbxGrid_->setChecked(list->ShowGrid);
  cbxHeader_->setChecked(list->ShowHeader);
  cbxFlat_->setChecked(list->FlatScrollBar);
  // Only bsNone clears the box; any other border style shows as checked, and the next Collect
  // stores it as bsSingle.
  cbxBorder_->setChecked(list->BorderStyle != TSkbListView::bsNone);
  // A BevelKind above 3 shows as the last bevel.
  cmbBevel_->setCurrentIndex(std::min<int>(list->BevelKind, 3));
  edtWidth_->setValue(list->BorderWidth);
}

void TfraEditSkbListView::Collect() {
  auto* list = dynamic_cast<TSkbListView*>(working_.get());
  if (Showing() || !list) return;
  list->ShowGrid = cbxGrid_->isChecked();
  list->ShowHeader = cbxHeader_->isChecked();
  list->FlatScrollBar = cbxFlat_->isChecked();
  list->BorderStyle = cbxBorder_->isChecked() ? TSkbListView::bsSingle : TSkbListView::bsNone;
  list->BevelKind = static_cast<uint8_t>(std::max(0, cmbBevel_->currentIndex()));
  list->BorderWidth = edtWidth_->value();
  BoxChanged();
}

}  // namespace zova
