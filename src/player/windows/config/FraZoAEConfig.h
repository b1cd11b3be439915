#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigFrameRegList.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace zova {

class TAEDll;
class TConfigSessionBox;
class zoAudioGroup;
class zoBassDriver;
class zoFModDriver;
class zoUser;

// "Moteur audio" (section "AudioEngine"): a user's audio groups in the
// engine configuration file (the player's own user, or another one after a
// login): active, mute, volume, output family, device, mixing rate and the
// family's options. Saving the page writes the file at once; the engine
// reads it when a session opens or a group starts.
class TFraZoAEConfig : public TZoConfigFrame {
  Q_OBJECT

 public:
  static const TZoConfigFrameClass& Class();
  static constexpr const char* kPlayerUser = "player";
  // The tracker module flags of the three BASS lists.
  static constexpr int kRampNormal = 0x200, kRampSensitive = 0x400;
  static constexpr int kReadFt2 = 0x2000, kReadProtracker = 0x4000;
  static constexpr int kSurroundXmp1 = 0x800, kSurroundXmp2 = 0x1000;

  TFraZoAEConfig(QWidget* owner, TConfigPageContext& context);
  ~TFraZoAEConfig() override;

  void LoadSettings() override;
  void SaveSettings() override;
  void Retranslate() override;

  // The list choices of a ModOption value (0 first choice, 1, 2), and the
  // value of three choices (other bits of `previous` kept).
  static void DecodeModOption(int value, int& ramp, int& read, int& surround);
  static int EncodeModOption(int ramp, int read, int surround, int previous);

  // The buttons' actions.
  void Login();
  void Logout();
  void AddAudioGroup();

  // The records on screen (none when absent), for tests.
  zoUser* User() const { return user_.get(); }
  zoAudioGroup* Group() const { return group_.get(); }
  zoBassDriver* BassDriver() const { return bass_.get(); }
  zoFModDriver* FModDriver() const { return fmod_.get(); }

 private:
  void ProbeDrivers();
  void ApplySession();
  void ApplyEnabling();
  void DropUser();
  void FillGroups(const std::string& select = {});
  void ShowGroup(const std::string& name);
  void MakeDriverRecords();
  TAEDll* SelectedProbe() const;
  // Saves the records on screen; true when one of them had changes.
  bool SaveRecords();
  void OnModOptionChanged();

  std::vector<std::unique_ptr<TAEDll>> probes_;
  std::unique_ptr<zoUser> user_;
  bool userFromLogin_ = false;
  std::unique_ptr<zoAudioGroup> group_;
  std::unique_ptr<zoBassDriver> bass_;
  std::unique_ptr<zoFModDriver> fmod_;
  bool showing_ = false;

  TConfigSessionBox* session_;
  bool sessionLoginMode_ = false;  // the mode the user record was made for
  QLabel* lblGroups_;
  QComboBox* cbAGLst_;
  QPushButton* btnCreateAG_;
  QPushButton* btnAGDel_;
  QGroupBox* gbAudioGroup_;
  QCheckBox* cbAGActive_;
  QCheckBox* cbAGMute_;
  QLabel* lblVol_;
  QSlider* tbVol_;
  QLabel* lblVolValue_;
  QLabel* lblDrv_;
  QComboBox* cbAudioDrv_;
  QLabel* lblHw_;
  QComboBox* cbHwIntfLst_;
  QLabel* lblMix_;
  QComboBox* cbMixFreq_;
  QGroupBox* bassPanel_;
  QCheckBox* cbPBassIHR_;
  QLabel* lblRamp_;
  QComboBox* cbPBassTRamp_;
  QLabel* lblRead_;
  QComboBox* cbPBassTRead_;
  QLabel* lblSrnd_;
  QComboBox* cbPBassSrnd_;
  QGroupBox* fmodPanel_;
  QCheckBox* cbPFModIHR_;
};

}  // namespace zova
