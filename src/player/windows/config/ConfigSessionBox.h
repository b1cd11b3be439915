#pragma once

#include <QGroupBox>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zova {

// The " Session " box of the engine configuration pages: the player's own
// user ("Player (Defaut)") or another user of the file after a login
// ("Utilisateur (login)"), with the login fields and buttons.
class TConfigSessionBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit TConfigSessionBox(QWidget* parent);

  bool LoginMode() const;
  std::string UserName() const;
  std::string Password() const;
  // Login fields follow the mode; the buttons as given (both off in the
  // player's mode).
  void SetButtons(bool login, bool logout);
  void Retranslate();

  QRadioButton* PlayerButton() const { return rbtPlayer_; }
  QRadioButton* LoginButton() const { return rbtLogin_; }
  QLineEdit* UserField() const { return edUser_; }
  QLineEdit* PasswordField() const { return edPwd_; }

 signals:
  void ModeChanged();
  void LoginClicked();
  void LogoutClicked();

 private:
  QRadioButton* rbtPlayer_;
  QRadioButton* rbtLogin_;
  QLabel* lblUser_;
  QLineEdit* edUser_;
  QLabel* lblPwd_;
  QLineEdit* edPwd_;
  QPushButton* btnLogin_;
  QPushButton* btnLogout_;
};

}  // namespace zova
