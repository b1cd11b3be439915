// Skinned windows on a real X display: the player window dressed by the
// shipped default skin over a desktop, shaped (its corners show what is
// behind), and the same window without a skin; a window dragged and sized
// with the mouse. The pictures come from the root window, as the X server
// composes them.
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "app/SnapshotScene.h"
#include "common/AppPaths.h"
#include "engine/core/AudioEngine.h"
#include "render/controls/QProgressBar.h"
#include "render/controls/ZoScreenSong.h"
#include "skins/form/DeskFormHost.h"
#include "skins/form/SkinForm.h"
#include "skins/form/SkinStandInForm.h"

namespace zova {
namespace {

const QColor kDesktop(236, 160, 40);  // an orange desktop behind the windows

// A plain window covering the screen, standing for the desktop.
class Desktop : public QWidget {
 public:
  Desktop() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setGeometry(QGuiApplication::primaryScreen()->geometry());
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kDesktop); }
};

QImage RootGrab(const QRect& area) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QColor RootPixel(const QPoint& at) {
  return QColor(RootGrab(QRect(at, QSize(1, 1))).pixel(0, 0));
}

bool Near(const QColor& a, const QColor& b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

std::filesystem::path DefaultSkin() {
  return AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / "Default.skn";
}

// A song file (an MP3 with tags when sox and lame are at hand).
std::string MakeSong(const test::TempDir& dir) {
  if (!test::HaveProgram("sox") || !test::HaveProgram("lame")) return {};
  const std::string wav = (dir / "a.wav").string(), mp3 = (dir / "song.mp3").string();
  test::RunProcess({"sox", "-n", "-r", "44100", "-c", "2", wav, "synth", "200", "sine", "440"});
  test::RunProcess({"lame", "--quiet", "--tt", "Le Café de la Forêt", "--ta", "Zoé Müller", "--tl",
                    "Été à Montréal", wav, mp3});
  return mp3;
}

// The player window made from the skin, shown at `place` over the desktop,
// its screen playing the song.
std::unique_ptr<TfrmSkinStandIn> ShowPlayer(TSkinForm& skin, bool dressed, const QPoint& place,
                                            const std::string& song, TSnapshotScene& scene) {
  auto window = CreateDeskForm<TfrmSkinStandIn>("frmPlayer", skin);
  skin.RegisterForm(window.get());
  if (dressed)
    skin.ApplySkin(window.get());
  else
    window->OnInitWithNoSkin();
  window->move(place);
  if (auto* volume = window->findChild<TQProgressBar*>("slbVolume")) volume->SetPosition(200);
  if (auto* position = window->findChild<TQProgressBar*>("pgbSongPos")) {
    position->SetRange(0, 200000);
    position->SetPosition(61234);
  }
  TSnapshotOptions options;
  options.song = song;
  options.index = 3;
  options.count = 12;
  options.state = 4;
  options.atMs = 900;
  options.positionMs = 61234;
  options.levelLeft = 42000;
  options.levelRight = 30000;
  std::string error;
  EXPECT_TRUE(scene.Open(options, error)) << error;
  window->show();
  EXPECT_TRUE(test::WaitFor([&] { return window->windowHandle()->isExposed(); }));
  auto* screen = window->findChild<TZoScreenSong*>("imgScreen");
  EXPECT_NE(screen, nullptr);
  int code = 0;
  if (screen) {
    EXPECT_TRUE(scene.Drive(*screen, error, code)) << error;
  }
  if (screen) screen->update();
  return window;
}

TEST(SkinnedWindow, PlayerDressedByTheDefaultSkinIsShapedOverTheDesktop) {
  ZOVA_REQUIRE_DISPLAY();
  TEngineLifetime engine;
  test::TempDir dir;
  const std::string song = MakeSong(dir);
  Desktop desktop;
  desktop.show();
  ASSERT_TRUE(test::WaitFor([&] { return Near(RootPixel({5, 5}), kDesktop); }));

  TSkinForm skin;
  std::string error;
  ASSERT_TRUE(skin.LoadFromFile(DefaultSkin(), &error)) << error;
  auto scene = std::make_unique<TSnapshotScene>();
  const QPoint place(120, 100);
  auto player = ShowPlayer(skin, true, place, song, *scene);
  ASSERT_FALSE(player->mask().isEmpty());
  const QRect frame = player->geometry();
  // Wait until the X server shows the window (its title band at the top).
  ASSERT_TRUE(test::WaitFor(
      [&] { return !Near(RootPixel(place + QPoint(frame.width() / 2, 12)), kDesktop, 30); }));
  test::ProcessEvents();
  const QImage shot = RootGrab(frame.adjusted(-16, -16, 16, 16));
  test::SaveShot(shot, "player-default-skin-playing");
  // Its rounded corners show the desktop behind; just inside, the window.
  for (const QPoint corner :
       {QPoint(0, 0), QPoint(frame.width() - 1, 0), QPoint(0, frame.height() - 1),
        QPoint(frame.width() - 1, frame.height() - 1)}) {
    SCOPED_TRACE(testing::Message() << corner.x() << "," << corner.y());
    EXPECT_TRUE(Near(QColor(shot.pixel(corner + QPoint(16, 16))), kDesktop));
  }
  EXPECT_FALSE(Near(QColor(shot.pixel(16 + frame.width() / 2, 16 + 1)), kDesktop, 30));
  EXPECT_FALSE(Near(QColor(shot.pixel(16 + 20, 16 + frame.height() / 2)), kDesktop, 30));
  // The song screen draws its texts: white pixels inside it.
  auto* screen = player->findChild<TZoScreenSong*>("imgScreen");
  ASSERT_NE(screen, nullptr);
  const QRect screenArea = screen->geometry().translated(16, 16);
  ASSERT_TRUE(test::WaitFor([&] {
    const QImage now = RootGrab(screen->geometry().translated(frame.topLeft()));
    int white = 0;
    for (int y = 0; y < now.height(); ++y)
      for (int x = 0; x < now.width(); ++x)
        if (qRed(now.pixel(x, y)) > 230 && qGreen(now.pixel(x, y)) > 230 &&
            qBlue(now.pixel(x, y)) > 230)
          ++white;
    return white > 200;
  }));
  test::SaveShot(RootGrab(frame.adjusted(-16, -16, 16, 16)), "player-default-skin-playing");
  (void)screenArea;

  // The same window without a skin: a plain rectangle in the default
  // colour, its corners its own.
  player.reset();
  scene.reset();
  TSnapshotScene plainScene;
  auto plain = ShowPlayer(skin, false, place, song, plainScene);
  EXPECT_TRUE(plain->mask().isEmpty());
  ASSERT_TRUE(test::WaitFor([&] { return !Near(RootPixel(place), kDesktop, 30); }));
  test::ProcessEvents();
  const QImage bare = RootGrab(plain->geometry().adjusted(-16, -16, 16, 16));
  test::SaveShot(bare, "player-no-skin");
  EXPECT_TRUE(Near(QColor(bare.pixel(16 + 3, 16 + plain->height() / 2)), QColor(199, 198, 141)));
}

// Sticks moved windows to the screen's edges, 6 pixels away.
class StickingHost : public TDeskFormHost {
 public:
  QRect AdjustBounds(TfrmProtoDeskForm& form, const QRect& bounds, bool sizing,
                     TSizingEdges edges) override {
    const QRect area = WorkArea(form);
    if (sizing) return StickSizedToArea(area, bounds, edges, 6);
    return QRect(StickToArea(area, bounds.topLeft(), bounds.size(), 6), bounds.size());
  }
  void FormPlaceChanged(TfrmProtoDeskForm&) override { ++places; }
  int places = 0;
};

// Drags with the left button from `from` (window coordinates) by `delta`,
// in steps, as the mouse would: each event at the pointer's global place.
void Drag(QWidget* widget, const QPoint& from, const QPoint& delta) {
  QWindow* window = widget->windowHandle();
  const QPoint pressGlobal = widget->mapToGlobal(from);
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 4; ++step) {
    const QPoint global = pressGlobal + delta * step / 4;
    QTest::mouseMove(window, global - widget->geometry().topLeft());
    test::ProcessEvents();
  }
  QTest::mouseRelease(window, Qt::LeftButton, {},
                      pressGlobal + delta - widget->geometry().topLeft());
}

TEST(SkinnedWindow, DraggingMovesAndSizesTheWindowWithSticking) {
  ZOVA_REQUIRE_DISPLAY();
  StickingHost host;
  TDeskFormHost::Install(&host);
  auto form = CreateDeskForm<TfrmProtoZovaForm>();
  form->OnInitWithNoSkin();
  form->setGeometry(300, 300, 240, 160);
  form->show();
  ASSERT_TRUE(test::WaitFor([&] { return form->windowHandle()->isExposed(); }));
  ASSERT_TRUE(test::WaitFor([&] { return form->pos() == QPoint(300, 300); }));

  // A press in the middle moves the window.
  Drag(form.get(), {120, 80}, {-100, 60});
  EXPECT_TRUE(test::WaitFor([&] { return form->pos() == QPoint(200, 360); }))
      << form->pos().x() << "," << form->pos().y();
  EXPECT_FALSE(form->IsDragging());
  // Released 4 pixels from the left edge of the screen: stuck to it.
  Drag(form.get(), {120, 80}, {-196, 0});
  EXPECT_TRUE(test::WaitFor([&] { return form->pos() == QPoint(0, 360); }))
      << form->pos().x() << "," << form->pos().y();
  // The bottom-right corner sizes it.
  Drag(form.get(), {238, 158}, {40, 30});
  EXPECT_TRUE(test::WaitFor([&] { return form->size() == QSize(280, 190); }))
      << form->width() << "x" << form->height();
  EXPECT_EQ(form->pos(), QPoint(0, 360));
  // A window that is not movable stays.
  form->SetIsMovable(false);
  Drag(form.get(), {120, 80}, {50, 50});
  test::ProcessEvents();
  EXPECT_EQ(form->pos(), QPoint(0, 360));
  EXPECT_GT(host.places, 0);
  TDeskFormHost::Install(nullptr);
}

}  // namespace
}  // namespace zova
