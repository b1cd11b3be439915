#include "player/shell/PlayerApplication.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdio>

#include "player/PlayerExit.h"
#include "player/ZoConfig.h"
#include "player/shell/EndSignals.h"
#include "player/shell/FrmApplShadow.h"
#include "player/shell/HandoverServer.h"
#include "player/shell/InstanceLock.h"
#include "player/shell/MprisService.h"
#include "player/shell/QtPlayerDialogs.h"
#include "player/shell/QtPlayerPrompter.h"
#include "player/shell/ZovaPlayer.h"

namespace zova {

int RunPlayerApplication(const std::vector<std::string>& parameters, TInstanceLock* lock) {
  TZoConfig& config = TZoConfig::GetConfig();
  TQtPlayerPrompter prompter;
  TfrmApplShadow shell;
  TQtPlayerDialogs dialogs;
  int code = 0;
  try {
    TZovaPlayer player(config, prompter, shell, dialogs, parameters);
    QApplication::setQuitOnLastWindowClosed(false);
    shell.SetPlayer(&player);

    // Signals are caught before anyone can know this player runs (its socket
    // listening): from then on SIGTERM, SIGINT and SIGHUP end it in order.
    TEndSignals endSignals;
    // Second starts hand over their parameters; the socket opens before the
    // stages, so a start meanwhile waits for nothing.
    THandoverServer server([&player](const THandover& message) {
      player.ReceiveHandover(message.parameters, message.foreground);
    });
    if (lock != nullptr) {
      QString error;
      if (!server.Listen(lock->SocketPath(), &error))
        std::fprintf(stderr, "zova: second starts cannot reach this player: %s\n",
                     error.toLocal8Bit().constData());
    }
    // The end asked for by a signal or by the desktop session: in order,
    // without questions.
    QObject::connect(&endSignals, &TEndSignals::EndRequested, &server,
                     [&player](int signal) { player.RequestExit(128 + signal); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &server,
                     [&player](QSessionManager& manager) {
                       manager.setRestartHint(QSessionManager::RestartNever);
                       player.SavePlaylistAndSettings();
                     });

    // On the desktop's session bus for media keys and applets.
    TMprisService mpris(player, [&player] { player.ShowApplication(); });
    if (mpris.Register()) player.SetStateListener([&mpris] { mpris.Refresh(); });

    player.Start();
    // A signal that came during the start ends the player now, in order.
    endSignals.Watch();
    if (!player.ExitRequested())
      code = QApplication::exec();
    else
      code = player.ExitCode();
    server.Close();
    player.SetStateListener({});
    player.Shutdown();
  } catch (const EPlayerExit& exit) {
    code = exit.Code();
  }
  TZoConfig::FreeConfig();
  if (lock != nullptr) lock->Unlock();
  return code;
}

}  // namespace zova
