#include "player/shell/ZovaPlayer.h"

#include <QProcess>
#include <algorithm>

#include "player/ZoConfig.h"
#include "player/windows/FrmHelpKeys.h"
#include "player/windows/FrmPlayList.h"
#include "player/windows/FrmPlayer.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/ProtoZovaForm.h"

namespace zova {

TZovaPlayer::TZovaPlayer(TZoConfig& config, TPlayerPrompter& prompter, TPlayerShell& shell,
                         TPlayerDialogs& dialogs, std::vector<std::string> parameters)
    : TZovaPlayerInterf(config, prompter, shell, dialogs, std::move(parameters)) {}

TZovaPlayer::~TZovaPlayer() {
  // The windows call the command layer: they go before it does.
  if (TZoDesktop::Exists()) TZoDesktop::FreeInstance();
}

void TZovaPlayer::RegisterWindows() {
  TZoDesktop& desktop = Desktop();
  desktop.RegisterForm(
      [this]() -> std::unique_ptr<QWidget> { return CreateDeskForm<TfrmPlayer>(*this); },
      "frmPlayer", true, &player_);
  desktop.RegisterForm(
      [this]() -> std::unique_ptr<QWidget> { return CreateDeskForm<TfrmPlayList>(*this); },
      "frmPlayList", true, &playlist_);
  desktop.RegisterForm([]() -> std::unique_ptr<QWidget> { return std::make_unique<TfrmHelpKeys>(); },
                       "frmKeyHelp", false, &keyHelp_);
}

void TZovaPlayer::StartStage2() {
  TZovaPlayerInterf::StartStage2();
  RegisterWindows();
  ApplyDesktopSettings();
  TZoDesktop& desktop = Desktop();
  const std::string layout = desktop.StartLayoutName(Config().Player().DefaultDesktop);
  desktop.LoadDesktopAndShow(!layout.empty(), layout, Config().Player().DefaultSkinFile);
  desktop.ShowPlayerIfNone(&player_);
  desktopLoaded_ = true;
}

void TZovaPlayer::HideApplication() {
  TZovaPlayerMenu::HideApplication();
}

void TZovaPlayer::SetLoop(bool loop) {
  TZovaPlayerCmd::Playlist().SetLoop(loop);
}

void TZovaPlayer::TogglePlaylistWindow() {
  Desktop().ToggleFormRef(&playlist_);
}

void TZovaPlayer::ToggleInfoWindow() {
  if (Desktop().Current().IndexOf("frmAudioFileInfoTag") >= 0 && info_ != nullptr)
    Desktop().ToggleFormRef(&info_);
}

void TZovaPlayer::NewDesktopLayout() {
  TZovaPlayerMenu::NewDesktopLayout("", true);
}

std::vector<std::string> TZovaPlayer::LayoutNames() {
  return Desktop().Store().ListDesktops();
}

void TZovaPlayer::OpenVolumeControl() {
  // The desktop's mixer, the first one installed.
  for (const char* program : {"pavucontrol", "pavucontrol-qt"}) {
    if (QProcess::startDetached(QString::fromLatin1(program), {})) return;
  }
}

void TZovaPlayer::OnTimer(int64_t elapsed) {
  clock_ = elapsed;
  TZovaPlayerInterf::OnTimer(elapsed);
}

}  // namespace zova
