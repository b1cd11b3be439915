#pragma once

#include <string>

#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigFrameRegList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zova {

class TColorSquare;

// "Apparence" (section "Player"): the skin and layout loaded at start, how
// the windows stick, take the focus and follow the desktop's size, the
// desktop window's panels, background and translucency, the windows'
// colour without a skin, and the language.
class TfraZoConfigPlayer : public TZoConfigFrame {
  Q_OBJECT

 public:
  static const TZoConfigFrameClass& Class();
  // The last entry of the skin and layout lists.
  static constexpr const char* kNone = "< Aucun >";
  // What a right click on "Couleur par défaut" gives back.
  static constexpr uint32_t kDefaultWindowColor = 9291719;

  TfraZoConfigPlayer(QWidget* owner, TConfigPageContext& context);

  void LoadSettings() override;
  void SaveSettings() override;
  void Retranslate() override;

 private:
  void ChooseBackgroundImage();
  void UpdateEnabling();

  QLabel* hdrWindows_;
  QLabel* hdrBehaviour_;
  QLabel* hdrDesktop_;
  QLabel* hdrLanguage_;
  QLabel* lblSkin_;
  QLabel* lblDesktop_;
  QComboBox* cmbActiveSkin_;
  QComboBox* cmbDesktop_;
  QCheckBox* cbxStickDesktop_;
  QLabel* lblZone_;
  QSpinBox* edtScreenBorder_;
  QLabel* lblPixel_;
  QCheckBox* cbxFormFocusOnMouseMove_;
  QCheckBox* cbxAdaptFormToDesktop_;
  QCheckBox* cbxAutoHidePanels_;
  QSpinBox* edtAutoHideDelay_;
  QLabel* lblMs_;
  QLabel* lblImage_;
  QLineEdit* edtImgBg_;
  QPushButton* btnImgBg_;
  QCheckBox* cbxStretch_;
  QCheckBox* cbxProp_;
  QLabel* lblBgColor_;
  TColorSquare* shpBgColor_;
  QCheckBox* cbxEnableAlphaBlending_;
  QLabel* lblDefaultColor_;
  TColorSquare* shpDefaultColor_;
  QRadioButton* rbtLangDefault_;
  QRadioButton* rbtLangCust_;
  QComboBox* cmbLang_;
  std::string pictureFolder_;
  // "DefaultDesktop" as stored, and the layout the list showed for it.
  std::string storedDesktop_, shownDesktop_;
};

}  // namespace zova
