/*
 * Owns the tray icon and its context menu, the splash screen and the About and supported-formats
 * messages, and shows, hides or minimises the desktop's windows together. The menu is built once.
 * Its actions carry object names that RetranslateShell matches against kItems, and most of them
 * call through to the TZovaPlayer given by SetPlayer, doing nothing while none is set. SetPlayer
 * creates the tray icon, and UpdatePlaylistMenu rebuilds the current-list submenu from the
 * playlist, with CheckCurrentPlaylistItem marking the current song. It also draws the default
 * skin's system button pictures.
 */
#include "player/shell/FrmApplShadow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWidget>
#include <filesystem>

#include "common/Translate.h"
#include "engine/objects/AEVAudioGroup.h"
#include "media/FormatRegistry.h"
#include "net/ThreadCheckNewVersion.h"
#include "player/shell/FrmAbout.h"
#include "player/shell/FrmSplashScreen.h"
#include "player/shell/ShellLinks.h"
#include "player/shell/TrayPictures.h"
#include "player/shell/ZovaPlayer.h"
#include "player/windows/GraphiteLook.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/SystemButtons.h"

namespace zova {

namespace {

QString TrText(const char* text) {
  return QString::fromUtf8(Tr(text));
}

// The text of an item with its key shown beside it (the keys themselves
// work through the player window's shortcuts).
QString ItemText(const char* text, const char* key) {
  // A tab puts the key in the menu's shortcut column, e.g. "Charger des morceaux\tCtrl+O"; a null
  // or empty key leaves the text alone.
  QString shown = TrText(text);
  if (key && *key) shown += QLatin1Char('\t') + QString::fromLatin1(key);
  return shown;
}

// Acts only on the desktop's forms that are shown or minimised, leaving hidden ones hidden;
// nothing happens before the desktop exists.
template <class Act>
void ForEachShownWindow(Act&& act) {
  if (!TZoDesktop::Exists()) return;
  for (QWidget* form : TZoDesktop::Instance().GetForms(false))
    if (form->isVisible() || form->isMinimized()) act(*form);
}

// Item texts by object name, for retranslating.
struct TItem {
  const char* name;
  const char* text;
  const char* key;
};
// The texts and keys repeat those given in BuildMenu and UpdatePlaylistMenu, and each name must
// match the object name set there, or RetranslateShell skips that item. Submenus are found through
// their menu action's name, such as mniControls.
constexpr TItem kItems[] = {
    {"mniClose", "Fermer", nullptr},
    {"mniLoadFiles", "Charger des morceaux", "Ctrl+O"},
    {"mniReloadLast", "Rejouer la liste précédente", nullptr},
    {"mniCurrentList", "Liste actuelle", nullptr},
    {"mniControls", "Controles", nullptr},
    {"mniPrevious", "Précedant", nullptr},
    {"mniStop", "Arreter", "Enter"},
    {"mniPlay", "Lecture", "Enter"},
    {"mniPause", "Pause", nullptr},
    {"mniNext", "Suivant", nullptr},
    {"mniLoop", "Lire en boucle", nullptr},
    {"mniWindows", "Fenetres", nullptr},
    {"mniDesktop", "Bureau", "Ctrl+D"},
    {"mniPlayer", "Player", "Ctrl+P"},
    {"mniPlayList", "Play List", "Ctrl+L"},
    {"mniSongInfo", "Info morceau", "Ctrl+I"},
    {"mniDebugConsole", "Debug console", nullptr},
    {"mniLogConsole", "Log Console", nullptr},
    {"mniSaveLayout", "Sauver la disposition", "Ctrl+S"},
    {"mniTools", "Outils", nullptr},
    {"mniSkinEditor", "Editeur de skin", "Ctrl+E"},
    {"mniVolume", "Volume Windows ", "Ctrl+V"},
    {"mniPublishPlaylist", "Publier une Playlist (web)", nullptr},
    {"mniPublishSkin", "Publier un Skin (web)", nullptr},
    {"mniOptions", "Options...", "Ctrl+C"},
    {"mniHelp", "Aide", nullptr},
    {"mniManual", "Manuel d'utilisation (web)", nullptr},
    {"mniKeys", "Liste des touches", "F1"},
    {"mniFormats", "Formats audio supportés", nullptr},
    {"mniAbout", "A propos ...", nullptr},
    {"mniQuit", "Quitter", "Ctrl+X"},
    {"mniNewList", "Nouvelle liste", nullptr},
    {"mniAddSong", "Ajouter un morceau", nullptr},
    {"mniAddUrl", "Ajouter une URL", nullptr},
    {"mniSaveList", "Sauver la liste", nullptr},
};

// This is a linear search; song entries (mniSong0, mniSong1, ...) and unnamed separators are not
// in the table and give null.
const TItem* FindItem(const QString& name) {
  for (const TItem& item : kItems)
    if (name == QLatin1String(item.name)) return &item;
  return nullptr;
}

}  // namespace

TfrmApplShadow::TfrmApplShadow() {
  setObjectName(QStringLiteral("frmApplShadow"));
  // The tray pictures are held at their own numbers, 1 to kCount, so the number given to
  // SetTrayImage indexes them directly.
  for (int i = 1; i <= traypictures::kCount; ++i) pictures_[i] = traypictures::Icon(i);
  QApplication::setWindowIcon(traypictures::ApplicationIcon());
  // The menus (tray, windows, context menus) match the player's windows
  // rather than the desktop's light style.
  previousMenuPalette_ = QApplication::palette("QMenu");
  QApplication::setPalette(GraphiteMenuPalette(), "QMenu");
  BuildMenu();
}

TfrmApplShadow::~TfrmApplShadow() {
  if (tray_) tray_->hide();  // the icon leaves the tray
  QApplication::setPalette(previousMenuPalette_, "QMenu");
}

// Numbers outside 1..kCount, such as 0 or kCount + 1, fall back to picture 4.
const QIcon& TfrmApplShadow::TrayPicture(int image) const {
  return pictures_[image >= 1 && image <= traypictures::kCount ? image : 4];
}

void TfrmApplShadow::SetPlayer(TZovaPlayer* player) {
  player_ = player;
  // The tray is made only once, and only when a player is given and the system has a tray. A later
  // null player leaves the tray in place, and its actions then do nothing.
  if (player_ && !tray_ && QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = std::make_unique<QSystemTrayIcon>();
    tray_->setObjectName(QStringLiteral("trayIcon"));
    // An image set through SetTrayImage before the tray existed is applied now; otherwise the
    // application icon is shown.
    tray_->setIcon(image_ > 0 ? TrayPicture(image_) : traypictures::ApplicationIcon());
    tray_->setToolTip(QStringLiteral("ZOVA Player"));
    tray_->setContextMenu(menu_.get());
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              // Only a plain click (Trigger) shows the windows; the menu comes up through
              // setContextMenu instead.
              if (reason == QSystemTrayIcon::Trigger && player_) player_->ShowApplication();
            });
    tray_->show();
  }
  SetDebugWindows(player_ && player_->DebugWindows());
  UpdatePlaylistMenu();
}

void TfrmApplShadow::SetDebugWindows(bool on) {
  debugWindows_ = on;
  // findChild searches recursively, so it reaches these actions inside the windows submenu.
  for (const char* name : {"mniDebugConsole", "mniLogConsole"})
    if (auto* action = menu_->findChild<QAction*>(QLatin1String(name))) action->setVisible(on);
}

QAction* TfrmApplShadow::AddItem(QMenu* menu, const char* name, const char* text, const char* key,
                                 void (TfrmApplShadow::*slot)()) {
  QAction* action = menu->addAction(ItemText(text, key));
  action->setObjectName(QLatin1String(name));
  // With a null slot the caller connects the action itself, as most of BuildMenu does to route the
  // call through a player lambda.
  if (slot) connect(action, &QAction::triggered, this, slot);
  return action;
}

void TfrmApplShadow::BuildMenu() {
  menu_ = std::make_unique<QMenu>();
  menu_->setObjectName(QStringLiteral("pumIconTray"));
  QMenu* m = menu_.get();
  using S = TfrmApplShadow;
  // act wraps each player call so that it is skipped while no player is set; the callable is
  // captured by copy into the slot.
  auto act = [this](auto&& f) {
    return [this, f] {
      if (player_) f(*player_);
    };
  };
  AddItem(m, "mniClose", "Fermer", nullptr, nullptr);
  m->addSeparator();
  connect(AddItem(m, "mniLoadFiles", "Charger des morceaux", "Ctrl+O", nullptr),
          &QAction::triggered, this, act([](TZovaPlayer& p) { p.LoadFilesDialog(); }));
  connect(AddItem(m, "mniReloadLast", "Rejouer la liste précédente", nullptr, nullptr),
          &QAction::triggered, this, act([](TZovaPlayer& p) { p.ReloadLastPlaylist(); }));
  // Items in this submenu get no slot of their own. The submenu's triggered signal sends each one
  // to OnPlaylistItem, which tells them apart by name or by data.
  playlistMenu_ = m->addMenu(TrText("Liste actuelle"));
  playlistMenu_->setObjectName(QStringLiteral("mnuCurrentList"));
  playlistMenu_->menuAction()->setObjectName(QStringLiteral("mniCurrentList"));
  // The group belongs to the submenu, so it survives each rebuild and keeps at most one song entry
  // checked.
  playlistGroup_ = new QActionGroup(playlistMenu_);
  playlistGroup_->setExclusive(true);
  connect(playlistMenu_, &QMenu::triggered, this, &S::OnPlaylistItem);
  m->addSeparator();

  QMenu* controls = m->addMenu(TrText("Controles"));
  controls->menuAction()->setObjectName(QStringLiteral("mniControls"));
  connect(AddItem(controls, "mniPrevious", "Précedant", nullptr, nullptr), &QAction::triggered,
          this, act([](TZovaPlayer& p) { p.PlayPrevious(); }));
  connect(AddItem(controls, "mniStop", "Arreter", "Enter", nullptr), &QAction::triggered, this,
          act([](TZovaPlayer& p) { p.Stop(); }));
  connect(AddItem(controls, "mniPlay", "Lecture", "Enter", nullptr), &QAction::triggered, this,
          act([](TZovaPlayer& p) { p.Play(); }));
  QAction* pause = AddItem(controls, "mniPause", "Pause", nullptr, nullptr);
  pause->setCheckable(true);  // its check flips at each click
  connect(pause, &QAction::triggered, this, act([](TZovaPlayer& p) { p.Pause(); }));
  connect(AddItem(controls, "mniNext", "Suivant", nullptr, nullptr), &QAction::triggered, this,
          act([](TZovaPlayer& p) { p.PlayNext(); }));
  controls->addSeparator();
  QAction* loop = AddItem(controls, "mniLoop", "Lire en boucle", nullptr, nullptr);
  loop->setCheckable(true);
  // triggered passes the new check state, which becomes the playlist's loop setting.
  connect(loop, &QAction::triggered, this, [this](bool on) {
    if (player_) player_->SetLoop(on);
  });
  // The check is refreshed each time the submenu opens, so it shows the playlist's setting at that
  // moment rather than the last click here.
  connect(controls, &QMenu::aboutToShow, this, [this, loop] {
    if (player_) loop->setChecked(player_->Playlist().Loop());
  });
  m->addSeparator();

  QMenu* windows = m->addMenu(TrText("Fenetres"));
  windows->menuAction()->setObjectName(QStringLiteral("mniWindows"));
  // Works like act, but first has the player show the application when its desktop is not loaded
  // yet.
  auto windowAct = [this](auto&& f) {
    return [this, f] {
      if (!player_) return;
      EnsureDesktop();
      f(*player_);
    };
  };
  connect(AddItem(windows, "mniDesktop", "Bureau", "Ctrl+D", nullptr), &QAction::triggered, this,
          windowAct([](TZovaPlayer& p) { p.ToggleDesktopWindow(); }));
  windows->addSeparator();
  connect(AddItem(windows, "mniPlayer", "Player", "Ctrl+P", nullptr), &QAction::triggered, this,
          windowAct([](TZovaPlayer& p) { p.TogglePlayerWindow(); }));
  connect(AddItem(windows, "mniPlayList", "Play List", "Ctrl+L", nullptr), &QAction::triggered,
          this, windowAct([](TZovaPlayer& p) { p.TogglePlaylistWindow(); }));
  connect(AddItem(windows, "mniSongInfo", "Info morceau", "Ctrl+I", nullptr), &QAction::triggered,
          this, windowAct([](TZovaPlayer& p) { p.ToggleInfoWindow(); }));
  // The consoles are toggled by form name through the desktop, not through the player.
  connect(AddItem(windows, "mniDebugConsole", "Debug console", nullptr, nullptr),
          &QAction::triggered, this, [this] { ToggleForm("frmDebugConsole"); });
  connect(AddItem(windows, "mniLogConsole", "Log Console", nullptr, nullptr), &QAction::triggered,
          this, [this] { ToggleForm("frmLogViewer"); });
  windows->addSeparator();
  connect(AddItem(windows, "mniSaveLayout", "Sauver la disposition", "Ctrl+S", nullptr),
          &QAction::triggered, this, windowAct([](TZovaPlayer& p) { p.NewDesktopLayout(); }));

  QMenu* tools = m->addMenu(TrText("Outils"));
  tools->menuAction()->setObjectName(QStringLiteral("mniTools"));
  connect(AddItem(tools, "mniSkinEditor", "Editeur de skin", "Ctrl+E", nullptr),
          &QAction::triggered, this, windowAct([](TZovaPlayer& p) { p.OpenSkinEditor(); }));
  connect(AddItem(tools, "mniVolume", "Volume Windows ", "Ctrl+V", nullptr), &QAction::triggered,
          this, act([](TZovaPlayer& p) { p.OpenVolumeControl(); }));
  tools->addSeparator();
  QAction* publishList =
      AddItem(tools, "mniPublishPlaylist", "Publier une Playlist (web)", nullptr, nullptr);
  connect(publishList, &QAction::triggered, this,
          [this] { OpenAddress(links::PublishPlaylistPage()); });
  // Enabled once, here, from whether the address is empty; it is not rechecked later.
  publishList->setEnabled(!links::PublishPlaylistPage().empty());
  QAction* publishSkin =
      AddItem(tools, "mniPublishSkin", "Publier un Skin (web)", nullptr, nullptr);
  connect(publishSkin, &QAction::triggered, this,
          [this] { OpenAddress(links::PublishSkinPage()); });
  publishSkin->setEnabled(!links::PublishSkinPage().empty());
  tools->addSeparator();
  connect(AddItem(tools, "mniOptions", "Options...", "Ctrl+C", nullptr), &QAction::triggered, this,
          act([](TZovaPlayer& p) { p.ShowConfigDialog(); }));
  m->addSeparator();

  QMenu* help = m->addMenu(TrText("Aide"));
  help->menuAction()->setObjectName(QStringLiteral("mniHelp"));
  QAction* manual = AddItem(help, "mniManual", "Manuel d'utilisation (web)", nullptr, nullptr);
  connect(manual, &QAction::triggered, this, [this] { OpenAddress(links::ManualAddress()); });
  manual->setEnabled(!links::ManualAddress().empty());
  connect(AddItem(help, "mniKeys", "Liste des touches", "F1", nullptr), &QAction::triggered, this,
          windowAct([](TZovaPlayer& p) { p.ToggleKeyHelp(); }));
  help->addSeparator();
  // These two use AddItem's slot directly; ShowAbout needs no player.
  AddItem(help, "mniFormats", "Formats audio supportés", nullptr, &S::ShowSupportedFormats);
  help->addSeparator();
  AddItem(help, "mniAbout", "A propos ...", nullptr, &S::ShowAbout);
  m->addSeparator();
  connect(AddItem(m, "mniQuit", "Quitter", "Ctrl+X", nullptr), &QAction::triggered, this,
          act([](TZovaPlayer& p) { p.ConfirmAndExit(0); }));
  // Applies the current flag to the freshly made console items, which start visible.
  SetDebugWindows(debugWindows_);
  UpdatePlaylistMenu();
}

void TfrmApplShadow::RetranslateShell() {
  // Every action anywhere under the tray menu is retitled from kItems by its object name, shortcut
  // text included.
  for (QAction* action : menu_->findChildren<QAction*>()) {
    if (const TItem* item = FindItem(action->objectName()))
      action->setText(ItemText(item->text, item->key));
  }
  // Each submenu's title is looked up by its menu action's name; for example, mniControls gives
  // "Controles".
  for (QMenu* sub : menu_->findChildren<QMenu*>())
    if (const TItem* item = FindItem(sub->menuAction()->objectName()))
      sub->setTitle(TrText(item->text));
  // Rebuilding the playlist submenu also remakes its entries in the new language.
  UpdatePlaylistMenu();
}

void TfrmApplShadow::UpdatePlaylistMenu() {
  if (!playlistMenu_) return;
  // The fixed items go; the entries of the previous build are freed.
  for (QAction* action : playlistMenu_->actions()) {
    playlistMenu_->removeAction(action);
    // The fixed items and separators belong to the submenu and the song entries to the group, so
    // each removed action is deleted; any other action is only detached.
    if (action->parent() == playlistMenu_ || action->actionGroup() == playlistGroup_) delete action;
  }
  AddItem(playlistMenu_, "mniNewList", "Nouvelle liste", nullptr, nullptr);
  AddItem(playlistMenu_, "mniAddSong", "Ajouter un morceau", nullptr, nullptr);
  AddItem(playlistMenu_, "mniAddUrl", "Ajouter une URL", nullptr, nullptr);
  playlistMenu_->addSeparator();
  if (player_) {
    TAudioFileList& list = player_->Playlist();
    // At most kPlaylistMenuEntries songs are listed; with no player or an empty list, the submenu
    // holds only the fixed items.
    const int shown = std::min(kPlaylistMenuEntries, list.Count());
    for (int i = 0; i < shown; ++i) {
      const TAudioFile* song = list.Get(i);
      // Only the file name is shown, e.g. /music/a.mp3 becomes "1 - a.mp3"; a null song gives "1 -
      // ".
      const std::string name =
          song ? std::filesystem::path(song->FileName()).filename().string() : std::string();
      QAction* item = playlistMenu_->addAction(QString::number(i + 1) + QStringLiteral(" - ") +
                                               QString::fromUtf8(name.c_str()));
      item->setObjectName(QStringLiteral("mniSong%1").arg(i));
      item->setCheckable(true);
      // The data holds the playlist index, which OnPlaylistItem passes to SelectSong and which
      // CheckCurrentPlaylistItem compares with the current index.
      item->setData(i);
      playlistGroup_->addAction(item);
    }
  }
  playlistMenu_->addSeparator();
  AddItem(playlistMenu_, "mniSaveList", "Sauver la liste", nullptr, nullptr);
  CheckCurrentPlaylistItem();
}

void TfrmApplShadow::OnPlaylistItem(QAction* action) {
  // Nothing happens without a player. A fixed item is recognised by its object name, and any other
  // entry that carries data is a song.
  if (!player_) return;
  const QString name = action->objectName();
  if (name == QLatin1String("mniNewList"))
    player_->ClearPlaylist();
  else if (name == QLatin1String("mniAddSong"))
    player_->AddFilesDialog();
  else if (name == QLatin1String("mniAddUrl"))
    player_->AddUrlDialog();
  else if (name == QLatin1String("mniSaveList"))
    player_->SavePlaylistDialog();
  else if (action->data().isValid())
    player_->SelectSong(action->data().toInt());
}

// Checks the entry whose index is the current song. If none matches (no current song, i.e. -1, or
// one beyond the shown entries), any existing check is cleared.
void TfrmApplShadow::CheckCurrentPlaylistItem() {
  if (!playlistGroup_) return;
  const int current = player_ ? player_->Playlist().CurrentIndex() : -1;
  for (QAction* item : playlistGroup_->actions()) {
    if (item->data().toInt() == current) {
      item->setChecked(true);
      return;
    }
  }
  if (QAction* checked = playlistGroup_->checkedAction()) {
    // Exclusivity is lifted around the uncheck so that the group is left with no entry checked,
    // then restored.
    playlistGroup_->setExclusive(false);
    checked->setChecked(false);
    playlistGroup_->setExclusive(true);
  }
}

bool TfrmApplShadow::ShellWindowExists() const {
  // True only once SetPlayer has made the tray icon.
  return tray_ != nullptr;
}

void TfrmApplShadow::SetTrayImage(int image) {
  // Kept even without a tray, so SetPlayer can apply it when the tray is made.
  image_ = image;
  if (tray_) tray_->setIcon(TrayPicture(image));
}

void TfrmApplShadow::UpdateSong() {
  // The tooltip is the application name, followed by the current song's display name on a second
  // line when there is a current song.
  CheckCurrentPlaylistItem();
  if (!tray_ || !player_) return;
  const TAudioFile* song = player_->Playlist().Current();
  QString tip = QStringLiteral("ZOVA Player");
  if (song)
    tip += QStringLiteral("\n") + QString::fromUtf8(TZovaPlayerCmd::DisplayName(*song).c_str());
  tray_->setToolTip(tip);
}

void TfrmApplShadow::ShowSplash() {
  // Made once and reused on later calls until CloseSplash destroys it.
  if (!splash_) splash_ = std::make_unique<TfrmSplashScreen>();
  splash_->show();
  splash_->raise();
  // Lets the splash paint before the start continues; user input stays queued, so no click runs an
  // action mid-start.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmApplShadow::SplashProgress(const std::string& text) {
  // Ignored when no splash is shown.
  if (splash_) splash_->ShowStep(text);
}

void TfrmApplShadow::CloseSplash() {
  splash_.reset();
}

void TfrmApplShadow::ShowApplication() {
  ForEachShownWindow([](QWidget& w) {
    // showNormal also restores minimised windows.
    w.showNormal();
    w.raise();
  });
}

void TfrmApplShadow::HideApplication() {
  // Without a tray nothing could bring hidden windows back: they minimise.
  if (!tray_) {
    MinimizeApplication();
    return;
  }
  ForEachShownWindow([](QWidget& w) { w.hide(); });
}

void TfrmApplShadow::MinimizeApplication() {
  ForEachShownWindow([](QWidget& w) { w.showMinimized(); });
}

void TfrmApplShadow::BringToFront() {
  // The player window is raised last and activated, so it ends up above the other windows with the
  // focus.
  ShowApplication();
  if (!TZoDesktop::Exists()) return;
  if (QWidget* player = TZoDesktop::Instance().Form("frmPlayer")) {
    player->raise();
    player->activateWindow();
  }
}

QImage TfrmApplShadow::DrawSystemButton(int button, int size) {
  // The default skin's system button at rest: a dark outline, a graphite
  // face lit from above, a light symbol; pure red around the rounded corners.
  QImage image(size, size, QImage::Format_RGB32);
  // The red stays only where the outline does not cover it, which is the corner pixels outside the
  // 3-pixel rounding.
  image.fill(QColor(255, 0, 0));
  QPainter p(&image);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(0, 0, size, size), 3, 3);
  p.setRenderHint(QPainter::Antialiasing, false);  // no blend with the red
  p.fillPath(outline, QColor(7, 9, 13));
  p.setRenderHint(QPainter::Antialiasing, true);
  // The face is inset by one pixel, leaving the dark outline as a one-pixel border.
  const QRectF face(1, 1, size - 2, size - 2);
  QLinearGradient light(face.topLeft(), face.bottomLeft());
  light.setColorAt(0, QColor(66, 75, 94));
  light.setColorAt(1, QColor(48, 55, 70));
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawRoundedRect(face, 2.5, 2.5);
  const QColor ink(190, 199, 214);
  p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // Symbols scale with the size: for size 16, m = 5.12, so the close cross runs from (5.12, 5.12)
  // to (10.88, 10.88) and the minimise bar sits at y = 10.24.
  const double s = size, m = s * 0.32;
  switch (button) {
    case sbClose:
      p.drawLine(QPointF(m, m), QPointF(s - m, s - m));
      p.drawLine(QPointF(s - m, m), QPointF(m, s - m));
      break;
    case sbMinimize:
      p.drawLine(QPointF(m, s * 0.64), QPointF(s - m, s * 0.64));
      break;
    case sbMaximize:
      p.drawRect(QRectF(m, m, s - 2 * m, s - 2 * m));
      break;
    default: {  // menu and auto-size: a small downward triangle
      QPainterPath arrow;
      arrow.moveTo(s * 0.27, s * 0.38);
      arrow.lineTo(s * 0.73, s * 0.38);
      arrow.lineTo(s * 0.5, s * 0.66);
      arrow.closeSubpath();
      p.fillPath(arrow, ink);
      break;
    }
  }
  return image;
}

std::vector<QImage> TfrmApplShadow::SystemButtonPictures() const {
  std::vector<QImage> pictures;
  // Picture i is drawn for button i at the size SystemButtonInfo gives it, so the vector follows
  // the TSystemButton order.
  for (int i = 0; i < kSystemButtonCount; ++i)
    pictures.push_back(DrawSystemButton(i, SystemButtonInfo(static_cast<TSystemButton>(i)).size));
  return pictures;
}

void TfrmApplShadow::PopupTrayMenu(const QPoint& at) {
  // Below the point, or above it where the screen ends first (the desktop
  // window's button sits at the bottom of the screen).
  QPoint place = at;
  const QSize size = menu_->sizeHint();
  if (const QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect area = screen->availableGeometry();
    // Example: with a screen area of 0..1079, a point at y 1000 and a menu 300 high, 1300 > 1080
    // and 700 >= 0, so the menu opens at y 700. With no room above either, or no screen at the
    // point, it stays below.
    if (at.y() + size.height() > area.bottom() + 1 && at.y() - size.height() >= area.top())
      place.setY(at.y() - size.height());
  }
  menu_->popup(place);
}

void TfrmApplShadow::EnsureDesktop() {
  // Windows asked for from the tray after a hidden start: the layout first.
  if (player_ && !player_->DesktopLoaded()) player_->ShowApplication();
}

// Looks the form up in the current desktop layout. An entry with a live form is toggled directly,
// and one with only a reference is toggled through that reference; a name not in the layout does
// nothing.
void TfrmApplShadow::ToggleForm(const char* formName) {
  EnsureDesktop();
  if (!TZoDesktop::Exists()) return;
  TZoDesktop& desktop = TZoDesktop::Instance();
  const int i = desktop.Current().IndexOf(formName);
  if (i < 0) return;
  if (QWidget* form = desktop.Current().Entries[i].Form)
    desktop.ToggleForm(form);
  else if (desktop.Current().Entries[i].Reference)
    desktop.ToggleFormRef(desktop.Current().Entries[i].Reference);
}

void TfrmApplShadow::OpenAddress(const std::string& address) {
  // An empty address is ignored, so an unset link opens nothing.
  if (!address.empty()) QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

// Lists the format classes of an audio-group value, one per line after the heading, with lines
// joined by "\n\r". A format without a description shows its class name, and null entries are
// skipped. A value that is not a TAEVAudioGroup, null included, gives a Nil message naming the
// path.
std::string TfrmApplShadow::SupportedFormatsText(TAEVal* group, const std::string& groupPath) {
  auto* value = dynamic_cast<TAEVAudioGroup*>(group);
  if (value == nullptr) return "GetVarDump [" + groupPath + "] = Nil !";
  std::string text = Tr("Classe dispo :");
  text += "\n\r";
  for (const TAfiClass* format : value->Formats) {
    if (format == nullptr) continue;
    std::string description = TFormatRegistry::Instance().DescribeInfoClass(*format);
    text += "\n\r";
    text += description.empty() ? std::string(format->Name()) : description;
  }
  return text;
}

void TfrmApplShadow::ShowSupportedFormats() {
  // The text is read from the engine variable at the player's group path and shown through the
  // player's prompter.
  if (!player_) return;
  const std::string text = SupportedFormatsText(player_->Engine().GetVarValue(player_->GroupPath()),
                                                player_->GroupPath());
  player_->Prompter().ShowMessage(text);
}

void TfrmApplShadow::ShowAbout() {
  // The update check runs only when the button is pressed, with an empty first argument; its
  // report becomes the message text.
  TfrmAbout about([] {
    TThreadCheckNewVersion check;
    std::string report;
    check.CheckForNewVersion("", report);
    return report;
  });
  QWidget* player = TZoDesktop::Exists() ? TZoDesktop::Instance().Form("frmPlayer") : nullptr;
  // Placed beside the player only when the player's window is visible; height() is already final
  // because the constructor ran adjustSize.
  if (player && player->isVisible())
    about.move(TfrmAbout::PlaceBesidePlayer(player->frameGeometry(), about.height()));
  // exec blocks in a modal loop until the dialog closes.
  about.exec();
}

}  // namespace zova
