#include "player/shell/PlayerApplication.h"

#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cstdio>
#include <memory>

#include "common/ExitSignals.h"
#include "player/PlayerExit.h"
#include "player/ZoConfig.h"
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
    // The end asked for by the desktop session: settings and playlist saved,
    // without questions.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &server,
                     [&player](QSessionManager& manager) {
                       manager.setRestartHint(QSessionManager::RestartNever);
                       player.SavePlaylistAndSettings();
                     });

    // On the desktop's session bus for media keys and applets.
    TMprisService mpris(player, [&player] { player.ShowApplication(); });
    if (mpris.Register()) player.SetStateListener([&mpris] { mpris.Refresh(); });

    player.Start();
    // SIGTERM, SIGINT and SIGHUP (caught since main, before the lock was
    // taken) end the player in order, without questions; one that came
    // during the start is heard now.
    std::unique_ptr<QSocketNotifier> endWatch;
    if (const int fd = TExitSignals::NotifyFd(); fd >= 0) {
      endWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(endWatch.get(), &QSocketNotifier::activated, &server, [&player, fd] {
        char signal = 0;
        while (::read(fd, &signal, 1) == 1) player.RequestExit(128 + signal);
      });
    }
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
  // The orderly end is over: the bound a signal set no longer applies.
  TExitSignals::Finished();
  return code;
}

}  // namespace zova
