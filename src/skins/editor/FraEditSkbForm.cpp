/*
 * Builds the editing panel for plain windows directly on TfraSkinEdit: window colour, a shape
 * taken from the background picture, partial transparency and a size line. ShowBox copies the
 * TSkbZoForm's values into the widgets and then calls OnRetranslate, which also refreshes the size
 * text. Each widget's change signal calls Collect, which writes the values back and reports the
 * change with BoxChanged. Turning the shape option on renders the window's state 0 at its size and
 * stores the rectangles that RegionFromPicture finds against the transparent colour as the box's
 * Region.
 */
#include "skins/editor/FraEditSkbForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "skins/box/SkbZoForm.h"
#include "skins/editor/SkinColorSquare.h"
#include "skins/form/WindowRegion.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// Creates an italic, word-wrapped label drawn in the palette's placeholder colour, used for the
// hint lines under the options.
QLabel* Note() {
  auto* label = new QLabel;
  label->setWordWrap(true);
  QFont f = label->font();
  f.setItalic(true);
  label->setFont(f);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

}  // namespace

TfraEditSkbForm::TfraEditSkbForm(QWidget* parent) : TfraSkinEdit(parent) {
  setObjectName("fraEditSkbForm");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  lblColor_ = new QLabel;
  clrWindow_ = new TSkinColorSquare;
  form->addRow(lblColor_, clrWindow_);
  layout->addLayout(form);
  cbxRegion_ = new QCheckBox;
  lblRegionNote_ = Note();
  layout->addWidget(cbxRegion_);
  layout->addWidget(lblRegionNote_);
  cbxAlpha_ = new QCheckBox;
  edtAlpha_ = new QSpinBox;
  // Covers the whole 0 to 255 alpha range shown by the "/ 255" label beside it.
  edtAlpha_->setRange(0, 255);
  lblAlphaOf_ = new QLabel(QStringLiteral("/ 255"));
  auto* alpha = new QHBoxLayout;
  alpha->addWidget(cbxAlpha_);
  alpha->addWidget(edtAlpha_);
  alpha->addWidget(lblAlphaOf_);
  alpha->addStretch();
  layout->addLayout(alpha);
  lblAlphaNote_ = Note();
  layout->addWidget(lblAlphaNote_);
  lblSize_ = new QLabel;
  layout->addWidget(lblSize_);
  layout->addStretch();
  connect(clrWindow_, &TSkinColorSquare::ColorChanged, this, [this] { Collect(); });
  connect(cbxRegion_, &QCheckBox::toggled, this, [this] { Collect(); });
  connect(cbxAlpha_, &QCheckBox::toggled, this, [this] { Collect(); });
  connect(edtAlpha_, &QSpinBox::valueChanged, this, [this] { Collect(); });
  OnRetranslate();
}

void TfraEditSkbForm::OnRetranslate() {
  lblColor_->setText(Text("Couleur de la fenetre"));
  cbxRegion_->setText(Text("Adapter la forme de la fenetre à l'image de fond"));
  lblRegionNote_->setText(Text("à activer si bords arrondis ou transparence de l'image de fond"));
  cbxAlpha_->setText(Text("Transparence partielle de l'application"));
  lblAlphaNote_->setText(Text("attention, l'écran n'est actif qu'en mode non transparent"));
  // The size line is written only while a box is being edited; at construction it stays blank.
  if (working_)
    lblSize_->setText(
        QString::fromUtf8(Tr("Taille de la fenetre : %d x %d"))
            .replace(QStringLiteral("%d x %d"),
                     QStringLiteral("%1 x %2").arg(working_->CtrlWidth).arg(working_->CtrlHeight)));
}

void TfraEditSkbForm::ShowBox() {
  auto* form = dynamic_cast<TSkbZoForm*>(working_.get());
  if (!form) return;
  clrWindow_->SetColor(form->WinColor);
  cbxRegion_->setChecked(form->RegionInUse);
  cbxAlpha_->setChecked(form->AlphaBlend);
  edtAlpha_->setValue(form->AlphaBlendValue);
  edtAlpha_->setEnabled(form->AlphaBlend);
  // Called last, so the size label follows the newly loaded box.
  OnRetranslate();
}

void TfraEditSkbForm::Collect() {
  auto* form = dynamic_cast<TSkbZoForm*>(working_.get());
  if (Showing() || !form) return;
  form->WinColor = clrWindow_->Color();
  form->AlphaBlend = cbxAlpha_->isChecked();
  form->AlphaBlendValue = edtAlpha_->value();
  // The alpha value stays editable only while partial transparency is on.
  edtAlpha_->setEnabled(form->AlphaBlend);
  const bool region = cbxRegion_->isChecked();
  // The region is rebuilt only when the option flips, so other edits keep the stored region;
  // turning the option off leaves Region empty and RegionInUse false.
  if (region != form->RegionInUse) {
    form->Region.clear();
    form->RegionInUse = false;
    if (region) {
      // The shape of the window's look: what is not the transparent colour.
      const QImage look =
          form->RenderState(0, form->CtrlWidth, form->CtrlHeight, form->TransparentColor);
      for (const QRect& r : RegionFromPicture(look, form->TransparentColor))
        form->Region.push_back(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
      form->RegionInUse = true;
    }
  }
  BoxChanged();
}

}  // namespace zova
