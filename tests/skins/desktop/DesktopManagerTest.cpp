// The desktop manager without a display: registration, the loading flag on
// every path, skin files found by name, and the keyboard's four passes.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "render/controls/ZoButton.h"
#include "skins/desktop/FrmDesktop.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/ProtoZovaForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

TEST(DesktopManager, RegisteringWithoutAClassRaises) {
  TZoDesktop desktop;
  try {
    desktop.RegisterForm({}, "frmPlayer", true);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "TZoDesktop.RegisterForm : FormClass est nil !");
  }
}

TEST(DesktopManager, ShowingCreatesFirstAndAlwaysEndsTheLoad) {
  QWidget* ref = nullptr;  // outlives the manager, which clears it
  TZoDesktop desktop;
  const int i =
      desktop.RegisterForm([] { return std::make_unique<QWidget>(); }, "frmPlain", false, &ref);
  // Hidden entry (the early way out), window not yet created.
  desktop.ShowForm(i);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->objectName(), "frmPlain");
  EXPECT_FALSE(ref->isVisible());
  EXPECT_FALSE(desktop.IsLoading());
  desktop.ToggleFormRef(&ref);
  EXPECT_TRUE(ref->isVisible());
  EXPECT_FALSE(desktop.IsLoading());
  // Recording works again: a move by the program is recorded.
  const QRect area = desktop.GetWorkArea();
  ref->move(area.x() + area.width() / 4, area.y() + area.height() / 2);
  ref->resize(area.width() / 2, area.height() / 10);
  test::ProcessEvents();
  EXPECT_EQ(desktop.Current().Entries[i].Left, 250);
  EXPECT_EQ(desktop.Current().Entries[i].Top, 500);
  EXPECT_EQ(desktop.Current().Entries[i].Width, 500);
  EXPECT_TRUE(desktop.Current().Entries[i].Visible);
  desktop.ToggleForm(ref);
  EXPECT_FALSE(ref->isVisible());
  EXPECT_FALSE(desktop.Current().Entries[i].Visible);
}

TEST(DesktopManager, SkinFilesAreFoundByNameInTheirFolders) {
  test::TempDir folders;
  const fs::path data = AppPaths::DataDir();  // ZOVA_HOME of the test
  const fs::path skins = folders / "skins";
  fs::create_directories(skins);
  fs::create_directories(data / "Skins" / "Mine");
  test::WriteFile(skins / "Blue.skn", "[Skin File Info]\n");
  test::WriteFile(data / "Skins" / "Mine" / "Red.skn", "[Skin File Info]\n");
  test::WriteFile(folders / "Own.skn", "[Skin File Info]\n");
  TZoDesktop desktop;
  TZoDesktop::TSettings settings;
  settings.SkinFormDir = skins;
  desktop.SetSettings(settings);
  const fs::path shipped = AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / "Default.skn";
  struct Case {
    std::string name;
    fs::path found;
  } cases[] = {
      {(folders / "Own.skn").string(), folders / "Own.skn"},        // the name as it is
      {"Skins/Mine/Red.skn", data / "Skins" / "Mine" / "Red.skn"},  // from the data folder
      {"Skins\\Mine\\Red.skn", data / "Skins" / "Mine" / "Red.skn"},
      {"Blue.skn", skins / "Blue.skn"},  // in the skin form folder
      {"elsewhere/Blue.skn", skins / "Blue.skn"},
      {"Missing.skn", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(desktop.ResolveSkinFile(c.name), c.found);
  }
  if (fs::exists(shipped)) {
    EXPECT_EQ(desktop.ResolveSkinFile("Default.skn"), shipped);
  }
  // A name found nowhere leaves no current skin.
  EXPECT_FALSE(desktop.LoadSkinFile("Missing.skn"));
  EXPECT_EQ(desktop.CurrentSkinFile(), "");
  EXPECT_FALSE(desktop.SkinLoaded());
  EXPECT_EQ(desktop.ListSkinNames().front(), "Blue");
}

// A window that records the keys offered to it.
class TKeyWindow : public TfrmProtoZovaForm {
 public:
  TKeyWindow(std::vector<std::string>& log, std::string name, bool shortcut, bool key)
      : shortcut_(shortcut), key_(key), log_(log), name_(std::move(name)) {}
  bool HandleShortcut(int, Qt::KeyboardModifiers) override {
    log_.push_back(name_ + (isActiveWindow() ? "*" : "") + " shortcut");
    return shortcut_;
  }
  bool HandleKey(int, Qt::KeyboardModifiers) override {
    log_.push_back(name_ + (isActiveWindow() ? "*" : "") + " key");
    return key_;
  }
  bool shortcut_, key_;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(DesktopManager, KeysGoToTheWindowsInFourPasses) {
  std::vector<std::string> log;
  QWidget *a = nullptr, *b = nullptr, *c = nullptr;
  TZoDesktop desktop;
  auto make = [&log](const char* name) {
    return [&log, name]() -> std::unique_ptr<QWidget> {
      return CreateDeskForm<TKeyWindow>(log, name, false, false);
    };
  };
  desktop.RegisterForm(make("a"), "a", false, &a);
  desktop.RegisterForm(make("b"), "b", false, &b);
  desktop.RegisterForm(make("c"), "c", false, &c);
  desktop.ToggleFormRef(&a);
  desktop.ToggleFormRef(&b);
  desktop.ToggleFormRef(&c);
  desktop.ToggleFormRef(&c);  // c exists, hidden
  b->activateWindow();
  ASSERT_TRUE(test::WaitFor([&] { return b->isActiveWindow(); }, 2000));
  log.clear();
  EXPECT_FALSE(desktop.DispatchKey(Qt::Key_Space, Qt::NoModifier));
  EXPECT_EQ(log, (std::vector<std::string>{"b* shortcut", "a shortcut", "b* shortcut", "c shortcut",
                                           "b* key", "a key", "b* key"}));
  // The first window that takes the key ends the passes.
  static_cast<TKeyWindow*>(c)->shortcut_ = true;
  log.clear();
  EXPECT_TRUE(desktop.DispatchKey(Qt::Key_Space, Qt::NoModifier));
  EXPECT_EQ(log,
            (std::vector<std::string>{"b* shortcut", "a shortcut", "b* shortcut", "c shortcut"}));
  static_cast<TKeyWindow*>(c)->shortcut_ = false;
  static_cast<TKeyWindow*>(a)->key_ = true;
  log.clear();
  EXPECT_TRUE(desktop.DispatchKey(Qt::Key_Space, Qt::NoModifier));
  EXPECT_EQ(log.back(), "a key");
  EXPECT_EQ(log.size(), 6u);
}

TEST(DesktopManager, TheSkinLoadedAlreadyIsNotLoadedAgain) {
  TZoDesktop desktop;
  int loads = 0;
  QObject::connect(&desktop, &TZoDesktop::SkinChanged, [&loads] { ++loads; });
  ASSERT_TRUE(desktop.LoadSkinFile("Default.skn"));
  EXPECT_TRUE(desktop.SkinLoaded());
  EXPECT_TRUE(desktop.LoadSkinFile("Default.skn"));
  EXPECT_TRUE(desktop.LoadSkinFile(desktop.CurrentSkinFile()));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(fs::path(desktop.CurrentSkinFile()).filename(), "Default.skn");
}

// After the skin editor: the skin comes back on the windows it changed, or
// the saved file is read again although it is the one loaded.
TEST(DesktopManager, SkinReappliedOrReloadedAfterTheEditor) {
  QWidget* form = nullptr;  // outlives the manager, which clears it when it frees the window
  TZoDesktop desktop;
  desktop.RegisterForm(
      [] {
        auto w = CreateDeskForm<TfrmProtoZovaForm>();
        w->setObjectName("frmPlayer");
        auto* play = new TZoButton(w.get());
        play->setObjectName("btnPlaySong");
        return std::unique_ptr<QWidget>(std::move(w));
      },
      "frmPlayer", true, &form);
  desktop.CreateForm(0);
  ASSERT_NE(form, nullptr);
  int loads = 0;
  QObject::connect(&desktop, &TZoDesktop::SkinChanged, [&loads] { ++loads; });
  ASSERT_TRUE(desktop.LoadSkinFile("Default.skn"));
  auto* play = form->findChild<TZoButton*>("btnPlaySong");
  const QRect placed = play->geometry();
  const QImage face = play->Picture().Image();
  EXPECT_EQ(placed, QRect(86, 210, 32, 26));
  play->setGeometry(1, 2, 3, 4);
  play->SetPictureImage(QImage());
  desktop.ReapplySkin();
  EXPECT_EQ(play->geometry(), placed);
  EXPECT_EQ(play->Picture().Image(), face);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(desktop.ReloadSkinFile(desktop.CurrentSkinFile()));
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(desktop.IsLoading());
  desktop.SuspendRecording(true);
  EXPECT_TRUE(desktop.IsLoading());
  desktop.SuspendRecording(false);
  EXPECT_FALSE(desktop.IsLoading());
}

TEST(DesktopManager, StartLayout) {
  test::TempDir dir;
  TZoDesktop desktop;
  desktop.SetStore(TDesktopStore(dir / "none.ini", {}));
  EXPECT_EQ(desktop.StartLayoutName("Player seul"), "");
  desktop.SetStore(TDesktopStore(dir / "none.ini", TDesktopStore::ShippedFileName()));
  EXPECT_EQ(desktop.StartLayoutName("Player seul"), "Player seul");
  EXPECT_EQ(desktop.StartLayoutName(""), "Player et playlist");  // a first run
  EXPECT_EQ(desktop.StartLayoutName("Gone"), "Player et playlist");
}

// The desktop window's panels hide themselves and come back when the
// pointer rests in their zone; hosted windows keep their place on screen.
TEST(DesktopManager, DesktopWindowPanelsHideAndComeBack) {
  QWidget *window = nullptr, *plain = nullptr;
  TZoDesktop desktop;
  desktop.RegisterDesktopForm(
      [&desktop]() -> std::unique_ptr<QWidget> {
        auto form = CreateDeskForm<TfrmDesktop>(desktop);
        TDesktopWindowSettings s;
        s.AutoHidePanelsDelay = 300;
        form->ApplySettings(s);
        return form;
      },
      "frmDesktop", "panel1", false, &window);
  desktop.RegisterForm([] { return std::make_unique<QWidget>(); }, "frmPlain", false, &plain);
  desktop.ToggleFormRef(&plain);
  desktop.ToggleFormRef(&window);
  auto* d = static_cast<TfrmDesktop*>(window);
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(plain->parentWidget(), desktop.HostPanel());
  EXPECT_FALSE(d->TopPanelShown());  // auto-hidden from the start
  EXPECT_FALSE(d->BottomBarShown());
  EXPECT_EQ(desktop.HostPanel()->geometry(), d->rect());

  const QPoint top = d->mapToGlobal(QPoint(d->width() / 2, 5));
  const QPoint middle = d->mapToGlobal(QPoint(d->width() / 2, d->height() / 2));
  const QPoint bottom = d->mapToGlobal(QPoint(d->width() / 2, d->height() - 5));
  plain->move(100, 200);
  struct Step {
    QPoint pointer;
    int64_t at;
    bool top, bottom;
  } steps[] = {
      {top, 1000, false, false},  // the wait starts
      {top, 1050, false, false},  // polled at most every 100 ms
      {top, 1200, false, false},
      {middle, 1300, false, false},  // left the zone: the wait starts again
      {top, 1400, false, false},
      {top, 1600, false, false},
      {top, 1700, true, false},  // 300 ms in the zone: shown
      {bottom, 1800, true, false},
      // The bottom zone lies over the hosting panel: resting there shows
      // the bar and hides the top panel.
      {bottom, 2100, false, true},
      {middle, 2200, false, true},
      {middle, 2500, false, false},  // 300 ms over the windows: the bar hides
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at);
    d->PollPanels(s.pointer, s.at);
    EXPECT_EQ(d->TopPanelShown(), s.top);
    EXPECT_EQ(d->BottomBarShown(), s.bottom);
  }
  // Showing the top panel moved the window up by its height (its place on
  // screen stays), hiding it moved it back.
  EXPECT_EQ(plain->pos(), QPoint(100, 200));
  d->ShowTopPanel(true);
  EXPECT_EQ(plain->pos(), QPoint(100, 200 - TfrmDesktop::kTopPanelHeight));
  EXPECT_EQ(plain->mapToGlobal(QPoint(0, 0)), d->mapToGlobal(QPoint(100, 200)));
  d->ShowTopPanel(false);
  EXPECT_EQ(plain->pos(), QPoint(100, 200));
  // The desktop window goes: the window is a top-level window again.
  desktop.ToggleFormRef(&window);
  EXPECT_TRUE(plain->isWindow());
  EXPECT_TRUE(plain->isVisible());
}

}  // namespace
}  // namespace zova
