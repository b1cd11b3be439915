#pragma once

#include <QPointer>
#include <vector>

#include "skins/form/ProtoZovaForm.h"

class QMenu;

namespace zova {

class TPlayerCommands;
class TQProgressBar;
class TZoButton;
class TZoScreenSong;

// The player window ("frmPlayer"): the transport and check buttons, the
// volume, position and panning bars and the song screen. It only calls the
// command layer and follows its notifications; apart from the position
// bar's dragging it keeps no player state. It also carries the
// application-wide keys (PlayerKeys.h).
class TfrmPlayer : public TfrmProtoZovaForm {
  Q_OBJECT

 public:
  // The window's size without a skin.
  static constexpr int kWidth = 456, kHeight = 244;

  explicit TfrmPlayer(TPlayerCommands& commands, QWidget* parent = nullptr);
  ~TfrmPlayer() override;

  TZoScreenSong* Screen() const { return screen_; }
  TQProgressBar* VolumeBar() const { return volume_; }
  TQProgressBar* PositionBar() const { return position_; }
  TQProgressBar* PanningBar() const { return panning_; }
  TZoButton* Button(const char* name) const;

  void OnInitWithNoSkin() override;
  void OnUpdateSongList(int action, const std::vector<int>& ids) override;
  void OnSelectingSong() override;
  void OnSelectSong() override;
  void OnSelectSongFailed() override;
  void OnPlaySong() override;
  void OnStopSong() override;
  void OnPauseSong() override;
  void OnVolumeChange() override;
  void OnPositionChange() override;
  void OnPanningChange() override;
  void OnSongTitleChange() override;
  void OnTimerTick() override;
  // While the song screen animates (a start, a stop, a song sliding in).
  bool WantsTimerTicks() const override;
  bool HandleShortcut(int key, Qt::KeyboardModifiers modifiers) override;
  void OnRetranslate() override;
  void OnDesktopParentChanged() override;
  void CloseButtonClick() override;

  // Dropped files: pictures (".bmp", ".jpg", ".tga", exactly) become the
  // song screen's background; everything else replaces the playlist.
  void DropNames(const std::vector<std::string>& names);

  // The screen menu's dialogs: "Panning" (0..255), "Fréquence" (the level
  // meter's sampling period, 0..60000 ms), "Changer AudioPath" (debugging)
  // and "Info DC" (the screen's OpenGL context and frame size).
  void PanningDialog();
  void MeterIntervalDialog();
  void AudioPathDialog();
  void ShowScreenContext();

 protected:
  void BeforeSystemButtons() override;
  void MenuButtonClick() override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TZoButton* AddButton(const char* name, int x, int y);
  void BuildMenus();
  void ShowCurrentSong();
  void FollowPosition();

  TPlayerCommands& commands_;
  TZoScreenSong* screen_ = nullptr;
  TQProgressBar* volume_ = nullptr;
  TQProgressBar* position_ = nullptr;
  TQProgressBar* panning_ = nullptr;
  std::vector<TZoButton*> buttons_;
  QMenu* loadMenu_ = nullptr;
  QMenu* windowsMenu_ = nullptr;
  QMenu* layoutsMenu_ = nullptr;
  QMenu* screenMenu_ = nullptr;
  bool settingVolume_ = false;
};

}  // namespace zova
