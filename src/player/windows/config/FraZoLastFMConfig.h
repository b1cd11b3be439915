#pragma once

#include <memory>

#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigFrameRegList.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zova {

class TColorSquare;
class TConfigSessionBox;
class zoLastFM;
class zoUser;

// "LastFM" (section "LastFM"): the Last.fm account of a user of the engine
// configuration file. "Test" logs in to the service with the typed account
// and only a successful login stores it; saving the page writes the file at
// once. The password is never shown in clear.
class TFraZoLastFMConfig : public TZoConfigFrame {
  Q_OBJECT

 public:
  static const TZoConfigFrameClass& Class();
  static constexpr uint32_t kGreen = 65280;
  static constexpr uint32_t kRed = 255;
  static constexpr const char* kJoinUrl = "https://www.last.fm/join";

  TFraZoLastFMConfig(QWidget* owner, TConfigPageContext& context);
  ~TFraZoLastFMConfig() override;

  void LoadSettings() override;
  void SaveSettings() override;
  void Retranslate() override;

  void Login();
  void Logout();
  // "Test": true when the service accepted the typed account.
  bool Test();

  zoUser* User() const { return user_.get(); }
  zoLastFM* Account() const { return account_.get(); }
  uint32_t IndicatorColor() const;

 private:
  void ApplySession();
  void ApplyEnabling();
  void DropRecords();
  void MakeAccount();
  void ShowAccount();

  std::unique_ptr<zoUser> user_;
  std::unique_ptr<zoLastFM> account_;
  bool loggedIn_ = false;
  bool accountTested_ = false;  // a successful test changed the account
  bool sessionLoginMode_ = false;

  TConfigSessionBox* session_;
  QLabel* hdrConnector_;
  QLabel* hdrLogin_;
  QLabel* lblUser_;
  QLineEdit* edLFMUser_;
  QLabel* lblPwd_;
  QLineEdit* edLFMPwd_;
  QPushButton* btnTest_;
  TColorSquare* shLFM_;
  QLabel* lblNotice_;
  QPushButton* btnLastFmJoin_;
};

}  // namespace zova
