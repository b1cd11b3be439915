// The command layer driving the real engine: its timer on the Qt event loop,
// the BASS family on the "No sound" device, generated WAV files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EventLoopWait.h"
#include "PlayerTestHome.h"
#include "RecordingPrompter.h"
#include "ToneFile.h"
#include "engine/core/AudioSession.h"
#include "player/ZoConfig.h"
#include "player/ZovaPlayerCmd.h"
#include "render/ThreadedTimer.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// Records what it sends, the results, and where the song was when a new one
// was selected.
class TPlayer : public TZovaPlayerCmd {
 public:
  using TZovaPlayerCmd::TZovaPlayerCmd;
  bool Send(const std::string& text) override {
    sent.push_back(text);
    if (text.find(":SETFILEID:") != std::string::npos)
      positionAtSelection.push_back(GetPositionMs());
    return TZovaPlayerCmd::Send(text);
  }
  void OnStdCon(TAudioSession*, const std::string& text, int32_t code) override {
    results.emplace_back(text, code);
  }
  void OnSelectSongFailed() override {
    ++failures;
    TZovaPlayerCmd::OnSelectSongFailed();
  }
  int Count(const std::string& text) const {
    return static_cast<int>(std::count(sent.begin(), sent.end(), text));
  }
  int32_t LastResult(const std::string& text) const {
    for (auto it = results.rbegin(); it != results.rend(); ++it)
      if (it->first == text) return it->second;
    return -1;
  }

  std::vector<std::string> sent;
  std::vector<std::pair<std::string, int32_t>> results;
  std::vector<int64_t> positionAtSelection;
  int failures = 0;
};

const std::string kChannel = "/main_session/AG1/A";

class Playback : public ::testing::Test {
 protected:
  void SetUp() override { config_.LoadAll(); }
  void TearDown() override {
    player_.reset();
    TAudioEngine::FreeSingletons();
  }
  std::string Wav(const std::string& name, double seconds) {
    return test::MakeToneWav(home_ / name, seconds);
  }
  TPlayer& Start(std::vector<std::string> files) {
    player_ = std::make_unique<TPlayer>(config_, prompter_, std::move(files));
    player_->Start();
    return *player_;
  }

  test::TPlayerTestHome home_{test::TPlayerTestHome::InThisProcess};
  TZoConfig config_{home_.SettingsFile()};
  test::TRecordingPrompter prompter_;
  std::unique_ptr<TPlayer> player_;
};

TEST_F(Playback, VolumeAndPanningBounds) {
  TPlayer& player = Start({});
  ASSERT_EQ(player.LastResult("/main_session/AG1:CREATECHANNEL"), 0);
  struct Case {
    int value;
    int32_t code;
    int after;  // the channel keeps the last value it accepted
  } cases[] = {{0, 0, 0}, {255, 0, 255}, {-1, 0x1021, 255}, {256, 0x1021, 255}, {77, 0, 77}};
  for (const char* what : {"SETVOL", "SETPAN"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(what) + " " + std::to_string(c.value));
      player.results.clear();
      if (std::string(what) == "SETVOL")
        player.SetVolume(c.value);
      else
        player.SetPan(c.value);
      const std::string text = kChannel + ":" + what;
      ASSERT_TRUE(test::RunEventsUntil([&] { return player.LastResult(text) != -1; }, 5000));
      EXPECT_EQ(player.LastResult(text), c.code);
      EXPECT_EQ(std::string(what) == "SETVOL" ? player.GetVolume() : player.GetPan(), c.after);
    }
  }
}

TEST_F(Playback, EndOfSongAtTheLastEntry) {
  const std::vector<std::string> files = {Wav("a.wav", 0.3), Wav("b.wav", 0.3)};
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    TPlayer& player = Start(files);
    player.Playlist().SetLoop(loop);
    ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playing(); }, 5000));
    const std::string first = "[0001]*:" + kChannel + ":SETFILEID:0";
    if (loop) {
      // After the last song the first one follows, and plays.
      ASSERT_TRUE(test::RunEventsUntil([&] { return player.Count(first) == 2; }, 5000));
      EXPECT_TRUE(player.Playing());
      player.Stop();
    } else {
      ASSERT_TRUE(test::RunEventsUntil([&] { return !player.Playing(); }, 5000));
      EXPECT_EQ(player.Count(first), 1);
      EXPECT_EQ(player.sent.back(), "*:" + kChannel + ":STOP");
    }
    EXPECT_EQ(player.Count("[0001]*:" + kChannel + ":SETFILEID:1"), 1);
    EXPECT_EQ(player.failures, 0);
    player_.reset();
    TAudioEngine::FreeSingletons();
  }
}

TEST_F(Playback, PreviewModeCutsEachSong) {
  TPlayer& player = Start({Wav("a.wav", 2.0), Wav("b.wav", 2.0), Wav("c.wav", 2.0)});
  player.SetPreviewMode(true);
  player.SetPreviewDuration(300);
  ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playing(); }, 5000));
  ASSERT_TRUE(test::RunEventsUntil([&] { return !player.Playing(); }, 10000));
  // Each song is left once past the preview duration, long before its end;
  // after the last one the player stops.
  ASSERT_EQ(player.positionAtSelection.size(), 3u);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_GT(player.positionAtSelection[i], 300);
    EXPECT_LT(player.positionAtSelection[i], 1000);
  }
  EXPECT_EQ(player.sent.back(), "*:" + kChannel + ":STOP");
  EXPECT_LT(player.Timer()->EllapsedTime(), 3 * 2000);
}

TEST_F(Playback, ASongThatCannotBeOpenedIsSkipped) {
  const std::vector<std::string> files = {Wav("a.wav", 0.4), Wav("b.wav", 0.4), Wav("c.wav", 0.4)};
  TPlayer& player = Start(files);
  ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playing(); }, 5000));
  fs::remove(files[1]);  // gone before its turn
  ASSERT_TRUE(test::RunEventsUntil([&] { return !player.Playing(); }, 5000));
  EXPECT_EQ(player.failures, 1);
  EXPECT_FALSE(player.Playlist().Get(1)->Playable());
  EXPECT_TRUE(player.Playlist().Get(2)->Playable());
  EXPECT_EQ(player.Count("[0001]*:" + kChannel + ":SETFILEID:2"), 1);
  EXPECT_EQ(player.Count("*:" + kChannel + ":PLAY"), 2);  // a and c
  int refused = 0;
  for (const auto& [text, code] : player.results)
    if (text == kChannel + ":SETFILEID" && (code & 0xFFFF) != 0) ++refused;
  EXPECT_EQ(refused, 1);
}

// The heartbeat sleeps only while nothing moves: never while a song plays
// (its position must follow), as soon as it is paused or over; a resume and
// the library's end of the song wake it, and each tick still counts one
// interval of 10 ms.
TEST_F(Playback, TheTimerDozesOnlyWhileNothingMoves) {
  TPlayer& player = Start({Wav("a.wav", 1.5)});
  TThreadedTimer& timer = *player.Timer();
  bool dozedWhilePlaying = false;
  const auto watch = [&](const std::function<bool()>& done) {
    return test::RunEventsUntil(
        [&] {
          if (timer.Dozing() && player.Playing() && !player.Paused()) dozedWhilePlaying = true;
          return done();
        },
        10000);
  };
  ASSERT_TRUE(watch([&] { return player.Playing() && player.GetPositionMs() > 300; }));
  player.Pause();
  ASSERT_TRUE(watch([&] { return player.Paused() && timer.Dozing(); }));
  const int64_t pausedAt = player.GetPositionMs();
  const uint64_t ticks = timer.TickCount();
  test::RunEventsUntil([] { return false; }, 100);
  EXPECT_EQ(timer.TickCount(), ticks);
  EXPECT_EQ(player.GetPositionMs(), pausedAt);

  player.Play();  // resumes: ticks again and the position follows
  ASSERT_TRUE(watch([&] { return player.GetPositionMs() > pausedAt + 200; }));
  EXPECT_FALSE(timer.Dozing());
  // The end comes from the library's thread; then nothing moves.
  ASSERT_TRUE(watch([&] { return !player.Playing() && timer.Dozing(); }));
  EXPECT_FALSE(dozedWhilePlaying);
  EXPECT_EQ(timer.EllapsedTime(), static_cast<int64_t>(10 * timer.TickCount()));
}

}  // namespace
}  // namespace zova

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
