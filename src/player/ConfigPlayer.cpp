/*
 * Reads the player's settings record from the "Player" section of the settings file, and writes it
 * back, one key per field. Each missing or unreadable key takes a default. Load and Save go
 * through TZoConfig, which acts only on its current section, so each one selects kSection first.
 * DefaultSkinFile is the only field that is translated: it is stored relative to the skin form
 * folder the caller passes and held as a full path. The text as stored is kept in storedSkinFile_
 * so that an unchanged value is written back exactly as it was.
 */
#include "player/ConfigPlayer.h"

#include <algorithm>
#include <filesystem>

#include "player/ZoConfig.h"

namespace zova {

namespace {

namespace fs = std::filesystem;

// A stored skin file name: relative names live in the skin form folder;
// "\" is read as "/".
std::string ExpandSkinFile(const std::string& stored, const std::string& skinFormDir) {
  // An empty stored value means "no skin" and stays empty, rather than turning into the skin form
  // folder itself.
  if (stored.empty()) return {};
  std::string text = stored;
  // Backslashes become slashes before parsing, so a stored "Sub\My.skn" is split by
  // std::filesystem into a folder "Sub" and a file "My.skn".
  std::replace(text.begin(), text.end(), '\\', '/');
  fs::path value(text);
  // An absolute stored path is only normalised lexically: "." and ".." are folded without touching
  // the disk.
  if (value.is_absolute()) return value.lexically_normal().string();
  // Example: "Default.skn" with the folder "/home/u/Skins/SkinForm" gives
  // "/home/u/Skins/SkinForm/Default.skn".
  return (fs::path(skinFormDir) / value).lexically_normal().string();
}

// The inverse: relative to the skin form folder when inside it, else the
// full path.
std::string RelativeSkinFile(const std::string& held, const std::string& skinFormDir) {
  // "No skin" is written as an empty value.
  if (held.empty()) return {};
  fs::path path(held);
  if (!path.is_absolute()) return held;  // a bare file name is written as it is
  // Both sides are normalised first, so "/a/Skins/SkinForm/./x.skn" against "/a/Skins/SkinForm"
  // gives "x.skn".
  fs::path relative =
      path.lexically_normal().lexically_relative(fs::path(skinFormDir).lexically_normal());
  // An empty result (no relative path could be formed) or a leading ".." means the file lies
  // outside the folder, so the full normalised path is written instead.
  if (relative.empty() || *relative.begin() == "..") return path.lexically_normal().string();
  // generic_string writes "/" separators whatever the path held.
  return relative.generic_string();
}

}  // namespace

// The defaults passed here match the field initialisers, so a missing key leaves a field as a new
// object would have it. An integer outside 32 bits also falls back, inside TZoConfig.
void TConfigPlayer::Load(TZoConfig& config, const std::string& skinFormDir) {
  config.SetSection(kSection);
  LastAudioDir = config.ReadString("LastAudioDir", "");
  TimetoLoadSkin = config.ReadInteger("TimetoLoadSkin", 0);
  TimeToLoadSkinFile = config.ReadInteger("TimeToLoadSkinFile", 0);
  TimeToApplySkin = config.ReadInteger("TimeToApplySkin", 0);
  ScreenBorderStick = config.ReadInteger("ScreenBorderStick", 6);
  FormFocusOnMouseMove = config.ReadBool("FormFocusOnMouseMove", true);
  AdaptFormToDesktop = config.ReadBool("AdaptFormToDesktop", true);
  AutoHidePanels = config.ReadBool("AutoHidePanels", true);
  AutoHidePanelsDelay = config.ReadInteger("AutoHidePanelsDelay", 1000);
  DefaultDesktop = config.ReadString("DefaultDesktop", "");
  // A first run (no setting stored) starts with the shipped default skin; a
  // stored empty value keeps meaning "no skin".
  storedSkinFile_ = config.ValueExists("DefaultSkinFile")
                        ? config.ReadString("DefaultSkinFile", "")
                        : std::string(kFirstRunSkinFile);
  // Expanded against the folder passed in, so TZoConfig reads the skin record, which supplies this
  // folder, before this one.
  DefaultSkinFile = ExpandSkinFile(storedSkinFile_, skinFormDir);
  BackgroundImage = config.ReadString("BackgroundImage", "");
  BgImgStretched = config.ReadBool("BgImgStretched", true);
  BgImgProportionnal = config.ReadBool("BgImgProportionnal", false);
  // ReadColor accepts the value written signed or unsigned.
  BackgroundColor = config.ReadColor("BackgroundColor", 0);
  EnableAlphaBlending = config.ReadBool("EnableAlphaBlending", false);
  LoadLastPlaylist = config.ReadBool("LoadLastPlaylist", true);
  PlayLastPlayList = config.ReadBool("PlayLastPlayList", false);
  ConfirmExit = config.ReadBool("ConfirmExit", true);
  ShowSplashScreen = config.ReadBool("ShowSplashScreen", true);
  KeepApplActiveOnExit = config.ReadBool("KeepApplActiveOnExit", false);
  NewPlayListOnLoad = config.ReadBool("NewPlayListOnLoad", true);
  AlwaysSetForeground = config.ReadBool("AlwaysSetForeground", true);
  WinExtLink = config.ReadString("WinExtLink", "");
  RegDebugWin = config.ReadBool("RegDebugWin", false);
  AutoCheckNewVersion = config.ReadBool("AutoCheckNewVersion", true);
  PlayerLangage = config.ReadString("PlayerLangage", "");
  // A negative stored entry is clamped to 0, the first entry.
  LastPlaylistEntry = std::max(0, config.ReadInteger("LastPlaylistEntry", 0));
  PlayerVolume = config.ReadInteger("PlayerVolume", 128);
  // An out-of-range volume is reset rather than clamped: a stored 300 gives 128, not 255.
  if (PlayerVolume < 0 || PlayerVolume > 255) PlayerVolume = 128;
}

// Writes the keys in the same order Load reads them.
void TConfigPlayer::Save(TZoConfig& config, const std::string& skinFormDir) const {
  config.SetSection(kSection);
  config.WriteString("LastAudioDir", LastAudioDir);
  config.WriteInteger("TimetoLoadSkin", TimetoLoadSkin);
  config.WriteInteger("TimeToLoadSkinFile", TimeToLoadSkinFile);
  config.WriteInteger("TimeToApplySkin", TimeToApplySkin);
  config.WriteInteger("ScreenBorderStick", ScreenBorderStick);
  config.WriteBool("FormFocusOnMouseMove", FormFocusOnMouseMove);
  config.WriteBool("AdaptFormToDesktop", AdaptFormToDesktop);
  config.WriteBool("AutoHidePanels", AutoHidePanels);
  config.WriteInteger("AutoHidePanelsDelay", AutoHidePanelsDelay);
  config.WriteString("DefaultDesktop", DefaultDesktop);
  // The stored text is reused only when it is non-empty and still expands to the held path. On a
  // first run, a kept "Default.skn" is written back as "Default.skn". A stored empty value never
  // counts, so the relative form of the held value is written instead.
  const bool unchanged =
      !storedSkinFile_.empty() && ExpandSkinFile(storedSkinFile_, skinFormDir) == DefaultSkinFile;
  // Otherwise the held full path is written relative to the skin form folder, or whole when it
  // lies outside it.
  config.WriteString("DefaultSkinFile",
                     unchanged ? storedSkinFile_ : RelativeSkinFile(DefaultSkinFile, skinFormDir));
  config.WriteString("BackgroundImage", BackgroundImage);
  config.WriteBool("BgImgStretched", BgImgStretched);
  config.WriteBool("BgImgProportionnal", BgImgProportionnal);
  config.WriteColor("BackgroundColor", BackgroundColor);
  config.WriteBool("EnableAlphaBlending", EnableAlphaBlending);
  config.WriteBool("LoadLastPlaylist", LoadLastPlaylist);
  config.WriteBool("PlayLastPlayList", PlayLastPlayList);
  config.WriteBool("ConfirmExit", ConfirmExit);
  config.WriteBool("ShowSplashScreen", ShowSplashScreen);
  config.WriteBool("KeepApplActiveOnExit", KeepApplActiveOnExit);
  config.WriteBool("NewPlayListOnLoad", NewPlayListOnLoad);
  config.WriteBool("AlwaysSetForeground", AlwaysSetForeground);
  config.WriteString("WinExtLink", WinExtLink);
  config.WriteBool("RegDebugWin", RegDebugWin);
  config.WriteBool("AutoCheckNewVersion", AutoCheckNewVersion);
  config.WriteString("PlayerLangage", PlayerLangage);
  config.WriteInteger("LastPlaylistEntry", LastPlaylistEntry);
  config.WriteInteger("PlayerVolume", PlayerVolume);
}

}  // namespace zova
