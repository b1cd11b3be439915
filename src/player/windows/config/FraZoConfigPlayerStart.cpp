/*
 * Builds the start and stop options page. The constructor lays out two headed groups of check
 * boxes, LoadSettings copies the player configuration and the autostart state into them, and
 * SaveSettings writes them back. The desktop autostart entry is reached only through the context's
 * Autostart object, which may be absent; the box is then greyed out and saving skips it.
 */
#include "player/windows/config/FraZoConfigPlayerStart.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/UserAsker.h"
#include "player/ZoConfig.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigWidgets.h"
#include "player/xdg/XdgAutostart.h"

namespace zova {

using config_widgets::Named;
using config_widgets::TrQ;

const TZoConfigFrameClass& TfraZoConfigPlayerStart::Class() {
  // A function-local static, so the record holding the page's name and factory is made once, on
  // the first call.
  static const TZoConfigFrameClass kClass{
      "TfraZoConfigPlayerStart",
      [](QWidget* owner, TConfigPageContext& context) -> TZoConfigFrame* {
        return new TfraZoConfigPlayerStart(owner, context);
      }};
  return kClass;
}

TfraZoConfigPlayerStart::TfraZoConfigPlayerStart(QWidget* owner, TConfigPageContext& context)
    : TZoConfigFrame(owner, context) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(6);
  // Makes an indented column of named check boxes and stores each one through the address given
  // with it, so the member pointers are set before the later lines use them.
  auto boxes = [this, page](std::initializer_list<std::pair<QCheckBox**, const char*>> list) {
    auto* group = new QVBoxLayout;
    group->setContentsMargins(12, 0, 6, 4);
    for (const auto& [box, name] : list) {
      *box = Named<QCheckBox>(this, name);
      group->addWidget(*box);
    }
    page->addLayout(group);
  };
  hdrStart_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrStart"));
  page->addWidget(hdrStart_);
  boxes({{&cbxAutoLoadLastPls_, "cbxAutoLoadLastPls"},
         {&cbxPlayLastPls_, "cbxPlayLastPls"},
         {&cbxShowSplashScreen_, "cbxShowSplashScreen"},
         {&cbxAutoStart_, "cbxAutoStart"},
         {&cbxAutocheckNewVersion_, "cbxAutocheckNewVersion"}});
  hdrStop_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrStop"));
  page->addWidget(hdrStop_);
  boxes({{&cbxConfirmExit_, "cbxConfirmExit"},
         {&cbxKeepApplActiveOnExit_, "cbxKeepApplActiveOnExit"}});
  page->addStretch(1);
  // "démarrer la lecture" belongs to the reloaded playlist: it stands below it.
  cbxPlayLastPls_->setStyleSheet(QStringLiteral("QCheckBox { margin-left: 20px; }"));
  // Keeps "démarrer la lecture" usable only while the last playlist is reloaded.
  connect(cbxAutoLoadLastPls_, &QCheckBox::toggled, cbxPlayLastPls_, &QCheckBox::setEnabled);
  // Sets the texts once at construction; the same method runs again when the language changes.
  Retranslate();
}

void TfraZoConfigPlayerStart::Retranslate() {
  hdrStart_->setText(TrQ("   Démarrage"));
  hdrStop_->setText(TrQ("   Arret"));
  cbxAutoLoadLastPls_->setText(TrQ("Recharger la dernière playlist"));
  cbxPlayLastPls_->setText(TrQ("démarrer la lecture"));
  cbxConfirmExit_->setText(TrQ("Demander une confirmation pour quitter"));
  cbxShowSplashScreen_->setText(TrQ("Afficher l'écran de démarrage (splashscreen)"));
  cbxKeepApplActiveOnExit_->setText(TrQ("Garder le player actif en tache de fond"));
  // Written as the autostart entry of the desktop session.
  cbxAutoStart_->setText(TrQ("Lancer le player au démarrage de Windows"));
  cbxAutocheckNewVersion_->setText(TrQ("Vérifier automatiquement si une nouvelle version existe"));
}

void TfraZoConfigPlayerStart::LoadSettings() {
  const TConfigPlayer& player = Context().Config->Player();
  cbxAutoLoadLastPls_->setChecked(player.LoadLastPlaylist);
  cbxPlayLastPls_->setChecked(player.PlayLastPlayList);
  // Needed besides the connection above. setChecked emits toggled only when the state changes, so
  // loading an unchanged value would leave the enabled state stale.
  cbxPlayLastPls_->setEnabled(player.LoadLastPlaylist);
  cbxConfirmExit_->setChecked(player.ConfirmExit);
  cbxShowSplashScreen_->setChecked(player.ShowSplashScreen);
  cbxKeepApplActiveOnExit_->setChecked(player.KeepApplActiveOnExit);
  cbxAutocheckNewVersion_->setChecked(player.AutoCheckNewVersion);
  // Without an Autostart object the box shows unchecked and cannot be changed.
  cbxAutoStart_->setChecked(Context().Autostart != nullptr && Context().Autostart->IsEnabled());
  cbxAutoStart_->setEnabled(Context().Autostart != nullptr);
}

void TfraZoConfigPlayerStart::SaveSettings() {
  TConfigPlayer& player = Context().Config->Player();
  player.LoadLastPlaylist = cbxAutoLoadLastPls_->isChecked();
  // Stored even while the box is disabled, so the choice survives while the reload is unchecked.
  player.PlayLastPlayList = cbxPlayLastPls_->isChecked();
  player.ConfirmExit = cbxConfirmExit_->isChecked();
  player.ShowSplashScreen = cbxShowSplashScreen_->isChecked();
  player.KeepApplActiveOnExit = cbxKeepApplActiveOnExit_->isChecked();
  player.AutoCheckNewVersion = cbxAutocheckNewVersion_->isChecked();
  if (Context().Autostart == nullptr) return;
  // Written only when the choice differs from what the desktop has.
  const bool on = cbxAutoStart_->isChecked();
  if (Context().Autostart->IsEnabled() == on) return;
  std::string error;
  // A failed write is reported only when the context has an Asker; otherwise it passes silently.
  // The check box keeps the unsaved choice until the next load.
  if (!Context().Autostart->SetEnabled(on, &error) && Context().Asker != nullptr)
    Context().Asker->ShowError(
        Tr("Demarrage automatique : echec d'écriture dans la base de registre !") +
        std::string("\n") + error);
}

}  // namespace zova
