/*
 * Implements the full-screen desktop window. A host panel paints a color and picture beneath the
 * hosted windows, a top panel holds one button per stored layout plus the skin controls, and a
 * bottom bar holds the version line, an opacity slider and the command buttons. Most clicks call
 * the callbacks in actions_ through Call; skin choices go to TZoDesktop, whose SkinChanged and
 * LayoutChanged signals bring the selection shown back in line. When AutoHidePanels is set, timer
 * ticks feed PollPanels, which toggles a panel after the pointer dwells. ShowTopPanel and
 * ShowBottomBar then shift the hosted windows through MoveHostedForms, and LayOutPanels recomputes
 * the geometry.
 */
#include "skins/desktop/FrmDesktop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

#include "common/AtomicFile.h"
#include "common/SystemColors.h"
#include "common/Translate.h"
#include "engine/core/AudioEngine.h"
#include "skins/desktop/ZoDesktop.h"

namespace zova {

namespace {

QString T(const char* text) {
  return QString::fromUtf8(Tr(text));
}

// ColorToRGB's result holds red in the low byte, green in the next, and blue in bits 16–23. For
// example, 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor ToQColor(uint32_t color) {
  const uint32_t rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The hourglass while a layout or a skin is applied.
class TWaitCursor {
 public:
  // Qt stacks override cursors, so each construction is paired with exactly one restore, even on
  // an early return or an exception.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// A label that answers clicks (the version line).
class TClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Reacts only to a left-button release, and still passes the event on to QLabel.
    if (event->button() == Qt::LeftButton && clicked) clicked();
    QLabel::mouseReleaseEvent(event);
  }
};

// Applied only to the two panels. The object names it selects match the ones set in the
// constructor.
const char* kPanelStyle =
    "QWidget#pnlTop, QWidget#pnlBottom { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
    "stop:0 #3a4254, stop:1 #262c38); }"
    "QWidget#pnlTop { border-bottom: 1px solid #0b0d12; }"
    "QWidget#pnlBottom { border-top: 1px solid #0b0d12; }"
    "QLabel { color: #c8d0e0; }"
    "QLabel#lblVersion { color: #8e9ab4; }"
    "QPushButton, QToolButton { color: #e4e8f0; background: qlineargradient(x1:0, y1:0, x2:0, "
    "y2:1, stop:0 #4a5468, stop:1 #323a4a); border: 1px solid #141820; border-radius: 4px; "
    "padding: 3px 10px; }"
    "QPushButton:hover, QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
    "stop:0 #5a6680, stop:1 #3c4659); }"
    "QPushButton:pressed, QToolButton:pressed { background: #252b37; }"
    "QToolButton:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2aa6c4, "
    "stop:1 #1b7390); color: white; }"
    "QComboBox { color: #e4e8f0; background: #1c212b; border: 1px solid #141820; "
    "border-radius: 4px; padding: 2px 8px; min-width: 140px; }"
    "QComboBox QAbstractItemView { color: #e4e8f0; background: #1c212b; "
    "selection-background-color: #1b7390; }";

}  // namespace

// --------------------------------------------------------------- the panel

TDesktopHostPanel::TDesktopHostPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("panel1");
  // paintEvent always fills the whole rectangle first, so Qt need not clear the background
  // beforehand.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDesktopHostPanel::SetBackground(uint32_t color, const QImage& picture, bool stretched,
                                      bool proportional) {
  color_ = ToQColor(color);
  picture_ = picture;
  stretched_ = stretched;
  proportional_ = proportional;
  // A null picture leaves only the color painted.
  update();
}

void TDesktopHostPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), color_);
  if (picture_.isNull()) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Not stretched: the picture is drawn at its own size from the top-left corner and clipped.
  if (!stretched_) {
    p.drawImage(QPoint(0, 0), picture_);
  } else if (proportional_) {
    // Fits the picture inside the panel while keeping its aspect ratio, then centers it. For
    // example, an 800×600 picture in a 1920×1000 panel scales to 1333×1000 and is drawn at x =
    // 293, y = 0.
    QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                picture_);
  } else {
    p.drawImage(rect(), picture_);
  }
}

// -------------------------------------------------------------- the window

TfrmDesktop::TfrmDesktop(TZoDesktop& desktop, QWidget* parent)
    : TfrmProtoDeskForm(parent), desktop_(desktop) {
  setObjectName("frmDesktop");
  // Its elapsed milliseconds serve as the clock for the auto-hide dwell times.
  clock_.start();

  panel_ = new TDesktopHostPanel(this);
  pnlTop_ = new QWidget(this);
  pnlTop_->setObjectName("pnlTop");
  pnlTop_->setAttribute(Qt::WA_StyledBackground);
  pnlBottom_ = new QWidget(this);
  pnlBottom_->setObjectName("pnlBottom");
  pnlBottom_->setAttribute(Qt::WA_StyledBackground);
  // The panels' own look (hosted windows keep theirs).
  pnlTop_->setStyleSheet(kPanelStyle);
  pnlBottom_->setStyleSheet(kPanelStyle);

  // Top panel: the layouts, then the skins.
  auto* top = new QHBoxLayout(pnlTop_);
  top->setContentsMargins(8, 4, 8, 4);
  top->setSpacing(6);
  lblLayouts_ = new QLabel(pnlTop_);
  btnSaveLayout_ = new QPushButton(pnlTop_);
  btnSaveLayout_->setObjectName("btnSaveLayout");
  tbLayouts_ = new QWidget(pnlTop_);
  tbLayouts_->setObjectName("tbLayouts");
  layoutButtons_ = new QHBoxLayout(tbLayouts_);
  layoutButtons_->setContentsMargins(0, 0, 0, 0);
  layoutButtons_->setSpacing(4);
  lblSkins_ = new QLabel(pnlTop_);
  btnEditSkin_ = new QPushButton(pnlTop_);
  btnEditSkin_->setObjectName("btnEditSkin");
  cmbSkins_ = new QComboBox(pnlTop_);
  cmbSkins_->setObjectName("cmbSkins");
  top->addWidget(lblLayouts_);
  top->addWidget(btnSaveLayout_);
  top->addWidget(tbLayouts_);
  top->addStretch(1);
  top->addWidget(lblSkins_);
  top->addWidget(btnEditSkin_);
  top->addWidget(cmbSkins_);

  // Bottom bar: the version, the translucency, the buttons.
  auto* bottom = new QHBoxLayout(pnlBottom_);
  bottom->setContentsMargins(10, 6, 10, 6);
  bottom->setSpacing(6);
  auto* version = new TClickLabel(pnlBottom_);
  version->clicked = [this] { Call(actions_.VersionCheck); };
  version->setCursor(Qt::PointingHandCursor);
  lblVersion_ = version;
  lblVersion_->setObjectName("lblVersion");
  lblAlpha_ = new QLabel(pnlBottom_);
  tbAlpha_ = new QSlider(Qt::Horizontal, pnlBottom_);
  tbAlpha_->setObjectName("tbAlpha");
  // Runs from 0 to 255, where 255 means fully opaque.
  tbAlpha_->setRange(0, 255);
  tbAlpha_->setValue(255);
  tbAlpha_->setFixedWidth(120);
  bottom->addWidget(lblVersion_);
  bottom->addSpacing(12);
  bottom->addWidget(lblAlpha_);
  bottom->addWidget(tbAlpha_);
  bottom->addStretch(1);
  // Each button is tied to a member of TDesktopWindowActions holding a std::function. A null
  // member marks the tray-menu button, which needs its own position. This list's order must match
  // the texts in OnRetranslate.
  struct TBarButton {
    const char* name;
    std::function<void()> TDesktopWindowActions::*action;
  };
  const TBarButton buttons[] = {
      {"btnPlaylist", &TDesktopWindowActions::TogglePlaylist},
      {"btnPlayer", &TDesktopWindowActions::TogglePlayer},
      {"btnInfo", &TDesktopWindowActions::ToggleInfo},
      {"btnTrayMenu", nullptr},
      {"btnHideDesktop", &TDesktopWindowActions::ToggleDesktop},
      {"btnConfig", &TDesktopWindowActions::ConfigDialog},
      {"btnMinimize", &TDesktopWindowActions::Minimize},
      {"btnQuit", &TDesktopWindowActions::Quit},
  };
  for (const TBarButton& b : buttons) {
    auto* button = new QPushButton(pnlBottom_);
    button->setObjectName(b.name);
    button->setMinimumHeight(30);
    button->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(button);
    barButtons_.push_back(button);
    if (b.action) {
      auto action = b.action;
      // The member pointer is read at click time, so a callback assigned after construction is
      // still the one called.
      connect(button, &QPushButton::clicked, this, [this, action] { Call(actions_.*action); });
    } else {
      connect(button, &QPushButton::clicked, this, [this, button] {
        // The tray menu opens at the button's top-left corner, in screen coordinates.
        if (actions_.TrayMenu) actions_.TrayMenu(button->mapToGlobal(QPoint(0, 0)));
      });
    }
  }

  connect(btnSaveLayout_, &QPushButton::clicked, this, [this] { Call(actions_.SaveLayout); });
  connect(btnEditSkin_, &QPushButton::clicked, this, [this] { Call(actions_.EditSkin); });
  // Ignores any signal raised during a refresh and any empty text, then loads the chosen skin's
  // file under the hourglass.
  connect(cmbSkins_, &QComboBox::activated, this, [this] {
    if (refreshingSkins_) return;
    const std::string name = cmbSkins_->currentText().toStdString();
    if (name.empty()) return;
    TWaitCursor wait;
    desktop_.LoadSkinFile(desktop_.SkinFilePath(name).string());
  });
  connect(tbAlpha_, &QSlider::valueChanged, this,
          [this](int value) { setWindowOpacity(value < 255 ? value / 255.0 : 1.0); });
  // Keeps the combo and the layout buttons matching skin and layout changes made elsewhere.
  connect(&desktop_, &TZoDesktop::SkinChanged, this, [this] { SelectCurrentSkin(); });
  connect(&desktop_, &TZoDesktop::LayoutChanged, this,
          [this](const QString& name) { MarkLayout(name.toStdString()); });

  // The buttons already exist, so they can get their texts. ApplySettings then sets up the
  // background and the slider from the current settings, and CoverScreen sizes the window.
  OnRetranslate();
  ApplySettings(settings_);
  CoverScreen();
}

TfrmDesktop::~TfrmDesktop() = default;

void TfrmDesktop::BeforeSystemButtons() {
  TfrmProtoDeskForm::BeforeSystemButtons();
  // The desktop window has no system buttons and can be neither resized nor moved.
  SetSystemButtons(0);
  SetIsSizable(false);
  SetIsMovable(false);
}

QWidget* TfrmDesktop::HostPanel() const {
  return panel_;
}

void TfrmDesktop::OnRetranslate() {
  TfrmProtoDeskForm::OnRetranslate();
  setWindowTitle(T("Bureau"));
  lblLayouts_->setText(T("Dispositions"));
  btnSaveLayout_->setText(T("Sauver"));
  lblSkins_->setText(T(" Skins"));
  btnEditSkin_->setText(T("Editer"));
  lblAlpha_->setText(T("Transparence"));
  const char* texts[] = {"Fenêtre Playlist",
                         "Fenêtre Player",
                         "Fenêtre Info morceau",
                         "Menu",  // the tray menu, opened at the button
                         "Masquer le bureau",
                         "Panneau de configuration",
                         "Minimiser",
                         "Quitter"};
  // texts[i] labels barButtons_[i], so this list must keep the same order as the button table in
  // the constructor.
  for (size_t i = 0; i < barButtons_.size(); ++i) barButtons_[i]->setText(T(texts[i]));
  // With no DriverName callback, the version line ends with an empty driver name.
  const std::string driver = actions_.DriverName ? actions_.DriverName() : std::string();
  lblVersion_->setText(QStringLiteral("ZOVA Player 1.0b5-rc05 - Driver ") +
                       QString::fromStdString(driver));
}

void TfrmDesktop::ApplySettings(const TDesktopWindowSettings& settings) {
  // Stored before WakeTimer, which reads AutoHidePanels from settings_.
  settings_ = settings;
  WakeTimer();
  QImage picture;
  if (!settings.BackgroundImage.empty()) {
    std::string bytes;
    // The file is read whole and decoded from memory. A read or decode failure leaves the picture
    // null, so only the color is painted.
    if (ReadWholeFile(settings.BackgroundImage, bytes))
      picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                           static_cast<int>(bytes.size()));
  }
  panel_->SetBackground(settings.BackgroundColor, picture, settings.BgImgStretched,
                        settings.BgImgProportionnal);
  lblAlpha_->setVisible(settings.EnableAlphaBlending);
  tbAlpha_->setVisible(settings.EnableAlphaBlending);
  // Turning translucency off also resets the slider, so a later switch back on starts opaque.
  if (!settings.EnableAlphaBlending) {
    tbAlpha_->setValue(255);
    setWindowOpacity(1.0);
  }
  OnRetranslate();
}

void TfrmDesktop::CoverScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Uses the whole geometry of the primary screen, placed at 0,0. Without a primary screen the
  // geometry is left as it was.
  if (screen) setGeometry(QRect(QPoint(0, 0), screen->geometry().size()));
}

void TfrmDesktop::showEvent(QShowEvent* event) {
  const bool hide = settings_.AutoHidePanels;
  TfrmProtoDeskForm::showEvent(event);
  WakeTimer();
  CoverScreen();
  // The layout buttons and skins are rebuilt each time the window is shown, so changes to the
  // store made while it was hidden appear here.
  RefreshLayouts();
  RefreshSkins();
  topShown_ = bottomShown_ = true;
  // The panels start hidden when auto-hide is on. Here they are hidden directly, without moving
  // the hosted windows.
  if (hide) {
    topShown_ = bottomShown_ = false;
    pnlTop_->hide();
    pnlBottom_->hide();
  } else {
    pnlTop_->show();
    pnlBottom_->show();
  }
  LayOutPanels();
  // -1 means no dwell is being timed, so no wait from before the show carries over.
  topSince_ = bottomSince_ = -1;
}

void TfrmDesktop::resizeEvent(QResizeEvent* event) {
  TfrmProtoDeskForm::resizeEvent(event);
  LayOutPanels();
}

void TfrmDesktop::LayOutPanels() {
  const int w = width(), h = height();
  // Both panels keep their full-height places whether shown or hidden. The host panel takes the
  // height between the panels that are shown, and std::max keeps that height at zero or more in a
  // very small window.
  pnlTop_->setGeometry(0, 0, w, kTopPanelHeight);
  pnlBottom_->setGeometry(0, h - kBottomBarHeight, w, kBottomBarHeight);
  const int y = topShown_ ? kTopPanelHeight : 0;
  const int bottom = bottomShown_ ? kBottomBarHeight : 0;
  panel_->setGeometry(0, y, w, std::max(0, h - y - bottom));
  // The panels are raised above the host panel, so they cover it when both overlap.
  panel_->lower();
  pnlTop_->raise();
  pnlBottom_->raise();
}

void TfrmDesktop::ShowTopPanel(bool show) {
  // Does nothing when the panel is already in that state, so the hosted windows never move twice.
  if (show == topShown_) return;
  topShown_ = show;
  pnlTop_->setVisible(show);
  if (show) {
    // The panel moves down: windows below the band move up, keeping their
    // place on screen.
    desktop_.MoveHostedForms(0, -kTopPanelHeight,
                             [](const QRect& r) { return r.y() >= kTopPanelHeight; });
  } else {
    // The host panel's top moves up by the panel height, so every hosted window moves down by the
    // same amount; no filter is passed.
    desktop_.MoveHostedForms(0, kTopPanelHeight, {});
  }
  LayOutPanels();
}

void TfrmDesktop::ShowBottomBar(bool show) {
  if (show == bottomShown_) return;
  // Taken before the flag changes, while the host panel still has its old height.
  const int oldHeight = panel_->height();
  bottomShown_ = show;
  pnlBottom_->setVisible(show);
  if (show) {
    // Windows the bar would cover move up by its height.
    const int newHeight = oldHeight - kBottomBarHeight;
    // For example, with an old height of 1000 and a bar of height B, the host panel becomes 1000 −
    // B high, and only windows whose bottom edge passes that line move up by B.
    desktop_.MoveHostedForms(0, -kBottomBarHeight, [newHeight](const QRect& r) {
      return r.y() + r.height() > newHeight;
    });
  } else {
    // When the bar hides, windows whose bottom edge lies within B of the old bottom move down by B
    // and follow the edge.
    desktop_.MoveHostedForms(0, kBottomBarHeight, [oldHeight](const QRect& r) {
      return r.y() + r.height() >= oldHeight - kBottomBarHeight;
    });
  }
  LayOutPanels();
}

void TfrmDesktop::OnTimerTick() {
  TfrmProtoDeskForm::OnTimerTick();
  // Passes the pointer in screen coordinates and the milliseconds elapsed since construction.
  PollPanels(QCursor::pos(), clock_.elapsed());
}

bool TfrmDesktop::WantsTimerTicks() const {
  // Ticks are wanted only while auto-hide is on and the window is visible.
  return settings_.AutoHidePanels && isVisible();
}

void TfrmDesktop::WakeTimer() {
  // The command layer's timer dozes while nothing plays and nothing asks
  // for its ticks.
  if (WantsTimerTicks()) TAudioEngine::WakeHost();
}

void TfrmDesktop::PollPanels(const QPoint& pointer, int64_t now) {
  // Polls at most once per kPollInterval. lastPoll_ is updated even when one of the checks below
  // returns early.
  if (!settings_.AutoHidePanels || now - lastPoll_ < kPollInterval) return;
  lastPoll_ = now;
  // No panel changes while the skin list's popup is open, while the skin editor is open, while
  // Shift is held, or while any mouse button is down.
  if (!isVisible() || cmbSkins_->view()->isVisible() ||
      (actions_.SkinEditorOpen && actions_.SkinEditorOpen()) ||
      (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) ||
      QGuiApplication::mouseButtons() != Qt::NoButton)
    return;
  const QPoint local = mapFromGlobal(pointer);
  const QRect hosting = panel_->geometry();
  const bool inHost = hosting.contains(local);
  const bool inTopZone = QRect(0, 0, width(), kTopPanelHeight).contains(local);
  const bool inBottomZone =
      QRect(0, height() - kBottomBarHeight, width(), kBottomBarHeight).contains(local);
  // A shown panel waits while the pointer is in the host area; a hidden one waits while the
  // pointer is in its edge zone. `since` marks the start of the dwell, and leaving resets it. For
  // example, with a delay of 500, a pointer entering the zone at t = 1000 shows the panel at the
  // first poll from t = 1500.
  auto decide = [&](bool shown, bool inZone, int64_t& since, auto&& toggle) {
    const bool waiting = shown ? inHost : inZone;
    if (!waiting) {
      since = -1;
      return;
    }
    if (since < 0) since = now;
    if (now - since >= settings_.AutoHidePanelsDelay) {
      toggle(!shown);
      since = -1;
    }
  };
  decide(topShown_, inTopZone, topSince_, [this](bool show) { ShowTopPanel(show); });
  decide(bottomShown_, inBottomZone, bottomSince_, [this](bool show) { ShowBottomBar(show); });
}

// ----------------------------------------------------- layouts and skins

void TfrmDesktop::RefreshLayouts() {
  // Deleting a button also removes it from its layout. The bar is rebuilt with one checkable
  // button per stored layout, in file order.
  for (QToolButton* b : layoutButtonList_) delete b;
  layoutButtonList_.clear();
  for (const std::string& name : desktop_.Store().ListDesktops()) {
    auto* button = new QToolButton(tbLayouts_);
    button->setText(QString::fromStdString(name));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QToolButton::clicked, this, [this, name] {
      TWaitCursor wait;
      // The SwitchLayout callback takes precedence; without it, the store's layout is applied
      // directly. Either way, the buttons then mark the current name.
      if (actions_.SwitchLayout)
        actions_.SwitchLayout(name);
      else
        desktop_.SwitchDesktop(name);
      MarkLayout(desktop_.CurrentName());
    });
    connect(button, &QToolButton::customContextMenuRequested, this,
            [this, button, name](const QPoint& at) {
              QMenu menu(button);
              QAction* edit = menu.addAction(T("Editer"));
              QAction* remove = menu.addAction(T("Supprimer"));
              // exec blocks until a choice is made. Choosing nothing, or an entry whose callback
              // is unset, does nothing.
              QAction* chosen = menu.exec(button->mapToGlobal(at));
              if (chosen == edit && actions_.EditLayout) actions_.EditLayout(name);
              if (chosen == remove && actions_.DeleteLayout) actions_.DeleteLayout(name);
            });
    layoutButtons_->addWidget(button);
    layoutButtonList_.push_back(button);
  }
  MarkLayout(desktop_.CurrentName());
}

void TfrmDesktop::MarkLayout(const std::string& name) {
  // Exactly the buttons whose text equals `name` are checked; with no match, none is.
  for (QToolButton* b : layoutButtonList_) b->setChecked(b->text().toStdString() == name);
}

void TfrmDesktop::RefreshSkins() {
  // Set while the list is rebuilt, so no signal the combo raises meanwhile loads a skin.
  refreshingSkins_ = true;
  cmbSkins_->clear();
  for (const std::string& name : desktop_.ListSkinNames())
    cmbSkins_->addItem(QString::fromStdString(name));
  refreshingSkins_ = false;
  SelectCurrentSkin();
}

void TfrmDesktop::SelectCurrentSkin() {
  const std::string current = desktop_.CurrentSkinFile();
  // The combo lists bare names, so the current file's stem is looked up; for example, a file
  // ".../Dark.skin" is found as "Dark". When it is not listed, findText returns -1 and the combo
  // shows no selection.
  const QString name = QString::fromStdString(std::filesystem::path(current).stem().string());
  refreshingSkins_ = true;
  cmbSkins_->setCurrentIndex(cmbSkins_->findText(name));
  refreshingSkins_ = false;
}

}  // namespace zova
