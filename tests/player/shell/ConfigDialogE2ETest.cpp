// The options dialog end to end under X with the real player: Ctrl+C on the
// player window opens it, every page is shown (screenshots for review), the
// output device of AG1 becomes "WAV file" and the skin another one; after
// "OK" the player offers to apply the audio settings now, reopens its audio
// groups keeping the playlist and position, the next song plays into the
// WAV file, and the new skin is the one shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/core/AudioEngine.h"
#include "fixtures/WavFixture.h"
#include "player/PlayerPrompter.h"
#include "player/ZoConfig.h"
#include "player/shell/PlayerDialogs.h"
#include "player/shell/PlayerShell.h"
#include "player/shell/ZovaPlayer.h"
#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/FrmConfigDialogOtlk.h"
#include "skins/desktop/FrmDesktop.h"
#include "skins/desktop/ZoDesktop.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  poll.start(5);
  loop.exec();
  return done();
}

// The left samples of the "WAV file" device's files as written so far.
std::vector<int16_t> LeftSamples(const fs::path& folder) {
  std::vector<int16_t> left;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".wav") continue;
    std::string bytes;
    try {
      bytes = test::ReadFile(entry.path());
    } catch (...) {
      continue;
    }
    for (size_t at = 44; at + 4 <= bytes.size(); at += 4) {
      int16_t v;
      std::memcpy(&v, bytes.data() + at, 2);
      left.push_back(v);
    }
  }
  return left;
}

// Whether `frequency` (within 10 %) sounds in some tenth of a second.
bool Sounds(const std::vector<int16_t>& samples, int frequency) {
  const size_t step = 4410;
  for (size_t at = 0; at + step <= samples.size(); at += step) {
    int crossings = 0, peak = 0;
    for (size_t i = at + 1; i < at + step; ++i) {
      if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    if (peak >= 1000 && std::abs(crossings * 5 - frequency) < frequency / 10) return true;
  }
  return false;
}

class TShell : public TPlayerShell {
 public:
  bool ShellWindowExists() const override { return false; }
  void SetTrayImage(int image) override { image_ = image; }
  int TrayImage() const override { return image_; }

 private:
  int image_ = 0;
};

class TNoDialogs : public TPlayerDialogs {
 public:
  std::vector<std::string> OpenFiles(const std::string&, const std::string&) override { return {}; }
  std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
  std::string SaveFile(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
  std::string ChooseLastFmStation() override { return {}; }
};

class TPrompter : public TPlayerPrompter {
 public:
  void ShowMessage(const std::string& text) override { said.push_back(text); }
  void ShowInfo(const std::string& text) override { said.push_back(text); }
  void ShowError(const std::string& text) override { said.push_back(text); }
  bool Confirm(const std::string& text) override {
    said.push_back(text);
    return true;
  }
  bool AbortOrIgnore(const std::string&) override { return false; }
  std::vector<std::string> said;
};

class ConfigDialogE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveDisplay()) GTEST_SKIP() << "needs an X display";
    if (!test::HaveProgram("sox")) GTEST_SKIP() << "sox is not installed";
    fs::create_directories(wav_);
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
  std::string Wav(const std::string& name, double seconds, double frequency) {
    const fs::path file = home_.path() / name;
    fixtures::TTone tone;
    tone.seconds = seconds;
    tone.frequency = frequency;
    fixtures::MakeWav(file.string(), tone);
    return file.string();
  }

  test::TempDir home_;
  fs::path wav_ = home_.path() / "wav";
  fs::path skins_ = home_.path() / "skins";
  test::ScopedEnv env_{"ZOVA_HOME", home_.path().string()};
  test::ScopedEnv wavDir_{"ZOVA_WAV_DIR", (home_.path() / "wav").string()};
  test::ScopedEnv xdgConfig_{"XDG_CONFIG_HOME", (home_.path() / "xdgconfig").string()};
  test::ScopedEnv xdgData_{"XDG_DATA_HOME", (home_.path() / "xdgdata").string()};
  TZoConfig config_{home_.path() / "zoConfig.ini"};
  TPrompter prompter_;
  TShell shell_;
  TNoDialogs dialogs_;
  std::unique_ptr<TZovaPlayer> player_;
};

TEST_F(ConfigDialogE2E, DeviceAndSkinChangedThroughTheDialogApplyAtOnce) {
  unsetenv("ZOVA_AUDIO_SINK");
  const std::string a = Wav("a.wav", 3.0, 440), b = Wav("b.wav", 2.0, 660);
  player_ = std::make_unique<TZovaPlayer>(config_, prompter_, shell_, dialogs_,
                                          std::vector<std::string>{a, b});
  TZovaPlayer& p = *player_;
  p.Start();
  p.Play();
  ASSERT_TRUE(RunUntil([&] { return p.Playing() && p.PlayerWindow() != nullptr; }, 10000));
  ASSERT_TRUE(RunUntil([&] { return p.PlayerWindow()->isVisible(); }, 10000));
  EXPECT_TRUE(LeftSamples(wav_).empty());  // the default output is no file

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
  ASSERT_TRUE(RunUntil([&] { return Sounds(LeftSamples(wav_), 660); }, 15000));
  EXPECT_TRUE(Sounds(LeftSamples(wav_), 440));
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
