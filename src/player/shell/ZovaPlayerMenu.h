#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/ZovaPlayerCmd.h"

class QPoint;

namespace zova {

class TPlayerDialogs;
class TPlayerShell;
class TZoDesktop;
class TfrmDlgDesktopEditor;
struct TDesktopWindowActions;
struct TDesktopWindowSettings;
struct TDesktopInfo;

// The command layer's menu level: above the windowless base it drives the
// shell (tray images and their blinking while a song plays, the tray's
// playlist menu, the splash screen), opens the dialogs that add files,
// folders, addresses and Last.fm stations, saves the playlist, asks for the
// preview duration, and answers the command words of the application.
// Each operation first runs the base's.
class TZovaPlayerMenu : public TZovaPlayerCmd {
 public:
  // The tray blinks no faster than this.
  static constexpr int64_t kBlinkInterval = 220;
  // The address the "URL" box offers.
  static constexpr const char* kDefaultUrl = "http://";

  TZovaPlayerMenu(TZoConfig& config, TPlayerPrompter& prompter, TPlayerShell& shell,
                  TPlayerDialogs& dialogs, std::vector<std::string> parameters = {});
  ~TZovaPlayerMenu() override;

  void ReportStartProgress(const std::string& text) override;
  void OnTimer(int64_t elapsed) override;
  // The tray blinks by itself while a song plays: the timer keeps its cycles.
  bool KeepTicking() const override;
  void OnUpdateSongList(int action, const std::vector<int>& ids) override;
  void OnSelectingSong() override;
  void OnSelectSong() override;
  void OnSelectSongFailed() override;
  void OnPlaySong() override;
  void OnStopSong() override;
  void OnPauseSong() override;
  // The tray's tooltip names the new title.
  void OnSongTitleChange() override;
  // After the base's words: SHOW, HIDE, MINIMIZE, ADDSONGFILES,
  // ADDSONGFOLDER, ADDSONGHTTP, ADDSONGLASTFM, DEFPREVIEWDURATION.
  int ExecuteCommand(const std::string& command) override;

  // Dialogs (the hourglass shows while files are added).
  void AddFilesDialog();
  void LoadFilesDialog(bool replace);
  void AddFolderDialog();
  void AddUrlDialog();
  void AddLastFmDialog();
  void SavePlaylistDialog();
  void ReloadLastPlaylist();
  // "DEFPREVIEWDURATION": seconds between 1 and 300.
  void SetPreviewDuration();
  using TZovaPlayerCmd::SetPreviewDuration;
  // "Tout fichier audio supportés|patterns|" + the filters of every format
  // the output plays, of M3U and of PLS.
  std::string OpenDialogFilter() const;

  virtual void ShowApplication();
  virtual void HideApplication();
  void MinimizeApplication();

  // --- Windows and layouts (through the desktop manager).
  TZoDesktop& Desktop();
  // The desktop window, and the player window with it when that one is
  // absent or hidden; the application comes to the front.
  void ToggleDesktopWindow();
  // Closing the player window while no desktop window shows ends (or hides,
  // with "KeepApplActiveOnExit") the application; otherwise it toggles.
  void TogglePlayerWindow();
  // The keyboard help window ("frmKeyHelp", when registered).
  void ToggleKeyHelp();
  void SwitchToLayout(const std::string& name);
  // The n-th stored layout (from 0, file order): 1 when switched, else 0.
  int SwitchToLayoutNumber(int n);
  std::string GetCurrentLayoutName();
  // Edits a stored layout (empty name: the current one) in the layout
  // editor; true when written. With `apply` the player switches to it.
  bool EditLayout(const std::string& name, bool apply);
  // Saves the current arrangement as a new layout: the editor proposes
  // "Dispo N"; a name in use is refused and the editor shown again. True
  // when written; the new layout becomes the current one.
  bool NewDesktopLayout(const std::string& name, bool apply);
  // After "Supprimer la disposition [NAME] ?"; true when deleted.
  bool DeleteDesktopLayout(const std::string& name);
  // The configuration dialog; on confirmation the desktop takes its
  // settings again, the language follows and the settings are written.
  void ShowConfigDialog();
  // The skin editor, once at a time.
  virtual void OpenSkinEditor();
  // The desktop manager's and desktop window's settings from the player's.
  void ApplyDesktopSettings();
  // The desktop window's settings ("BackgroundImage", "AutoHidePanels", ...).
  TDesktopWindowSettings DesktopWindowSettings();
  // What the desktop window's buttons do, bound to these operations ("Sauver"
  // saves the arrangement as a new layout and switches to it; the tray
  // menu, quitting and the version check are the shell's: `trayMenu`,
  // `versionCheck`).
  TDesktopWindowActions DesktopWindowActions(std::function<void(const QPoint&)> trayMenu = {},
                                             std::function<void()> versionCheck = {});

  // Whether the skin editor is open (the desktop manager and the desktop
  // window's panels check it).
  bool SkinEditorOpen() const { return skinEditorOpen_; }
  int64_t BlinkStamp() const { return blinkStamp_; }

  TPlayerShell& Shell() { return shell_; }
  TPlayerDialogs& Dialogs() { return dialogs_; }

 protected:
  // The dialogs other parts provide; the defaults do nothing and answer
  // "cancelled". The layout editor runs modally on `layout` (true: confirmed).
  virtual bool RunLayoutEditor(std::string& name, TDesktopInfo& layout, bool nameFixed);
  virtual bool RunConfigDialog() { return false; }
  virtual void RunSkinEditor() {}
  // After the layouts or their skins changed (the desktop window, the
  // player window's layout menu).
  virtual void OnLayoutsChanged();

  bool skinEditorOpen_ = false;

 private:
  void SetLastAudioDir(const std::string& file, bool isFolder);

  TPlayerShell& shell_;
  TPlayerDialogs& dialogs_;
  int64_t blinkStamp_ = 0;
  std::unique_ptr<TfrmDlgDesktopEditor> layoutEditor_;
};

}  // namespace zova
