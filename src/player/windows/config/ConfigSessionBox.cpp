/*
 * Builds the " Session " group box. Two radio buttons choose between the player's own user and a
 * user who logs in; beside them are the name and password fields and the Login and Logout buttons.
 * The box keeps no session state: it re-emits its controls' signals. The owning page decides which
 * controls are usable through SetButtons, and must call it again after each ModeChanged, because
 * the box does not react to its own toggle.
 */
#include "player/windows/config/ConfigSessionBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "player/windows/config/ConfigWidgets.h"

namespace zova {

using config_widgets::Named;
using config_widgets::TrQ;

TConfigSessionBox::TConfigSessionBox(QWidget* parent) : QGroupBox(parent) {
  setObjectName(QStringLiteral("GBSession"));
  // Column 0 holds the radio buttons, 1 the labels, 2 the fields (the only column that stretches)
  // and 3 the buttons. Row 0 holds the user name and Login, row 1 the password and Logout.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 6, 8, 6);
  rbtPlayer_ = Named<QRadioButton>(this, "RBSessionPlayer");
  rbtLogin_ = Named<QRadioButton>(this, "RBSessionLogin");
  lblUser_ = Named<QLabel>(this, "LblUser");
  edUser_ = Named<QLineEdit>(this, "EdUser");
  lblPwd_ = Named<QLabel>(this, "LblPwd");
  edPwd_ = Named<QLineEdit>(this, "EdPwd");
  // Typing is masked, but Password() still returns the plain text.
  edPwd_->setEchoMode(QLineEdit::Password);
  btnLogin_ = Named<QPushButton>(this, "BtnLogin");
  btnLogout_ = Named<QPushButton>(this, "BtnLogout");
  grid->addWidget(rbtPlayer_, 0, 0);
  grid->addWidget(rbtLogin_, 1, 0);
  grid->addWidget(lblUser_, 0, 1);
  grid->addWidget(edUser_, 0, 2);
  grid->addWidget(btnLogin_, 0, 3);
  grid->addWidget(lblPwd_, 1, 1);
  grid->addWidget(edPwd_, 1, 2);
  grid->addWidget(btnLogout_, 1, 3);
  grid->setColumnStretch(2, 1);
  // The player button is checked before the signals are connected, so construction emits no
  // ModeChanged.
  rbtPlayer_->setChecked(true);
  // Only the login button's toggle is watched. The two radio buttons share a parent and so exclude
  // each other, which means each mode switch toggles this button once and emits exactly one
  // ModeChanged.
  connect(rbtLogin_, &QRadioButton::toggled, this, [this] { emit ModeChanged(); });
  connect(btnLogin_, &QPushButton::clicked, this, [this] { emit LoginClicked(); });
  connect(btnLogout_, &QPushButton::clicked, this, [this] { emit LogoutClicked(); });
  Retranslate();
  // The box starts in the player's mode, so this disables both fields and both buttons.
  SetButtons(false, false);
}

bool TConfigSessionBox::LoginMode() const {
  return rbtLogin_->isChecked();
}

std::string TConfigSessionBox::UserName() const {
  return edUser_->text().toStdString();
}

std::string TConfigSessionBox::Password() const {
  return edPwd_->text().toStdString();
}

void TConfigSessionBox::SetButtons(bool login, bool logout) {
  // In the player's mode the fields and both buttons are disabled whatever is passed. In login
  // mode the fields are enabled and each button follows its own flag.
  const bool mode = LoginMode();
  for (QWidget* w : {static_cast<QWidget*>(lblUser_), static_cast<QWidget*>(edUser_),
                     static_cast<QWidget*>(lblPwd_), static_cast<QWidget*>(edPwd_)})
    w->setEnabled(mode);
  btnLogin_->setEnabled(mode && login);
  btnLogout_->setEnabled(mode && logout);
}

void TConfigSessionBox::Retranslate() {
  setTitle(TrQ(" Session "));
  rbtPlayer_->setText(TrQ("Player (Defaut)"));
  rbtLogin_->setText(TrQ("Utilisateur (login)"));
  lblUser_->setText(TrQ("Utilisateur : "));
  lblPwd_->setText(TrQ("Mot de passe : "));
  btnLogin_->setText(TrQ("Login"));
  btnLogout_->setText(TrQ("Logout"));
}

}  // namespace zova
