/*
 * Edits the Last.fm account stored under the element "/zoLastFM" of a user's file. The session box
 * decides which user: outside login mode the player's configuration user is opened, and in login
 * mode a user is logged in with a name and password. Either way, MakeAccount loads the account
 * record from that user's path and shows it. Test sends the typed login to the service and copies
 * it into the record only on success, and SaveSettings writes the record only after such a test.
 * Changing the session mode, logging in or logging out drops both records, and ApplyEnabling greys
 * out the account fields while there is no record.
 */
#include "player/windows/config/FraZoLastFMConfig.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/SystemColors.h"
#include "common/UserAsker.h"
#include "engine/config/zoLastFM.h"
#include "engine/config/zoUser.h"
#include "net/AECLastFM.h"
#include "player/windows/config/ColorSquare.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigSessionBox.h"
#include "player/windows/config/ConfigUserRecords.h"
#include "player/windows/config/ConfigWidgets.h"

namespace zova {

using config_widgets::Named;
using config_widgets::TrQ;

namespace {

// The element the configuration file holds the account in.
constexpr const char* kAccountElement = "/zoLastFM";
// The system colour of inactive caption texts.
constexpr uint32_t kInactiveCaptionText = 0xFF000013;

}  // namespace

const TZoConfigFrameClass& TFraZoLastFMConfig::Class() {
  static const TZoConfigFrameClass kClass{
      "TFraZoLastFMConfig", [](QWidget* owner, TConfigPageContext& context) -> TZoConfigFrame* {
        return new TFraZoLastFMConfig(owner, context);
      }};
  return kClass;
}

TFraZoLastFMConfig::TFraZoLastFMConfig(QWidget* owner, TConfigPageContext& context)
    : TZoConfigFrame(owner, context) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(6);
  session_ = new TConfigSessionBox(this);
  page->addWidget(session_);
  hdrConnector_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrConnector"));
  page->addWidget(hdrConnector_);
  hdrLogin_ = Named<QLabel>(this, "lblHdrLastFmLogin");
  hdrLogin_->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding-left: 12px; }"));
  page->addWidget(hdrLogin_);
  auto* grid = new QGridLayout;
  grid->setContentsMargins(24, 0, 6, 0);
  lblUser_ = Named<QLabel>(this, "lblLFMUser");
  edLFMUser_ = Named<QLineEdit>(this, "EdLFMUser");
  lblPwd_ = Named<QLabel>(this, "lblLFMPwd");
  edLFMPwd_ = Named<QLineEdit>(this, "EdLFMPwd");
  edLFMPwd_->setEchoMode(QLineEdit::Password);
  btnTest_ = Named<QPushButton>(this, "BtnTest");
  shLFM_ = Named<TColorSquare>(this, "ShLFM");
  grid->addWidget(lblUser_, 0, 0);
  grid->addWidget(edLFMUser_, 0, 1);
  grid->addWidget(lblPwd_, 1, 0);
  grid->addWidget(edLFMPwd_, 1, 1);
  auto* test = new QHBoxLayout;
  test->addWidget(btnTest_);
  test->addWidget(shLFM_);
  test->addStretch(1);
  grid->addLayout(test, 2, 1);
  grid->setColumnStretch(1, 1);
  page->addLayout(grid);
  lblNotice_ = Named<QLabel>(this, "lblNotice");
  lblNotice_->setWordWrap(true);
  lblNotice_->setContentsMargins(24, 4, 6, 4);
  lblNotice_->setStyleSheet(QStringLiteral("QLabel { color: #8a2d12; }"));
  page->addWidget(lblNotice_);
  btnLastFmJoin_ = Named<QPushButton>(this, "BtnLastFmJoin");
  auto* join = new QHBoxLayout;
  join->setContentsMargins(24, 0, 6, 0);
  join->addWidget(btnLastFmJoin_);
  join->addStretch(1);
  page->addLayout(join);
  page->addStretch(1);
  edLFMUser_->setText(QStringLiteral("user"));
  shLFM_->SetColor(kInactiveCaptionText);

  // A mode change first drops or opens the records, then updates the enabling, which depends on
  // them.
  connect(session_, &TConfigSessionBox::ModeChanged, this, [this] {
    ApplySession();
    ApplyEnabling();
  });
  connect(session_, &TConfigSessionBox::LoginClicked, this, [this] { Login(); });
  connect(session_, &TConfigSessionBox::LogoutClicked, this, [this] { Logout(); });
  connect(btnTest_, &QPushButton::clicked, this, [this] { Test(); });
  connect(btnLastFmJoin_, &QPushButton::clicked, this, [this] {
    // Does nothing when the context gives no way to open a link.
    if (Context().OpenUrl) Context().OpenUrl(kJoinUrl);
  });
  Retranslate();
  // Runs the mode-change steps once, so a page opened outside login mode shows the player user's
  // account at once.
  ApplySession();
  ApplyEnabling();
}

TFraZoLastFMConfig::~TFraZoLastFMConfig() = default;

void TFraZoLastFMConfig::Retranslate() {
  session_->Retranslate();
  hdrConnector_->setText(TrQ("   Connecteur LastFm"));
  hdrLogin_->setText(TrQ("Last FM login"));
  lblUser_->setText(TrQ("Utilisateur :"));
  lblPwd_->setText(TrQ("Mot de passe :"));
  btnTest_->setText(TrQ("Test"));
  lblNotice_->setText(TrQ(
      "Attention les modifications seront enregistrées que si le test est valide (carré temoin en "
      "vert)"));
  btnLastFmJoin_->setText(TrQ("Ouvrir un compte LastFm >>>"));
}

uint32_t TFraZoLastFMConfig::IndicatorColor() const {
  return shLFM_->Color();
}

void TFraZoLastFMConfig::DropRecords() {
  // Also clears the test flag, so a test result never outlives the account it was made on.
  account_.reset();
  user_.reset();
  loggedIn_ = false;
  accountTested_ = false;
}

void TFraZoLastFMConfig::MakeAccount() {
  // The account's path is the user's path followed by the element name, so user_ must be set
  // before the call.
  account_ = std::make_unique<zoLastFM>(user_->GetPath() + kAccountElement);
  // A file without the element gives the record's defaults.
  if (account_->Exists()) account_->Load();
  ShowAccount();
}

void TFraZoLastFMConfig::ShowAccount() {
  if (!account_) return;
  edLFMUser_->setText(QString::fromStdString(account_->GetLogin()));
  edLFMPwd_->setText(QString::fromStdString(account_->GetPwd()));
}

void TFraZoLastFMConfig::ApplySession() {
  const bool loginMode = session_->LoginMode();
  // Records made in the other mode are dropped; an unchanged mode keeps them.
  if (loginMode != sessionLoginMode_) DropRecords();
  sessionLoginMode_ = loginMode;
  // Login mode waits for Login. Outside it, the player user is opened only while none is held.
  if (user_ || loginMode) return;
  if (OpenPlayerConfigUser(user_, Context().Asker)) MakeAccount();
}

void TFraZoLastFMConfig::ApplyEnabling() {
  // The first flag is set while no user is open, the second while one is.
  session_->SetButtons(!user_, user_ != nullptr);
  const bool account = account_ != nullptr;
  for (QWidget* w : {static_cast<QWidget*>(lblUser_), static_cast<QWidget*>(edLFMUser_),
                     static_cast<QWidget*>(lblPwd_), static_cast<QWidget*>(edLFMPwd_),
                     static_cast<QWidget*>(btnTest_)})
    w->setEnabled(account);
}

void TFraZoLastFMConfig::Login() {
  DropRecords();
  // Records of any earlier user are dropped first, so a failed login leaves none and the account
  // fields greyed out.
  user_ = LoginConfigUser(session_->UserName(), session_->Password(), Context().Asker);
  if (user_) {
    MakeAccount();
    loggedIn_ = true;
  }
  ApplyEnabling();
}

void TFraZoLastFMConfig::Logout() {
  // Only login mode has a session to end; outside it the player user stays open.
  if (!session_->LoginMode()) return;
  DropRecords();
  ApplyEnabling();
}

bool TFraZoLastFMConfig::Test() {
  if (!account_) {
    // Without a record there is nothing to test, and the indicator returns to its idle colour.
    shLFM_->SetColor(kInactiveCaptionText);
    return false;
  }
  const std::string login = edLFMUser_->text().toStdString();
  const std::string password = edLFMPwd_->text().toStdString();
  bool ok = false;
  {
    // An empty LastFmHost in the context falls back to the client's default host.
    TAECLastFM client(Context().LastFmHost.empty() ? TAECLastFM::DefaultHost()
                                                   : Context().LastFmHost);
    ok = client.Handshake(login, password);
  }
  if (ok) {
    account_->SetLogin(login);
    account_->SetPwd(password);
    accountTested_ = true;
  }
  // A failed test leaves the record and the test flag as they were, so an earlier success stays
  // pending.
  shLFM_->SetColor(ok ? kGreen : kRed);
  return ok;
}

void TFraZoLastFMConfig::LoadSettings() {
  if (!user_ || !account_) return;
  // Reloads both files when they exist, which drops edits not yet saved, then shows the stored
  // account.
  if (user_->Exists()) user_->Load();
  if (account_->Exists()) account_->Load();
  ShowAccount();
}

// The flag is cleared only when Save succeeds, so a failed write is tried again at the next save.
void TFraZoLastFMConfig::SaveSettings() {
  // Only an account the service accepted is stored (a record made from the
  // defaults of a missing element is not written either).
  if (account_ && accountTested_ && account_->Save()) accountTested_ = false;
}

}  // namespace zova
