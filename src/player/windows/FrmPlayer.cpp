/*
 * The player window: it builds a song screen, three sliding bars (volume, song position, panning)
 * and a row of buttons at fixed places, sends their clicks and slides to TPlayerCommands, and
 * mirrors the command layer's notifications back onto those controls. Buttons live in buttons_ and
 * are found by object name, so the names in kButtons tie together the table, the connections, the
 * tooltips and the faces drawn without a skin. The menus are built once. The layouts submenu and
 * the debug entries of the screen menu are refreshed each time they open. Dropped names are split
 * between pictures for the screen's renderer and songs for the playlist.
 */
#include "player/windows/FrmPlayer.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <string>

#include "common/Translate.h"
#include "common/UserAsker.h"
#include "media/AudioFile.h"
#include "media/AudioFileList.h"
#include "player/windows/DroppedNames.h"
#include "player/windows/FrmDlgAudioPath.h"
#include "player/windows/NumberInput.h"
#include "player/windows/PlayerCommands.h"
#include "player/windows/PlayerKeys.h"
#include "render/controls/QProgressBar.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoScreenSong.h"
#include "render/gl/GLRenderSong.h"
#include "skins/form/PlayerGlyphs.h"
#include "skins/form/SystemButtons.h"

namespace zova {

namespace {

// Tr runs on each call rather than once, so OnRetranslate picks up the current language when it
// sets the texts again.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// One button of the row: object name, French hint (translated when tooltips are set), x on the
// kButtonY row, and whether it stays down when clicked.
struct TButtonInfo {
  const char* name;
  const char* hint;
  int x;
  bool check;
};

// Where the controls sit without a skin (the default skin's places).
constexpr int kButtonY = 208, kButtonW = 32, kButtonH = 26;
// The constructor's connections, OnRetranslate and the pause and stop handlers all look buttons up
// by these names through Button().
const TButtonInfo kButtons[] = {
    {"btnPreviousSong", "Morceau précédent", 14, false},
    {"btnStopSong", "Arreter le morceau", 50, false},
    {"btnPlaySong", "Jouer le morceau", 86, false},
    {"btnPauseSong", "Pause", 122, false},
    {"btnNextSong", "Morceau suivant", 158, false},
    {"btnLoop", "Jouer les morceaux en boucle", 206, true},
    {"btnPlayPreview", "Mode aperçu (click droit pour définir la durée)", 242, true},
    {"btnLoadSong", "Charge les morceaux sélectionnés (click droit pour plus d'options)", 290,
     false},
    {"btnShowPlayList", "Afficher ou masquer la fenetre playlist", 326, false},
    {"btnShowDesktop", "Afficher ou masquer le bureau", 362, false},
};

// Fits a 64-bit length or position into the int range of the bars: -5 gives 0, and 3000000000
// gives 2147483647.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// A case-sensitive suffix test, and the name must be longer than the extension: "a.jpg" matches,
// while "A.JPG" and ".jpg" do not.
bool IsPictureName(const std::string& name) {
  for (const char* ext : {".bmp", ".jpg", ".tga"}) {
    const size_t n = std::char_traits<char>::length(ext);
    if (name.size() > n && name.compare(name.size() - n, n, ext) == 0) return true;
  }
  return false;
}

}  // namespace

// Controls are placed at the no-skin positions. The buttons must exist before OnRetranslate sets
// their tooltips and before the connect calls look them up.
TfrmPlayer::TfrmPlayer(TPlayerCommands& commands, QWidget* parent)
    : TfrmProtoZovaForm(parent), commands_(commands) {
  setObjectName(QStringLiteral("frmPlayer"));
  setWindowTitle(Text("Player"));
  resize(kWidth, kHeight);
  setAcceptDrops(true);

  screen_ = new TZoScreenSong(this);
  screen_->setObjectName(QStringLiteral("imgScreen"));
  screen_->setGeometry(14, 32, 404, 146);
  // Picks the basic GL renderer only when the screen has no renderer yet.
  if (!screen_->Renderer()) screen_->SetGLRenderType(TZoImageGL::glrBasic);
  screen_->SetScreenChannel(commands_.ChannelPath());
  screen_->SetMeterStyle(1);
  screen_->setContextMenuPolicy(Qt::CustomContextMenu);
  screen_->setMouseTracking(true);

  volume_ = new TQProgressBar(this);
  volume_->setObjectName(QStringLiteral("slbVolume"));
  volume_->setGeometry(432, 32, 12, 132);
  volume_->SetOrientation(TQProgressBar::poVertical);
  volume_->SetRange(0, 255);
  volume_->SetSliding(true);

  position_ = new TQProgressBar(this);
  position_->setObjectName(QStringLiteral("pgbSongPos"));
  position_->setGeometry(14, 190, 430, 9);
  // The range stays 0..0 until a selected song's length sets the maximum in OnSelectSong.
  position_->SetRange(0, 0);
  position_->SetSliding(true);

  panning_ = new TQProgressBar(this);
  panning_->setObjectName(QStringLiteral("pgbPanning"));
  panning_->setGeometry(406, 223, 40, 8);
  panning_->SetRange(0, 255);
  // 128 is the centre of the 0..255 balance, as the panning dialog states.
  panning_->SetPosition(128);
  panning_->SetSliding(true);

  for (const TButtonInfo& info : kButtons) {
    TZoButton* button = AddButton(info.name, info.x, kButtonY);
    button->SetCheckButton(info.check);
  }
  OnRetranslate();
  BuildMenus();

  connect(Button("btnPreviousSong"), &TZoButton::Click, this, [this] { commands_.PlayPrevious(); });
  connect(Button("btnStopSong"), &TZoButton::Click, this, [this] { commands_.Stop(); });
  connect(Button("btnPlaySong"), &TZoButton::Click, this, [this] { commands_.Play(); });
  connect(Button("btnPauseSong"), &TZoButton::Click, this, [this] { commands_.Pause(); });
  connect(Button("btnNextSong"), &TZoButton::Click, this, [this] { commands_.PlayNext(); });
  connect(Button("btnLoadSong"), &TZoButton::Click, this, [this] { commands_.LoadFilesDialog(); });
  connect(Button("btnShowPlayList"), &TZoButton::Click, this,
          [this] { commands_.TogglePlaylistWindow(); });
  connect(Button("btnShowDesktop"), &TZoButton::Click, this,
          [this] { commands_.ToggleDesktopWindow(); });
  connect(Button("btnLoop"), &TZoButton::Click, this,
          [this] { commands_.SetLoop(Button("btnLoop")->Down()); });
  connect(Button("btnPlayPreview"), &TZoButton::Click, this,
          [this] { commands_.SetPreviewMode(Button("btnPlayPreview")->Down()); });
  // Hooks a button's MouseDown so that only the right button runs `action`, with the pointer's
  // global position. Left clicks still go through Click.
  const auto onRight = [this](const char* name, auto action) {
    connect(Button(name), &TZoButton::MouseDown, this, [action](QMouseEvent* event) {
      if (event->button() == Qt::RightButton) action(event->globalPosition().toPoint());
    });
  };
  onRight("btnLoadSong", [this](QPoint at) { loadMenu_->popup(at); });
  onRight("btnShowDesktop", [this](QPoint at) { windowsMenu_->popup(at); });
  onRight("btnPlayPreview", [this](QPoint) { commands_.SetPreviewDuration(); });
  connect(screen_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { screenMenu_->popup(screen_->mapToGlobal(at)); });

  // While OnVolumeChange moves the bar itself, settingVolume_ keeps that move from being sent back
  // as SetVolume. The final slide value is always sent.
  connect(volume_, &TQProgressBar::PositionChanging, this, [this](int v) {
    if (!settingVolume_) commands_.SetVolume(v);
  });
  connect(volume_, &TQProgressBar::SlideFinished, this, [this](int v) { commands_.SetVolume(v); });
  // Seeks only when the slide ends, not for each step of the drag.
  connect(position_, &TQProgressBar::SlideFinished, this,
          [this](int v) { commands_.SetPosition(v); });
  connect(panning_, &TQProgressBar::PositionChanging, this, [this](int v) { commands_.SetPan(v); });
  // A double click recentres the balance.
  connect(panning_, &TQProgressBar::DblClick, this, [this] { commands_.SetPan(128); });
}

TfrmPlayer::~TfrmPlayer() = default;

// Each button has the same kButtonW x kButtonH size. The one list serves both Button() lookups and
// the no-skin faces.
TZoButton* TfrmPlayer::AddButton(const char* name, int x, int y) {
  auto* button = new TZoButton(this);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(x, y, kButtonW, kButtonH);
  buttons_.push_back(button);
  return button;
}

// Linear search by object name. It returns nullptr when no button has that name.
TZoButton* TfrmPlayer::Button(const char* name) const {
  for (TZoButton* b : buttons_)
    if (b->objectName() == QLatin1String(name)) return b;
  return nullptr;
}

// The player's title bar gets only the menu, close and minimize buttons.
void TfrmPlayer::BeforeSystemButtons() {
  TfrmProtoZovaForm::BeforeSystemButtons();
  SetSystemButtons(SystemButtonBit(sbMenu) | SystemButtonBit(sbClose) |
                   SystemButtonBit(sbMinimize));
}

void TfrmPlayer::BuildMenus() {
  loadMenu_ = new QMenu(this);
  loadMenu_->addAction(Text("Nouvelle playlist"), this, [this] { commands_.ClearPlaylist(); });
  loadMenu_->addAction(Text("Ajouter des fichiers"), this, [this] { commands_.AddFilesDialog(); });
  loadMenu_->addAction(Text("Ajouter un dossier"), this, [this] { commands_.AddFolderDialog(); });
  loadMenu_->addAction(Text("Ajouter une URL"), this, [this] { commands_.AddUrlDialog(); });
  // This entry has no handler; choosing it only closes the menu.
  loadMenu_->addAction(Text("Ne rien faire"));

  windowsMenu_ = new QMenu(this);
  windowsMenu_->addAction(Text("Playlist"), this, [this] { commands_.TogglePlaylistWindow(); });
  windowsMenu_->addAction(Text("Info morceau"), this, [this] { commands_.ToggleInfoWindow(); });
  windowsMenu_->addAction(Text("Bureau"), this, [this] { commands_.ToggleDesktopWindow(); });
  layoutsMenu_ = windowsMenu_->addMenu(Text("Dispositions"));
  // Rebuilt on every opening so that it shows the command layer's current layouts, at most 16 of
  // them: the test `n++ == 16` breaks on the 17th name.
  connect(layoutsMenu_, &QMenu::aboutToShow, this, [this] {
    layoutsMenu_->clear();
    int n = 0;
    for (const std::string& name : commands_.LayoutNames()) {
      if (n++ == 16) break;
      layoutsMenu_->addAction(QString::fromStdString(name), this, [this, name] {
        // The wait cursor covers the whole layout switch and is restored after it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        commands_.SwitchToLayout(name);
        QApplication::restoreOverrideCursor();
      });
    }
  });

  screenMenu_ = new QMenu(this);
  screenMenu_->addAction(Text("Panning"), this, [this] { PanningDialog(); });
  QMenu* meter = screenMenu_->addMenu(Text("VU-Metre"));
  auto* styles = new QActionGroup(meter);
  // Styles -1, 0 and 1. "Symétrique" (1) starts checked, matching the SetMeterStyle(1) call in the
  // constructor, and the action group keeps only one checked.
  const std::pair<const char*, int> kStyles[] = {{"Aucun", -1}, {"Linéaire", 0}, {"Symétrique", 1}};
  for (const auto& [label, style] : kStyles) {
    QAction* item =
        meter->addAction(Text(label), this, [this, s = style] { screen_->SetMeterStyle(s); });
    item->setCheckable(true);
    item->setChecked(style == 1);
    styles->addAction(item);
  }
  meter->addAction(Text("Fréquence"), this, [this] { MeterIntervalDialog(); });
  // Debugging only: the channel the screen follows, the timings.
  QAction* debugSeparator = screenMenu_->addSeparator();
  QAction* audioPath =
      screenMenu_->addAction(Text("Changer AudioPath"), this, [this] { AudioPathDialog(); });
  QMenu* timing = screenMenu_->addMenu(Text("Durées des séquences"));
  timing->addAction(Text("Présentation des infos"), this,
                    [this] { screen_->SetLoadingLength(2000); });
  screenMenu_->addSeparator();
  screenMenu_->addAction(Text("Rafraichir OpenGL"), this, [this] { screen_->Recreate(); });
  screenMenu_->addAction(Text("Info DC"), this, [this] { ShowScreenContext(); });
  // On each opening the debug entries show only when the command layer's DebugWindows is on.
  connect(screenMenu_, &QMenu::aboutToShow, this, [this, debugSeparator, audioPath, timing] {
    const bool debug = commands_.DebugWindows();
    debugSeparator->setVisible(debug);
    audioPath->setVisible(debug);
    timing->menuAction()->setVisible(debug);
  });
}

// The balance is changed only when AskNumberInRange returns true, with a value from 0 to 255 and
// 128 proposed.
void TfrmPlayer::PanningDialog() {
  long pan = 0;
  if (AskNumberInRange(commands_.Asker(), Tr("Definition du panning"),
                       Tr("Valeur de balance gauche/droite (panning) [0:gauche - 128:centre - "
                          "255:droite]"),
                       "128", 0, 255, pan))
    commands_.SetPan(static_cast<int>(pan));
}

// Asks for 0 to 60000 milliseconds, with 80 proposed, and applies the value only on success.
void TfrmPlayer::MeterIntervalDialog() {
  long interval = 0;
  if (AskNumberInRange(commands_.Asker(), Tr("Frequence du VU-metre"),
                       Tr("Fréquence d'échantillonnage du VU-metre  en milliseconde"), "80", 0,
                       60000, interval))
    screen_->SetMeterInterval(static_cast<int>(interval));
}

// Modal. Once it is accepted, the screen follows the channel path the command layer now reports.
void TfrmPlayer::AudioPathDialog() {
  TfrmDlgAudioPath dialog(commands_, this);
  if (dialog.exec() == QDialog::Accepted) screen_->SetScreenChannel(commands_.ChannelPath());
}

void TfrmPlayer::ShowScreenContext() {
  // What draws the screen: its OpenGL context's renderer and version, and
  // the frame size (there is no device context on X).
  const QString text = screen_->ContextDescription();
  // With no description, the message reads "OpenGL: -".
  commands_.Asker().ShowMessage(text.isEmpty() ? std::string("OpenGL: -") : text.toStdString());
}

void TfrmPlayer::MenuButtonClick() {
  // The player's main menu drops from here; without one, the windows menu.
  if (TZoButton* menu = SystemButton(sbMenu)) {
    // The menu drops from the bottom-left corner of the menu button.
    const QPoint at = menu->mapToGlobal(QPoint(0, menu->height()));
    if (!commands_.PopupMainMenu(at)) windowsMenu_->popup(at);
  }
}

// Without a skin, each button that has a player glyph gets drawn faces for states 0, 2, 3 and 4,
// used for the normal, down, selected and checked pictures, with colour 0x0000FF made transparent.
// Other buttons are left as they are.
void TfrmPlayer::OnInitWithNoSkin() {
  TfrmProtoZovaForm::OnInitWithNoSkin();
  for (TZoButton* button : buttons_) {
    const std::string name = button->objectName().toStdString();
    if (!HasPlayerGlyph(name)) continue;
    const auto look = [&](int state) {
      TZoPicture p(DrawClassicButtonFace(name, button->width(), button->height(), state));
      p.SetTransparentColor(0x0000FF);
      return p;
    };
    button->SetPicture(look(0));
    button->SetPictureDown(look(2));
    button->SetPictureSelected(look(3));
    button->SetPictureChecked(look(4));
  }
}

// The number shown is 1-based: index 2 of 10 shows 3 of 10. With no current song, index -1 shows
// 0.
void TfrmPlayer::ShowCurrentSong() {
  TAudioFileList& list = commands_.Playlist();
  const int index = list.CurrentIndex();
  screen_->ShowSong(list.Current(), index >= 0 ? index + 1 : 0, list.Count());
}

void TfrmPlayer::OnUpdateSongList(int action, const std::vector<int>& ids) {
  TfrmProtoZovaForm::OnUpdateSongList(action, ids);
  // After a clear, or once no song is current, the screen blanks and the position bar goes back to
  // 0.
  if (action == slClear || commands_.Playlist().Current() == nullptr) {
    screen_->ScreenClear();
    position_->SetPosition(0);
  }
}

void TfrmPlayer::OnSelectingSong() {
  // A new selection releases the pause button before the song's texts are shown.
  Button("btnPauseSong")->SetDown(false);
  ShowCurrentSong();
  // Streams and radios take a while to connect: the screen says so.
  const TAudioFile* song = commands_.Playlist().Current();
  const TAudioFileInfo* info = song != nullptr ? song->Info() : nullptr;
  if (info != nullptr &&
      (info->AudioType() == TAudioType::Net || info->AudioType() == TAudioType::Radio))
    screen_->ShowLoading();
}

void TfrmPlayer::OnSelectSong() {
  TAudioFile* song = commands_.Playlist().Current();
  if (song == nullptr) return;
  // An invalid song shows the error screen and leaves the bars untouched.
  if (!song->IsValid()) {
    screen_->ShowError();
    return;
  }
  ShowCurrentSong();
  // The length is known once the song is selected, so the bar takes its maximum and position here,
  // then the volume bar is refreshed.
  position_->SetMax(ClampToInt(commands_.GetLength()));
  position_->SetPosition(ClampToInt(commands_.GetPosition()));
  OnVolumeChange();
}

void TfrmPlayer::OnSelectSongFailed() {
  screen_->ShowError();
}

void TfrmPlayer::OnPlaySong() {
  Button("btnPauseSong")->SetDown(false);
  screen_->ScreenPlay();
}

// The pause button mirrors the command layer's paused state, and the screen switches between pause
// and play.
void TfrmPlayer::OnPauseSong() {
  Button("btnPauseSong")->SetDown(commands_.Paused());
  if (commands_.Paused())
    screen_->ScreenPause();
  else
    screen_->ScreenPlay();
}

// Stopping resets the screen, the position bar and both the play and pause buttons.
void TfrmPlayer::OnStopSong() {
  screen_->ScreenStop();
  position_->SetPosition(0);
  Button("btnPlaySong")->SetDown(false);
  Button("btnPauseSong")->SetDown(false);
}

void TfrmPlayer::OnVolumeChange() {
  settingVolume_ = true;
  volume_->SetPosition(commands_.GetVolume());
  // The tooltip shows an integer percentage of 255: a volume of 128 gives 128*100/255 = 50 %.
  volume_->setToolTip(QStringLiteral("%1 %").arg(commands_.GetVolume() * 100 / 255));
  settingVolume_ = false;
}

void TfrmPlayer::OnPanningChange() {
  panning_->SetPosition(commands_.GetPan());
  panning_->setToolTip(QString::number(commands_.GetPan()));
}

void TfrmPlayer::OnSongTitleChange() {
  screen_->ShowSongTexts(commands_.Playlist().Current());
}

// Skipped while the user drags the bar, so the bar does not jump under the pointer.
void TfrmPlayer::FollowPosition() {
  if (position_->IsDragging()) return;
  position_->SetMax(ClampToInt(commands_.GetLength()));
  position_->SetPosition(ClampToInt(commands_.GetPosition()));
}

void TfrmPlayer::OnPositionChange() {
  FollowPosition();
}

void TfrmPlayer::OnTimerTick() {
  TfrmProtoZovaForm::OnTimerTick();
  screen_->TimerTick();
  // The position follows the song only while it plays and is not paused.
  if (commands_.Playing() && !commands_.Paused()) FollowPosition();
}

// Ticks are wanted only while the window is visible and the screen animates. The result is false
// before screen_ exists.
bool TfrmPlayer::WantsTimerTicks() const {
  return screen_ != nullptr && isVisible() && screen_->Animating();
}

// The key and modifiers are mapped to a player key and run on the command layer. The result tells
// whether the key was handled.
bool TfrmPlayer::HandleShortcut(int key, Qt::KeyboardModifiers modifiers) {
  return RunPlayerKey(PlayerKeyOf(key, modifiers), commands_);
}

void TfrmPlayer::OnRetranslate() {
  TfrmProtoZovaForm::OnRetranslate();
  setWindowTitle(Text("Player"));
  for (const TButtonInfo& info : kButtons)
    if (TZoButton* b = Button(info.name)) b->setToolTip(Text(info.hint));
  // The song's texts are drawn again in the new language when a song is current.
  if (commands_.Playlist().Current()) ShowCurrentSong();
}

// After the window is moved under the desktop window, drops are enabled again and the GL screen is
// recreated.
void TfrmPlayer::OnDesktopParentChanged() {
  TfrmProtoZovaForm::OnDesktopParentChanged();
  setAcceptDrops(true);
  screen_->Recreate();
}

// Closing goes through the command layer's toggle instead of closing the window directly.
void TfrmPlayer::CloseButtonClick() {
  commands_.TogglePlayerWindow();
}

// Pictures go to the screen's song renderer and are dropped silently when there is none. Every
// other name goes into one AddFilesToPlaylist call, which is skipped when all the names were
// pictures.
void TfrmPlayer::DropNames(const std::vector<std::string>& names) {
  std::vector<std::string> songs;
  for (const std::string& name : names) {
    if (IsPictureName(name)) {
      if (TGLRenderSong* r = screen_->SongRenderer()) r->LoadPicture(name);
    } else {
      songs.push_back(name);
    }
  }
  if (!songs.empty()) commands_.AddFilesToPlaylist(songs, true);
}

void TfrmPlayer::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmPlayer::dropEvent(QDropEvent* event) {
  const std::vector<std::string> names = DroppedNames(*event->mimeData());
  // When no name can be read, the drop is left unaccepted.
  if (names.empty()) return;
  event->acceptProposedAction();
  DropNames(names);
}

}  // namespace zova
