#pragma once

#include <QIcon>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <array>
#include <memory>
#include <string>

#include "player/shell/PlayerShell.h"

class QAction;
class QActionGroup;
class QMenu;
class QSystemTrayIcon;

namespace zova {

class TAEVal;
class TZovaPlayer;
class TfrmSplashScreen;

// The application's shell ("frmApplShadow"): an object, never a window. It
// owns the tray icon with its five pictures (traypictures), the tray menu
// "pumIconTray" (the player's main menu, also dropped from the player
// window's menu button and the desktop window's tray button) with the
// submenu "Liste actuelle", the splash screen and the about window. Where
// the desktop has no system tray, hiding the application minimises its
// windows instead, so it is never out of reach. While it exists, every menu
// of the application wears the player's graphite (GraphiteMenuPalette).
class TfrmApplShadow : public QObject, public TPlayerShell {
 public:
  // At most this many playlist entries in "Liste actuelle".
  static constexpr int kPlaylistMenuEntries = 16;

  TfrmApplShadow();
  ~TfrmApplShadow() override;

  // The command layer the menu drives; the tray icon shows from then on
  // (when the desktop has a tray).
  void SetPlayer(TZovaPlayer* player);
  // Whether the debug console and log viewer items show.
  void SetDebugWindows(bool on);

  // --- TPlayerShell.
  bool ShellWindowExists() const override;
  void SetTrayImage(int image) override;
  int TrayImage() const override { return image_; }
  void UpdatePlaylistMenu() override;
  void UpdateSong() override;
  void ShowSplash() override;
  void SplashProgress(const std::string& text) override;
  void CloseSplash() override;
  void ShowApplication() override;
  void HideApplication() override;
  void MinimizeApplication() override;
  void BringToFront() override;
  void Retranslate() override { RetranslateShell(); }
  void ShowDebugItems(bool on) override { SetDebugWindows(on); }
  bool PopupMainMenu(const QPoint& at) override {
    PopupTrayMenu(at);
    return true;
  }
  // "ImgLstSystemButton": the windows' system buttons in the graphite of
  // the default skin, so windows the skin does not dress match the player.
  std::vector<QImage> SystemButtonPictures() const override;
  static QImage DrawSystemButton(int button, int size);

  // Checks the current entry's item in "Liste actuelle" (none when the
  // entry is not listed).
  void CheckCurrentPlaylistItem();
  // The texts again in the current language.
  void RetranslateShell();

  QMenu* TrayMenu() const { return menu_.get(); }
  QMenu* PlaylistMenu() const { return playlistMenu_; }
  QSystemTrayIcon* Tray() const { return tray_.get(); }
  // The tray menu at a point (the player window's menu button).
  void PopupTrayMenu(const QPoint& at);
  TfrmSplashScreen* Splash() const { return splash_.get(); }
  const QIcon& TrayPicture(int image) const;

  // "Formats audio supportés": the message for the audio group's value at
  // `groupPath` (nullptr: none).
  static std::string SupportedFormatsText(TAEVal* group, const std::string& groupPath);
  void ShowSupportedFormats();
  // The about window, modal, placed beside the player window.
  void ShowAbout();

 private:
  void BuildMenu();
  QAction* AddItem(QMenu* menu, const char* name, const char* text, const char* key,
                   void (TfrmApplShadow::*slot)());
  void ToggleForm(const char* formName);
  void EnsureDesktop();
  void OpenAddress(const std::string& address);
  void OnPlaylistItem(QAction* action);

  TZovaPlayer* player_ = nullptr;
  std::unique_ptr<QMenu> menu_;
  QMenu* playlistMenu_ = nullptr;
  QActionGroup* playlistGroup_ = nullptr;
  std::unique_ptr<QSystemTrayIcon> tray_;
  std::array<QIcon, 6> pictures_;
  std::unique_ptr<TfrmSplashScreen> splash_;
  int image_ = -1;
  bool debugWindows_ = false;
  QPalette previousMenuPalette_;  // the menus' palette before the shell's
};

}  // namespace zova
