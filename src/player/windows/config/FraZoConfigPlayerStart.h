#pragma once

#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigFrameRegList.h"

class QCheckBox;
class QLabel;

namespace zova {

// "Arret/Démarrage" (section "Player2"): what a start loads and shows, what
// quitting asks and does, starting with the desktop session (the autostart
// entry) and the check for a new version.
class TfraZoConfigPlayerStart : public TZoConfigFrame {
  Q_OBJECT

 public:
  static const TZoConfigFrameClass& Class();

  TfraZoConfigPlayerStart(QWidget* owner, TConfigPageContext& context);

  void LoadSettings() override;
  void SaveSettings() override;
  void Retranslate() override;

 private:
  QLabel* hdrStart_;
  QLabel* hdrStop_;
  QCheckBox* cbxAutoLoadLastPls_;
  QCheckBox* cbxPlayLastPls_;
  QCheckBox* cbxConfirmExit_;
  QCheckBox* cbxShowSplashScreen_;
  QCheckBox* cbxKeepApplActiveOnExit_;
  QCheckBox* cbxAutoStart_;
  QCheckBox* cbxAutocheckNewVersion_;
};

}  // namespace zova
