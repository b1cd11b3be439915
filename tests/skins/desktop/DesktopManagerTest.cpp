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
  TZoDesktop desktop;
  QWidget* ref = nullptr;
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
  TZoDesktop desktop;
  QWidget *a = nullptr, *b = nullptr, *c = nullptr;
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

}  // namespace
}  // namespace zova
