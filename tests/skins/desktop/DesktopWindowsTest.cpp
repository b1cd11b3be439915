// Layouts on a real X display: the shipped layouts place, show and hide the
// windows (checked against the geometry the X server reports) and load
// their skin; a layout with another skin dresses the windows with it;
// hosting every window in the desktop window and back keeps their places;
// windows dragged near an edge or another window stick to it. Root
// pictures of each layout are saved for review.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/desktop/DesktopPlacement.h"
#include "skins/desktop/FrmDesktop.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/ProtoZovaForm.h"
#include "skins/form/SkinForm.h"
#include "skins/form/SkinStandInForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// The user's desktop behind the windows: a quiet blue gradient.
class TWallpaper : public QWidget {
 public:
  // Covers the primary screen with a frameless top-level window, so the root pictures show a known
  // background behind the layout windows rather than whatever the display had.
  TWallpaper() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setGeometry(QGuiApplication::primaryScreen()->geometry());
  }

 protected:
  // Fills the whole widget with a vertical gradient, from the lighter blue at the top edge to the
  // darker one at the bottom.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(64, 98, 140));
    g.setColorAt(1, QColor(30, 48, 76));
    p.fillRect(rect(), g);
  }
};

// A window of the player not built yet: its caption in the middle of the
// default look.
class TPlainWindow : public TfrmProtoZovaForm {
 public:
  // The label starts at 400x30 in the top-left corner until the first resize centres it; it lets
  // mouse events pass, so presses land on the form itself. label_ keeps it for resizeEvent.
  TPlainWindow(const char* name, const char* caption) {
    setObjectName(name);
    setWindowTitle(QString::fromUtf8(caption));
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setObjectName("_lblCaption");
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 0, 400, 30);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_ = label;
  }

 protected:
  // The base class handles the resize first; then the 30-pixel label is centred vertically. For
  // example, a height of 200 puts it at y = 100 - 15 = 85 across the full width.
  void resizeEvent(QResizeEvent* event) override {
    TfrmProtoZovaForm::resizeEvent(event);
    label_->setGeometry(0, height() / 2 - 15, width(), 30);
  }

 private:
  QLabel* label_;
};

// The geometry and map state that xwininfo reports; both stay at their defaults when a line is
// missing from the output.
struct TXWindow {
  QRect rect;
  bool mapped = false;
};

// What the X server says of a window.
TXWindow XWindowOf(QWidget* w) {
  // Runs xwininfo on the native window id and scans each output line for all four labels; any
  // label not found leaves its value at 0, so the rect can come back empty.
  TXWindow x;
  const auto r = test::RunProcess({"xwininfo", "-id", std::to_string(w->winId())});
  std::istringstream in(r.out);
  std::string line;
  int left = 0, top = 0, width = 0, height = 0;
  auto value = [&](const char* label, int& into) {
    const auto at = line.find(label);
    // Parses from just after the label; std::stoi skips the leading spaces and stops at the first
    // non-digit.
    if (at != std::string::npos) into = std::stoi(line.substr(at + std::strlen(label)));
  };
  while (std::getline(in, line)) {
    value("Absolute upper-left X:", left);
    value("Absolute upper-left Y:", top);
    value("Width:", width);
    value("Height:", height);
    // Only "IsViewable" counts as mapped, so both an unmapped window and one with an unmapped
    // ancestor read as hidden.
    if (line.find("Map State:") != std::string::npos)
      x.mapped = line.find("IsViewable") != std::string::npos;
  }
  // The absolute upper-left corner is in root-window coordinates, so this rect can be compared
  // with positions inside the work area.
  x.rect = QRect(left, top, width, height);
  return x;
}

// Grabbing window id 0 takes the whole root window; converting to RGB32 gives pixel checks and
// saved shots one format.
QImage RootPicture() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
}

class DesktopWindows : public ::testing::Test {
 protected:
  // The wallpaper is shown before any layout window, so it sits behind them. The user store lives
  // in the temporary home and falls back on the shipped layouts file. Each registration pairs a
  // factory with a form name and the fixture pointer the desktop fills in once it creates that
  // form. The player factory dresses its window with the default skin loaded just above.
  void SetUp() override {
    if (!test::HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(fs::exists(DefaultSkin())) << DefaultSkin();
    ASSERT_TRUE(playerSkin_.LoadFromFile(DefaultSkin()));
    wallpaper_.show();
    desktop_ = std::make_unique<TZoDesktop>();
    TZoDesktop::TSettings settings;
    settings.SkinFormDir = skins_.path();
    desktop_->SetSettings(settings);
    desktop_->SetStore(TDesktopStore(home_ / "zoDesktops.ini", TDesktopStore::ShippedFileName()));
    desktop_->RegisterForm(
        [this]() -> std::unique_ptr<QWidget> {
          return CreateDeskForm<TfrmSkinStandIn>("frmPlayer", playerSkin_);
        },
        "frmPlayer", true, &player_);
    desktop_->RegisterForm(
        []() -> std::unique_ptr<QWidget> {
          return CreateDeskForm<TPlainWindow>("frmPlayList", "Playlist");
        },
        "frmPlayList", true, &playlist_);
    desktop_->RegisterForm(
        []() -> std::unique_ptr<QWidget> {
          return CreateDeskForm<TPlainWindow>("frmAudioFileInfoTag", "Info morceau");
        },
        "frmAudioFileInfoTag", true, &info_);
    desktop_->RegisterDesktopForm(
        [this]() -> std::unique_ptr<QWidget> {
          // Panels are not auto-hidden, so the host panel stays in place for the geometry checks
          // and the shot.
          auto form = CreateDeskForm<TfrmDesktop>(*desktop_);
          TDesktopWindowSettings s;
          s.AutoHidePanels = false;
          s.BackgroundColor = 0x3A2A1E;  // a dark blue-grey (red in the lowest byte)
          form->ApplySettings(s);
          return form;
        },
        "frmDesktop", "panel1", false, &desktopWindow_);
  }
  // Destroys the desktop and its windows at the end of each test, before the wallpaper, the skin
  // and the temporary folders go.
  void TearDown() override { desktop_.reset(); }

  static fs::path DefaultSkin() {
    return AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / "Default.skn";
  }

  // Waits until every window of the layout is where it says, as X sees it.
  void ExpectPlaced(const std::string& layoutName) {
    // For each entry, the expected rect uses the form's current size, or the layout's size when
    // SetSize is set. It is then positioned relative to the work area and brought inside it. X is
    // polled for up to 3000 ms because mapping and moving happen asynchronously in the server.
    TDesktopInfo layout;
    ASSERT_TRUE(desktop_->Store().LoadDesktopInfo(layoutName, layout));
    const QRect area = desktop_->GetWorkArea();
    for (const TFormDesktopInfo& e : layout.Entries) {
      SCOPED_TRACE(layoutName + ": " + e.Name);
      QWidget* form = desktop_->Form(e.Name);
      // The desktop window's entry is not checked here; only the hosted windows are.
      if (e.Name == "frmDesktop") continue;
      if (!e.Visible) {
        // A hidden entry whose form was never created passes as it is; only an existing form must
        // become unmapped.
        if (form) {
          EXPECT_TRUE(test::WaitFor([&] { return !XWindowOf(form).mapped; }, 3000));
        }
        continue;
      }
      ASSERT_NE(form, nullptr);
      QSize size = form->size();
      if (e.SetSize) size = placement::SizeFromLayout(e, area);
      QRect expected(placement::PositionFromLayout(e, size, area), size);
      expected = placement::BringInside(expected, area);
      EXPECT_TRUE(test::WaitFor(
          [&] {
            const TXWindow x = XWindowOf(form);
            return x.mapped && x.rect == expected;
          },
          3000))
          << "X: " << XWindowOf(form).rect.x() << "," << XWindowOf(form).rect.y() << " "
          << XWindowOf(form).rect.width() << "x" << XWindowOf(form).rect.height() << " expected "
          << expected.x() << "," << expected.y() << " " << expected.width() << "x"
          << expected.height();
    }
  }

  // home_ holds this test's zoDesktops.ini; skins_ is the SkinFormDir, where another skin file can
  // be dropped.
  test::TempDir home_, skins_;
  TSkinForm playerSkin_;
  TWallpaper wallpaper_;
  std::unique_ptr<TZoDesktop> desktop_;
  // Set by the desktop when it creates each form; the stays nullptr until that form is first
  // needed.
  QWidget* player_ = nullptr;
  QWidget* playlist_ = nullptr;
  QWidget* info_ = nullptr;
  QWidget* desktopWindow_ = nullptr;
};

TEST_F(DesktopWindows, TheShippedLayoutsPlaceShowAndHideTheWindows) {
  // Exactly three shipped layouts are expected. Visiting the first one again at the end checks
  // that windows the other layouts showed or hid come back as it says.
  const auto names = desktop_->Store().ListDesktops();
  ASSERT_EQ(names.size(), 3u);
  desktop_->LoadDesktopAndShow(true, names[0], "");
  EXPECT_EQ(fs::path(desktop_->CurrentSkinFile()).filename(), "Default.skn");
  int n = 0;
  // Each layout, then back to the first: windows shown, moved and hidden.
  for (const std::string& name : {names[0], names[1], names[2], names[0]}) {
    SCOPED_TRACE(name);
    // The first visit was made by LoadDesktopAndShow; each later one goes through SwitchDesktop.
    if (n > 0) {
      ASSERT_TRUE(desktop_->SwitchDesktop(name));
    }
    EXPECT_EQ(desktop_->CurrentName(), name);
    ExpectPlaced(name);
    test::ProcessEvents();
    // Only the first three visits are saved as shots (layout-1 to layout-3); the return to the
    // first layout is not.
    if (++n <= 3) test::SaveShot(RootPicture(), "layout-" + std::to_string(n));
  }
  EXPECT_EQ(desktop_->CreatedFormCount(), 3);  // the desktop window was never needed
}

TEST_F(DesktopWindows, ALayoutWithAnotherSkinDressesTheWindowsWithIt) {
  // A skin that paints the playlist window a flat green.
  TSkinForm plain;
  // The box is named "window.control" with the window as its own control, so its fill covers the
  // whole playlist window.
  auto box = std::make_unique<TSkbZoDesktopForm>();
  box->Name = "frmPlayList.frmPlayList";
  box->MainFill.FillStyle = fillColor;
  box->MainFill.BgColor = 0x40A040;  // RGB(64, 160, 64)
  box->CtrlWidth = 300;
  box->CtrlHeight = 200;
  plain.AddBox(std::move(box));
  const fs::path green = skins_ / "Green.skn";
  plain.Info.CompressionLevel = 0;
  ASSERT_TRUE(plain.SaveToFile(green));
  TDesktopInfo layout;
  ASSERT_TRUE(desktop_->Store().LoadDesktopInfo("Player et playlist", layout));
  // "Vert" is a copy of "Player et playlist" with only a relative skin name changed; the desktop
  // resolves that name against SkinFormDir, which is why the full green path is expected.
  layout.SkinFile = "Green.skn";
  ASSERT_TRUE(desktop_->Store().SaveDesktopInfo("Vert", layout));

  desktop_->LoadDesktopAndShow(true, "Player et playlist", "");
  ExpectPlaced("Player et playlist");
  ASSERT_TRUE(desktop_->SwitchDesktop("Vert"));
  EXPECT_EQ(desktop_->CurrentSkinFile(), green.string());
  ExpectPlaced("Vert");
  // Point (20, 20) lies above the centred caption label: for a height of 200, the label spans y 85
  // to 115. So the pixel there shows the box's fill colour.
  const QPoint inside = playlist_->mapToGlobal(QPoint(20, 20));
  EXPECT_TRUE(test::WaitFor(
      [&] { return QColor(RootPicture().pixel(inside)) == QColor(64, 160, 64); }, 3000));
  test::SaveShot(RootPicture(), "layout-green-skin");
  // Back: the default skin again (the player keeps its look throughout).
  ASSERT_TRUE(desktop_->SwitchDesktop("Player et playlist"));
  EXPECT_EQ(fs::path(desktop_->CurrentSkinFile()).filename(), "Default.skn");
}

TEST_F(DesktopWindows, HostingInTheDesktopWindowAndBackKeepsThePlaces) {
  // The three X rects are taken once the layout is placed, to compare against after the round trip
  // through the desktop window.
  desktop_->LoadDesktopAndShow(true, "Player, playlist et info morceau", "");
  ExpectPlaced("Player, playlist et info morceau");
  const QRect before[] = {XWindowOf(player_).rect, XWindowOf(playlist_).rect,
                          XWindowOf(info_).rect};
  // The desktop window comes: every window moves into its hosting panel,
  // placed proportionally in it.
  desktop_->ToggleFormRef(&desktopWindow_);
  ASSERT_NE(desktopWindow_, nullptr);
  ASSERT_TRUE(test::WaitFor([&] { return XWindowOf(desktopWindow_).mapped; }, 3000));
  QWidget* panel = desktop_->HostPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(XWindowOf(desktopWindow_).rect, QGuiApplication::primaryScreen()->geometry());
  const QRect area = panel->rect();
  EXPECT_EQ(desktop_->GetWorkArea(), area);
  for (QWidget* w : {player_, playlist_, info_}) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(w->parentWidget(), panel);
    EXPECT_TRUE(w->isVisible());
    const TFormDesktopInfo& e = desktop_->Current().Entries[desktop_->IndexOfForm(w)];
    // Inside the panel, each window's position follows the layout's proportions within the panel
    // rect and is pulled inside it.
    EXPECT_EQ(w->pos(),
              placement::PullInside(
                  QRect(placement::PositionFromLayout(e, w->size(), area), w->size()), area));
  }
  test::ProcessEvents();
  // A predicate that is never true makes WaitFor a plain 300 ms wait; its result is ignored.
  test::WaitFor([] { return false; }, 300);  // let the panel paint
  test::SaveShot(RootPicture(), "desktop-window");
  // It goes: the windows are top-level windows again, where they were.
  desktop_->ToggleFormRef(&desktopWindow_);
  const QWidget* windows[] = {player_, playlist_, info_};
  for (int i = 0; i < 3; ++i) {
    // XWindowOf takes a non-const widget, while the array holds const pointers.
    QWidget* w = const_cast<QWidget*>(windows[i]);
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(test::WaitFor(
        [&] {
          const QRect now = XWindowOf(w).rect;
          // The position may differ by one pixel from the one before; the size must match exactly.
          return std::abs(now.x() - before[i].x()) <= 1 && std::abs(now.y() - before[i].y()) <= 1 &&
                 now.size() == before[i].size();
        },
        3000));
  }
}

TEST_F(DesktopWindows, DraggedWindowsStickToTheEdgesAndToEachOther) {
  desktop_->LoadDesktopAndShow(true, "Player et playlist", "");
  ExpectPlaced("Player et playlist");
  // MoveByUser moves the playlist as a user drag would, so sticking applies.
  auto* playlist = static_cast<TfrmProtoDeskForm*>(playlist_);
  const QRect area = desktop_->GetWorkArea();
  struct Case {
    QPoint to;
    QPoint at;
  } cases[] = {
      {{area.x() + 5, 300}, {area.x(), 300}},
      {{area.x() + 7, 300}, {area.x() + 7, 300}},
      {{area.right() + 1 - playlist->width() - 4, 500},
       {area.right() + 1 - playlist->width(), 500}},
      // Below the player, lefts lined up.
      {{player_->x() + 4, player_->y() + player_->height() + 3},
       {player_->x(), player_->y() + player_->height()}},
  };
  for (const auto& c : cases) {
    playlist->MoveByUser(c.to);
    EXPECT_TRUE(test::WaitFor([&] { return XWindowOf(playlist).rect.topLeft() == c.at; }, 3000))
        << c.to.x() << "," << c.to.y();
  }
  // The place is recorded in the layout.
  test::ProcessEvents();
  // Pending events are processed first, so the last move is recorded. Left and Top must then equal
  // the player-aligned place expressed by LayoutFromStart relative to the work area.
  const TFormDesktopInfo& e = desktop_->Current().Entries[desktop_->IndexOfForm(playlist)];
  EXPECT_EQ(e.Left, placement::LayoutFromStart(player_->x(), area.x(), area.width()));
  EXPECT_EQ(e.Top,
            placement::LayoutFromStart(player_->y() + player_->height(), area.y(), area.height()));
  // Off: released where it is.
  TZoDesktop::TSettings off = desktop_->Settings();
  // A negative stick distance turns sticking off: a drop 3 px from the edge, inside the old
  // distance, stays where it is.
  off.StickDistance = -1;
  desktop_->SetSettings(off);
  playlist->MoveByUser({area.x() + 3, 300});
  EXPECT_TRUE(test::WaitFor(
      [&] { return XWindowOf(playlist).rect.topLeft() == QPoint(area.x() + 3, 300); }, 3000));
}

}  // namespace
}  // namespace zova
