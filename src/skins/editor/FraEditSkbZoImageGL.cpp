/*
 * Provides two font helpers that the other panels also use, and the editor for the song display.
 * The editor adds a "Texte" page and a six-button tool bar to the standard panel. ShowBox copies
 * the TSkbZoImageGL's panel colours, its three meter colours, its transparency and its two fonts
 * into the widgets inside a TShowGuard scope. Colour and slider changes go through Collect, and
 * the font buttons go through ChooseFont; both end in BoxChanged. The tool bar does not edit the
 * box: TestDisplay drives the test control, when it is a TZoScreenSong, through loading, song,
 * stop, play and pause displays.
 */
#include "skins/editor/FraEditSkbZoImageGL.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

#include "common/Translate.h"
#include "media/AudioFile.h"
#include "render/controls/ZoScreenSong.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkinboxVCL.h"
#include "skins/editor/SkinColorSquare.h"

namespace zova {

namespace {

QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

}  // namespace

// Builds the caption for the font buttons from the family name, the translated ", taille " and the
// size; untranslated, Arial at 12 reads "Arial, taille 12".
QString FontCaption(const TFontInfo& font) {
  return QString::fromStdString(font.Name) + Text(", taille ") + QString::number(font.Size);
}

// Opens the standard font dialog on the skin font and writes the choice back only if the user
// accepts; on cancel it returns false and leaves the font untouched.
bool ChooseSkinFont(QWidget* parent, TFontInfo& font) {
  bool ok = false;
  QFont initial(QString::fromStdString(font.Name));
  // Qt point sizes must be positive, so a stored size of 0 or less opens the dialog at 1 point.
  initial.setPointSize(std::max(1, font.Size));
  initial.setBold(font.Style & fsBold);
  initial.setItalic(font.Style & fsItalic);
  initial.setUnderline(font.Style & fsUnderline);
  initial.setStrikeOut(font.Style & fsStrikeOut);
  const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
  if (!ok) return false;
  font.Name = chosen.family().toStdString();
  // pointSize() is -1 for a pixel-sized font; the old size is kept in that case.
  font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : font.Size;
  // Style is rebuilt from the four flags alone, so any other bits in the old Style are dropped.
  font.Style = static_cast<uint8_t>(
      (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
      (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0));
  return true;
}

TfraEditSkbZoImageGL::TfraEditSkbZoImageGL(QWidget* parent) : TfraEditStandard(parent) {
  setObjectName("fraEditSkbZoImageGL");
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  lblPanel_ = new QLabel;
  clrPanel_ = new TSkinColorSquare;
  form->addRow(lblPanel_, clrPanel_);
  lblPanelBorder_ = new QLabel;
  clrPanelBorder_ = new TSkinColorSquare;
  form->addRow(lblPanelBorder_, clrPanelBorder_);
  const char* meterNames[] = {"clrMeterLeft", "clrMeterRight", "clrMeterLine"};
  for (int i = 0; i < 3; ++i) {
    lblMeter_[i] = new QLabel;
    clrMeter_[i] = new TSkinColorSquare;
    clrMeter_[i]->setObjectName(QLatin1String(meterNames[i]));
    form->addRow(lblMeter_[i], clrMeter_[i]);
    connect(clrMeter_[i], &TSkinColorSquare::ColorChanged, this, [this] { Collect(); });
  }
  lblTransp_ = new QLabel;
  trbTransp_ = new QSlider(Qt::Horizontal);
  // The slider is a percentage; Collect stores PanelTransp as the value divided by 100.
  trbTransp_->setRange(0, 100);
  form->addRow(lblTransp_, trbTransp_);
  lblSmall_ = new QLabel;
  btnSmall_ = new QPushButton;
  form->addRow(lblSmall_, btnSmall_);
  lblBig_ = new QLabel;
  btnBig_ = new QPushButton;
  form->addRow(lblBig_, btnBig_);
  // OnRetranslate titles the last tab, so this page must stay the last one added.
  AddPage(page, QString());

  toolBar_ = new QWidget;
  auto* bar = new QHBoxLayout(toolBar_);
  bar->setContentsMargins(0, 0, 0, 0);
  // The index i in this array is the action passed to TestDisplay, from 0 (load) to 5 (next).
  const QStyle::StandardPixmap glyphs[] = {
      QStyle::SP_DialogOpenButton, QStyle::SP_MediaSkipBackward, QStyle::SP_MediaStop,
      QStyle::SP_MediaPlay,        QStyle::SP_MediaPause,        QStyle::SP_MediaSkipForward};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QToolButton;
    b->setIcon(style()->standardIcon(glyphs[i]));
    b->setAutoRaise(true);
    // i is captured by value, so each button keeps its own action number.
    connect(b, &QToolButton::clicked, this, [this, i] { TestDisplay(i); });
    bar->addWidget(b);
  }
  bar->addStretch();
  AddTopBar(toolBar_);

  connect(clrPanel_, &TSkinColorSquare::ColorChanged, this, [this] { Collect(); });
  connect(clrPanelBorder_, &TSkinColorSquare::ColorChanged, this, [this] { Collect(); });
  connect(trbTransp_, &QSlider::valueChanged, this, [this] { Collect(); });
  connect(btnSmall_, &QPushButton::clicked, this, [this] { ChooseFont(false); });
  connect(btnBig_, &QPushButton::clicked, this, [this] { ChooseFont(true); });
  OnRetranslate();
}

TfraEditSkbZoImageGL::~TfraEditSkbZoImageGL() = default;

void TfraEditSkbZoImageGL::OnRetranslate() {
  TfraEditStandard::OnRetranslate();
  Pages()->setTabText(Pages()->count() - 1, Text("Texte"));
  lblPanel_->setText(Text("Couleur des panneaux"));
  lblPanelBorder_->setText(Text("Couleur du bord des panneaux"));
  lblMeter_[0]->setText(Text("Vumètre, voie gauche"));
  lblMeter_[1]->setText(Text("Vumètre, voie droite"));
  lblMeter_[2]->setText(Text("Vumètre, ligne centrale"));
  lblTransp_->setText(Text("Transparence"));
  lblSmall_->setText(Text("Petite police"));
  lblBig_->setText(Text("Grande police"));
  const char* hints[] = {"Charger", "Précédent", "Stop", "Play", "Pause", "Suivant"};
  const auto buttons = toolBar_->findChildren<QToolButton*>();
  // The tooltips are matched to the buttons by their position in the findChildren list, stopping
  // after six.
  for (int i = 0; i < buttons.size() && i < 6; ++i) buttons[i]->setToolTip(Text(hints[i]));
  if (auto* gl = dynamic_cast<TSkbZoImageGL*>(working_.get())) {
    btnSmall_->setText(FontCaption(gl->FntSmall));
    btnBig_->setText(FontCaption(gl->FntBig));
  }
}

void TfraEditSkbZoImageGL::ShowBox() {
  TfraEditStandard::ShowBox();
  auto* gl = dynamic_cast<TSkbZoImageGL*>(working_.get());
  if (!gl) return;
  TShowGuard guard(*this);
  clrPanel_->SetColor(gl->PanelFill);
  clrPanelBorder_->SetColor(gl->PanelBorder);
  clrMeter_[0]->SetColor(gl->MeterLeft);
  clrMeter_[1]->SetColor(gl->MeterRight);
  clrMeter_[2]->SetColor(gl->MeterLine);
  // PanelTransp is a fraction; for example, 0.374 rounds to 37 on the slider.
  trbTransp_->setValue(static_cast<int>(std::lround(gl->PanelTransp * 100)));
  btnSmall_->setText(FontCaption(gl->FntSmall));
  btnBig_->setText(FontCaption(gl->FntBig));
}

void TfraEditSkbZoImageGL::Collect() {
  auto* gl = dynamic_cast<TSkbZoImageGL*>(working_.get());
  if (Showing() || !gl) return;
  gl->PanelFill = clrPanel_->Color();
  gl->PanelBorder = clrPanelBorder_->Color();
  gl->MeterLeft = clrMeter_[0]->Color();
  gl->MeterRight = clrMeter_[1]->Color();
  gl->MeterLine = clrMeter_[2]->Color();
  // A slider value of 37 stores 0.37.
  gl->PanelTransp = trbTransp_->value() / 100.0;
  BoxChanged();
}

void TfraEditSkbZoImageGL::ChooseFont(bool big) {
  auto* gl = dynamic_cast<TSkbZoImageGL*>(working_.get());
  if (!gl) return;
  // The reference edits the box's font in place; ChooseSkinFont leaves it unchanged on cancel.
  TFontInfo& font = big ? gl->FntBig : gl->FntSmall;
  if (!ChooseSkinFont(this, font)) return;
  (big ? btnBig_ : btnSmall_)->setText(FontCaption(font));
  BoxChanged();
}

void TfraEditSkbZoImageGL::TestDisplay(int action) {
  // Only a TZoScreenSong test control reacts; with any other control, or with none, the buttons do
  // nothing.
  auto* screen = qobject_cast<TZoScreenSong*>(TestControl());
  if (!screen) return;
  switch (action) {
    case 0:
      screen->ShowLoading();
      break;
    case 1:
    case 5: {
      // Previous and next move testIndex_ by one and never below 0. From index 0, previous stays
      // at 0, and next gives 1 with the file name ending " 2.mp3".
      testIndex_ = std::max(0, testIndex_ + (action == 5 ? 1 : -1));
      // testSong_ owns the new file, so the pointer handed to ShowSong stays valid until the next
      // song replaces it.
      testSong_ = std::make_unique<TAudioFile>("Zova - Demonstration " +
                                               std::to_string(testIndex_ + 1) + ".mp3");
      screen->ShowSong(testSong_.get(), testIndex_, 10);
      break;
    }
    case 2:
      screen->ScreenStop();
      break;
    case 3:
      screen->ScreenPlay();
      break;
    case 4:
      screen->ScreenPause();
      break;
  }
}

}  // namespace zova
