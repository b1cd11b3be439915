/*
 * Provides the base skin-box editor panel: tabs for general settings, border and fill, plus a
 * preview picture and a live test control beside them. Every editing slot writes straight into the
 * working box, then calls BoxChanged, which refreshes enabled states, picture info and both views
 * before passing the change on to TfraSkinEdit. ShowBox and the Show helpers copy the box into the
 * widgets. While a TShowGuard lives, Showing() is true and the slots skip their writes, so
 * refilling widgets does not feed back into the box. Derived panels add pages through AddPage and
 * AddTopBar and override ShowBox.
 */
#include "skins/editor/FraEditStandard.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/FunLib.h"
#include "common/Translate.h"
#include "common/UserAsker.h"
#include "render/controls/ZoButton.h"
#include "skins/box/FillInfo.h"
#include "skins/box/Gradient.h"
#include "skins/box/PictureFormat.h"
#include "skins/box/SkinBox.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/editor/ColorStrip.h"
#include "skins/editor/DlgGradient.h"
#include "skins/editor/FrmSkinBoxColors.h"
#include "skins/editor/PictureEditor.h"
#include "skins/editor/PictureFile.h"
#include "skins/editor/SkinColorSquare.h"
#include "skins/editor/SkinEditorFiles.h"
#include "skins/form/FormatText.h"

namespace zova {

namespace fs = std::filesystem;

namespace {

// Looks up the translation of a French source text and turns the UTF-8 result into a QString.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// The preview label and the test area have fixed sizes; PreviewPicture and UpdateViews fit the
// rendered box into them.
constexpr QSize kPreviewSize(200, 150);
constexpr QSize kTestArea(280, 170);

// Corner presets: none, percentages of the box's size, 100 %, custom.
constexpr int kCornerPercents[] = {0, 5, 10, 15, 20, 25, 33, 50, 75, 100};
// Ten percentages plus the custom entry give 11 presets. Index 0 (0 %) is labelled as none and the
// last index as custom, so only indices 1 to 9 show a percentage.
constexpr int kCornerPresets = sizeof(kCornerPercents) / sizeof(kCornerPercents[0]) + 1;

// Brush style names in the order of BgStyle values 0 to 7; ShowFill clamps the stored style to
// this range.
constexpr const char* kBrushNames[] = {"Solid",     "Clear",     "Horizontal", "Vertical",
                                       "FDiagonal", "BDiagonal", "Cross",      "DiagCross"};

// A named pair of gradient colours offered in the preset combo.
struct TGradientPreset {
  const char* label;
  TColor begin, end;
};
// Entry 0 stands for custom colours. SetGradientPreset never applies it, and ShowFill only matches
// entries from 1 on.
constexpr TGradientPreset kGradientPresets[] = {
    {"Personnalisé", 0, 0},
    {"Noir à blanc", clBlack, clWhite},
    {"Noir à jaune", clBlack, RGBColor(255, 255, 0)},
    {"Noir à vert", clBlack, RGBColor(0, 255, 0)},
    {"Noir à rouge", clBlack, RGBColor(255, 0, 0)},
};

// Creates a spin box with an inclusive range and a 70-pixel minimum width.
QSpinBox* Spin(int min, int max) {
  auto* s = new QSpinBox;
  s->setRange(min, max);
  s->setMinimumWidth(70);
  return s;
}

// Paints 8-pixel squares alternating between white and light grey, the backdrop behind transparent
// parts of the preview. For the square at x=8, y=0, (8+0)/8 = 1 is odd, so it is grey; x=0, y=0
// gives 0, so it is white.
QImage Checkerboard(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  for (int y = 0; y < size.height(); y += 8)
    for (int x = 0; x < size.width(); x += 8)
      p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(204, 204, 204) : QColor(255, 255, 255));
  return image;
}

// A file name counts as a picture when PictureFormatOfFile recognises it and returns a
// non-negative format.
bool IsPictureName(const std::string& name) {
  return PictureFormatOfFile(name) >= 0;
}

}  // namespace

TfraEditStandard::TfraEditStandard(QWidget* parent) : TfraSkinEdit(parent) {
  setObjectName("fraEditStandard");
  pages_ = new QTabWidget;
  // The three base tabs take indices 0 to 2, which OnRetranslate relies on; pages added by derived
  // panels come after them.
  pages_->addTab(BuildGeneralPage(), QString());
  pages_->addTab(BuildBorderPage(), QString());
  pages_->addTab(BuildFillPages(), QString());

  grpPreview_ = new QGroupBox;
  imgPreview_ = new QLabel;
  imgPreview_->setObjectName("imgPreview");
  imgPreview_->setFixedSize(kPreviewSize);
  imgPreview_->setAlignment(Qt::AlignCenter);
  cbxPreviewTransp_ = new QCheckBox;
  // The preview starts with the checkerboard backdrop and the transparent colour shown as
  // see-through.
  cbxPreviewTransp_->setChecked(true);
  connect(cbxPreviewTransp_, &QCheckBox::toggled, this, [this] { UpdateViews(); });
  auto* previewLayout = new QVBoxLayout(grpPreview_);
  previewLayout->addWidget(imgPreview_, 0, Qt::AlignHCenter);
  previewLayout->addWidget(cbxPreviewTransp_);

  grpTest_ = new QGroupBox;
  testArea_ = new QWidget;
  testArea_->setObjectName("pnlTestControl");
  testArea_->setFixedSize(kTestArea);
  testArea_->setAutoFillBackground(true);
  QPalette areaPalette = testArea_->palette();
  areaPalette.setColor(QPalette::Window, QColor(48, 54, 66));
  testArea_->setPalette(areaPalette);
  auto* testLayout = new QVBoxLayout(grpTest_);
  testLayout->addWidget(testArea_, 0, Qt::AlignHCenter);

  auto* right = new QVBoxLayout;
  right->addWidget(grpPreview_);
  right->addWidget(grpTest_);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // left_ is kept so AddTopBar can later insert a bar above the tabs.
  left_ = new QVBoxLayout;
  left_->addWidget(pages_, 1);
  layout->addLayout(left_, 1);
  layout->addLayout(right);
  // Only this class's version runs here while the object is being constructed; derived panels set
  // their own captions in their constructors.
  OnRetranslate();
}

TfraEditStandard::~TfraEditStandard() = default;

// ------------------------------------------------------------------ pages

QWidget* TfraEditStandard::BuildGeneralPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  lblTransparent_ = new QLabel;
  clrTransparent_ = new TSkinColorSquare;
  clrTransparent_->setObjectName("clrTransparent");
  form->addRow(lblTransparent_, clrTransparent_);
  lblSize_ = new QLabel;
  edtWidth_ = Spin(1, TSkinBox::kMaxControlSide);
  edtHeight_ = Spin(1, TSkinBox::kMaxControlSide);
  auto* size = new QHBoxLayout;
  size->addWidget(edtWidth_);
  size->addWidget(new QLabel(QStringLiteral("×")));
  size->addWidget(edtHeight_);
  size->addStretch();
  form->addRow(lblSize_, size);
  // No Showing() test here; BoxChanged itself returns while a guard is alive.
  connect(clrTransparent_, &TSkinColorSquare::ColorChanged, this, [this](TColor c) {
    working_->TransparentColor = c;
    BoxChanged();
  });
  // One handler serves both spin boxes and writes both values, so the box always gets the pair
  // currently displayed.
  for (QSpinBox* s : {edtWidth_, edtHeight_})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (Showing()) return;
      working_->CtrlWidth = edtWidth_->value();
      working_->CtrlHeight = edtHeight_->value();
      BoxChanged();
    });
  return page;
}

QWidget* TfraEditStandard::BuildBorderPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  lblBorderStyle_ = new QLabel;
  cmbBorderStyle_ = new QComboBox;
  // Four items: no border, lines, raised and sunken. The last two act as one-shot presets, since
  // ShowBox shows any drawn border as item 1.
  cmbBorderStyle_->addItems({QString(), QString(), QString(), QString()});
  form->addRow(lblBorderStyle_, cmbBorderStyle_);
  lblLines_ = new QLabel;
  // Allows 0 lines up to the box's line limit; each line has its own colour in TabColor.
  edtLines_ = Spin(0, TMetaSkinBoxBorder::kMaxLines);
  lblLineWidth_ = new QLabel;
  edtLineWidth_ = Spin(0, 64);
  auto* lines = new QHBoxLayout;
  lines->addWidget(edtLines_);
  lines->addSpacing(10);
  lines->addWidget(lblLineWidth_);
  lines->addWidget(edtLineWidth_);
  lines->addStretch();
  form->addRow(lblLines_, lines);
  cbxInterBorder_ = new QCheckBox;
  form->addRow(QString(), cbxInterBorder_);
  lblColors_ = new QLabel;
  strColors_ = new TColorStrip;
  strColors_->setObjectName("strColors");
  form->addRow(lblColors_, strColors_);
  cbxShadows_ = new QCheckBox;
  strShadows_ = new TColorStrip;
  btnInvShadows_ = new QPushButton(QStringLiteral("inv"));
  btnInvShadows_->setFixedWidth(40);
  auto* shadows = new QHBoxLayout;
  shadows->addWidget(strShadows_, 1);
  shadows->addWidget(btnInvShadows_);
  form->addRow(cbxShadows_, shadows);
  grpRound_ = new QGroupBox;
  auto* round = new QHBoxLayout(grpRound_);
  lblRoundW_ = new QLabel;
  edtRoundW_ = Spin(0, TSkinBox::kMaxControlSide);
  lblRoundH_ = new QLabel;
  edtRoundH_ = Spin(0, TSkinBox::kMaxControlSide);
  cmbRound_ = new QComboBox;
  for (int i = 0; i < kCornerPresets; ++i) cmbRound_->addItem(QString());
  round->addWidget(lblRoundW_);
  round->addWidget(edtRoundW_);
  round->addWidget(lblRoundH_);
  round->addWidget(edtRoundH_);
  round->addWidget(cmbRound_);
  round->addStretch();
  form->addRow(grpRound_);

  // activated fires only on a user choice, not when ShowBox sets the index, so the presets are not
  // reapplied while showing.
  connect(cmbBorderStyle_, &QComboBox::activated, this, [this](int index) {
    working_->DrawBorder = index != 0;
    if (index == 2 || index == 3) {
      // Raised or sunken: light top-left, dark bottom-right.
      working_->NbLines = 2;
      working_->LineWidth = 1;
      working_->FillInterBorder = false;
      const TDynTabColor light = {clWhite, RGBColor(223, 223, 223)};
      const TDynTabColor dark = {RGBColor(64, 64, 64), RGBColor(128, 128, 128)};
      // Raised puts the light pair in the main colours and the dark pair in the shadows; sunken
      // swaps them.
      working_->TabColor = index == 2 ? light : dark;
      working_->UseShadowColor = true;
      working_->TabColorShadow = index == 2 ? dark : light;
    }
    // ShowBox runs under a guard so its setters write nothing back. BoxChanged would return early
    // while the guard lives, so the views are updated and Changed is emitted here directly.
    TShowGuard guard(*this);
    ShowBox();
    UpdateViews();
    emit Changed();
  });
  connect(edtLines_, &QSpinBox::valueChanged, this, [this](int n) {
    if (Showing()) return;
    working_->NbLines = n;
    // Keeps one colour per line. Growing from 2 to 4 lines appends two black entries, and
    // shrinking drops the last ones. The shadow list is only resized while shadows are in use.
    working_->TabColor.resize(n, clBlack);
    if (working_->UseShadowColor) working_->TabColorShadow.resize(n, clBlack);
    strColors_->SetColors(working_->TabColor);
    strShadows_->SetColors(working_->TabColorShadow);
    BoxChanged();
  });
  connect(edtLineWidth_, &QSpinBox::valueChanged, this, [this](int w) {
    if (Showing()) return;
    working_->LineWidth = w;
    BoxChanged();
  });
  connect(cbxInterBorder_, &QCheckBox::toggled, this, [this](bool on) {
    if (Showing()) return;
    working_->FillInterBorder = on;
    BoxChanged();
  });
  connect(strColors_, &TColorStrip::clicked, this, [this] { EditLineColors(false); });
  connect(strShadows_, &TColorStrip::clicked, this, [this] { EditLineColors(true); });
  // Only user toggles reach SetShadows, which then sets the checkbox itself under a guard.
  connect(cbxShadows_, &QCheckBox::toggled, this, [this](bool on) {
    if (!Showing()) SetShadows(on);
  });
  connect(btnInvShadows_, &QPushButton::clicked, this, [this] { SwapShadowColors(); });
  for (QSpinBox* s : {edtRoundW_, edtRoundH_})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (Showing()) return;
      working_->RoundBorderWidth = edtRoundW_->value();
      working_->RoundBorderHeight = edtRoundH_->value();
      // Typing a radius moves the preset combo to the custom entry, as the pair may no longer
      // match a percentage.
      cmbRound_->setCurrentIndex(kCornerPresets - 1);
      BoxChanged();
    });
  connect(cmbRound_, &QComboBox::activated, this, [this](int i) { SetCornerPreset(i); });
  return page;
}

QWidget* TfraEditStandard::BuildFillPages() {
  fillPages_ = new QTabWidget;
  fillPages_->setObjectName("pgcFill");
  fillPages_->addTab(BuildColorPage(), QString());
  fillPages_->addTab(BuildGradientPage(), QString());
  fillPages_->addTab(BuildPicturePage(), QString());
  fillPages_->addTab(BuildNonePage(), QString());
  // The tab index is stored as the fill's FillStyle, so the tab order must match those values.
  // Nothing is written while showing or when no box is loaded.
  connect(fillPages_, &QTabWidget::currentChanged, this, [this](int page) {
    if (Showing() || !working_) return;
    EditedFill().FillStyle = static_cast<uint8_t>(page);
    BoxChanged();
  });
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(fillPages_);
  return page;
}

QWidget* TfraEditStandard::BuildColorPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  lblBrush_ = new QLabel;
  cmbBrush_ = new QComboBox;
  for (const char* name : kBrushNames) cmbBrush_->addItem(QString::fromLatin1(name));
  form->addRow(lblBrush_, cmbBrush_);
  lblBgColor_ = new QLabel;
  clrBg_ = new TSkinColorSquare;
  form->addRow(lblBgColor_, clrBg_);
  connect(cmbBrush_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (Showing()) return;
    // A -1 index (no selection) is stored as style 0.
    EditedFill().BgStyle = static_cast<uint8_t>(std::max(0, i));
    BoxChanged();
  });
  connect(clrBg_, &TSkinColorSquare::ColorChanged, this, [this](TColor c) {
    EditedFill().BgColor = c;
    BoxChanged();
  });
  return page;
}

QWidget* TfraEditStandard::BuildGradientPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  lblGradBegin_ = new QLabel;
  clrGradBegin_ = new TSkinColorSquare;
  clrGradBegin_->setObjectName("clrGradBegin");
  lblGradEnd_ = new QLabel;
  clrGradEnd_ = new TSkinColorSquare;
  clrGradEnd_->setObjectName("clrGradEnd");
  btnGradInv_ = new QPushButton(QStringLiteral("inv"));
  btnGradInv_->setFixedWidth(40);
  auto* colors = new QHBoxLayout;
  colors->addWidget(clrGradBegin_);
  colors->addSpacing(8);
  colors->addWidget(lblGradEnd_);
  colors->addWidget(clrGradEnd_);
  colors->addWidget(btnGradInv_);
  colors->addStretch();
  form->addRow(lblGradBegin_, colors);
  lblGradType_ = new QLabel;
  cmbGradType_ = new QComboBox;
  for (int i = 0; i < kGradientStyleCount; ++i) cmbGradType_->addItem(QString());
  udGradType_ = new QSpinBox;
  udGradType_->setRange(0, kGradientStyleCount - 1);
  udGradType_->setFixedWidth(56);
  auto* type = new QHBoxLayout;
  type->addWidget(cmbGradType_, 1);
  type->addWidget(udGradType_);
  form->addRow(lblGradType_, type);
  cmbGradPreset_ = new QComboBox;
  for (const TGradientPreset& p : kGradientPresets) {
    (void)p;
    cmbGradPreset_->addItem(QString());
  }
  btnGradDialog_ = new QPushButton(QStringLiteral("..."));
  btnGradDialog_->setFixedWidth(40);
  auto* presets = new QHBoxLayout;
  presets->addWidget(cmbGradPreset_, 1);
  presets->addWidget(btnGradDialog_);
  form->addRow(QString(), presets);
  lblGradSize_ = new QLabel;
  edtGradW_ = Spin(1, TGradient::kMaxSide);
  edtGradH_ = Spin(1, TGradient::kMaxSide);
  auto* size = new QHBoxLayout;
  size->addWidget(edtGradW_);
  size->addWidget(new QLabel(QStringLiteral("×")));
  size->addWidget(edtGradH_);
  size->addStretch();
  form->addRow(lblGradSize_, size);

  // A hand-picked colour clears the system-colour flag and moves the preset combo to its custom
  // entry.
  connect(clrGradBegin_, &TSkinColorSquare::ColorChanged, this, [this](TColor c) {
    EditedFill().Gradient.ColorBegin = c;
    EditedFill().Gradient.UseSysColors = false;
    cmbGradPreset_->setCurrentIndex(0);
    BoxChanged();
  });
  connect(clrGradEnd_, &TSkinColorSquare::ColorChanged, this, [this](TColor c) {
    EditedFill().Gradient.ColorEnd = c;
    EditedFill().Gradient.UseSysColors = false;
    cmbGradPreset_->setCurrentIndex(0);
    BoxChanged();
  });
  connect(btnGradInv_, &QPushButton::clicked, this, [this] { SwapGradientColors(); });
  // The spin box follows the combo even while showing. Its own signal sets the combo back to the
  // same index, which emits nothing, so the two do not loop.
  connect(cmbGradType_, &QComboBox::currentIndexChanged, this, [this](int i) {
    udGradType_->setValue(std::max(0, i));
    if (Showing()) return;
    EditedFill().Gradient.Style = static_cast<uint8_t>(std::max(0, i));
    BoxChanged();
  });
  connect(udGradType_, &QSpinBox::valueChanged, cmbGradType_, &QComboBox::setCurrentIndex);
  connect(cmbGradPreset_, &QComboBox::activated, this, [this](int i) { SetGradientPreset(i); });
  connect(btnGradDialog_, &QPushButton::clicked, this, [this] { EditGradient(); });
  for (QSpinBox* s : {edtGradW_, edtGradH_})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (Showing()) return;
      EditedFill().Gradient.Width = edtGradW_->value();
      EditedFill().Gradient.Height = edtGradH_->value();
      BoxChanged();
    });
  return page;
}

QWidget* TfraEditStandard::BuildPicturePage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  lblFile_ = new QLabel;
  cmbFile_ = new QComboBox;
  cmbFile_->setObjectName("cmbFile");
  cmbFile_->setMinimumWidth(160);
  udFile_ = new QSpinBox;
  udFile_->setFixedWidth(56);
  udFile_->setRange(0, 0);
  btnPictureMenu_ = new QToolButton;
  btnPictureMenu_->setObjectName("btnPictureMenu");
  btnPictureMenu_->setText(QStringLiteral("..."));
  btnPictureMenu_->setPopupMode(QToolButton::InstantPopup);
  mnuPicture_ = new QMenu(this);
  btnPictureMenu_->setMenu(mnuPicture_);
  auto* file = new QHBoxLayout;
  file->addWidget(cmbFile_, 1);
  file->addWidget(udFile_);
  file->addWidget(btnPictureMenu_);
  form->addRow(lblFile_, file);
  lblMethod_ = new QLabel;
  cmbMethod_ = new QComboBox;
  cmbMethod_->addItems({QString(), QString()});
  form->addRow(lblMethod_, cmbMethod_);
  lblFormat_ = new QLabel;
  cmbFormat_ = new QComboBox;
  // The format combo's indices follow TPictureFormat::kEmbeddable, and the handler maps an index
  // back through the same table to a format name.
  for (int f : TPictureFormat::kEmbeddable)
    cmbFormat_->addItem(QString::fromLatin1(TPictureFormat::Name(f)));
  form->addRow(lblFormat_, cmbFormat_);
  btnPictureTransp_ = new QPushButton;
  btnAdaptSize_ = new QPushButton;
  form->addRow(QString(), btnPictureTransp_);
  form->addRow(QString(), btnAdaptSize_);
  lblPictureInfo_ = new QLabel;
  lblPictureInfo_->setObjectName("lblPictureInfo");
  lblPictureInfo_->setWordWrap(true);
  form->addRow(lblPictureInfo_);

  connect(cmbFile_, &QComboBox::activated, this, [this](int i) {
    udFile_->setValue(i);
    // Files are listed by name only; the full path is rebuilt from the fill-picture folder in the
    // settings before loading.
    const QString folder = QString::fromStdString(settings_.DirFillBmp);
    const QString name = cmbFile_->itemText(i);
    if (!name.isEmpty()) LoadPicture(fs::path(folder.toStdString()) / name.toStdString());
  });
  connect(udFile_, &QSpinBox::valueChanged, this, [this](int i) {
    // Stepping the spin box selects the matching file and fires activated by hand, since
    // setCurrentIndex does not emit it; the file then loads as if picked. The equality test stops
    // the echo when the combo itself set the spin value.
    if (Showing() || i == cmbFile_->currentIndex() || i >= cmbFile_->count()) return;
    cmbFile_->setCurrentIndex(i);
    emit cmbFile_->activated(i);
  });
  connect(cmbMethod_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (Showing()) return;
    EditedFill().FillMethod = static_cast<uint8_t>(std::max(0, i));
    BoxChanged();
  });
  connect(cmbFormat_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (Showing() || i < 0) return;
    EditedFill().PictureFormat = TPictureFormat::Name(TPictureFormat::kEmbeddable[i]);
    BoxChanged();
  });
  connect(btnPictureTransp_, &QPushButton::clicked, this, [this] { UsePictureTransparency(); });
  connect(btnAdaptSize_, &QPushButton::clicked, this, [this] { AdaptSizeToPicture(); });
  return page;
}

QWidget* TfraEditStandard::BuildNonePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  lblNone_ = new QLabel;
  lblNone_->setWordWrap(true);
  layout->addWidget(lblNone_);
  layout->addStretch();
  return page;
}

void TfraEditStandard::AddPage(QWidget* page, const QString& title) {
  pages_->addTab(page, title);
}

void TfraEditStandard::AddTopBar(QWidget* bar) {
  left_->insertWidget(0, bar);
}

void TfraEditStandard::OnRetranslate() {
  // Tab indices 0 to 2 are the base pages created in the constructor.
  pages_->setTabText(0, Text("Général"));
  pages_->setTabText(1, Text("Cadre"));
  pages_->setTabText(2, Text("Fond"));
  fillPages_->setTabText(fpColor, Text("Couleur"));
  fillPages_->setTabText(fpGradient, Text("Gradient"));
  fillPages_->setTabText(fpPicture, Text("Image"));
  fillPages_->setTabText(fpNone, Text("Rien"));
  lblTransparent_->setText(Text("Couleur transparente"));
  lblSize_->setText(Text("Taille"));
  lblBorderStyle_->setText(Text("Bordure"));
  cmbBorderStyle_->setItemText(0, Text("Sans bordure"));
  cmbBorderStyle_->setItemText(1, Text("Traits"));
  cmbBorderStyle_->setItemText(2, Text("Relief"));
  cmbBorderStyle_->setItemText(3, Text("Creux"));
  lblLines_->setText(Text("Lignes"));
  edtLines_->setToolTip(Text("Nombre de traits pour la bordure"));
  lblLineWidth_->setText(Text("Epaisseur"));
  edtLineWidth_->setToolTip(Text("Largeur de chaque trait"));
  cbxInterBorder_->setText(Text("Inter-Bords"));
  cbxInterBorder_->setToolTip(Text("Remplir les espaces entre les traits"));
  lblColors_->setText(Text("Couleurs"));
  strColors_->setToolTip(Text("Suite de couleur à utiliser (click gauche pour changer)"));
  strShadows_->setToolTip(Text("Suite de couleur à utiliser (click gauche pour changer)"));
  cbxShadows_->setText(Text("Ombres"));
  grpRound_->setTitle(Text("Arrondis"));
  lblRoundW_->setText(Text("Largeur"));
  edtRoundW_->setToolTip(Text("Rayon horizontal de l'arrondit"));
  lblRoundH_->setText(Text("Hauteur"));
  edtRoundH_->setToolTip(Text("Rayon vertical de l'arrondit"));
  // Index 0 reads as none and the last as custom; the rest show their percentage, e.g. index 6
  // shows 33%.
  for (int i = 0; i < kCornerPresets; ++i) {
    QString label;
    if (i == 0)
      label = Text("Aucun");
    else if (i == kCornerPresets - 1)
      label = Text("Personnalisé");
    else
      label = QString::number(kCornerPercents[i]) + QStringLiteral("%");
    cmbRound_->setItemText(i, label);
  }
  lblBrush_->setText(Text("Style"));
  lblBgColor_->setText(Text("Couleur"));
  lblGradBegin_->setText(Text("Première couleur"));
  lblGradEnd_->setText(Text("Deuxième couleur"));
  lblGradType_->setText(Text("Type"));
  // Each gradient style label comes from TGradient and goes through the translation lookup.
  for (int i = 0; i < kGradientStyleCount; ++i)
    cmbGradType_->setItemText(i, Text(TGradient::StyleLabel(i)));
  for (int i = 0; i < static_cast<int>(std::size(kGradientPresets)); ++i)
    cmbGradPreset_->setItemText(i, Text(kGradientPresets[i].label));
  lblGradSize_->setText(Text("Taille du motif"));
  lblFile_->setText(Text("Fichier"));
  lblMethod_->setText(Text("Methode d'affichage"));
  cmbMethod_->setItemText(0, Text("Etiré"));
  cmbMethod_->setItemText(1, Text("Mosaïque"));
  lblFormat_->setText(Text("Format de sauvegarde"));
  cmbFormat_->setToolTip(Text("Format d'image à utiliser pour la sauvegarde"));
  btnPictureTransp_->setText(Text("Utiliser la transparence de l'image"));
  btnAdaptSize_->setText(Text("Adapter la taille du composant à l'image"));
  lblNone_->setText(Text("Rien"));
  grpPreview_->setTitle(Text("Apperçu"));
  cbxPreviewTransp_->setText(Text("Transparence"));
  grpTest_->setTitle(QStringLiteral("Test control"));

  // The menu is rebuilt on each call, so its captions and the default editor name from the
  // settings follow the current language and settings.
  mnuPicture_->clear();
  mnuPicture_->addAction(Text("Charger un fichier"), this, [this] {
    if (!files_) return;
    // The open dialog starts in the folder of the current picture file, or in the fill-picture
    // folder when the fill has no file.
    const std::string start = EditedFill().FileName.empty()
                                  ? settings_.DirFillBmp
                                  : fs::path(EditedFill().FileName).parent_path().string();
    const std::string file = files_->OpenFile(
        Tr("Charger un fichier"), "Images|*.bmp;*.jpg;*.jpeg;*.png;*.tga;*.gif;*.tif;*.tiff;*.ppm",
        start, "bmp");
    if (!file.empty()) LoadPicture(file);
  });
  mnuPicture_->addAction(Text("Rafraichir"), this, [this] { RefreshPicture(); });
  mnuPicture_->addAction(Text("Copier"), this, [this] { CopyPicture(); });
  mnuPicture_->addAction(Text("Coller"), this, [this] { PastePicture(); });
  mnuEditWith_ = mnuPicture_->addMenu(Text("Editer avec ..."));
  mnuEditWith_->addAction(
      QString::fromStdString(FormatText(Tr("le programme %s"), {settings_.CmdImgEdit})), this,
      [this] { EditPictureWith({}); });
  mnuEditWith_->addAction(Text("Sélectionner un programme"), this, [this] {
    // The picture must exist as a file first, as the chosen program edits that file; the picker
    // starts in /usr/bin and accepts any file.
    if (!NeedFile() || !files_) return;
    const std::string program =
        files_->OpenFile(Tr("Sélectionner un programme"), "Programmes|*", "/usr/bin", "");
    if (!program.empty()) EditPictureWith(program);
  });
  mnuEditWith_->addAction(Text("Association Windows"), this, [this] {
    if (!NeedFile()) return;
    // Opens the picture file with the desktop's default handler for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(EditedFill().FileName)));
  });
  mnuPicture_->addAction(Text("Sauver sous ..."), this, [this] { SavePictureAs(); });
  mnuPicture_->addAction(Text("Ajuster le controle à la taille de l'image"), this,
                         [this] { AdaptSizeToPicture(); });
  mnuPicture_->addAction(Text("Info clé MD5"), this, [this] { Message(PictureKeyInfo()); });
}

// --------------------------------------------------------------- the box

TFillInfo& TfraEditStandard::EditedFill() {
  // Every fill widget reads and writes through this accessor, so it decides which fill of the box
  // the fill pages edit; here it is the main fill.
  return working_->MainFill;
}

// All four fill pages are allowed here; ShowFill and SelectFillPage ask this before enabling or
// selecting a page.
bool TfraEditStandard::FillPageAllowed(int) const {
  return true;
}

void TfraEditStandard::ShowBox() {
  // Without a working box nothing is shown and the widgets keep their old values.
  if (!working_) return;
  TSkinBox& b = *working_;
  clrTransparent_->SetColor(b.TransparentColor);
  edtWidth_->setValue(b.CtrlWidth);
  edtHeight_->setValue(b.CtrlHeight);
  // Only items 0 and 1 are ever shown, since the box stores just whether a border is drawn.
  cmbBorderStyle_->setCurrentIndex(b.DrawBorder ? 1 : 0);
  edtLines_->setValue(b.NbLines);
  edtLineWidth_->setValue(b.LineWidth);
  cbxInterBorder_->setChecked(b.FillInterBorder);
  strColors_->SetColors(b.TabColor);
  cbxShadows_->setChecked(b.UseShadowColor);
  strShadows_->SetColors(b.TabColorShadow);
  strShadows_->setVisible(b.UseShadowColor);
  btnInvShadows_->setVisible(b.UseShadowColor);
  edtRoundW_->setValue(b.RoundBorderWidth);
  edtRoundH_->setValue(b.RoundBorderHeight);
  // Picks the first percentage whose rounded radii equal the box's, and leaves the custom entry
  // when none match. A 200 × 100 box with radii 20 and 10 matches 10 % at index 2, while radii 0
  // and 0 match index 0.
  int preset = kCornerPresets - 1;
  for (int i = 0; i + 1 < kCornerPresets; ++i) {
    const int w = static_cast<int>(std::lround(b.CtrlWidth * kCornerPercents[i] / 100.0));
    const int h = static_cast<int>(std::lround(b.CtrlHeight * kCornerPercents[i] / 100.0));
    if (w == b.RoundBorderWidth && h == b.RoundBorderHeight) {
      preset = i;
      break;
    }
  }
  cmbRound_->setCurrentIndex(preset);
  // Line, colour, shadow and corner settings only matter when a border is drawn, so they are
  // disabled otherwise; BoxChanged repeats this after each edit.
  for (QWidget* w : {static_cast<QWidget*>(edtLines_), static_cast<QWidget*>(edtLineWidth_),
                     static_cast<QWidget*>(cbxInterBorder_), static_cast<QWidget*>(strColors_),
                     static_cast<QWidget*>(cbxShadows_), static_cast<QWidget*>(grpRound_)})
    w->setEnabled(b.DrawBorder);
  // The test control is created once, for the first box shown, and afterwards UpdateViews only
  // restyles it.
  MakeTestControl();
  ShowFill();
  UpdateViews();
}

void TfraEditStandard::ShowFill() {
  // The guard keeps the fill slots from writing while the widgets are set.
  TShowGuard guard(*this);
  TFillInfo& f = EditedFill();
  for (int page = 0; page < 4; ++page) fillPages_->setTabEnabled(page, FillPageAllowed(page));
  // Stored values outside the widgets' ranges are clamped for display only; the box keeps them
  // until that field is edited.
  fillPages_->setCurrentIndex(std::clamp<int>(f.FillStyle, 0, 3));
  cmbBrush_->setCurrentIndex(std::clamp<int>(f.BgStyle, 0, 7));
  clrBg_->SetColor(f.BgColor);
  clrGradBegin_->SetColor(f.Gradient.ColorBegin);
  clrGradEnd_->SetColor(f.Gradient.ColorEnd);
  cmbGradType_->setCurrentIndex(std::clamp<int>(f.Gradient.Style, 0, kGradientStyleCount - 1));
  // Set explicitly because the combo handler only updates the spin box when the index actually
  // changes.
  udGradType_->setValue(cmbGradType_->currentIndex());
  edtGradW_->setValue(f.Gradient.Width);
  edtGradH_->setValue(f.Gradient.Height);
  // Matches the colours against presets 1 onwards and shows custom (0) when none match.
  int preset = 0;
  for (int i = 1; i < static_cast<int>(std::size(kGradientPresets)); ++i)
    if (f.Gradient.ColorBegin == kGradientPresets[i].begin &&
        f.Gradient.ColorEnd == kGradientPresets[i].end)
      preset = i;
  cmbGradPreset_->setCurrentIndex(preset);
  ShowPicturePage();
}

void TfraEditStandard::ShowPicturePage() {
  TShowGuard guard(*this);
  TFillInfo& f = EditedFill();
  cmbMethod_->setCurrentIndex(std::clamp<int>(f.FillMethod, 0, 1));
  int format = TPictureFormat::Find(f.PictureFormat);
  int index = 2;  // an unknown format counts as "bmp"
  // Only the first three embeddable formats are searched.
  for (int i = 0; i < 3; ++i)
    if (TPictureFormat::kEmbeddable[i] == format) index = i;
  cmbFormat_->setCurrentIndex(index);
  // The file list is read from disk the first time only, and stays as it is until
  // RefreshPictureList runs again.
  if (cmbFile_->count() == 0) RefreshPictureList();
  // Only the file-name part is looked up, so a picture from another folder that has the same name
  // as a listed file selects that entry.
  const QString name = QString::fromStdString(fs::path(f.FileName).filename().string());
  const int at = cmbFile_->findText(name);
  if (at >= 0) {
    cmbFile_->setCurrentIndex(at);
    udFile_->setValue(at);
  } else {
    // A name missing from the list leaves no entry selected.
    cmbFile_->setEditText(name);
    cmbFile_->setCurrentIndex(-1);
  }
  lblPictureInfo_->setText(PictureInfo());
}

void TfraEditStandard::RefreshPictureList() {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder give an empty list instead of
  // throwing; an empty folder setting skips the scan.
  if (!settings_.DirFillBmp.empty())
    for (const auto& entry : fs::directory_iterator(settings_.DirFillBmp, ec))
      if (entry.is_regular_file(ec) && IsPictureName(entry.path().filename().string()))
        names.push_back(entry.path().filename().string());
  // Names are sorted as byte strings, and the spin box indices follow that order.
  std::sort(names.begin(), names.end());
  cmbFile_->clear();
  for (const std::string& n : names) cmbFile_->addItem(QString::fromStdString(n));
  // An empty list still gives the valid range 0 to 0.
  udFile_->setRange(0, std::max(0, cmbFile_->count() - 1));
}

void TfraEditStandard::BoxChanged() {
  // Edits made while the widgets are being filled are not reported.
  if (Showing()) return;
  for (QWidget* w : {static_cast<QWidget*>(edtLines_), static_cast<QWidget*>(edtLineWidth_),
                     static_cast<QWidget*>(cbxInterBorder_), static_cast<QWidget*>(strColors_),
                     static_cast<QWidget*>(cbxShadows_), static_cast<QWidget*>(grpRound_)})
    w->setEnabled(working_->DrawBorder);
  lblPictureInfo_->setText(PictureInfo());
  UpdateViews();
  TfraSkinEdit::BoxChanged();
}

// ------------------------------------------------- preview, test control

QImage TfraEditStandard::PreviewPicture() const {
  if (!working_) return {};
  // With transparency shown, the picture is drawn over the checkerboard; otherwise it is drawn
  // over the panel's window colour.
  QImage canvas = cbxPreviewTransp_->isChecked() ? Checkerboard(kPreviewSize)
                                                 : QImage(kPreviewSize, QImage::Format_RGB32);
  if (!cbxPreviewTransp_->isChecked()) canvas.fill(palette().color(QPalette::Window));
  // The box is rendered at its own size, kept between 1 and 2048 pixels on each side.
  const int w = std::clamp(working_->CtrlWidth, 1, 2048);
  const int h = std::clamp(working_->CtrlHeight, 1, 2048);
  QImage look = working_->RenderState(PreviewState(), w, h, working_->TransparentColor);
  // A null rendering leaves just the backdrop.
  if (look.isNull()) return canvas;
  if (cbxPreviewTransp_->isChecked())
    look = TransparentColorToAlpha(look, working_->TransparentColor);
  // A 4-pixel margin on each side leaves 192 × 142 pixels of room.
  const QSize room = kPreviewSize - QSize(8, 8);
  // Smooth filtering is used only when shrinking; enlarging uses fast scaling, which keeps pixel
  // edges hard.
  const Qt::TransformationMode mode = look.width() > room.width() || look.height() > room.height()
                                          ? Qt::SmoothTransformation
                                          : Qt::FastTransformation;
  // Small boxes are shown larger, in whole steps, so their pixels stay sharp.
  QSize shown = look.size().scaled(room, Qt::KeepAspectRatio);
  // A 40 × 30 box gets step min(192 / 40, 142 / 30) = 4 and is drawn at 160 × 120. A 400 × 300 box
  // is instead shrunk, keeping its aspect ratio, to 189 × 142.
  if (look.width() <= room.width() && look.height() <= room.height()) {
    const int step =
        std::max(1, std::min(room.width() / look.width(), room.height() / look.height()));
    shown = look.size() * step;
  }
  const QImage scaled = look.scaled(shown, Qt::IgnoreAspectRatio, mode);
  QPainter p(&canvas);
  // The picture is centred: a 160 × 120 picture lands at (20, 15).
  p.drawImage((kPreviewSize.width() - scaled.width()) / 2,
              (kPreviewSize.height() - scaled.height()) / 2, scaled);
  return canvas;
}

void TfraEditStandard::MakeTestControl() {
  if (testControl_ || !working_) return;
  // Takes the first registered entry whose box class is exactly this box's class and that can
  // create a control.
  const TSkinboxReg* reg = nullptr;
  for (const TSkinboxReg& entry : TSkinboxRegList::Instance().Entries())
    if (entry.BoxClass == &working_->ClassType() && entry.CreateControl) {
      reg = &entry;
      break;
    }
  QWidget* control = nullptr;
  const bool noGl = QGuiApplication::platformName() == QLatin1String("offscreen");
  if (reg &&
      !(noGl && reg->ControlClass && reg->ControlClass->inherits(&QWidget::staticMetaObject) &&
        QByteArray(reg->ControlClass->className()).contains("Screen"))) {
    control = reg->CreateControl(testArea_);
    if (control && control->isWindow()) {
      // A window cannot sit in the panel: its look is shown as a picture.
      delete control;
      control = nullptr;
    } else if (control && control->parentWidget() != testArea_) {
      control->setParent(testArea_);
    }
  }
  // Without a usable control, a label stands in; testIsStandIn_ tells UpdateViews to draw the
  // box's rendered look into it instead of styling a control.
  if (!control) {
    auto* standIn = new QLabel(testArea_);
    standIn->setObjectName("lblTestControl");
    control = standIn;
    testIsStandIn_ = true;
  } else {
    control->setObjectName("testControl");
  }
  testControl_ = control;
  testControl_->show();
}

void TfraEditStandard::SetTestControlChecked(bool checkButton) {
  // The flag is kept so UpdateViews can apply it again after each restyle; only TZoButton controls
  // take it.
  testChecked_ = checkButton;
  if (auto* button = qobject_cast<TZoButton*>(testControl_)) button->SetCheckButton(checkButton);
}

void TfraEditStandard::PlaceTestControl() {
  if (!testControl_) return;
  const QSize area = testArea_->size();
  // Centres the control: a 100 × 40 control in the 280 × 170 area goes to (90, 65), and a larger
  // one gets negative offsets and is clipped by the area.
  testControl_->move((area.width() - testControl_->width()) / 2,
                     (area.height() - testControl_->height()) / 2);
}

void TfraEditStandard::UpdateViews() {
  if (!working_) return;
  // The preview is redrawn even when no test control exists.
  imgPreview_->setPixmap(QPixmap::fromImage(PreviewPicture()));
  if (!testControl_) return;
  // Sizes for the test control are kept between 1 and 4096 pixels.
  const int w = std::clamp(working_->CtrlWidth, 1, 4096);
  const int h = std::clamp(working_->CtrlHeight, 1, 4096);
  if (testIsStandIn_) {
    auto* label = static_cast<QLabel*>(testControl_);
    QImage look = TransparentColorToAlpha(
        working_->RenderState(PreviewState(), w, h, working_->TransparentColor),
        working_->TransparentColor);
    // A window larger than the area is shown whole, smaller.
    if (w > kTestArea.width() || h > kTestArea.height())
      look = look.scaled(kTestArea, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(QPixmap::fromImage(look));
    // The label takes the picture's size so that PlaceTestControl can centre it.
    label->resize(look.size());
  } else {
    // A real control gets the box's settings applied, then the box's size, and for buttons the
    // stored check mode and the preview display state.
    working_->ApplyTo(testControl_);
    testControl_->resize(w, h);
    testControl_->show();
    if (auto* button = qobject_cast<TZoButton*>(testControl_)) {
      button->SetCheckButton(testChecked_);
      button->SetDisplay(PreviewState());
    }
  }
  PlaceTestControl();
}

// ------------------------------------------------------------- actions

void TfraEditStandard::SelectFillPage(int page) {
  // Out-of-range or disallowed pages are ignored.
  if (!working_ || page < 0 || page > 3 || !FillPageAllowed(page)) return;
  fillPages_->setCurrentIndex(page);
  // When the tab actually changes and no guard is alive, the tab handler has already stored
  // FillStyle and reported it, so this test fails and no second report follows. It acts when the
  // tab already showed that page.
  if (EditedFill().FillStyle != page) {
    EditedFill().FillStyle = static_cast<uint8_t>(page);
    BoxChanged();
  }
}

// Ten percentages plus the custom entry: 11.
int TfraEditStandard::CornerPresetCount() {
  return kCornerPresets;
}

void TfraEditStandard::SetCornerPreset(int index) {
  // The last index (custom) and out-of-range indices leave the radii unchanged.
  if (!working_ || index < 0 || index >= kCornerPresets - 1) return;  // custom: as they are
  // Radii are rounded percentages of the box size: 50 % of 200 × 100 gives 100 × 50.
  working_->RoundBorderWidth =
      static_cast<int>(std::lround(working_->CtrlWidth * kCornerPercents[index] / 100.0));
  working_->RoundBorderHeight =
      static_cast<int>(std::lround(working_->CtrlHeight * kCornerPercents[index] / 100.0));
  {
    // The guard stops the spin handlers from switching the combo to custom while the new radii are
    // shown.
    TShowGuard guard(*this);
    edtRoundW_->setValue(working_->RoundBorderWidth);
    edtRoundH_->setValue(working_->RoundBorderHeight);
    cmbRound_->setCurrentIndex(index);
  }
  BoxChanged();
}

void TfraEditStandard::SetShadows(bool on) {
  if (!working_) return;
  working_->UseShadowColor = on;
  // Turning shadows on starts them as the main colours in reverse order, e.g. {white, grey}
  // becomes {grey, white}. Turning them off leaves the old shadow list in the box.
  if (on) working_->TabColorShadow.assign(working_->TabColor.rbegin(), working_->TabColor.rend());
  {
    TShowGuard guard(*this);
    cbxShadows_->setChecked(on);
    strShadows_->SetColors(working_->TabColorShadow);
    strShadows_->setVisible(on);
    btnInvShadows_->setVisible(on);
  }
  BoxChanged();
}

void TfraEditStandard::SwapShadowColors() {
  if (!working_) return;
  // After the swap, both lists are padded with black or cut to NbLines, as the shadow list may
  // have had another length.
  std::swap(working_->TabColor, working_->TabColorShadow);
  working_->TabColor.resize(working_->NbLines, clBlack);
  working_->TabColorShadow.resize(working_->NbLines, clBlack);
  strColors_->SetColors(working_->TabColor);
  strShadows_->SetColors(working_->TabColorShadow);
  BoxChanged();
}

void TfraEditStandard::EditLineColors(bool shadow) {
  if (!working_) return;
  TDynTabColor& colors = shadow ? working_->TabColorShadow : working_->TabColor;
  TfrmSkinBoxColors dialog(this);
  // The dialog edits the chosen list in place, and a cancelled dialog changes nothing. Both strips
  // are refreshed because either list may be the edited one.
  if (!dialog.Execute(colors)) return;
  strColors_->SetColors(working_->TabColor);
  strShadows_->SetColors(working_->TabColorShadow);
  BoxChanged();
}

void TfraEditStandard::SetGradientPreset(int index) {
  // Index 0 is the custom entry and applies nothing.
  if (!working_ || index <= 0 || index >= static_cast<int>(std::size(kGradientPresets))) return;
  TGradientInfo& g = EditedFill().Gradient;
  g.ColorBegin = kGradientPresets[index].begin;
  g.ColorEnd = kGradientPresets[index].end;
  g.UseSysColors = false;
  // ShowFill runs before BoxChanged so the colour squares and the preset combo show the new pair.
  ShowFill();
  BoxChanged();
}

void TfraEditStandard::SwapGradientColors() {
  if (!working_) return;
  TGradientInfo& g = EditedFill().Gradient;
  std::swap(g.ColorBegin, g.ColorEnd);
  ShowFill();
  BoxChanged();
}

void TfraEditStandard::EditGradient() {
  if (!working_) return;
  TDlgGradient dialog(this);
  // The dialog works on a copy, so cancelling leaves the fill untouched.
  TGradientInfo g = EditedFill().Gradient;
  if (dialog.Execute(g)) SetGradient(g);
}

void TfraEditStandard::SetGradient(const TGradientInfo& gradient) {
  if (!working_) return;
  EditedFill().Gradient = gradient;
  ShowFill();
  BoxChanged();
}

void TfraEditStandard::Message(const std::string& text) const {
  // Without an asker the message is dropped.
  if (asker_) asker_->ShowMessage(text);
}

bool TfraEditStandard::LoadPicture(const fs::path& file) {
  if (!working_) return false;
  std::string error;
  // A file that cannot be read leaves the fill as it was and reports the reader's error.
  std::unique_ptr<TSkinPicture> picture = LoadPictureFile(file, &error);
  if (!picture) {
    Message(FormatText(Tr("Impossible de relire %s"), {file.string()}) + " : " + error);
    return false;
  }
  TFillInfo& f = EditedFill();
  f.SetPicture(std::move(picture));
  f.FileName = file.string();
  // Loading a picture also switches the fill to picture mode, and an unknown save format falls
  // back to "bmp".
  f.FillStyle = fillPicture;
  if (TPictureFormat::Find(f.PictureFormat) < 0) f.PictureFormat = "bmp";
  ShowFill();
  BoxChanged();
  return true;
}

bool TfraEditStandard::RefreshPicture() {
  if (!working_) return false;
  const std::string file = EditedFill().FileName;
  std::string error;
  // An empty file name counts as a failure without any attempt to read.
  std::unique_ptr<TSkinPicture> picture = file.empty() ? nullptr : LoadPictureFile(file, &error);
  if (!picture) {
    Message(FormatText(Tr("Impossible de relire %s"), {file}));
    return false;
  }
  EditedFill().SetPicture(std::move(picture));
  ShowFill();
  BoxChanged();
  return true;
}

void TfraEditStandard::CopyPicture() {
  if (!working_ || !EditedFill().Picture) return;
  QApplication::clipboard()->setImage(EditedFill().Picture->Image());
}

bool TfraEditStandard::PastePicture() {
  if (!working_) return false;
  const QImage image = QApplication::clipboard()->image();
  if (image.isNull()) {
    Message(Tr("Le presse-papier ne contient pas d'image"));
    return false;
  }
  TFillInfo& f = EditedFill();
  // The clipboard image is converted to 32-bit RGB, which drops any alpha, and is marked for
  // saving as BMP.
  f.SetPicture(std::make_unique<TSkinPicture>(image.convertToFormat(QImage::Format_RGB32),
                                              TPictureFormat::kBmp));
  // A pasted picture has no file, so the file-based actions refuse it until SavePictureAs gives it
  // one.
  f.FileName.clear();
  f.FillStyle = fillPicture;
  ShowFill();
  BoxChanged();
  return true;
}

bool TfraEditStandard::NeedFile() {
  // The fill's file name must name an existing regular file; an empty name, or no box, fails with
  // a message asking for a file to be created.
  const std::string& file = working_ ? EditedFill().FileName : std::string();
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) {
    Message(Tr("Créer un fichier de cette image"));
    return false;
  }
  return true;
}

bool TfraEditStandard::EditPictureWith(const std::string& program) {
  if (!working_ || !NeedFile()) return false;
  // An empty program means the editor command from the settings.
  const std::string command = program.empty() ? settings_.CmdImgEdit : program;
  std::string error;
  // Returns true only when the program ran and the picture could be read back afterwards.
  const bool ran = TPictureEditor::Run(command, EditedFill().FileName, &error);
  if (!ran) Message(error);
  // Whatever the program did, the picture is read again.
  return RefreshPicture() && ran;
}

bool TfraEditStandard::SavePictureAs() {
  if (!working_ || !EditedFill().Picture || !files_) return false;
  TFillInfo& f = EditedFill();
  std::string proposed = f.FileName;
  // With no file yet, proposes a BMP in the fill-picture folder named after the box.
  if (proposed.empty())
    proposed = (fs::path(settings_.DirFillBmp) /
                (std::string(Tr("image de la skinbox ")) + working_->Name + ".bmp"))
                   .string();
  const fs::path path(proposed);
  const std::string file =
      files_->SaveFile(Tr("Sauver sous ..."), "Images|*.bmp;*.png;*.jpg;*.tga",
                       path.parent_path().string(), "bmp", path.filename().string());
  if (file.empty()) return false;
  std::string error;
  // When the save fails, the fill keeps its old file name.
  if (!SavePictureFile(*f.Picture, file, &error)) {
    Message(error);
    return false;
  }
  f.FileName = file;
  ShowFill();
  BoxChanged();
  return true;
}

void TfraEditStandard::UsePictureTransparency() {
  if (!working_ || !EditedFill().Picture || EditedFill().Picture->Image().isNull()) return;
  // The colour of the top-left pixel, without alpha, becomes the box's transparent colour.
  const QRgb pixel = EditedFill().Picture->Image().pixel(0, 0);
  working_->TransparentColor = RGBColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
  clrTransparent_->SetColor(working_->TransparentColor);
  BoxChanged();
}

void TfraEditStandard::AdaptSizeToPicture() {
  if (!working_ || !EditedFill().Picture || EditedFill().Picture->Image().isNull()) return;
  // The control takes the picture's exact pixel size. The guard below keeps the spin handlers from
  // writing while the fields follow.
  working_->CtrlWidth = EditedFill().Picture->Image().width();
  working_->CtrlHeight = EditedFill().Picture->Image().height();
  {
    TShowGuard guard(*this);
    edtWidth_->setValue(working_->CtrlWidth);
    edtHeight_->setValue(working_->CtrlHeight);
  }
  BoxChanged();
}

QString TfraEditStandard::PictureInfo() const {
  if (!working_) return {};
  // EditedFill is not const, hence the cast; the fill is only read here.
  const TFillInfo& f = const_cast<TfraEditStandard*>(this)->EditedFill();
  if (!f.Picture) return Text("Aucune image chargée");
  const QImage& image = f.Picture->Image();
  std::error_code ec;
  // FormatText gets no arguments; the placeholders in the translated text are replaced afterwards.
  // A translation must therefore keep "%dx%d" and "%s" for the size and the file size to appear; a
  // 64 × 32 picture fills in "64x32".
  if (!f.FileName.empty() && fs::is_regular_file(f.FileName, ec))
    return QString::fromStdString(FormatText(Tr("Image chargée : %dx%d, %s, fichier présent"), {}))
        .replace(QStringLiteral("%dx%d"),
                 QStringLiteral("%1x%2").arg(image.width()).arg(image.height()))
        .replace(QStringLiteral("%s"), QString::fromStdString(FormatFileSize(f.FileName, false)));
  // The file-absent text carries only the picture size.
  return QString::fromStdString(FormatText(Tr("Image chargée : %dx%d, fichier absent"), {}))
      .replace(QStringLiteral("%dx%d"),
               QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
}

std::string TfraEditStandard::PictureKeyInfo() const {
  if (!working_) return {};
  const TFillInfo& f = const_cast<TfraEditStandard*>(this)->EditedFill();
  std::string digest;
  std::error_code ec;
  // The computed key comes from the file when it exists, otherwise from the picture in memory,
  // otherwise it stays empty. It is shown next to the key stored in the fill.
  if (!f.FileName.empty() && fs::is_regular_file(f.FileName, ec))
    digest = FileDigest(f.FileName);
  else if (f.Picture)
    digest = PictureKeyOf(*f.Picture);
  return std::string(Tr("Calcul : ")) + digest + Tr(" , Mem : ") + f.PictureKey;
}

}  // namespace zova
