// What the real player is given, end to end under X:
// - an internet radio: a server on 127.0.0.1 sends an MP3 stream at playing
//   pace with its titles inside ("ICY 200 OK", icy-metaint), the title on
//   air changes while it plays, and the three windows follow it: the
//   playlist row, the song information window's tag list and the song
//   screen's title line show the new title while the song screen keeps
//   playing (screenshots for review);
// - named pipes dropped on the player window (as a picture and as a song)
//   or given as its skin are refused at once: nothing waits for a writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LocalHttpServer.h"
#include "NoPlayerDialogs.h"
#include "PlayerTestHome.h"
#include "RecordingPlayerShell.h"
#include "RecordingPrompter.h"
#include "TestSupport.h"
#include "common/AppPaths.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/core/AudioEngine.h"
#include "player/ZoConfig.h"
#include "player/shell/ZovaPlayer.h"
#include "player/windows/FrmAudioFileInfoTag.h"
#include "player/windows/FrmPlayList.h"
#include "player/windows/FrmPlayer.h"
#include "player/windows/PlaylistModel.h"
#include "render/controls/ZoScreenSong.h"
#include "render/gl/GLRenderSongInfo.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/SkinForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFirstTitle = "Premi\xE8re chanson";  // sent in Latin-1
constexpr const char* kFirstShown = "Première chanson";
constexpr const char* kSecondTitle = "Deuxième — L'été";  // sent in UTF-8

// `audio` with a block of ICY metadata after every `interval` bytes: the
// first title in the first block, the second one in block `secondAt`,
// empty blocks elsewhere.
std::string WithTitles(const std::string& audio, size_t interval, size_t secondAt) {
  std::string body;
  for (size_t at = 0, block = 0; at < audio.size(); at += interval, ++block) {
    body += audio.substr(at, interval);
    if (at + interval > audio.size()) break;
    std::string text = block == 0          ? std::string("StreamTitle='") + kFirstTitle + "';"
                       : block == secondAt ? std::string("StreamTitle='") + kSecondTitle + "';"
                                           : std::string();
    text.resize((text.size() + 15) / 16 * 16, '\0');
    body += static_cast<char>(text.size() / 16) + text;
  }
  return body;
}

class PlayerSources : public ::testing::Test {
 protected:
  void SetUp() override {
    ZOVA_REQUIRE_DISPLAY();
    for (const char* tool : {"sox", "lame"})
      if (!test::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
    config_.LoadAll();
    config_.Player().DefaultSkinFile =
        (AppPaths::ShippedDataDir() / "Skins/SkinForm/Default.skn").string();
    config_.Player().DefaultDesktop = "Player, playlist et info morceau";
    config_.Player().LoadLastPlaylist = false;
  }
  void TearDown() override {
    player_.reset();
    TAudioEngine::FreeSingletons();
    if (TZoDesktop::Exists()) TZoDesktop::FreeInstance();
    FreeConfigFile();
  }
  // `seconds` of a 440 Hz sine as a 128 kbit/s MP3, as a radio sends it:
  // without the leading frame that tells a file's length.
  std::string Mp3(double seconds) {
    const fs::path wav = home_ / "tone.wav", mp3 = home_ / "tone.mp3";
    auto r = test::RunProcess({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav.string(),
                               "synth", std::to_string(seconds), "sine", "440", "vol", "0.4"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = test::RunProcess({"lame", "--quiet", "-t", "-b", "128", wav.string(), mp3.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return test::ReadFile(mp3);
  }

  test::TPlayerTestHome home_{test::TPlayerTestHome::InThisProcess, "wav"};
  test::ScopedEnv noProxy_{"no_proxy", "127.0.0.1"};
  TZoConfig config_{home_.SettingsFile()};
  test::TRecordingPrompter prompter_;
  test::TRecordingPlayerShell shell_;
  test::TNoPlayerDialogs dialogs_;
  std::unique_ptr<TZovaPlayer> player_;
};

// The texts of the playlist's first row, every column.
std::string RowText(const TfrmPlayList& playlist) {
  std::string text;
  const TPlaylistModel& model = *playlist.Model();
  for (int column = 0; column < model.columnCount(); ++column)
    text += model.data(model.index(0, column), Qt::DisplayRole).toString().toStdString() + "|";
  return text;
}

bool Contains(const std::vector<std::string>& rows, const std::string& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

TEST_F(PlayerSources, TheWindowsFollowTheTitleOnAir) {
  constexpr size_t kInterval = 4096;
  const std::string audio = Mp3(10.0);
  ASSERT_FALSE(audio.empty());
  test::HttpResponse radio;
  radio.body = WithTitles(audio, kInterval, 24);  // the second title about 6 s in
  radio.withLength = false;
  radio.statusLine = "ICY 200 OK";
  radio.headers = {{"Content-Type", "audio/mpeg"},
                   {"icy-name", "Radio ZOVA"},
                   {"icy-metaint", std::to_string(kInterval)}};
  // At about the pace it plays (128 kbit/s), as a radio sends.
  radio.chunkSize = kInterval;
  radio.chunkDelay = std::chrono::milliseconds(250);
  test::LocalHttpServer server;
  server.Route("/radio", radio);

  player_ = std::make_unique<TZovaPlayer>(config_, prompter_, shell_, dialogs_,
                                          std::vector<std::string>{server.Url("/radio")});
  TZovaPlayer& p = *player_;
  p.Start();
  p.Play();
  auto* player = qobject_cast<TfrmPlayer*>(p.PlayerWindow());
  auto* playlist = qobject_cast<TfrmPlayList*>(p.PlaylistWindow());
  auto* info = qobject_cast<TfrmAudioFileInfoTag*>(p.InfoWindow());
  ASSERT_TRUE(test::WaitFor(
      [&] {
        player = qobject_cast<TfrmPlayer*>(p.PlayerWindow());
        playlist = qobject_cast<TfrmPlayList*>(p.PlaylistWindow());
        info = qobject_cast<TfrmAudioFileInfoTag*>(p.InfoWindow());
        return player && playlist && info && player->isVisible() && playlist->isVisible() &&
               info->isVisible();
      },
      15000))
      << "the three windows of the layout did not show";
  auto* screen = dynamic_cast<TGLRenderSongInfo*>(player->Screen()->SongRenderer());
  ASSERT_NE(screen, nullptr);

  // The first title, then the second: each window shows what is on air.
  for (const std::string& title : {std::string(kFirstShown), std::string(kSecondTitle)}) {
    SCOPED_TRACE(title);
    EXPECT_TRUE(
        test::WaitFor([&] { return RowText(*playlist).find(title) != std::string::npos; }, 15000))
        << RowText(*playlist);
    EXPECT_TRUE(test::WaitFor(
        [&] { return Contains(TfrmAudioFileInfoTag::Rows(*info->TagList()), "Title=" + title); },
        5000));
    EXPECT_TRUE(test::WaitFor([&] { return screen->TitleLine() == "Titre : " + title; }, 5000))
        << screen->TitleLine();
    EXPECT_TRUE(p.Playing());
    // The stream's rates as its decoder found them (a 128 kbit/s stereo MP3
    // at 44.1 kHz); a radio has no length, so none is shown.
    const std::vector<std::string> encoding = TfrmAudioFileInfoTag::Rows(*info->EncodingList());
    for (const char* row : {"Channel mode=Stereo", "Sample rate=44100 hz", "Bit rate=128 kbps"})
      EXPECT_TRUE(Contains(encoding, row)) << row;
    EXPECT_TRUE(std::none_of(encoding.begin(), encoding.end(),
                             [](const std::string& r) { return r.rfind("Duration=", 0) == 0; }));
    EXPECT_EQ(screen->FormatName(), "Stereo");
    EXPECT_EQ(screen->SampleRate(), "44 Khz");
    EXPECT_EQ(screen->BitRate(), "128 bps");
    EXPECT_EQ(screen->Duration(), "");
    // The song screen plays on: the title changes in place.
    EXPECT_TRUE(test::WaitFor([&] { return screen->State() == TGLRenderSong::dsPlaying; }, 5000))
        << int(screen->State());
    EXPECT_EQ(screen->Title().x, screen->Title().target);
    test::ProcessEvents();
    const std::string shot = title == kFirstShown ? "first" : "second";
    test::SaveShot(player->Screen()->GrabFrame(), "radio-screen-" + shot + "-title");
    test::SaveShot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                   "radio-windows-" + shot + "-title");
  }
  // The tray's tooltip was told of each change.
  EXPECT_GE(shell_.songUpdates, 2);
  EXPECT_EQ(info->Shown(), p.Playlist().Current());
}

// Watches named pipes while the windows use them: when the work is not done
// within the deadline, something waits on a pipe; the watcher then opens each
// for writing, which lets a waiting reader go on, and says so.
class TPipeWatch {
 public:
  TPipeWatch(std::vector<std::string> pipes, std::chrono::seconds deadline)
      : pipes_(std::move(pipes)), thread_([this, deadline] {
          std::unique_lock lock(mutex_);
          if (done_cv_.wait_for(lock, deadline, [this] { return done_; })) return;
          hung_ = true;
          while (!done_) {
            for (const std::string& p : pipes_) {
              const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0) ::close(fd);
            }
            done_cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
          }
        }) {}
  ~TPipeWatch() { Done(); }
  // The work is over; answers whether it had to be set free.
  bool Done() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    return hung_;
  }

 private:
  std::vector<std::string> pipes_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::atomic<bool> hung_{false};
  std::thread thread_;
};

TEST_F(PlayerSources, PipesDroppedOrGivenAsTheSkinNeverHoldTheWindows) {
  // A playlist entry, a picture and a skin that are named pipes.
  const std::string song = (home_ / "chanson.mp3").string();
  const std::string cover = (home_ / "pochette.jpg").string();
  const std::string skin = (home_ / "tuyau.skn").string();
  for (const std::string& pipe : {song, cover, skin}) ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  player_ = std::make_unique<TZovaPlayer>(config_, prompter_, shell_, dialogs_,
                                          std::vector<std::string>{});
  TZovaPlayer& p = *player_;
  p.Start();
  TfrmPlayer* player = nullptr;
  ASSERT_TRUE(test::WaitFor(
      [&] {
        player = qobject_cast<TfrmPlayer*>(p.PlayerWindow());
        return player != nullptr && player->isVisible();
      },
      15000));

  TPipeWatch watch({song, cover, skin}, std::chrono::seconds(5));
  // Dropped on the player: the picture would become the song screen's
  // background, the song would replace the playlist and play.
  player->DropNames({cover, song});
  p.Play();
  test::ProcessEvents();
  // Given as the skin: the desktop refuses it by its kind, the skin form
  // when it reads it.
  const bool skinLoaded = TZoDesktop::Instance().LoadSkinFile(skin);
  std::string why;
  const bool skinRead = TZoDesktop::Instance().SkinForm().LoadAndApply(skin, &why);
  test::ProcessEvents();
  EXPECT_FALSE(watch.Done()) << "the windows waited for a writer on a pipe";

  EXPECT_FALSE(skinLoaded);
  EXPECT_FALSE(skinRead);
  EXPECT_NE(why.find("named pipe"), std::string::npos) << why;
  // The pipe is no song: the player does not play it, and goes on.
  EXPECT_TRUE(test::WaitFor([&] { return !p.Playing(); }, 5000));
  for (int i = 0; i < p.Playlist().Count(); ++i) EXPECT_FALSE(p.Playlist().Get(i)->IsValid());
  EXPECT_TRUE(player->isVisible());
  test::SaveShot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "pipes-dropped");
}

}  // namespace
}  // namespace zova
