#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skins/form/ProtoDeskForm.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace zova {

class TZoDesktop;

// How the desktop window looks and behaves (the player's settings).
struct TDesktopWindowSettings {
  std::string BackgroundImage;
  bool BgImgStretched = true;
  bool BgImgProportionnal = false;
  uint32_t BackgroundColor = 0;  // red in the lowest byte
  bool EnableAlphaBlending = false;
  bool AutoHidePanels = true;
  int AutoHidePanelsDelay = 1000;  // ms
};

// What the desktop window's buttons ask of the command layer (unset ones do
// nothing).
struct TDesktopWindowActions {
  std::function<void()> SaveLayout, EditSkin, Quit, Minimize, ConfigDialog, ToggleDesktop,
      TogglePlaylist, TogglePlayer, ToggleInfo, VersionCheck;
  std::function<void(const QPoint&)> TrayMenu;
  std::function<void(const std::string&)> SwitchLayout, EditLayout, DeleteLayout;
  std::function<std::string()> DriverName;
  std::function<bool()> SkinEditorOpen;
};

// The hosting panel: the background colour and picture behind the hosted
// windows.
class TDesktopHostPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TDesktopHostPanel(QWidget* parent);
  void SetBackground(uint32_t color, const QImage& picture, bool stretched, bool proportional);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  QImage picture_;
  bool stretched_ = true;
  bool proportional_ = false;
};

// "Bureau": the full-screen window that can host every other window, with
// its background, an optional translucency, the layouts (one button each,
// save, edit, delete), the skins, and a bar of buttons for the windows and
// the application. Its two panels hide themselves when AutoHidePanels is
// set and come back when the pointer rests at the screen's top or bottom.
class TfrmDesktop : public TfrmProtoDeskForm {
  Q_OBJECT

 public:
  static constexpr int kTopPanelHeight = 37;
  static constexpr int kBottomBarHeight = 50;
  static constexpr int kPollInterval = 100;  // ms between auto-hide checks

  explicit TfrmDesktop(TZoDesktop& desktop, QWidget* parent = nullptr);
  ~TfrmDesktop() override;

  void ApplySettings(const TDesktopWindowSettings& settings);
  void SetActions(TDesktopWindowActions actions) { actions_ = std::move(actions); }

  QWidget* HostPanel() const;
  // One button per stored layout, the current one marked.
  void RefreshLayouts();
  void MarkLayout(const std::string& name);
  // The skin names, the current one selected.
  void RefreshSkins();
  void SelectCurrentSkin();

  bool TopPanelShown() const { return topShown_; }
  bool BottomBarShown() const { return bottomShown_; }
  void ShowTopPanel(bool show);
  void ShowBottomBar(bool show);
  // The auto-hide poll; `pointer` and `now` come from the system unless a
  // test gives them.
  void PollPanels(const QPoint& pointer, int64_t now);

  void BeforeSystemButtons() override;
  void OnTimerTick() override;
  // The pointer is watched while panels hide by themselves.
  bool WantsTimerTicks() const override;
  void OnRetranslate() override;
  void showEvent(QShowEvent* event) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutPanels();
  void CoverScreen();
  // Wakes the command layer's timer when the window starts wanting ticks.
  void WakeTimer();
  void Call(const std::function<void()>& action) {
    if (action) action();
  }

  TZoDesktop& desktop_;
  TDesktopWindowSettings settings_;
  TDesktopWindowActions actions_;
  TDesktopHostPanel* panel_ = nullptr;
  QWidget* pnlTop_ = nullptr;
  QWidget* pnlBottom_ = nullptr;
  QLabel* lblLayouts_ = nullptr;
  QPushButton* btnSaveLayout_ = nullptr;
  QWidget* tbLayouts_ = nullptr;
  QHBoxLayout* layoutButtons_ = nullptr;
  std::vector<QToolButton*> layoutButtonList_;
  QLabel* lblSkins_ = nullptr;
  QPushButton* btnEditSkin_ = nullptr;
  QComboBox* cmbSkins_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QLabel* lblAlpha_ = nullptr;
  QSlider* tbAlpha_ = nullptr;
  std::vector<QPushButton*> barButtons_;
  bool topShown_ = true;
  bool bottomShown_ = true;
  // Auto-hide: when the pointer entered the zone that decides each panel.
  int64_t lastPoll_ = -1000000;
  int64_t topSince_ = -1, bottomSince_ = -1;
  QElapsedTimer clock_;
  bool refreshingSkins_ = false;
};

}  // namespace zova
