/*
 * Builds and runs the player settings page, laid out as four headed groups: window look, window
 * behaviour, desktop look and language. The constructor makes the widgets and wires the check
 * boxes to UpdateEnabling and the color squares and image button to the context's callbacks, then
 * sets the texts through Retranslate. LoadSettings copies the player and skin config sections into
 * the widgets, and SaveSettings writes them back, saves both sections and reloads the player one.
 * The layout and skin lists end with a "none" entry, which FillWithNone selects for an empty or
 * unknown value and TextOrNone reads back as an empty string.
 */
#include "player/windows/config/FraZoConfigPlayer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "player/ZoConfig.h"
#include "player/windows/config/ColorSquare.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigWidgets.h"

namespace zova {

using config_widgets::Named;
using config_widgets::TrQ;

// Registration record for the page: its class name and a factory that builds a new page on the
// given owner and context. The static local is built once, on the first call.
const TZoConfigFrameClass& TfraZoConfigPlayer::Class() {
  static const TZoConfigFrameClass kClass{
      "TfraZoConfigPlayer", [](QWidget* owner, TConfigPageContext& context) -> TZoConfigFrame* {
        return new TfraZoConfigPlayer(owner, context);
      }};
  return kClass;
}

TfraZoConfigPlayer::TfraZoConfigPlayer(QWidget* owner, TConfigPageContext& context)
    : TZoConfigFrame(owner, context) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(6);

  hdrWindows_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrWindows"));
  page->addWidget(hdrWindows_);
  auto* g1 = new QGridLayout;
  g1->setContentsMargins(12, 0, 6, 0);
  lblSkin_ = Named<QLabel>(this, "lblActiveSkin");
  cmbActiveSkin_ = Named<QComboBox>(this, "cmbActiveSkin");
  lblDesktop_ = Named<QLabel>(this, "lblDesktop");
  cmbDesktop_ = Named<QComboBox>(this, "cmbDesktop");
  lblDefaultColor_ = Named<QLabel>(this, "lblDefaultColor");
  shpDefaultColor_ = Named<TColorSquare>(this, "shpDefaultColor");
  g1->addWidget(lblSkin_, 0, 0);
  // The combo boxes span columns 1 to 3 and only column 3 stretches, so the color square alone in
  // column 1 keeps its own size.
  g1->addWidget(cmbActiveSkin_, 0, 1, 1, 3);
  g1->addWidget(lblDesktop_, 1, 0);
  g1->addWidget(cmbDesktop_, 1, 1, 1, 3);
  g1->addWidget(lblDefaultColor_, 2, 0);
  g1->addWidget(shpDefaultColor_, 2, 1);
  g1->setColumnStretch(3, 1);
  page->addLayout(g1);

  hdrBehaviour_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrBehaviour"));
  page->addWidget(hdrBehaviour_);
  auto* g2 = new QGridLayout;
  g2->setContentsMargins(12, 0, 6, 0);
  cbxStickDesktop_ = Named<QCheckBox>(this, "cbxStickDesktop");
  lblZone_ = Named<QLabel>(this, "lblScreenBorder");
  edtScreenBorder_ = Named<QSpinBox>(this, "edtScreenBorder");
  // The attraction zone is in pixels, 0 to 200. LoadSettings shows 6 here when attraction is off.
  edtScreenBorder_->setRange(0, 200);
  lblPixel_ = Named<QLabel>(this, "lblPixel");
  cbxFormFocusOnMouseMove_ = Named<QCheckBox>(this, "cbxFormFocusOnMouseMove");
  cbxAdaptFormToDesktop_ = Named<QCheckBox>(this, "cbxAdaptFormToDesktop");
  g2->addWidget(cbxStickDesktop_, 0, 0);
  auto* zone = new QHBoxLayout;
  zone->addWidget(lblZone_);
  zone->addWidget(edtScreenBorder_);
  zone->addWidget(lblPixel_);
  zone->addStretch(1);
  g2->addLayout(zone, 0, 1);
  g2->addWidget(cbxFormFocusOnMouseMove_, 1, 0, 1, 2);
  g2->addWidget(cbxAdaptFormToDesktop_, 2, 0, 1, 2);
  g2->setColumnStretch(1, 1);
  page->addLayout(g2);

  hdrDesktop_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrDesktop"));
  page->addWidget(hdrDesktop_);
  auto* g3 = new QGridLayout;
  g3->setContentsMargins(12, 0, 6, 0);
  cbxAutoHidePanels_ = Named<QCheckBox>(this, "cbxAutoHidePanels");
  edtAutoHideDelay_ = Named<QSpinBox>(this, "edtAutoHideDelay");
  // The delay is in milliseconds, 0 to 60000, stepping by 100.
  edtAutoHideDelay_->setRange(0, 60000);
  edtAutoHideDelay_->setSingleStep(100);
  lblMs_ = Named<QLabel>(this, "lblMs");
  auto* hide = new QHBoxLayout;
  hide->addWidget(cbxAutoHidePanels_);
  hide->addWidget(edtAutoHideDelay_);
  hide->addWidget(lblMs_);
  hide->addStretch(1);
  g3->addLayout(hide, 0, 0, 1, 4);
  lblImage_ = Named<QLabel>(this, "lblImgBg");
  edtImgBg_ = Named<QLineEdit>(this, "edtImgBg");
  btnImgBg_ = Named<QPushButton>(this, "btnImgBg");
  btnImgBg_->setFixedWidth(32);
  g3->addWidget(lblImage_, 1, 0);
  g3->addWidget(edtImgBg_, 1, 1, 1, 2);
  g3->addWidget(btnImgBg_, 1, 3);
  cbxStretch_ = Named<QCheckBox>(this, "cbxStretch");
  cbxProp_ = Named<QCheckBox>(this, "cbxProp");
  auto* stretch = new QHBoxLayout;
  stretch->addWidget(cbxStretch_);
  stretch->addWidget(cbxProp_);
  stretch->addStretch(1);
  g3->addLayout(stretch, 2, 1, 1, 3);
  lblBgColor_ = Named<QLabel>(this, "lblBgColor");
  shpBgColor_ = Named<TColorSquare>(this, "shpBgColor");
  g3->addWidget(lblBgColor_, 3, 0);
  g3->addWidget(shpBgColor_, 3, 1);
  cbxEnableAlphaBlending_ = Named<QCheckBox>(this, "cbxEnableAlphaBlending");
  g3->addWidget(cbxEnableAlphaBlending_, 4, 0, 1, 4);
  g3->setColumnStretch(2, 1);
  page->addLayout(g3);

  hdrLanguage_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrLanguage"));
  page->addWidget(hdrLanguage_);
  auto* g4 = new QGridLayout;
  g4->setContentsMargins(12, 0, 6, 0);
  rbtLangDefault_ = Named<QRadioButton>(this, "rbtLangDefault");
  rbtLangCust_ = Named<QRadioButton>(this, "rbtLangCust");
  cmbLang_ = Named<QComboBox>(this, "cmbLang");
  // The button group makes the two language radio buttons exclusive. It is parented to the page,
  // so it is deleted with it.
  auto* langs = new QButtonGroup(this);
  langs->addButton(rbtLangDefault_);
  langs->addButton(rbtLangCust_);
  g4->addWidget(rbtLangDefault_, 0, 0);
  g4->addWidget(rbtLangCust_, 1, 0);
  g4->addWidget(cmbLang_, 1, 1);
  g4->setColumnStretch(2, 1);
  page->addLayout(g4);
  page->addStretch(1);

  // Both toggles only re-run UpdateEnabling, so the dependent fields follow the check boxes as
  // they change.
  connect(cbxStickDesktop_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  connect(cbxAutoHidePanels_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  connect(btnImgBg_, &QPushButton::clicked, this, [this] { ChooseBackgroundImage(); });
  // Any mouse button opens the chooser. SetColor runs only when the context has a ChooseColor
  // callback and it returns true.
  connect(shpBgColor_, &TColorSquare::Released, this, [this](Qt::MouseButton) {
    uint32_t color = shpBgColor_->Color();
    if (Context().ChooseColor && Context().ChooseColor(color)) shpBgColor_->SetColor(color);
  });
  connect(shpDefaultColor_, &TColorSquare::Released, this, [this](Qt::MouseButton button) {
    // A right click resets the default color to kDefaultWindowColor without a dialog. Buttons
    // other than left and right do nothing.
    if (button == Qt::RightButton) {
      shpDefaultColor_->SetColor(kDefaultWindowColor);
      return;
    }
    if (button != Qt::LeftButton) return;
    uint32_t color = shpDefaultColor_->Color();
    if (Context().ChooseColor && Context().ChooseColor(color)) shpDefaultColor_->SetColor(color);
  });
  // Runs last, once every widget it labels exists.
  Retranslate();
}

void TfraZoConfigPlayer::Retranslate() {
  // The three leading spaces indent the heading text inside its label.
  hdrWindows_->setText(TrQ("   Apparence des fenêtres"));
  hdrBehaviour_->setText(TrQ("   Comportement des fenetres"));
  hdrDesktop_->setText(TrQ("   Apparence du Bureau"));
  hdrLanguage_->setText(TrQ("   Langue"));
  lblSkin_->setText(TrQ("Skin"));
  cmbActiveSkin_->setToolTip(
      TrQ("Skin à charger au démarrage (si la disposition ne définit pas de skin)"));
  lblDesktop_->setText(TrQ("Disposition"));
  cmbDesktop_->setToolTip(TrQ("Disposition des fenetres à charger au démarrage"));
  cbxStickDesktop_->setText(TrQ("Attraction des bords"));
  lblZone_->setText(TrQ("zone d'attraction"));
  lblPixel_->setText(TrQ("pixel"));
  cbxFormFocusOnMouseMove_->setText(TrQ("Activer les fenetre au passage de la souris"));
  cbxAdaptFormToDesktop_->setText(
      TrQ("Position et taille des fenêtres proportionnelles au bureau"));
  cbxAutoHidePanels_->setText(TrQ("Masquer automatiquement les panneaux"));
  lblMs_->setText(TrQ("ms"));
  lblImage_->setText(TrQ("image"));
  btnImgBg_->setText(QStringLiteral("..."));
  cbxStretch_->setText(TrQ("Etirer"));
  cbxProp_->setText(TrQ("Même ratio"));
  lblBgColor_->setText(TrQ("Couleur de fond"));
  cbxEnableAlphaBlending_->setText(TrQ("Activer la transparence du bureau"));
  lblDefaultColor_->setText(TrQ("Couleur par défaut"));
  shpDefaultColor_->setToolTip(TrQ("Couleur des fenêtres (si aucun skin)"));
  rbtLangDefault_->setText(TrQ("Langue du système"));
  rbtLangCust_->setText(TrQ("Langue prédéfinie"));
  // Only the last entry of each list is relabelled, because FillWithNone always puts the none
  // entry last. A language change thus needs no refill, and an empty list (count 0) is skipped.
  const int last = cmbDesktop_->count() - 1;
  if (last >= 0) cmbDesktop_->setItemText(last, TrQ(kNone));
  const int lastSkin = cmbActiveSkin_->count() - 1;
  if (lastSkin >= 0) cmbActiveSkin_->setItemText(lastSkin, TrQ(kNone));
}

// With attraction off, the zone spinner and its labels are disabled. With auto-hide off, the delay
// and its unit are hidden rather than disabled.
void TfraZoConfigPlayer::UpdateEnabling() {
  edtScreenBorder_->setEnabled(cbxStickDesktop_->isChecked());
  lblZone_->setEnabled(cbxStickDesktop_->isChecked());
  lblPixel_->setEnabled(cbxStickDesktop_->isChecked());
  edtAutoHideDelay_->setVisible(cbxAutoHidePanels_->isChecked());
  lblMs_->setVisible(cbxAutoHidePanels_->isChecked());
}

namespace {

// Refills the box with the names plus a trailing none entry, then selects current. An empty or
// unlisted current selects the none entry; for example, names {a, b} and current "c" give three
// items with index 2 selected.
void FillWithNone(QComboBox* box, const std::vector<std::string>& names,
                  const std::string& current) {
  box->clear();
  for (const auto& name : names) box->addItem(QString::fromStdString(name));
  box->addItem(TrQ(TfraZoConfigPlayer::kNone));
  int index = box->count() - 1;
  if (!current.empty()) {
    // With duplicate names, the first match is selected.
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == current) {
        index = static_cast<int>(i);
        break;
      }
  }
  box->setCurrentIndex(index);
}

// The list's text, or empty with its last entry ("< Aucun >") selected.
std::string TextOrNone(const QComboBox* box) {
  // No selection (index -1) and the none entry both read as an empty string.
  if (box->currentIndex() < 0 || box->currentIndex() == box->count() - 1) return {};
  return box->currentText().toStdString();
}

}  // namespace

void TfraZoConfigPlayer::LoadSettings() {
  TZoConfig& config = *Context().Config;
  const TConfigPlayer& player = config.Player();
  const TConfigSkin& skin = config.Skin();
  // The background image chooser opens in this folder from the skin's box editor settings.
  pictureFolder_ = skin.BoxEditor.DirFillBmp;

  // A ScreenBorderStick of -1 means attraction is off. The spinner then shows 6 as a starting
  // value while it is disabled.
  const bool stick = player.ScreenBorderStick != -1;
  cbxStickDesktop_->setChecked(stick);
  edtScreenBorder_->setValue(stick ? player.ScreenBorderStick : 6);

  cbxFormFocusOnMouseMove_->setChecked(player.FormFocusOnMouseMove);
  cbxAdaptFormToDesktop_->setChecked(player.AdaptFormToDesktop);
  cbxAutoHidePanels_->setChecked(player.AutoHidePanels);
  edtAutoHideDelay_->setValue(player.AutoHidePanelsDelay);

  // The layout a start loads: the stored one while it exists, else the
  // first one (nothing is stored before a layout is chosen here).
  const std::vector<std::string> layouts =
      Context().ListLayouts ? Context().ListLayouts() : std::vector<std::string>{};
  // storedDesktop_ keeps the raw stored value and shownDesktop_ the list's entry for it, which
  // SaveSettings compares. Stored "old" with layouts {a, b} shows "a". With no layouts the shown
  // value is empty and the none entry is selected.
  storedDesktop_ = player.DefaultDesktop;
  shownDesktop_ = storedDesktop_;
  if (std::find(layouts.begin(), layouts.end(), shownDesktop_) == layouts.end())
    shownDesktop_ = layouts.empty() ? std::string() : layouts.front();
  FillWithNone(cmbDesktop_, layouts, shownDesktop_);
  std::vector<std::string> skins;
  config.ListSkinForms(&skins);
  // Skin lists hold bare names, so stem() drops both the directory and the extension. For example,
  // "skins/Blue.skn" matches the entry "Blue". SaveSettings adds ".skn" back.
  const std::string skinName = player.DefaultSkinFile.empty()
                                   ? std::string()
                                   : std::filesystem::path(player.DefaultSkinFile).stem().string();
  FillWithNone(cmbActiveSkin_, skins, skinName);

  edtImgBg_->setText(QString::fromStdString(player.BackgroundImage));
  cbxStretch_->setChecked(player.BgImgStretched);
  cbxProp_->setChecked(player.BgImgProportionnal);
  shpBgColor_->SetColor(player.BackgroundColor);
  cbxEnableAlphaBlending_->setChecked(player.EnableAlphaBlending);
  shpDefaultColor_->SetColor(skin.FormEditor.DefaultColor);

  const std::vector<std::string> languages =
      Context().ListLanguages ? Context().ListLanguages() : std::vector<std::string>{};
  cmbLang_->clear();
  for (const auto& language : languages) cmbLang_->addItem(QString::fromStdString(language));
  // With no languages, the custom choice and its list are disabled, and the branch below checks
  // the system language.
  const bool any = !languages.empty();
  rbtLangCust_->setEnabled(any);
  cmbLang_->setEnabled(any);
  // Preselects the current language, or the first one. A stored language found below overrides
  // this.
  if (any) {
    const std::string current = Context().CurrentLanguage ? Context().CurrentLanguage() : "";
    const auto it = std::find(languages.begin(), languages.end(), current);
    cmbLang_->setCurrentIndex(it == languages.end() ? 0 : static_cast<int>(it - languages.begin()));
  }
  const auto stored = std::find(languages.begin(), languages.end(), player.PlayerLangage);
  // A stored language that is no longer listed falls back to the system language choice, and the
  // next save stores it as empty.
  if (!player.PlayerLangage.empty() && stored != languages.end()) {
    cmbLang_->setCurrentIndex(static_cast<int>(stored - languages.begin()));
    rbtLangCust_->setChecked(true);
  } else {
    rbtLangDefault_->setChecked(true);
  }
  // setChecked emits toggled only when the state changes, so the enabling is applied here
  // explicitly.
  UpdateEnabling();
}

void TfraZoConfigPlayer::SaveSettings() {
  TZoConfig& config = *Context().Config;
  TConfigPlayer& player = config.Player();
  TConfigSkin& skin = config.Skin();
  // The layout shown for the stored setting, left as it was, keeps it.
  const std::string desktop = TextOrNone(cmbDesktop_);
  // With stored "old" shown as "a", leaving "a" selected writes "old" back unchanged. Picking "b"
  // writes "b", and picking the none entry writes an empty string.
  player.DefaultDesktop = desktop == shownDesktop_ ? storedDesktop_ : desktop;
  const std::string skinName = TextOrNone(cmbActiveSkin_);
  // The none entry stores an empty file name. Any other choice stores the name plus ".skn", so a
  // directory in the loaded value is not kept.
  player.DefaultSkinFile = skinName.empty() ? std::string() : skinName + ".skn";
  // When attraction is off, -1 is stored and the spinner value is dropped.
  player.ScreenBorderStick = cbxStickDesktop_->isChecked() ? edtScreenBorder_->value() : -1;
  player.FormFocusOnMouseMove = cbxFormFocusOnMouseMove_->isChecked();
  player.AdaptFormToDesktop = cbxAdaptFormToDesktop_->isChecked();
  player.AutoHidePanels = cbxAutoHidePanels_->isChecked();
  player.AutoHidePanelsDelay = edtAutoHideDelay_->value();
  player.BackgroundImage = edtImgBg_->text().toStdString();
  player.BgImgStretched = cbxStretch_->isChecked();
  player.BgImgProportionnal = cbxProp_->isChecked();
  player.BackgroundColor = shpBgColor_->Color();
  player.EnableAlphaBlending = cbxEnableAlphaBlending_->isChecked();
  skin.FormEditor.DefaultColor = shpDefaultColor_->Color();
  // The system language choice is stored as an empty string.
  player.PlayerLangage =
      rbtLangDefault_->isChecked() ? std::string() : cmbLang_->currentText().toStdString();
  // The skin section is saved before the player section. The player section is then read back from
  // what was just written.
  config.SaveSkinConfig();
  config.SavePlayerConfig();
  config.LoadPlayerConfig();
}

void TfraZoConfigPlayer::ChooseBackgroundImage() {
  // Without a ChooseFile callback the button does nothing.
  if (!Context().ChooseFile) return;
  // The filter alternates labels and pattern lists, separated by "|". The dialog starts in the
  // folder taken from LoadSettings, and an empty result leaves the field unchanged.
  const std::string file = Context().ChooseFile(
      "Tous|*.bmp;*.jpg;*.tga|Windows bitmap|*.bmp|Jpeg image|*.jpg|Targa image|*.tga",
      pictureFolder_);
  if (!file.empty()) edtImgBg_->setText(QString::fromStdString(file));
}

}  // namespace zova
