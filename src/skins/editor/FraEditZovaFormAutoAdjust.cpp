/*
 * Adds an "Ajustement" page to the desktop-form panel and keeps it in step with the arrangement
 * fields of a TSkbZovaFormAutoAdjust working copy. ShowBox copies the box's values into the combo
 * box and spin boxes under a show guard. Each field's change signal calls Collect, which writes
 * every field back into the copy and calls BoxChanged. The labels and combo entries are created
 * blank and get their texts from OnRetranslate, which the constructor calls last.
 */
#include "skins/editor/FraEditZovaFormAutoAdjust.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "common/Translate.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"

namespace zova {

namespace {

// Translates a French source text and turns the UTF-8 result into a QString.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

}  // namespace

TfraEditZovaFormAutoAdjust::TfraEditZovaFormAutoAdjust(QWidget* parent)
    : TfraEditDesktopForm(parent) {
  setObjectName("fraEditZovaFormAutoAdjust");
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  lblAlign_ = new QLabel;
  cmbAlign_ = new QComboBox;
  // Four blank entries, one per alignment; OnRetranslate gives them their texts by index.
  cmbAlign_->addItems({QString(), QString(), QString(), QString()});
  form->addRow(lblAlign_, cmbAlign_);
  connect(cmbAlign_, &QComboBox::currentIndexChanged, this, [this] { Collect(); });
  // Rows 0 to 3 are left, top, right and bottom, the same order ShowBox and Collect use.
  for (int i = 0; i < 4; ++i) {
    lblMargin_[i] = new QLabel;
    edtMargin_[i] = new QSpinBox;
    edtMargin_[i]->setRange(0, 10000);
    form->addRow(lblMargin_[i], edtMargin_[i]);
    connect(edtMargin_[i], &QSpinBox::valueChanged, this, [this] { Collect(); });
  }
  lblSpace_ = new QLabel;
  edtSpace_ = new QSpinBox;
  edtSpace_->setRange(0, 10000);
  form->addRow(lblSpace_, edtSpace_);
  connect(edtSpace_, &QSpinBox::valueChanged, this, [this] { Collect(); });
  // The page must exist before OnRetranslate runs, because that method titles the last tab.
  AddPage(page, QString());
  OnRetranslate();
}

void TfraEditZovaFormAutoAdjust::OnRetranslate() {
  TfraEditDesktopForm::OnRetranslate();
  // The page added in the constructor must still be the last tab for this title to land on it.
  Pages()->setTabText(Pages()->count() - 1, Text("Ajustement"));
  lblAlign_->setText(Text("Alignement"));
  const char* aligns[] = {"aucun", "horizontale", "verticale", "Combiné"};
  for (int i = 0; i < 4; ++i) cmbAlign_->setItemText(i, Text(aligns[i]));
  const char* margins[] = {"Marge gauche", "Marge haut", "droite", "bas"};
  for (int i = 0; i < 4; ++i) lblMargin_[i]->setText(Text(margins[i]));
  lblSpace_->setText(Text("Espacement"));
}

void TfraEditZovaFormAutoAdjust::ShowBox() {
  TfraEditDesktopForm::ShowBox();
  auto* form = dynamic_cast<TSkbZovaFormAutoAdjust*>(working_.get());
  if (!form) return;
  TShowGuard guard(*this);
  // Stored values above 3 show as the last entry, so a stored 7 selects index 3.
  cmbAlign_->setCurrentIndex(std::min<int>(form->AutoAdjustControlType, 3));
  edtMargin_[0]->setValue(form->MarginLeft);
  edtMargin_[1]->setValue(form->MarginTop);
  edtMargin_[2]->setValue(form->MarginRight);
  edtMargin_[3]->setValue(form->MarginBottom);
  edtSpace_->setValue(form->Interspace);
}

void TfraEditZovaFormAutoAdjust::Collect() {
  auto* form = dynamic_cast<TSkbZovaFormAutoAdjust*>(working_.get());
  // Skips the change signals raised by ShowBox's setValue calls, and boxes of another class.
  if (Showing() || !form) return;
  // currentIndex is -1 when no entry is selected; that is stored as 0.
  form->AutoAdjustControlType = static_cast<uint8_t>(std::max(0, cmbAlign_->currentIndex()));
  form->MarginLeft = edtMargin_[0]->value();
  form->MarginTop = edtMargin_[1]->value();
  form->MarginRight = edtMargin_[2]->value();
  form->MarginBottom = edtMargin_[3]->value();
  form->Interspace = edtSpace_->value();
  BoxChanged();
}

}  // namespace zova
