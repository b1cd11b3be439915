#include "player/shell/PlayerApplication.h"

#include <QApplication>

#include "player/PlayerExit.h"
#include "player/ZoConfig.h"
#include "player/shell/QtPlayerDialogs.h"
#include "player/shell/QtPlayerPrompter.h"
#include "player/shell/WindowShell.h"
#include "player/shell/ZovaPlayer.h"

namespace zova {

int RunPlayerApplication(const std::vector<std::string>& parameters) {
  TZoConfig& config = TZoConfig::GetConfig();
  TQtPlayerPrompter prompter;
  TWindowShell shell;
  TQtPlayerDialogs dialogs;
  int code = 0;
  try {
    TZovaPlayer player(config, prompter, shell, dialogs, parameters);
    QApplication::setQuitOnLastWindowClosed(false);
    player.Start();
    if (!player.ExitRequested()) code = QApplication::exec();
    else code = player.ExitCode();
    player.Shutdown();
  } catch (const EPlayerExit& exit) {
    code = exit.Code();
  }
  TZoConfig::FreeConfig();
  return code;
}

}  // namespace zova
