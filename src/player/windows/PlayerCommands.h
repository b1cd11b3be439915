#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPoint;

namespace zova {

class TAudioFileList;
class TAudioSession;
class TUserAsker;

// What the player's windows ask of the command layer: playback, the
// playlist, readings of the main channel, and the menu level's dialogs and
// window operations. The player implements it over its command layer; tests
// record the calls. Every operation runs on the thread of the event loop.
class TPlayerCommands {
 public:
  virtual ~TPlayerCommands() = default;

  // --- Playback.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void PlayNext() = 0;
  virtual void PlayPrevious() = 0;
  // Selects the entry at `index` (-1: the current one) without playing it.
  virtual int SelectSong(int index) = 0;
  // 0..255 each; the position in the reader's units (GetLength's).
  virtual void SetVolume(int volume) = 0;
  virtual void SetPan(int pan) = 0;
  virtual void SetPosition(int64_t position) = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void SetPreviewMode(bool on) = 0;

  // --- Readings.
  virtual int GetVolume() = 0;
  virtual int GetPan() = 0;
  virtual int64_t GetPosition() = 0;
  virtual int64_t GetLength() = 0;
  virtual bool Playing() const = 0;
  virtual bool Paused() const = 0;
  virtual TAudioFileList& Playlist() = 0;
  // The main channel's variable path, for the song screen.
  virtual std::string ChannelPath() const = 0;
  // The command layer's clock in milliseconds (its timer's elapsed time).
  virtual int64_t Clock() const = 0;

  // --- The playlist.
  virtual void ClearPlaylist() = 0;
  // Indexes ascending; the windows hear of it through OnUpdateSongList.
  virtual void RemoveSongs(const std::vector<int>& ids) = 0;
  virtual void RemoveInvalidSongs() = 0;
  virtual void AddFilesToPlaylist(const std::vector<std::string>& names, bool replace) = 0;

  // --- Dialogs.
  virtual void LoadFilesDialog() = 0;
  virtual void AddFilesDialog() = 0;
  virtual void AddFolderDialog() = 0;
  virtual void AddUrlDialog() = 0;
  virtual void AddLastFmDialog() = 0;
  virtual void SavePlaylistDialog() = 0;
  virtual void SetPreviewDuration() = 0;
  virtual void ShowConfigDialog() = 0;
  virtual void OpenSkinEditor() = 0;

  // --- Windows and layouts.
  virtual void ToggleDesktopWindow() = 0;
  virtual void TogglePlayerWindow() = 0;
  virtual void TogglePlaylistWindow() = 0;
  virtual void ToggleInfoWindow() = 0;
  // The song information window shows the entry at `index` when it is
  // visible; `reveal` shows the window first.
  virtual void ShowSongInfo(int index, bool reveal) = 0;
  virtual void ToggleKeyHelp() = 0;
  virtual void HideApplication() = 0;
  virtual bool ConfirmAndExit(int code) = 0;
  // Saves the arrangement as a new layout (the editor proposes its name)
  // and switches to it.
  virtual void NewDesktopLayout() = 0;
  virtual int SwitchToLayoutNumber(int n) = 0;
  virtual void SwitchToLayout(const std::string& name) = 0;
  virtual std::vector<std::string> LayoutNames() = 0;
  // The desktop's mixer (volume control) program.
  virtual void OpenVolumeControl() = 0;
  // Messages and input boxes of the windows' own dialogs.
  virtual TUserAsker& Asker() = 0;

  // --- Debugging.
  // Whether the debug windows and menus are enabled.
  virtual bool DebugWindows() const = 0;
  // The main channel's session, audio group and channel names.
  virtual std::vector<std::string> AudioPathNames() const = 0;
  // Changes them (the user stays); the windows read ChannelPath again.
  virtual void SetAudioPathNames(const std::string& session, const std::string& group,
                                 const std::string& channel) = 0;
  // The names of the engine variables below `path` ("" for the sessions).
  virtual std::vector<std::string> VariableNames(const std::string& path) = 0;

  // The debugging windows (they exist with the debug-windows option).
  // The player's engine session; none before the engine started.
  virtual TAudioSession* PlayerSession() { return nullptr; }
  // Shows or hides the debug console ("frmDebugConsole") and the log viewer
  // ("frmLogViewer"); nothing without the debug-windows option.
  virtual void ToggleDebugConsole() {}
  virtual void ToggleLogViewer() {}

  // The player's main menu (the tray menu) dropped at a point of the screen;
  // false where there is none (the window then shows a menu of its own).
  virtual bool PopupMainMenu(const QPoint& at) { return false; }
};

}  // namespace zova
