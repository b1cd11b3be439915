/*
 * Edits a TGradientInfo through colour squares, a style list, two sliders, two check boxes and a
 * width and height pair, with a preview beside them. Every widget's change signal goes to Changed,
 * which copies all the widgets into info_ and renders the preview again through the shared skin
 * draw canvas. SetGradient loads a value into the widgets with showing_ raised, so the signals it
 * fires along the way are ignored, then calls Changed once. Execute wraps SetGradient and exec,
 * and writes info_ back to the caller only on acceptance.
 */
#include "skins/editor/DlgGradient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "skins/box/Gradient.h"
#include "skins/box/SkinDrawCanvas.h"
#include "skins/editor/SkinColorSquare.h"

namespace zova {

namespace {

// Passes a French source text through Tr and converts the result from UTF-8.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// Fixed size of the preview label; the rendered picture is scaled to fit 4 pixels inside it.
constexpr QSize kPreview(240, 180);

}  // namespace

TDlgGradient::TDlgGradient(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgGradient");
  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblBegin_ = new QLabel;
  lblEnd_ = new QLabel;
  clrBegin_ = new TSkinColorSquare;
  clrEnd_ = new TSkinColorSquare;
  auto* colors = new QHBoxLayout;
  colors->addWidget(clrBegin_);
  colors->addSpacing(12);
  colors->addWidget(lblEnd_);
  colors->addWidget(clrEnd_);
  colors->addStretch();
  form->addRow(lblBegin_, colors);
  lblStyle_ = new QLabel;
  cmbStyle_ = new QComboBox;
  // The style items start empty; OnRetranslate gives them their labels by index, so there must be
  // exactly kGradientStyleCount of them.
  for (int i = 0; i < kGradientStyleCount; ++i) cmbStyle_->addItem(QString());
  form->addRow(lblStyle_, cmbStyle_);
  lblShift_ = new QLabel;
  trbShift_ = new QSlider(Qt::Horizontal);
  // The range −100..100 fits the int8_t that Changed stores the value in.
  trbShift_->setRange(-100, 100);
  form->addRow(lblShift_, trbShift_);
  lblRotation_ = new QLabel;
  trbRotation_ = new QSlider(Qt::Horizontal);
  trbRotation_->setRange(-100, 100);
  form->addRow(lblRotation_, trbRotation_);
  cbxReverse_ = new QCheckBox;
  cbxSysColors_ = new QCheckBox;
  auto* checks = new QHBoxLayout;
  checks->addWidget(cbxReverse_);
  checks->addWidget(cbxSysColors_);
  checks->addStretch();
  form->addRow(QString(), checks);
  lblSize_ = new QLabel;
  edtWidth_ = new QSpinBox;
  edtHeight_ = new QSpinBox;
  // Width and height are limited to 1..TGradient::kMaxSide, the same bounds that SetGradient
  // clamps to.
  for (QSpinBox* s : {edtWidth_, edtHeight_}) s->setRange(1, TGradient::kMaxSide);
  auto* size = new QHBoxLayout;
  size->addWidget(edtWidth_);
  size->addWidget(new QLabel(QStringLiteral("×")));
  size->addWidget(edtHeight_);
  size->addStretch();
  form->addRow(lblSize_, size);

  imgPreview_ = new QLabel;
  imgPreview_->setFixedSize(kPreview);
  imgPreview_->setFrameShape(QFrame::StyledPanel);
  imgPreview_->setAlignment(Qt::AlignCenter);

  auto* top = new QHBoxLayout;
  top->addLayout(form, 1);
  top->addSpacing(10);
  top->addWidget(imgPreview_, 0, Qt::AlignTop);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(Tr("Annuler")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);

  connect(clrBegin_, &TSkinColorSquare::ColorChanged, this, [this] { Changed(); });
  connect(clrEnd_, &TSkinColorSquare::ColorChanged, this, [this] { Changed(); });
  connect(cmbStyle_, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  connect(trbShift_, &QSlider::valueChanged, this, [this] { Changed(); });
  connect(trbRotation_, &QSlider::valueChanged, this, [this] { Changed(); });
  connect(cbxReverse_, &QCheckBox::toggled, this, [this] { Changed(); });
  connect(cbxSysColors_, &QCheckBox::toggled, this, [this] { Changed(); });
  connect(edtWidth_, &QSpinBox::valueChanged, this, [this] { Changed(); });
  connect(edtHeight_, &QSpinBox::valueChanged, this, [this] { Changed(); });
  // Labels come first, then a default gradient, so a preview is already rendered when the dialog
  // first appears.
  OnRetranslate();
  SetGradient(TGradientInfo());
}

TDlgGradient::~TDlgGradient() = default;

void TDlgGradient::OnRetranslate() {
  setWindowTitle(Text("Dégradé"));
  lblBegin_->setText(Text("Première couleur"));
  lblEnd_->setText(Text("Deuxième couleur"));
  lblStyle_->setText(Text("Type"));
  for (int i = 0; i < kGradientStyleCount; ++i)
    cmbStyle_->setItemText(i, Text(TGradient::StyleLabel(i)));
  lblShift_->setText(Text("Décalage"));
  lblRotation_->setText(Text("Rotation"));
  cbxReverse_->setText(Text("Inverser"));
  cbxSysColors_->setText(Text("Couleurs système"));
  lblSize_->setText(Text("Taille du motif"));
}

bool TDlgGradient::Execute(TGradientInfo& info) {
  SetGradient(info);
  if (exec() != QDialog::Accepted) return false;
  info = Gradient();
  return true;
}

void TDlgGradient::SetGradient(const TGradientInfo& info) {
  showing_ = true;
  // info_ takes the whole value first, so any field that no widget shows keeps what was passed in.
  info_ = info;
  clrBegin_->SetColor(info.ColorBegin);
  clrEnd_->SetColor(info.ColorEnd);
  // Out-of-range styles are clamped to the list, so a style past the end selects the last item.
  cmbStyle_->setCurrentIndex(std::clamp<int>(info.Style, 0, kGradientStyleCount - 1));
  trbShift_->setValue(info.Shift);
  trbRotation_->setValue(info.Rotation);
  cbxReverse_->setChecked(info.Reverse);
  cbxSysColors_->setChecked(info.UseSysColors);
  edtWidth_->setValue(std::clamp(info.Width, 1, TGradient::kMaxSide));
  edtHeight_->setValue(std::clamp(info.Height, 1, TGradient::kMaxSide));
  showing_ = false;
  // The widgets' own signals were ignored above, so this single call collects their values and
  // draws the preview.
  Changed();
}

TGradientInfo TDlgGradient::Gradient() const {
  return info_;
}

void TDlgGradient::Changed() {
  if (showing_) return;
  info_.ColorBegin = clrBegin_->Color();
  info_.ColorEnd = clrEnd_->Color();
  // currentIndex is −1 when the list has no current item; max stores style 0 in that case.
  info_.Style = static_cast<uint8_t>(std::max(0, cmbStyle_->currentIndex()));
  info_.Shift = static_cast<int8_t>(trbShift_->value());
  info_.Rotation = static_cast<int8_t>(trbRotation_->value());
  info_.Reverse = cbxReverse_->isChecked();
  info_.UseSysColors = cbxSysColors_->isChecked();
  info_.Width = edtWidth_->value();
  info_.Height = edtHeight_->value();
  imgPreview_->setPixmap(QPixmap::fromImage(PreviewPicture()));
}

QImage TDlgGradient::PreviewPicture() const {
  QImage rendered;
  TSkinDrawCanvas::Instance().RenderGradient(info_, rendered);
  // An empty render gives an empty image and so a blank preview.
  if (rendered.isNull()) return {};
  // The aspect ratio is kept within 236 × 176: a 400 × 100 pattern becomes 236 × 59.
  return rendered.scaled(kPreview - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace zova
