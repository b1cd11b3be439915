#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/ZovaPlayerCmd.h"

namespace zova {

class TPlayerDialogs;
class TPlayerShell;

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
  void OnUpdateSongList(int action, const std::vector<int>& ids) override;
  void OnSelectingSong() override;
  void OnSelectSong() override;
  void OnSelectSongFailed() override;
  void OnPlaySong() override;
  void OnStopSong() override;
  void OnPauseSong() override;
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

  // Whether the skin editor is open (the desktop manager and the desktop
  // window's panels check it).
  bool SkinEditorOpen() const { return skinEditorOpen_; }
  int64_t BlinkStamp() const { return blinkStamp_; }

  TPlayerShell& Shell() { return shell_; }
  TPlayerDialogs& Dialogs() { return dialogs_; }

 protected:
  bool skinEditorOpen_ = false;

 private:
  void SetLastAudioDir(const std::string& file, bool isFolder);

  TPlayerShell& shell_;
  TPlayerDialogs& dialogs_;
  int64_t blinkStamp_ = 0;
};

}  // namespace zova
