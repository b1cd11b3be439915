#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TZoConfig;

// The player's settings, section "Player" of "zoConfig.ini". Every window
// reads them; only the configuration dialog changes them. Fields are named
// after their keys and listed in the order in which they are read and
// written.
class TConfigPlayer {
 public:
  static constexpr const char* kSection = "Player";
  // The skin a first run selects: the shipped default skin.
  static constexpr const char* kFirstRunSkinFile = "Default.skn";

  std::string LastAudioDir;            // starting folder of the dialogs that add audio files
  int32_t TimetoLoadSkin = 0;          // read and written back unchanged
  int32_t TimeToLoadSkinFile = 0;      // read and written back unchanged
  int32_t TimeToApplySkin = 0;         // read and written back unchanged
  int32_t ScreenBorderStick = 6;       // pixels within which windows stick to the edges; -1: off
  bool FormFocusOnMouseMove = true;    // a desktop window becomes active under the mouse
  bool AdaptFormToDesktop = true;      // window places follow the desktop size
  bool AutoHidePanels = true;          // the desktop window's panels hide themselves
  int32_t AutoHidePanelsDelay = 1000;  // ms before a panel hides
  std::string DefaultDesktop;          // layout loaded at start; empty for none
  // Skin form file applied when the layout names none: stored relative to
  // the skin form folder, held as a full path; empty for none. Without a
  // stored value (a first run) the shipped default skin.
  std::string DefaultSkinFile;
  std::string BackgroundImage;       // picture of the desktop window's background
  bool BgImgStretched = true;        // the background picture is stretched
  bool BgImgProportionnal = false;   // stretching keeps its proportions
  uint32_t BackgroundColor = 0;      // red in the lowest byte
  bool EnableAlphaBlending = false;  // the desktop window is translucent
  bool LoadLastPlaylist = true;      // load "LastPlaylist.pls" at start
  bool PlayLastPlayList = false;     // and play it
  bool ConfirmExit = true;           // ask before quitting
  bool ShowSplashScreen = true;
  bool KeepApplActiveOnExit = false;  // closing the player window hides to the tray
  bool NewPlayListOnLoad = true;      // files opened from outside replace the playlist
  bool AlwaysSetForeground = true;    // a second start brings the player to the front
  std::string WinExtLink;    // extensions (".mp3 .ogg") associated with the player at every start
  bool RegDebugWin = false;  // the debug console and log viewer exist
  bool AutoCheckNewVersion = true;  // look for a newer version once the desktop is shown
  std::string PlayerLangage;        // interface language; empty: the system's
  // Where the user left: the current entry of "LastPlaylist.pls" (from 0)
  // and the main channel's volume (0..255). Files written before these keys
  // existed start at the first entry and 128.
  int32_t LastPlaylistEntry = 0;
  int32_t PlayerVolume = 128;

  // Reads, or writes, every key of section "Player" in the order above.
  // `skinFormDir` is the folder "DefaultSkinFile" is relative to.
  void Load(TZoConfig& config, const std::string& skinFormDir);
  void Save(TZoConfig& config, const std::string& skinFormDir) const;

 private:
  // "DefaultSkinFile" as it was stored, so that an unchanged setting is
  // written back exactly as the user wrote it.
  std::string storedSkinFile_;
};

}  // namespace zova
