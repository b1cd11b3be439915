/*
 * A dialog that edits its own copy of a colour sequence: a square grid of the entries on the left,
 * and on the right the selected entry's index, raw value, R/G/B sliders and spin boxes, an edit
 * button and a gradient between two indices. Execute loads the sequence, runs the dialog and
 * copies the result back only on OK. Select and ShowSelected push the selected entry into the
 * controls with showing_ set, so only the user's own edits reach ComponentChanged, which rebuilds
 * the entry from its three components. TGrid draws into an image that both its paint event and
 * GridPicture use.
 */
#include "skins/editor/FrmSkinBoxColors.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "skins/editor/ColorGrid.h"
#include "skins/editor/SkinColorSquare.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// ColorToRGB puts red in the low byte, then green, then blue: 0x00FF8000 gives red 0, green 0x80,
// blue 0xFF.
QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

constexpr int kGridSide = 192;

}  // namespace

// The picture of the grid; a click selects the entry under it.
class TfrmSkinBoxColors::TGrid : public QWidget {
 public:
  explicit TGrid(TfrmSkinBoxColors& owner) : QWidget(&owner), owner_(owner) {
    setFixedSize(kGridSide, kGridSide);
    setCursor(Qt::CrossCursor);
  }

  // Fills the n by n cells TColorGrid lays out for the entry count, giving cells past the last
  // entry a grey cross. It then outlines every cell and frames the selected one in white and black
  // insets, so the frame shows on any colour.
  QImage Picture() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    const int count = static_cast<int>(owner_.colors_.size());
    const int n = TColorGrid::Side(count);
    for (int e = 0; e < n * n; ++e) {
      const QRect cell = TColorGrid::CellRect(e, count, size());
      if (e < count) {
        p.fillRect(cell, ToQColor(owner_.colors_[e]));
      } else {
        // Beyond the last entry: grey with a diagonal cross.
        p.fillRect(cell, QColor(192, 192, 192));
        p.setPen(QColor(128, 128, 128));
        p.drawLine(cell.topLeft(), cell.bottomRight());
        p.drawLine(cell.topRight(), cell.bottomLeft());
      }
    }
    p.setPen(QColor(64, 64, 64));
    for (int e = 0; e < n * n; ++e)
      p.drawRect(TColorGrid::CellRect(e, count, size()).adjusted(0, 0, -1, -1));
    if (owner_.selected_ >= 0 && owner_.selected_ < count) {
      const QRect cell = TColorGrid::CellRect(owner_.selected_, count, size());
      p.setPen(QPen(Qt::white, 1));
      p.drawRect(cell.adjusted(1, 1, -2, -2));
      p.setPen(QPen(Qt::black, 1));
      p.drawRect(cell.adjusted(2, 2, -3, -3));
    }
    return image;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, Picture());
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Clicks for which EntryAt gives a negative index are ignored.
    const int entry = TColorGrid::EntryAt(event->position().toPoint(),
                                          static_cast<int>(owner_.colors_.size()), size());
    if (entry >= 0) owner_.Select(entry);
  }

 private:
  TfrmSkinBoxColors& owner_;
};

TfrmSkinBoxColors::TfrmSkinBoxColors(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSkinBoxColors");
  grid_ = new TGrid(*this);

  auto* right = new QGridLayout;
  lblIndexCaption_ = new QLabel;
  lblIndex_ = new QLabel(QStringLiteral("-"));
  lblValue_ = new QLabel;
  lblValue_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setPixelSize(13);
  lblValue_->setFont(mono);
  right->addWidget(lblIndexCaption_, 0, 0);
  auto* indexRow = new QHBoxLayout;
  indexRow->addWidget(lblIndex_);
  indexRow->addStretch();
  indexRow->addWidget(lblValue_);
  right->addLayout(indexRow, 0, 1, 1, 2);
  const char* names[3] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    lblComponent_[i] = new QLabel(QString::fromLatin1(names[i]));
    trb_[i] = new QSlider(Qt::Horizontal);
    trb_[i]->setRange(0, 255);
    trb_[i]->setMinimumWidth(150);
    edt_[i] = new QSpinBox;
    edt_[i]->setRange(0, 255);
    right->addWidget(lblComponent_[i], i + 1, 0);
    right->addWidget(trb_[i], i + 1, 1);
    right->addWidget(edt_[i], i + 1, 2);
    // Slider and spin box set each other; setValue emits only on a change, so the pair settles
    // after one round.
    connect(trb_[i], &QSlider::valueChanged, edt_[i], &QSpinBox::setValue);
    connect(edt_[i], &QSpinBox::valueChanged, trb_[i], &QSlider::setValue);
    // Only the spin box reports to ComponentChanged, so a slider move reaches it once, through the
    // spin box.
    connect(edt_[i], &QSpinBox::valueChanged, this, [this] { ComponentChanged(); });
  }
  auto* edit = new QPushButton;
  btnEdit_ = edit;
  connect(edit, &QPushButton::clicked, this, [this] {
    // With no selection the button does nothing; a cancelled colour choice leaves the entry as it
    // was.
    if (selected_ < 0) return;
    TColor color = colors_[selected_];
    if (!ChooseSkinColor(this, color)) return;
    colors_[selected_] = color;
    ShowSelected();
  });
  right->addWidget(edit, 4, 1, 1, 2, Qt::AlignLeft);

  auto* gradientRow = new QHBoxLayout;
  lblFrom_ = new QLabel;
  lblTo_ = new QLabel;
  edtFrom_ = new QSpinBox;
  edtTo_ = new QSpinBox;
  auto* go = new QPushButton(QStringLiteral("!"));
  go->setFixedWidth(32);
  btnGradient_ = go;
  gradientRow->addWidget(lblFrom_);
  gradientRow->addWidget(edtFrom_);
  gradientRow->addWidget(lblTo_);
  gradientRow->addWidget(edtTo_);
  gradientRow->addWidget(go);
  gradientRow->addStretch();
  connect(go, &QPushButton::clicked, this,
          [this] { Gradient(edtFrom_->value(), edtTo_->value()); });
  right->addLayout(gradientRow, 5, 0, 1, 3);
  right->setRowStretch(6, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(grid_, 0, Qt::AlignTop);
  top->addSpacing(8);
  top->addLayout(right, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(Tr("Annuler")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  OnRetranslate();
  ShowSelected();
}

TfrmSkinBoxColors::~TfrmSkinBoxColors() = default;

void TfrmSkinBoxColors::OnRetranslate() {
  setWindowTitle(Text("Suite de couleurs"));
  lblIndexCaption_->setText(Text("Index"));
  static_cast<QPushButton*>(btnEdit_)->setText(Text("Editer"));
  lblFrom_->setText(Text("Gradient de"));
  lblTo_->setText(Text("à"));
}

// The dialog edits colors_, so the caller's array is overwritten only when OK is pressed.
bool TfrmSkinBoxColors::Execute(TDynTabColor& colors) {
  SetColors(colors);
  if (exec() != QDialog::Accepted) return false;
  colors = colors_;
  return true;
}

void TfrmSkinBoxColors::SetColors(const TDynTabColor& colors) {
  colors_ = colors;
  // Five colours give both bounds the range 0 to 4, starting at 0 and 4; an empty sequence gives 0
  // to 0 and no selection.
  const int last = std::max(0, static_cast<int>(colors_.size()) - 1);
  edtFrom_->setRange(0, last);
  edtTo_->setRange(0, last);
  edtFrom_->setValue(0);
  edtTo_->setValue(last);
  Select(colors_.empty() ? -1 : 0);
}

void TfrmSkinBoxColors::Select(int index) {
  // Any index outside the sequence becomes -1, which disables the editing controls.
  selected_ = index >= 0 && index < static_cast<int>(colors_.size()) ? index : -1;
  ShowSelected();
}

void TfrmSkinBoxColors::ShowSelected() {
  // Without this flag each setValue below would reach ComponentChanged and rewrite the entry as a
  // plain RGBColor of its converted components.
  showing_ = true;
  const bool any = selected_ >= 0;
  // With nothing selected, the components show as 0.
  const TColor rgb = any ? ColorToRGB(colors_[selected_]) : 0;
  lblIndex_->setText(any ? QString::number(selected_) : QStringLiteral("-"));
  lblValue_->setText(ValueText());
  for (int i = 0; i < 3; ++i) {
    trb_[i]->setEnabled(any);
    edt_[i]->setEnabled(any);
    // Component i is byte i of the converted colour: R is the low byte, then G, then B.
    edt_[i]->setValue(static_cast<int>((rgb >> (8 * i)) & 0xFF));
  }
  btnEdit_->setEnabled(any);
  // The gradient button is enabled only when there are three or more entries.
  btnGradient_->setEnabled(colors_.size() > 2);
  grid_->update();
  showing_ = false;
}

QString TfrmSkinBoxColors::ValueText() const {
  if (selected_ < 0) return {};
  // Shows the stored value, not the converted one, as "$" and eight hex digits: 255 shows as
  // $000000ff.
  return QString::asprintf("$%.8x", static_cast<unsigned>(colors_[selected_]));
}

void TfrmSkinBoxColors::ComponentChanged() {
  if (showing_ || selected_ < 0) return;
  // The whole entry is replaced by the three components, so a value that ColorToRGB converted is
  // kept as its RGB result.
  colors_[selected_] = RGBColor(edt_[0]->value(), edt_[1]->value(), edt_[2]->value());
  lblValue_->setText(ValueText());
  grid_->update();
}

// Recolours the entries from the first index to the second, then refreshes the controls and the
// grid.
void TfrmSkinBoxColors::Gradient(int from, int to) {
  TColorGrid::GradientBetween(colors_, from, to);
  ShowSelected();
}

// The same image the grid paints, for tests.
QImage TfrmSkinBoxColors::GridPicture() const {
  return grid_->Picture();
}

}  // namespace zova
