// zova end to end under X: the player's windows open on the default skin and
// layout, the songs of the command line play in order into the "WAV file"
// device, clicks on "next", "pause" and the position bar change what is
// heard, and the windows show the song playing (root screenshots for
// review).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "PlayerProcess.h"
#include "PlayerTestHome.h"
#include "TestSupport.h"
#include "WavCapture.h"
#include "XWindows.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// A song of `seconds` of a sine at `frequency`, encoded by `encoder`
// ("mp3" through lame, "ogg" through oggenc) with its tags.
void MakeSong(const fs::path& file, double seconds, int frequency, const std::string& title,
              const std::string& artist, const std::string& album) {
  const fs::path wav = file.string() + ".wav";
  auto r =
      test::RunProcess({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav.string(), "synth",
                        std::to_string(seconds), "sine", std::to_string(frequency), "vol", "0.4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  if (file.extension() == ".mp3")
    r = test::RunProcess({"lame", "--quiet", "--tt", title, "--ta", artist, "--tl", album,
                          wav.string(), file.string()});
  else
    r = test::RunProcess({"oggenc", "-Q", "-t", title, "-a", artist, "-l", album, wav.string(),
                          "-o", file.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fs::remove(wav);
}

// How many tenths `frequency` (within 10 %) sounds in.
int TenthsAt(const std::vector<int>& tenths, int frequency) {
  int n = 0;
  for (int f : tenths)
    if (std::abs(f - frequency) < frequency / 10) ++n;
  return n;
}

class PlayerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveDisplay()) GTEST_SKIP() << "needs an X display";
    for (const char* tool : {"sox", "lame", "oggenc", "xwininfo", "xdotool"})
      if (!test::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  void TearDown() override {
    if (player_) player_->Stop(SIGTERM);
  }
  // The layout zova starts with (the settings' "DefaultDesktop").
  void StartLayout(const std::string& name) {
    home_.WriteSettings("[Player]\nDefaultDesktop=" + name + "\n");
  }
  void Start(const std::vector<std::string>& sources) {
    std::vector<std::string> env = home_.Env("wav");
    env.push_back("QT_QPA_PLATFORM");  // zova's own choice: the X display
    player_ = std::make_unique<test::TPlayerProcess>("zova", sources,
                                                     test::TPlayerProcess::TOptions{.env = env});
  }
  bool Running() { return player_->Running(); }
  // What the device wrote so far, and the pitch of each tenth of a second.
  std::vector<int16_t> Heard() const { return test::LeftChannelIn(home_.WavDir()); }
  std::vector<int> Tenths() const { return test::TenthFrequencies(Heard()); }

  test::TPlayerTestHome home_;
  std::unique_ptr<test::TPlayerProcess> player_;
};

TEST_F(PlayerE2E, ThePlayerPlaysTheSongsGivenWhileItsWindowsShowThem) {
  const fs::path a = home_ / "a.mp3", b = home_ / "b.ogg";
  MakeSong(a, 6.0, 440, "Aube claire", "Les Tisserands", "Premier jour");
  MakeSong(b, 1.5, 660, "Nuit bleue", "Orage", "Le large");
  Start({a.string(), b.string()});

  // Both windows of the first shipped layout are mapped.
  test::TXWindow player, playlist;
  ASSERT_TRUE(test::WaitFor(
      [&] {
        player = test::FindXWindow("Player");
        playlist = test::FindXWindow("Liste des morceaux");
        return (player.found && playlist.found) || !Running();
      },
      30000));
  ASSERT_TRUE(Running()) << "zova ended";
  ASSERT_TRUE(player.found && playlist.found);
  EXPECT_EQ(player.width, 456);
  EXPECT_EQ(player.height, 244);

  // The first song sounds; the windows show it.
  ASSERT_TRUE(test::WaitFor([&] { return test::FirstTenthAt(Tenths(), 440) >= 0; }, 20000));
  ASSERT_TRUE(test::WaitFor([&] { return Heard().size() > 44100; }, 10000));
  test::SaveShot(test::RootPicture(), "player-first-song");

  // "Next" (btnNextSong at 158,208, 32x26 in the window) moves on at once:
  // the second song sounds long before the first one would have ended.
  test::ClickAt(player.x + 158 + 16, player.y + 208 + 13);
  int second = -1;
  ASSERT_TRUE(
      test::WaitFor([&] { return (second = test::FirstTenthAt(Tenths(), 660)) >= 0; }, 20000));
  EXPECT_LT(second, 50) << "the second song started after " << second / 10.0 << " s";
  test::WaitFor([&] { return Heard().size() > static_cast<size_t>(second + 8) * 4410; }, 5000);
  test::SaveShot(test::RootPicture(), "player-second-song");
  // The first song, then the second, and nothing of the first after it.
  const std::vector<int> tenths = Tenths();
  EXPECT_LT(test::FirstTenthAt(tenths, 440), second);
  for (size_t i = static_cast<size_t>(second); i < tenths.size(); ++i)
    EXPECT_GT(std::abs(tenths[i] - 440), 44) << "the first song again at " << i / 10.0 << " s";
}

TEST_F(PlayerE2E, PauseAndThePositionBarChangeWhatIsHeardAndTheInformationWindowFollows) {
  const fs::path a = home_ / "a.mp3", b = home_ / "b.ogg", c = home_ / "c.xm";
  MakeSong(a, 8.0, 440, "Aube claire", "Les Tisserands", "Premier jour");
  MakeSong(b, 1.0, 660, "Nuit bleue", "Orage", "Le large");
  auto r = test::RunProcess({(test::BinDir() / "zova-fixtures").string(), "xm", c.string(),
                             "--orders", "2", "--rows", "16"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  StartLayout("Player, playlist et info morceau");
  Start({a.string(), b.string(), c.string()});

  test::TXWindow player, playlist, info;
  ASSERT_TRUE(test::WaitFor(
      [&] {
        player = test::FindXWindow("Player");
        playlist = test::FindXWindow("Liste des morceaux");
        info = test::FindXWindow("Audio file info");
        return (player.found && playlist.found && info.found) || !Running();
      },
      30000));
  ASSERT_TRUE(Running()) << "zova ended";
  ASSERT_TRUE(player.found && playlist.found && info.found);
  // As the layout places them: the playlist under the player, the
  // information beside both.
  EXPECT_LE(player.y + player.height, playlist.y + 8);
  EXPECT_LE(player.x + player.width, info.x + 8);
  EXPECT_LE(playlist.x + playlist.width, info.x + 8);
  ASSERT_TRUE(test::WaitFor([&] { return TenthsAt(Tenths(), 440) >= 8; }, 20000));
  test::SaveShot(test::RootPicture(), "three-windows-first-song");

  // "Pause" (btnPauseSong at 122,210): the device gets nothing more (its
  // file stops growing for a second), then the song goes on after a second
  // click.
  const auto pause = [&] { test::ClickAt(player.x + 122 + 16, player.y + 210 + 13); };
  pause();
  size_t lastSize = 0;
  auto lastChange = std::chrono::steady_clock::now();
  ASSERT_TRUE(test::WaitFor(
      [&] {
        const size_t size = Heard().size();
        const auto now = std::chrono::steady_clock::now();
        if (size != lastSize) {
          lastSize = size;
          lastChange = now;
        }
        return now - lastChange >= std::chrono::seconds(1);
      },
      10000))
      << "the song went on after pause";
  const int heardBeforeResume = TenthsAt(Tenths(), 440);
  pause();
  ASSERT_TRUE(
      test::WaitFor([&] { return TenthsAt(Tenths(), 440) >= heardBeforeResume + 5; }, 10000))
      << "the song did not go on after the second click";

  // The position bar (pgbSongPos at 14,190, 430 wide): a click near its end
  // seeks there, so the second song comes long before 8 s of the first.
  test::ClickAt(player.x + 14 + 400, player.y + 190 + 4);
  int second = -1;
  ASSERT_TRUE(
      test::WaitFor([&] { return (second = test::FirstTenthAt(Tenths(), 660)) >= 0; }, 20000));
  const std::vector<int> heard = Tenths();
  std::vector<int> before(heard.begin(), heard.begin() + second);
  EXPECT_LT(TenthsAt(before, 440), 60) << "the seek did not skip the song's end";
  test::SaveShot(test::RootPicture(), "three-windows-second-song");

  // Then the module: sound that is neither of the two songs.
  ASSERT_TRUE(test::WaitFor(
      [&] {
        const std::vector<int> t = Tenths();
        for (size_t i = static_cast<size_t>(second) + 12; i < t.size(); ++i)
          if (t[i] != 0 && std::abs(t[i] - 660) > 66 && std::abs(t[i] - 440) > 44) return true;
        return false;
      },
      20000))
      << "the module was not heard after the second song";
  test::SaveShot(test::RootPicture(), "three-windows-module");
}

}  // namespace
}  // namespace zova
