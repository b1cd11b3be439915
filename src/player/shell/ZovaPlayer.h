#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/PlayerPrompter.h"
#include "player/shell/ZovaPlayerInterf.h"
#include "player/windows/PlayerCommands.h"

class QObject;
class QWidget;

namespace zova {

class TConfigDialogOutlook;
class TXdgAssociations;
class TXdgAutostart;
struct TConfigPageContext;
class TDlgSkinFormEditor;
class TQtSkinEditorFiles;
class TZoDesktop;
class TThreadCheckNewVersion;

// The player as the user runs it: the command layer's interface level with
// the player's windows. Start-up stage 2 registers the windows with the
// desktop manager and shows the layout of the settings ("DefaultDesktop",
// else the first stored layout) with its skin; the windows call the command
// layer through TPlayerCommands. The complete start-up (single instance,
// splash, tray) extends the stages.
class TZovaPlayer : public TZovaPlayerInterf, public TPlayerCommands {
 public:
  TZovaPlayer(TZoConfig& config, TPlayerPrompter& prompter, TPlayerShell& shell,
              TPlayerDialogs& dialogs, std::vector<std::string> parameters = {});
  ~TZovaPlayer() override;

  // Stage 1: the splash screen (unless "splashscreen=false") with its
  // first steps; the tray shows image 3.
  void StartStage1() override;
  // Stage 2: the windows registered; the layout shown unless the start is
  // hidden.
  void StartStage2() override;
  // Stage 3: the file associations the settings keep ("WinExtLink"), the
  // language, the splash screen closed, the tray at rest (image 4); a hidden
  // start hides the application; a skin file of the command line is
  // installed or applied.
  void StartStage3() override;
  bool DesktopLoaded() const override { return desktopLoaded_; }
  void InstallSkinFile(const std::string& fileName) override;
  // A hidden start loads its layout on the first showing (with a splash
  // screen "Chargement du bureau"); then the windows come to the front.
  void ShowApplication() override;
  void HideApplication() override;
  // The parameters of a second start: to the front first when it asks,
  // then parsed as the command line is.
  void ReceiveHandover(const std::vector<std::string>& parameters, bool foreground);

  QWidget* PlayerWindow() const { return player_; }
  QWidget* PlaylistWindow() const { return playlist_; }
  QWidget* InfoWindow() const { return info_; }

  // --- TPlayerCommands.
  void Play() override { TZovaPlayerInterf::Play(); }
  void Stop() override { TZovaPlayerInterf::Stop(); }
  void Pause() override { TZovaPlayerInterf::Pause(); }
  void PlayNext() override { TZovaPlayerCmd::PlayNext(); }
  void PlayPrevious() override { TZovaPlayerCmd::PlayPrevious(); }
  int SelectSong(int index) override { return TZovaPlayerInterf::SelectSong(index); }
  void SetVolume(int volume) override { TZovaPlayerInterf::SetVolume(volume); }
  void SetPan(int pan) override { TZovaPlayerInterf::SetPan(pan); }
  void SetPosition(int64_t position) override { TZovaPlayerInterf::SetPosition(position); }
  void SetLoop(bool loop) override;
  void SetPreviewMode(bool on) override { TZovaPlayerCmd::SetPreviewMode(on); }
  int GetVolume() override { return TZovaPlayerCmd::GetVolume(); }
  int GetPan() override { return TZovaPlayerCmd::GetPan(); }
  int64_t GetPosition() override { return TZovaPlayerCmd::GetPosition(); }
  int64_t GetLength() override { return TZovaPlayerCmd::GetLength(); }
  bool Playing() const override { return TZovaPlayerCmd::Playing(); }
  bool Paused() const override { return TZovaPlayerCmd::Paused(); }
  TAudioFileList& Playlist() override { return TZovaPlayerCmd::Playlist(); }
  std::string ChannelPath() const override { return GetAudioPath().channelPath; }
  int64_t Clock() const override { return clock_; }
  void ClearPlaylist() override { TZovaPlayerCmd::ClearPlaylist(); }
  void RemoveSongs(const std::vector<int>& ids) override { TZovaPlayerCmd::RemoveSongs(ids); }
  void RemoveInvalidSongs() override { TZovaPlayerInterf::RemoveInvalidSongs(); }
  void AddFilesToPlaylist(const std::vector<std::string>& names, bool replace) override {
    TZovaPlayerCmd::AddFilesToPlaylist(names, replace);
  }
  void LoadFilesDialog() override { TZovaPlayerMenu::LoadFilesDialog(true); }
  void AddFilesDialog() override { TZovaPlayerMenu::AddFilesDialog(); }
  void AddFolderDialog() override { TZovaPlayerMenu::AddFolderDialog(); }
  void AddUrlDialog() override { TZovaPlayerMenu::AddUrlDialog(); }
  void AddLastFmDialog() override { TZovaPlayerMenu::AddLastFmDialog(); }
  void SavePlaylistDialog() override { TZovaPlayerMenu::SavePlaylistDialog(); }
  void SetPreviewDuration() override { TZovaPlayerMenu::SetPreviewDuration(); }
  void ShowConfigDialog() override { TZovaPlayerMenu::ShowConfigDialog(); }
  void OpenSkinEditor() override { TZovaPlayerInterf::OpenSkinEditor(); }
  void ToggleDesktopWindow() override { TZovaPlayerMenu::ToggleDesktopWindow(); }
  void TogglePlayerWindow() override { TZovaPlayerMenu::TogglePlayerWindow(); }
  void TogglePlaylistWindow() override;
  void ToggleInfoWindow() override;
  void ShowSongInfo(int index, bool reveal) override;
  void ToggleKeyHelp() override { TZovaPlayerMenu::ToggleKeyHelp(); }
  bool ConfirmAndExit(int code) override { return TZovaPlayerCmd::ConfirmAndExit(code); }
  void NewDesktopLayout() override;
  int SwitchToLayoutNumber(int n) override { return TZovaPlayerMenu::SwitchToLayoutNumber(n); }
  void SwitchToLayout(const std::string& name) override { TZovaPlayerMenu::SwitchToLayout(name); }
  std::vector<std::string> LayoutNames() override;
  void OpenVolumeControl() override;
  TUserAsker& Asker() override { return Prompter(); }
  bool DebugWindows() const override { return TZovaPlayerCmd::DebugWindows(); }
  std::vector<std::string> AudioPathNames() const override;
  void SetAudioPathNames(const std::string& session, const std::string& group,
                         const std::string& channel) override;
  std::vector<std::string> VariableNames(const std::string& path) override;
  TAudioSession* PlayerSession() override { return Session(); }
  void ToggleDebugConsole() override;
  void ToggleLogViewer() override;
  bool PopupMainMenu(const QPoint& at) override;

  void OnTimer(int64_t elapsed) override;
  void ApplyLanguage(const std::string& language) override;

  // What the options pages work on (built on first use).
  TConfigPageContext& ConfigContext();
  // The player's file associations in the user's XDG folders (made on
  // first use).
  TXdgAssociations& Associations();
  // When "WinExtLink" lists extensions: the player's desktop entry, its MIME
  // package, ".skn" and those extensions as the desktop's defaults, each
  // file written only when its content changes. False on a write failure
  // (the cause in `error`).
  bool RegisterFileAssociations(std::string* error = nullptr);

  // The update check ("AutoCheckNewVersion"), started in the background once
  // the desktop is shown; a newer version is reported in a message box. The
  // delay before it asks (10 s) can be changed before it starts.
  void SetVersionCheckDelay(std::chrono::milliseconds delay) { versionCheckDelay_ = delay; }
  const TThreadCheckNewVersion* VersionCheck() const { return versionCheck_.get(); }
  // The options dialog's holder (made on first use).
  TConfigDialogOutlook& ConfigDialog();

 protected:
  // The options dialog; when a page changed the audio engine's settings
  // (even in a cancelled dialog: pages left were saved), the user is asked
  // whether to apply them now (ReopenAudio) or at the next start.
  bool RunConfigDialog() override;
  // The skin form editor on the skinnable windows, all shown. Afterwards the
  // windows show the skin last saved in the editor, or, when nothing was
  // saved or the editor was cancelled, the skin they had before.
  void RunSkinEditor() override;

 public:
  // After each of these the state listener (the desktop bus service) hears
  // of the change.
  void OnUpdateSongList(int action, const std::vector<int>& ids) override;
  void OnSelectSong() override;
  void OnPlaySong() override;
  void OnStopSong() override;
  void OnPauseSong() override;
  void OnVolumeChange() override;
  void OnSongTitleChange() override;
  void SetStateListener(std::function<void()> listener) { stateListener_ = std::move(listener); }

 private:
  void StateChanged() {
    if (stateListener_) stateListener_();
  }
  std::function<void()> stateListener_;
  void RegisterWindows();
  void OfferEngineRestart();
  void LoadDesktop();
  void RegisterDebugWindows(TZoDesktop& desktop);
  void StartVersionCheck();

  bool desktopLoaded_ = false;
  int64_t clock_ = 0;
  QWidget* player_ = nullptr;
  QWidget* playlist_ = nullptr;
  QWidget* info_ = nullptr;
  QWidget* desktopWindow_ = nullptr;
  QWidget* keyHelp_ = nullptr;
  std::unique_ptr<TXdgAutostart> autostart_;
  std::unique_ptr<TXdgAssociations> associations_;
  std::unique_ptr<TConfigPageContext> configContext_;
  std::unique_ptr<TConfigDialogOutlook> configDialog_;
  bool engineChanged_ = false;
  std::unique_ptr<TQtSkinEditorFiles> skinEditorFiles_;
  std::unique_ptr<TDlgSkinFormEditor> skinEditor_;
  QWidget* debugConsole_ = nullptr;
  QWidget* logViewer_ = nullptr;
  std::chrono::milliseconds versionCheckDelay_;
  // Receives the check's end on the user-interface thread (dropped with it).
  std::unique_ptr<QObject> versionCheckContext_;
  std::unique_ptr<TThreadCheckNewVersion> versionCheck_;
};

}  // namespace zova
