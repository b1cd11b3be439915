// The options dialog end to end under X with the real player: Ctrl+C on the
// player window opens it, every page is shown (screenshots for review), the
// output device of AG1 becomes "WAV file" and the skin another one; after
// "OK" the player offers to apply the audio settings now, reopens its audio
// groups keeping the playlist and position, the next song plays into the
// WAV file, and the new skin is the one shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "EventLoopWait.h"
#include "GuiTestSupport.h"
#include "NoPlayerDialogs.h"
#include "PlayerTestHome.h"
#include "RecordingPlayerShell.h"
#include "RecordingPrompter.h"
#include "TestSupport.h"
#include "ToneFile.h"
#include "WavCapture.h"
#include "common/AppPaths.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/core/AudioEngine.h"
#include "player/ZoConfig.h"
#include "player/shell/ZovaPlayer.h"
#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/FrmConfigDialogOtlk.h"
#include "skins/desktop/FrmDesktop.h"
#include "skins/desktop/ZoDesktop.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

class ConfigDialogE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveDisplay()) GTEST_SKIP() << "needs an X display";
    if (!test::HaveProgram("sox")) GTEST_SKIP() << "sox is not installed";
    const fs::path shipped = AppPaths::ShippedDataDir() / "Skins/SkinForm/Default.skn";
    fs::create_directories(skins_);
    fs::copy_file(shipped, skins_ / "Default.skn");
    fs::copy_file(shipped, skins_ / "Autre.skn");
    config_.LoadAll();
    config_.Skin().FormEditor.DirSkinForm = skins_.string();
    config_.Player().DefaultSkinFile = (skins_ / "Default.skn").string();
    config_.Player().LoadLastPlaylist = false;
  }
  void TearDown() override {
    player_.reset();
    TAudioEngine::FreeSingletons();
    if (TZoDesktop::Exists()) TZoDesktop::FreeInstance();
    FreeConfigFile();
  }
  // Whether `frequency` sounds in some tenth of a second of the "WAV file"
  // device's output.
  bool Sounds(int frequency) const {
    return test::FirstTenthAt(test::TenthFrequencies(test::LeftChannelIn(home_.WavDir())),
                              frequency) >= 0;
  }
  std::string Wav(const std::string& name, double seconds, double frequency) {
    return test::MakeToneWav(home_ / name, seconds, frequency);
  }

  // The default output: the "WAV file" device is chosen in the dialog.
  test::TPlayerTestHome home_{test::TPlayerTestHome::InThisProcess, ""};
  fs::path skins_ = home_ / "skins";
  TZoConfig config_{home_.SettingsFile()};
  test::TRecordingPrompter prompter_;
  test::TRecordingPlayerShell shell_;
  test::TNoPlayerDialogs dialogs_;
  std::unique_ptr<TZovaPlayer> player_;
};

TEST_F(ConfigDialogE2E, DeviceAndSkinChangedThroughTheDialogApplyAtOnce) {
  const std::string a = Wav("a.wav", 3.0, 440), b = Wav("b.wav", 2.0, 660);
  player_ = std::make_unique<TZovaPlayer>(config_, prompter_, shell_, dialogs_,
                                          std::vector<std::string>{a, b});
  TZovaPlayer& p = *player_;
  p.Start();
  p.Play();
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return p.Playing() && p.PlayerWindow() != nullptr; }, 10000));
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.PlayerWindow()->isVisible(); }, 10000));
  EXPECT_TRUE(test::LeftChannelIn(home_.WavDir()).empty());  // the default output is no file

  // Drives the modal dialog once it shows: every page, the device, the skin.
  bool driven = false;
  std::string wavDevice;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TfrmConfigDialogOtlk*>(QApplication::activeModalWidget());
    if (driven || dialog == nullptr || !dialog->isVisible()) return;
    driven = true;
    const char* const items[] = {"Apparence", "Arret/Démarrage",  "Associations",
                                 "LastFM",    "Editeur de Skins", "Moteur audio"};
    for (const char* item : items) {
      EXPECT_TRUE(dialog->SelectItem(item)) << item;
      test::ProcessEvents();
      TZoConfigFrame* page = dialog->CurrentPage();
      if (std::string(item) == "Apparence") {
        // A first run stores no layout: the one the player shows is named.
        EXPECT_EQ(page->findChild<QComboBox*>("cmbDesktop")->currentText().toStdString(),
                  TZoDesktop::Instance().CurrentName());
        EXPECT_FALSE(TZoDesktop::Instance().CurrentName().empty());
        auto* skins = page->findChild<QComboBox*>("cmbActiveSkin");
        skins->setCurrentIndex(skins->findText("Autre"));
      }
      if (std::string(item) == "Moteur audio") {
        auto* devices = page->findChild<QComboBox*>("CBHwIntfLst");
        const int i = devices->findText("WAV file");
        EXPECT_GE(i, 0);
        wavDevice = std::to_string(i);
        devices->setCurrentIndex(i);
      }
      test::SaveShot(dialog->grab().toImage(),
                     std::string("e2e-") + page->objectName().toStdString());
    }
    dialog->accept();
  });
  driver.start(20);
  // Ctrl+C on the player window.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
  QApplication::sendEvent(p.PlayerWindow(), &press);
  driver.stop();
  ASSERT_TRUE(driven);

  // The player asked, and reopened its audio on the new device.
  ASSERT_FALSE(prompter_.said.empty());
  EXPECT_EQ(prompter_.said.back().rfind("Les réglages du moteur audio ont changé.", 0), 0u)
      << prompter_.said.back();
  EXPECT_NE(test::ReadFile(ConfigFileName()).find("Interface=\"" + wavDevice + "\""),
            std::string::npos);
  EXPECT_EQ(fs::path(TZoDesktop::Instance().CurrentSkinFile()).filename(), "Autre.skn");
  EXPECT_EQ(p.Playlist().Count(), 2);

  // The song goes on into the file, and the next one follows it there.
  ASSERT_TRUE(test::RunEventsUntil([&] { return Sounds(660); }, 15000));
  EXPECT_TRUE(Sounds(440));
  test::SaveShot(p.PlayerWindow()->grab().toImage(), "e2e-player-after");

  // The desktop window's "Panneau de configuration" opens the same dialog;
  // "Annuler" on the first page changes nothing and asks nothing.
  const size_t asked = prompter_.said.size();
  bool cancelled = false;
  QTimer canceller;
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TfrmConfigDialogOtlk*>(QApplication::activeModalWidget());
    if (cancelled || dialog == nullptr || !dialog->isVisible()) return;
    cancelled = true;
    EXPECT_EQ(dialog->CurrentPage()->objectName(), "fraPlayer");
    dialog->reject();
  });
  canceller.start(20);
  p.DesktopWindowActions().ConfigDialog();
  canceller.stop();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(prompter_.said.size(), asked);
  EXPECT_EQ(fs::path(TZoDesktop::Instance().CurrentSkinFile()).filename(), "Autre.skn");
}

}  // namespace
}  // namespace zova
