// The shell object with the real player (hidden start: no player window,
// the real engine on the "No sound" device): the tray menu's items and
// checks, "Liste actuelle" following the playlist, the start stages with the
// splash screen and its steps, the tray pictures, the supported formats
// message and the about window's place. On an X display the splash screen
// and the tray menu are also shown and photographed (PNG files in
// $ZOVA_SHOTS_DIR).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EventLoopWait.h"
#include "GuiTestSupport.h"
#include "LocalHttpServer.h"
#include "NoPlayerDialogs.h"
#include "PlayerTestHome.h"
#include "RecordingPrompter.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "engine/core/AudioEngine.h"
#include "fixtures/WavFixture.h"
#include "net/ThreadCheckNewVersion.h"
#include "player/ZoConfig.h"
#include "player/shell/FrmAbout.h"
#include "player/shell/FrmApplShadow.h"
#include "player/shell/FrmSplashScreen.h"
#include "player/shell/TrayPictures.h"
#include "player/shell/ZovaPlayer.h"
#include "render/controls/ZoButton.h"
#include "skins/desktop/FrmDesktop.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/SystemButtons.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// The shell records the splash steps it was given.
class TShell : public TfrmApplShadow {
 public:
  void SplashProgress(const std::string& text) override {
    steps.push_back(text);
    TfrmApplShadow::SplashProgress(text);
    if (Splash()) progress.push_back(Splash()->Progress());
  }
  std::vector<std::string> steps;
  std::vector<int> progress;
};

std::vector<std::string> Texts(const QMenu* menu) {
  std::vector<std::string> texts;
  for (const QAction* a : menu->actions()) {
    std::string text = a->isSeparator() ? "-" : a->text().toStdString();
    if (a->isCheckable()) text += a->isChecked() ? " [x]" : " [ ]";
    if (!a->isVisible()) text += " (hidden)";
    texts.push_back(text);
  }
  return texts;
}

const QMenu* Sub(const QMenu* menu, const char* actionName) {
  const auto* a = menu->findChild<QAction*>(QLatin1String(actionName));
  return a ? a->menu() : nullptr;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.WriteSettings("[Player]\nLoadLastPlaylist=0\nConfirmExit=0\n");
    config_.LoadAll();
  }
  void TearDown() override {
    player_.reset();
    TAudioEngine::FreeSingletons();
    if (TZoDesktop::Exists()) TZoDesktop::FreeInstance();
  }
  std::vector<std::string> Wavs(int count) {
    std::vector<std::string> files;
    fixtures::TTone tone;
    tone.seconds = 0.5;
    for (int i = 1; i <= count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "song%02d.wav", i);
      const fs::path file = home_ / name;
      fixtures::MakeWav(file.string(), tone);
      files.push_back(file.string());
    }
    return files;
  }
  TZovaPlayer& Start(std::vector<std::string> parameters) {
    player_ =
        std::make_unique<TZovaPlayer>(config_, prompter_, shell_, dialogs_, std::move(parameters));
    shell_.SetPlayer(player_.get());
    player_->Start();
    return *player_;
  }
  test::TPlayerTestHome home_{test::TPlayerTestHome::InThisProcess, "null"};
  TZoConfig config_{home_.SettingsFile()};
  test::TRecordingPrompter prompter_;
  TShell shell_;
  test::TNoPlayerDialogs dialogs_;
  std::unique_ptr<TZovaPlayer> player_;
};

TEST_F(ShellTest, TrayMenuHasEveryItemInOrder) {
  const QMenu* menu = shell_.TrayMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName().toStdString(), "pumIconTray");
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Fermer", "-", "Charger des morceaux\tCtrl+O",
                                                   "Rejouer la liste précédente", "Liste actuelle",
                                                   "-", "Controles", "-", "Fenetres", "Outils", "-",
                                                   "Aide", "-", "Quitter\tCtrl+X"}));
  EXPECT_EQ(Texts(Sub(menu, "mniControls")),
            (std::vector<std::string>{"Précedant", "Arreter\tEnter", "Lecture\tEnter", "Pause [ ]",
                                      "Suivant", "-", "Lire en boucle [ ]"}));
  EXPECT_EQ(
      Texts(Sub(menu, "mniWindows")),
      (std::vector<std::string>{"Bureau\tCtrl+D", "-", "Player\tCtrl+P", "Play List\tCtrl+L",
                                "Info morceau\tCtrl+I", "Debug console (hidden)",
                                "Log Console (hidden)", "-", "Sauver la disposition\tCtrl+S"}));
  EXPECT_EQ(Texts(Sub(menu, "mniTools")),
            (std::vector<std::string>{"Editeur de skin\tCtrl+E", "Volume Windows \tCtrl+V", "-",
                                      "Publier une Playlist (web)", "Publier un Skin (web)", "-",
                                      "Options...\tCtrl+C"}));
  EXPECT_EQ(Texts(Sub(menu, "mniHelp")),
            (std::vector<std::string>{"Manuel d'utilisation (web)", "Liste des touches\tF1", "-",
                                      "Formats audio supportés", "-", "A propos ..."}));
  // The pause item's check flips at each click.
  auto* pause = menu->findChild<QAction*>(QStringLiteral("mniPause"));
  pause->trigger();
  EXPECT_TRUE(pause->isChecked());
  pause->trigger();
  EXPECT_FALSE(pause->isChecked());
}

// The menus wear the player's graphite, not the desktop's light style: a
// dark body, light texts, the accent under the pointer (also in submenus and
// in the windows' own menus), and the application's style back as it was
// once the shell is gone.
TEST_F(ShellTest, MenusWearThePlayersGraphite) {
  auto look = [](QMenu* menu, const char* activeName) {
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    QAction* active = menu->findChild<QAction*>(QLatin1String(activeName));
    if (active == nullptr) active = menu->actions().value(0);
    menu->setActiveAction(active);
    const QImage image = menu->grab().toImage();
    const QRect row = menu->actionGeometry(active);
    struct TLook {
      QColor body, hover;
      int brightestText;
    } l{image.pixelColor(menu->actionGeometry(menu->actions().last()).left() + 3,
                         menu->actionGeometry(menu->actions().last()).center().y()),
        image.pixelColor(row.left() + 3, row.center().y()), 0};
    // The other items' texts: the brightest pixel outside the active row.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (!row.contains(x, y))
          l.brightestText = std::max(l.brightestText, qGray(image.pixel(x, y)));
    return l;
  };
  QMenu* tray = shell_.TrayMenu();
  QMenu* controls = tray->findChild<QAction*>(QStringLiteral("mniControls"))->menu();
  QMenu windowMenu;  // a window's own menu, made by the window
  windowMenu.addAction(QStringLiteral("Trier la liste par ..."));
  windowMenu.addAction(QStringLiteral("Copier"));
  for (QMenu* menu : {tray, controls, &windowMenu}) {
    SCOPED_TRACE(menu->title().toStdString());
    const auto l = look(menu, "mniLoadFiles");
    // The body (under an item away from the pointer): the graphite, which
    // the style may lighten a shade.
    const QColor graphite(0x1d, 0x21, 0x2b);
    EXPECT_LE(std::abs(l.body.red() - graphite.red()) +
                  std::abs(l.body.green() - graphite.green()) +
                  std::abs(l.body.blue() - graphite.blue()),
              15)
        << l.body.name().toStdString();
    EXPECT_EQ(l.hover, QColor(0x1c, 0x8c, 0xb0));
    EXPECT_GT(l.brightestText, 200);
  }
  test::SaveShot(tray->grab().toImage(), "tray-menu-look");

  std::optional<TShell> second;  // another shell, then gone: the colours go with it
  const QPalette before = QApplication::palette("QMenu");
  second.emplace();
  second.reset();
  EXPECT_EQ(QApplication::palette("QMenu"), before);
}

TEST_F(ShellTest, StartStagesSplashAndCurrentListFollowThePlaylist) {
  const auto files = Wavs(20);
  std::vector<std::string> parameters{"starthidden=true", "regdebugwin=true"};
  parameters.insert(parameters.end(), files.begin(), files.end());
  TZovaPlayer& player = Start(parameters);

  // The steps of a start, the splash's bar advancing with each.
  EXPECT_EQ(shell_.steps,
            (std::vector<std::string>{"Initialisation", "Creation fenêtre principale",
                                      "Creation canal principal", "Initialisation du bureau"}));
  EXPECT_EQ(shell_.progress, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(shell_.Splash(), nullptr);  // closed at the end of the start
  EXPECT_EQ(shell_.TrayImage(), TPlayerShell::tiIdle);
  EXPECT_FALSE(player.DesktopLoaded());  // hidden: the layout waits
  EXPECT_TRUE(
      shell_.TrayMenu()->findChild<QAction*>(QStringLiteral("mniDebugConsole"))->isVisible());

  // 20 entries: the first 16 listed, the first one current.
  ASSERT_EQ(player.Playlist().Count(), 20);
  std::vector<std::string> expected{"Nouvelle liste", "Ajouter un morceau", "Ajouter une URL", "-"};
  for (int i = 1; i <= 16; ++i) {
    char text[48];
    std::snprintf(text, sizeof text, "%d - song%02d.wav%s", i, i, i == 1 ? " [x]" : " [ ]");
    expected.push_back(text);
  }
  expected.push_back("-");
  expected.push_back("Sauver la liste");
  EXPECT_EQ(Texts(shell_.PlaylistMenu()), expected);

  // The fifth listed entry selects index 4.
  shell_.PlaylistMenu()->findChild<QAction*>(QStringLiteral("mniSong4"))->trigger();
  ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playlist().CurrentIndex() == 4; }, 5000));
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return shell_.PlaylistMenu()->actions()[8]->isChecked(); }, 5000))
      << ::testing::PrintToString(Texts(shell_.PlaylistMenu()));
  // An entry past the 16th: nothing checked.
  player.SelectSong(17);
  ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playlist().CurrentIndex() == 17; }, 5000));
  ASSERT_TRUE(test::RunEventsUntil(
      [&] {
        for (const QAction* a : shell_.PlaylistMenu()->actions())
          if (a->isChecked()) return false;
        return true;
      },
      5000));
  // "Nouvelle liste" empties the playlist and the list.
  shell_.PlaylistMenu()->findChild<QAction*>(QStringLiteral("mniNewList"))->trigger();
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return shell_.PlaylistMenu()->actions().size() == 6; }, 5000));

  // The supported formats of the audio group, one line each.
  shell_.ShowSupportedFormats();
  ASSERT_EQ(prompter_.said.size(), 1u);
  EXPECT_EQ(prompter_.said[0].rfind("Classe dispo :\n\r\n\r", 0), 0u) << prompter_.said[0];
  EXPECT_EQ(TfrmApplShadow::SupportedFormatsText(nullptr, "/main_session/AG9"),
            "GetVarDump [/main_session/AG9] = Nil !");

  if (!test::HaveDisplay()) return;
  // The tray menu as the user sees it, "Liste actuelle" open.
  player.AddFilesToPlaylist({files.begin(), files.begin() + 6}, true);
  ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playlist().CurrentIndex() == 0; }, 5000));
  player.SelectSong(2);
  ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playlist().CurrentIndex() == 2; }, 5000));
  QMenu* menu = shell_.TrayMenu();
  menu->popup(QPoint(40, 40));
  ASSERT_TRUE(test::RunEventsUntil([&] { return menu->isVisible(); }, 5000));
  menu->setActiveAction(menu->findChild<QAction*>(QStringLiteral("mniCurrentList")));
  shell_.PlaylistMenu()->popup(menu->mapToGlobal(
      menu->actionGeometry(menu->findChild<QAction*>(QStringLiteral("mniCurrentList")))
          .topRight()));
  ASSERT_TRUE(test::RunEventsUntil([&] { return shell_.PlaylistMenu()->isVisible(); }, 5000));
  test::RunEventsUntil([] { return false; }, 300);
  test::SaveShot(QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 640, 480).toImage(),
                 "tray-menu");
  shell_.PlaylistMenu()->hide();
  menu->hide();
}

// "AutoCheckNewVersion": the update check starts in the background once the
// desktop shows (not while a hidden start keeps it waiting), reports a
// newer version in a message box, and a service that never answers holds
// neither the start nor the end.
TEST_F(ShellTest, UpdateCheckStartsWithTheDesktopAndNeverHoldsThePlayer) {
  if (!test::HaveDisplay()) GTEST_SKIP() << "the desktop's windows need an X display";
  test::LocalHttpServer server;
  const std::string page = "/services/public/get_player_version.php";
  server.Route(page, test::HttpResponse::Text("recommended_action=1\nuser_date=2007-01-10\n"
                                              "lastoper_version=1.0\nlastoper_date=2008-05-02\n"
                                              "lastoper_info=Plus rapide\\nPlus beau\n"));
  test::ScopedEnv host("ZOVA_UPDATE_HOST", server.HostPort());
  test::ScopedEnv noProxy("no_proxy", "127.0.0.1");
  config_.Player().AutoCheckNewVersion = true;

  TZovaPlayer& player = Start({"starthidden=true", "splashscreen=false"});
  EXPECT_EQ(player.VersionCheck(), nullptr) << "the hidden desktop waits, so does the check";
  player.SetVersionCheckDelay(std::chrono::milliseconds(0));
  player.ShowApplication();
  ASSERT_NE(player.VersionCheck(), nullptr);
  ASSERT_TRUE(test::RunEventsUntil([&] { return !prompter_.said.empty(); }, 20000));
  EXPECT_NE(prompter_.said[0].find("Une nouvelle version est disponible.Plus rapide\nPlus beau"),
            std::string::npos)
      << prompter_.said[0];
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].QueryValue("version"), TThreadCheckNewVersion::kPlayerVersion);
  shell_.SetPlayer(nullptr);
  player_.reset();

  // A service that never answers: the start goes on and the end cancels
  // the check at once (the test would otherwise wait for minutes).
  test::HttpResponse silent = test::HttpResponse::Text("recommended_action=1\n");
  silent.delay = std::chrono::minutes(5);
  server.Route(page, silent);
  prompter_.said.clear();
  player_ = std::make_unique<TZovaPlayer>(config_, prompter_, shell_, dialogs_,
                                          std::vector<std::string>{"splashscreen=false"});
  shell_.SetPlayer(player_.get());
  player_->SetVersionCheckDelay(std::chrono::milliseconds(0));
  player_->Start();
  EXPECT_TRUE(player_->DesktopLoaded());
  ASSERT_TRUE(server.WaitForRequests(2, std::chrono::seconds(20)));
  shell_.SetPlayer(nullptr);
  player_.reset();
  EXPECT_TRUE(prompter_.said.empty());

  // The setting off: no check.
  config_.Player().AutoCheckNewVersion = false;
  Start({"splashscreen=false"});
  EXPECT_EQ(player_->VersionCheck(), nullptr);
}

// The player window's menu button drops the tray menu (the player's main
// menu) below itself, and so does the desktop window's tray button; the
// windows the skin does not dress wear the shell's system-button pictures.
TEST_F(ShellTest, WindowsDropTheTrayMenuAndWearTheShellsSystemButtons) {
  if (!test::HaveDisplay()) GTEST_SKIP() << "the player's windows need an X display";
  Start({"splashscreen=false"});
  TZoDesktop& desktop = TZoDesktop::Instance();
  EXPECT_EQ(desktop.SystemButtonPictures().size(), 5u);
  // Registered in the order the desktop manager keeps: the desktop window first.
  ASSERT_GE(desktop.DesktopFormIndex(), 0);
  EXPECT_EQ(desktop.Current().Entries[desktop.DesktopFormIndex()].Name, "frmDesktop");

  QWidget* player = desktop.Form("frmPlayer");
  QWidget* playlist = desktop.Form("frmPlayList");
  ASSERT_TRUE(player && playlist);
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return player->isVisible() && playlist->isVisible(); }, 10000));
  const TSystemButtonInfo& close = SystemButtonInfo(sbClose);
  auto* listClose = playlist->findChild<TZoButton*>(QLatin1String(close.name));
  ASSERT_NE(listClose, nullptr);
  EXPECT_EQ(listClose->NormalPicture().Image().convertToFormat(QImage::Format_RGB32),
            TfrmApplShadow::DrawSystemButton(sbClose, close.size));

  auto* menuButton = player->findChild<TZoButton*>(QLatin1String(SystemButtonInfo(sbMenu).name));
  ASSERT_NE(menuButton, nullptr);
  emit menuButton->Click();
  QMenu* menu = shell_.TrayMenu();
  ASSERT_TRUE(test::RunEventsUntil([&] { return menu->isVisible(); }, 5000));
  EXPECT_EQ(menu->pos(), menuButton->mapToGlobal(QPoint(0, menuButton->height())));
  test::RunEventsUntil([] { return false; }, 300);
  const QRect around = player->frameGeometry().united(menu->geometry()).adjusted(-20, -20, 20, 20);
  test::SaveShot(QGuiApplication::primaryScreen()
                     ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                     .toImage(),
                 "player-menu-button");
  menu->hide();

  // The desktop window's tray button.
  player_->ToggleDesktopWindow();
  auto* window = qobject_cast<TfrmDesktop*>(desktop.DesktopForm());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(test::RunEventsUntil([&] { return window->isVisible(); }, 5000));
  window->ShowBottomBar(true);
  auto* trayButton = window->findChild<QPushButton*>(QStringLiteral("btnTrayMenu"));
  ASSERT_NE(trayButton, nullptr);
  trayButton->click();
  ASSERT_TRUE(test::RunEventsUntil([&] { return menu->isVisible(); }, 5000));
  // Above the button at the screen's bottom.
  EXPECT_EQ(menu->geometry().bottom() + 1, trayButton->mapToGlobal(QPoint(0, 0)).y());
  test::RunEventsUntil([] { return false; }, 300);
  test::SaveShot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "desktop-tray-button");
  menu->hide();
  player_->ToggleDesktopWindow();
}

TEST_F(ShellTest, SplashScreenIsShapedAndWritesItsSteps) {
  TfrmSplashScreen splash;
  EXPECT_EQ(splash.size(), QSize(381, 177));
  EXPECT_EQ(splash.findChild<QWidget*>(QStringLiteral("lblVersion"))->property("text").toString(),
            QStringLiteral("Version : 1.0b5-rc05"));
  // Red corners are cut out of the shape; the middle is in it.
  const QRegion shape = splash.mask();
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(QPoint(380, 176)));
  EXPECT_TRUE(shape.contains(QPoint(190, 88)));
  EXPECT_EQ(splash.Picture().pixelColor(0, 0), QColor(255, 0, 0));

  auto brightest = [&](int y) {
    int best = 0;
    for (int x = 204; x < 360; ++x)
      best = std::max(best, splash.Picture().pixelColor(x, y + 7).red());
    return best;
  };
  splash.ShowStep("Initialisation");
  EXPECT_GT(brightest(35), 230);  // white
  splash.ShowStep("Creation fenêtre principale");
  EXPECT_LE(brightest(35), 192);  // silver now
  EXPECT_GT(brightest(35), 150);
  EXPECT_GT(brightest(49), 230);
  EXPECT_EQ(splash.Progress(), 2);
  for (int i = 0; i < 6; ++i) splash.ShowStep("Chargement du bureau");
  EXPECT_EQ(splash.Progress(), 6);  // the bar stops at its end

  if (!test::HaveDisplay()) return;
  TfrmSplashScreen shown;
  shown.show();
  for (const char* step : {"Initialisation", "Creation fenêtre principale",
                           "Creation canal principal", "Initialisation du bureau"})
    shown.ShowStep(step);
  ASSERT_TRUE(test::RunEventsUntil([&] { return shown.isVisible(); }, 5000));
  test::RunEventsUntil([] { return false; }, 300);
  const QRect at = shown.frameGeometry().adjusted(-20, -20, 20, 20);
  test::SaveShot(QGuiApplication::primaryScreen()
                     ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                     .toImage(),
                 "splash");
}

TEST_F(ShellTest, TrayPicturesAndAboutPlace) {
  // Five different pictures, each a disc with transparent corners.
  std::vector<QImage> pictures;
  for (int i = 1; i <= traypictures::kCount; ++i) {
    pictures.push_back(traypictures::Draw(i, 32));
    EXPECT_EQ(qAlpha(pictures.back().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(pictures.back().pixel(16, 4)), 255);
    for (size_t j = 0; j + 1 < pictures.size(); ++j) EXPECT_NE(pictures[j], pictures.back()) << i;
  }
  if (test::HaveDisplay()) {
    QImage strip(5 * 40, 40, QImage::Format_ARGB32);
    strip.fill(QColor(60, 60, 60));
    QPainter p(&strip);
    for (int i = 0; i < 5; ++i) p.drawImage(4 + 40 * i, 4, traypictures::Draw(i + 1, 32));
    p.end();
    test::SaveShot(strip, "tray-pictures");
  }

  // Beside the player window: above it with room, else below its top.
  struct TCase {
    QRect player;
    int height;
    QPoint expected;
  };
  for (const TCase& c :
       {TCase{{100, 500, 456, 244}, 300, {100, 150}}, TCase{{100, 40, 456, 244}, 300, {100, 440}},
        TCase{{10, 350, 456, 244}, 300, {10, 750}}})
    EXPECT_EQ(TfrmAbout::PlaceBesidePlayer(c.player, c.height), c.expected);
  TfrmAbout about([] { return std::string("report"); });
  EXPECT_EQ(about.windowTitle(), QStringLiteral("A propos de ZOVA Player"));
  if (test::HaveDisplay()) {
    about.show();
    ASSERT_TRUE(test::RunEventsUntil([&] { return about.isVisible(); }, 5000));
    test::RunEventsUntil([] { return false; }, 200);
    test::SaveShot(about.grab().toImage(), "about");
  }
}

}  // namespace
}  // namespace zova
