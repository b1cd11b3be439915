/*
 * Edits the slide-bar fields of a skin box on an extra page added to the standard editor. The
 * constructor builds the widgets and connects every change to Collect, which copies all of them
 * into the working box when it is a TSkbZoQSlidebar and then reports the change. ShowBox goes the
 * other way, filling the widgets from the box under a show guard so those same signals do not
 * write back. OnRetranslate names the last tab, so it must run after the page has been added.
 */
#include "skins/editor/FraEditSlidebar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "common/Translate.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/editor/SkinColorSquare.h"

namespace zova {

namespace {

// Looks up the translation of a French source text and turns the UTF-8 result into a QString.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

}  // namespace

TfraEditSlidebar::TfraEditSlidebar(QWidget* parent) : TfraEditStandard(parent) {
  setObjectName("fraEditSlidebar");
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  lblOrientation_ = new QLabel;
  cmbOrientation_ = new QComboBox;
  // Two empty items, captioned later by OnRetranslate; the item index is stored as the Orientation
  // value.
  cmbOrientation_->addItems({QString(), QString()});
  form->addRow(lblOrientation_, cmbOrientation_);
  lblBlocks_ = new QLabel;
  edtBlockSize_ = new QSpinBox;
  edtBlockSize_->setRange(0, 1000);
  lblSpaces_ = new QLabel;
  edtSpaceSize_ = new QSpinBox;
  edtSpaceSize_->setRange(0, 1000);
  auto* blocks = new QHBoxLayout;
  blocks->addWidget(edtBlockSize_);
  blocks->addSpacing(10);
  blocks->addWidget(lblSpaces_);
  blocks->addWidget(edtSpaceSize_);
  blocks->addStretch();
  form->addRow(lblBlocks_, blocks);
  lblStyle_ = new QLabel;
  cmbStyle_ = new QComboBox;
  // Three style items whose indices are stored as BarStyle; ShowBox shows any larger stored value
  // as item 2.
  cmbStyle_->addItems({QString(), QString(), QString()});
  form->addRow(lblStyle_, cmbStyle_);
  cbxInactive_ = new QCheckBox;
  clrInactive_ = new TSkinColorSquare;
  cbxReverse_ = new QCheckBox;
  auto* inactive = new QHBoxLayout;
  inactive->addWidget(clrInactive_);
  inactive->addWidget(cbxReverse_);
  inactive->addStretch();
  form->addRow(cbxInactive_, inactive);
  AddPage(page, QString());

  connect(cmbOrientation_, &QComboBox::currentIndexChanged, this, [this] { Collect(); });
  connect(edtBlockSize_, &QSpinBox::valueChanged, this, [this] { Collect(); });
  connect(edtSpaceSize_, &QSpinBox::valueChanged, this, [this] { Collect(); });
  connect(cmbStyle_, &QComboBox::currentIndexChanged, this, [this] { Collect(); });
  connect(cbxInactive_, &QCheckBox::toggled, this, [this] { Collect(); });
  connect(clrInactive_, &TSkinColorSquare::ColorChanged, this, [this] { Collect(); });
  connect(cbxReverse_, &QCheckBox::toggled, this, [this] { Collect(); });
  // The base constructor's call to this virtual method only reached the base version, so the
  // slide-bar captions are set here.
  OnRetranslate();
}

void TfraEditSlidebar::OnRetranslate() {
  TfraEditStandard::OnRetranslate();
  // The slide-bar page is the tab AddPage appended last, so it is found at count() - 1.
  Pages()->setTabText(Pages()->count() - 1, QStringLiteral("Slidebar"));
  lblOrientation_->setText(Text("Orientation"));
  cmbOrientation_->setItemText(0, Text("Horizontal"));
  cmbOrientation_->setItemText(1, Text("Vertical"));
  lblBlocks_->setText(Text("Blocs") + QStringLiteral(" / ") + Text("Taille"));
  lblSpaces_->setText(Text("Espaces"));
  lblStyle_->setText(Text("Style"));
  cmbStyle_->setItemText(0, Text("Uniforme"));
  cmbStyle_->setItemText(1, Text("Dégradé métallique"));
  cmbStyle_->setItemText(2, Text("Dégradé transparent"));
  cbxInactive_->setText(Text("Positions inactives"));
  cbxReverse_->setText(Text("Inverser les couleurs"));
}

void TfraEditSlidebar::ShowBox() {
  TfraEditStandard::ShowBox();
  auto* bar = dynamic_cast<TSkbZoQSlidebar*>(working_.get());
  // A box of any other class leaves the widgets as the base ShowBox filled them.
  if (!bar) return;
  // The guard makes Collect return while the setters below fire their change signals.
  TShowGuard guard(*this);
  cmbOrientation_->setCurrentIndex(bar->Orientation ? 1 : 0);
  edtBlockSize_->setValue(bar->BlockSize);
  edtSpaceSize_->setValue(bar->SpaceSize);
  cmbStyle_->setCurrentIndex(std::min<int>(bar->BarStyle, 2));
  cbxInactive_->setChecked(bar->DrawInactivePos);
  clrInactive_->SetColor(bar->InactivePosColor);
  cbxReverse_->setChecked(bar->ReverseColorIPos);
}

void TfraEditSlidebar::Collect() {
  auto* bar = dynamic_cast<TSkbZoQSlidebar*>(working_.get());
  // Skips while ShowBox is filling the widgets, and when the box is not a slide bar.
  if (Showing() || !bar) return;
  bar->Orientation = static_cast<uint8_t>(cmbOrientation_->currentIndex());
  bar->BlockSize = edtBlockSize_->value();
  bar->SpaceSize = edtSpaceSize_->value();
  // currentIndex() is -1 when nothing is selected, and that is stored as style 0.
  bar->BarStyle = static_cast<uint8_t>(std::max(0, cmbStyle_->currentIndex()));
  bar->DrawInactivePos = cbxInactive_->isChecked();
  bar->InactivePosColor = clrInactive_->Color();
  bar->ReverseColorIPos = cbxReverse_->isChecked();
  BoxChanged();
}

}  // namespace zova
