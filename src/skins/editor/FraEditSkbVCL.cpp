/*
 * Base panel for standard controls: a form with a background colour and a font, and a fixed test
 * area holding a live control of the edited box's kind. While no test control exists, ShowBox
 * looks for the first registry entry with a factory for the box's exact class and fills the new
 * control with sample text. Each edit writes straight into the TSkinboxVCL and calls BoxChanged.
 * BoxChanged is overridden here to re-apply the box to the test control before passing the change
 * on. Subclasses add rows through Form(), and TestControl() gives access to the control.
 */
#include "skins/editor/FraEditSkbVCL.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/box/SkinboxVCL.h"
#include "skins/editor/FraEditSkbZoImageGL.h"
#include "skins/editor/SkinColorSquare.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// Size of the test area; UpdateTestControl clamps the control to it and centres it.
constexpr QSize kTestArea(280, 200);

}  // namespace

TfraEditSkbVCL::TfraEditSkbVCL(QWidget* parent) : TfraSkinEdit(parent) {
  setObjectName("fraEditSkbVCL");
  form_ = new QFormLayout;
  lblBg_ = new QLabel;
  clrBg_ = new TSkinColorSquare;
  form_->addRow(lblBg_, clrBg_);
  lblFont_ = new QLabel;
  btnFont_ = new QPushButton;
  clrFont_ = new TSkinColorSquare;
  auto* font = new QHBoxLayout;
  font->addWidget(btnFont_, 1);
  font->addWidget(clrFont_);
  form_->addRow(lblFont_, font);

  grpTest_ = new QGroupBox(QStringLiteral("Test control"));
  testArea_ = new QWidget;
  testArea_->setFixedSize(kTestArea);
  auto* testLayout = new QVBoxLayout(grpTest_);
  testLayout->addWidget(testArea_);

  auto* left = new QVBoxLayout;
  left->addLayout(form_);
  left->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(left, 1);
  layout->addWidget(grpTest_, 0, Qt::AlignTop);

  connect(clrBg_, &TSkinColorSquare::ColorChanged, this, [this](TColor c) {
    // The colour is stored only when the working box is a TSkinboxVCL, but BoxChanged is called in
    // every case.
    if (auto* vcl = dynamic_cast<TSkinboxVCL*>(working_.get())) vcl->BgColor = c;
    BoxChanged();
  });
  connect(clrFont_, &TSkinColorSquare::ColorChanged, this, [this](TColor c) {
    if (auto* vcl = dynamic_cast<TSkinboxVCL*>(working_.get())) vcl->Font.Color = c;
    BoxChanged();
  });
  connect(btnFont_, &QPushButton::clicked, this, [this] {
    auto* vcl = dynamic_cast<TSkinboxVCL*>(working_.get());
    // Nothing changes if the box is not a TSkinboxVCL or the font dialog is cancelled.
    if (!vcl || !ChooseSkinFont(this, vcl->Font)) return;
    btnFont_->setText(FontCaption(vcl->Font));
    BoxChanged();
  });
  OnRetranslate();
}

TfraEditSkbVCL::~TfraEditSkbVCL() = default;

void TfraEditSkbVCL::OnRetranslate() {
  lblBg_->setText(Text("Couleur de fond"));
  lblFont_->setText(Text("Fonte du texte"));
  if (auto* vcl = dynamic_cast<TSkinboxVCL*>(working_.get()))
    btnFont_->setText(FontCaption(vcl->Font));
}

void TfraEditSkbVCL::ShowBox() {
  auto* vcl = dynamic_cast<TSkinboxVCL*>(working_.get());
  if (!vcl) return;
  clrBg_->SetColor(vcl->BgColor);
  clrFont_->SetColor(vcl->Font.Color);
  btnFont_->setText(FontCaption(vcl->Font));
  // The control is created once and then kept, so later boxes shown in this panel reuse it.
  if (!testControl_) {
    for (const TSkinboxReg& entry : TSkinboxRegList::Instance().Entries())
      if (entry.BoxClass == &working_->ClassType() && entry.CreateControl) {
        testControl_ = entry.CreateControl(testArea_);
        break;
      }
    if (testControl_) {
      testControl_->setObjectName("testControl");
      // Something to show in it.
      const QString sample = Text("Texte d'essai");
      // The sample is set through properties, so one call suits widgets with a "text", "title" or
      // "plainText" property; a widget without such a property gets a dynamic property instead.
      testControl_->setProperty("text", sample);
      testControl_->setProperty("title", sample);
      testControl_->setProperty("plainText", sample);
      if (auto* tree = qobject_cast<QTreeWidget*>(testControl_)) {
        tree->setHeaderLabels({Text("Titre"), Text("Durée")});
        // Adds four sample rows; row 1 reads the sample text followed by " 1", with a duration of
        // "3 ' 11".
        for (int i = 1; i <= 4; ++i)
          tree->addTopLevelItem(new QTreeWidgetItem(
              {sample + QStringLiteral(" %1").arg(i), QStringLiteral("3 ' %1").arg(10 + i)}));
      }
    }
  }
  UpdateTestControl();
}

void TfraEditSkbVCL::BoxChanged() {
  // Changes made while Showing() are neither applied to the test control nor passed on.
  if (Showing()) return;
  UpdateTestControl();
  TfraSkinEdit::BoxChanged();
}

void TfraEditSkbVCL::UpdateTestControl() {
  if (!testControl_ || !working_) return;
  working_->ApplyTo(testControl_);
  // The control keeps the box's size but is at least 1 pixel and at most the test area. For
  // example, a 400 x 50 box is shown at 280 x 50 and placed at (0, 75).
  const QSize size(std::clamp(working_->CtrlWidth, 1, kTestArea.width()),
                   std::clamp(working_->CtrlHeight, 1, kTestArea.height()));
  testControl_->resize(size);
  testControl_->move((kTestArea.width() - size.width()) / 2,
                     (kTestArea.height() - size.height()) / 2);
  testControl_->show();
}

}  // namespace zova
