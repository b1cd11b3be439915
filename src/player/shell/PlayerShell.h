#pragma once

#include <QImage>
#include <string>
#include <vector>

class QPoint;

namespace zova {

// What the command layer's menu level drives outside its windows: the
// hidden shell window with its tray icon and playlist menu, the splash
// screen and the application as a whole. The shell window's own class
// implements it in the player; tests use a recording one.
class TPlayerShell {
 public:
  // Tray images: 1 and 2 alternate while playing, 3 while a song is being
  // selected, 4 idle, 5 paused.
  enum TTrayImage { tiPlay1 = 1, tiPlay2 = 2, tiSelecting = 3, tiIdle = 4, tiPaused = 5 };

  virtual ~TPlayerShell() = default;

  // Whether the shell window exists (the tray blinks only then).
  virtual bool ShellWindowExists() const = 0;
  virtual void SetTrayImage(int image) = 0;
  virtual int TrayImage() const = 0;
  // The tray menu's playlist entries follow the playlist.
  virtual void UpdatePlaylistMenu() {}
  // A new song was selected: the shell window's texts (tray hint...).
  virtual void UpdateSong() {}

  // The splash screen while the player starts.
  virtual void ShowSplash() {}
  virtual void SplashProgress(const std::string& text) {}
  virtual void CloseSplash() {}

  virtual void ShowApplication() {}
  virtual void HideApplication() {}
  virtual void MinimizeApplication() {}
  // The application comes to the front.
  virtual void BringToFront() {}
  // Whether the menus offer the debug console and the log viewer.
  virtual void ShowDebugItems(bool on) {}
  // The shell's texts again, in the language selected now.
  virtual void Retranslate() {}
  // The tray menu (the player's main menu) at a point of the screen; false
  // when the shell has none.
  virtual bool PopupMainMenu(const QPoint& at) { return false; }
  // The system-button pictures the desktop manager hands to the windows
  // (menu, close, maximise, minimise, auto-size; pure red is transparent).
  // None: the windows draw their own.
  virtual std::vector<QImage> SystemButtonPictures() const { return {}; }
};

}  // namespace zova
