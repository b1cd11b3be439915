// The player on a private session bus, driven through `gdbus` as a desktop
// applet or the media keys would: PlayPause, Seek, Next, Volume, Stop, its
// PlaybackStatus and Metadata, the PropertiesChanged signals, and a second
// start's parameters arriving. What the player really did is checked in
// what it played: the "WAV file" device's output, cut into 50 ms blocks of
// loudness and pitch (440 Hz then 660 Hz in the first song, 880 Hz in the
// second).
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PlayerProcess.h"
#include "PlayerTestHome.h"
#include "TestSupport.h"
#include "WavCapture.h"
#include "fixtures/WavFixture.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One 50 ms block heard: its loudness (peak) and its pitch (zero crossings).
struct TBlock {
  int peak;
  double hz;
};

std::vector<TBlock> Blocks(const std::vector<int16_t>& s, int rate) {
  std::vector<TBlock> blocks;
  const size_t n = static_cast<size_t>(rate / 20);
  for (size_t a = 0; a + n <= s.size(); a += n) {
    int peak = 0, crossings = 0;
    for (size_t i = a; i < a + n; ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
      if (i > a && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    blocks.push_back({peak, crossings * 10.0});
  }
  return blocks;
}

// What was heard as a sequence of runs: "440 loud", "silence", ...
struct TRun {
  std::string what;
  int blocks;
};

std::vector<TRun> Runs(const std::vector<TBlock>& blocks, int fullPeak) {
  std::vector<TRun> runs;
  for (const TBlock& b : blocks) {
    std::string what;
    if (b.peak < fullPeak / 20) {
      what = "silence";
    } else {
      const int pitch = b.hz < 550 ? 440 : b.hz < 770 ? 660 : 880;
      what = std::to_string(pitch) + (b.peak > fullPeak * 3 / 4 ? " loud" : " soft");
    }
    if (!runs.empty() && runs.back().what == what)
      ++runs.back().blocks;
    else
      runs.push_back({what, 1});
  }
  // Blocks that straddle a change are noise: runs of one block go.
  std::vector<TRun> kept;
  for (const TRun& r : runs) {
    if (r.blocks < 2) continue;
    if (!kept.empty() && kept.back().what == r.what)
      kept.back().blocks += r.blocks;
    else
      kept.push_back(r);
  }
  return kept;
}

class MprisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveProgram("dbus-daemon") || !test::HaveProgram("gdbus"))
      GTEST_SKIP() << "needs dbus-daemon and gdbus";
    fs::create_directories(Music());
    // "low": 2 s at 440 Hz then 2 s at 660 Hz; "high": 4 s at 880 Hz.
    fixtures::TTone tone;
    tone.seconds = 2;
    tone.frequency = 440;
    fixtures::MakeWav((home_ / "a.wav").string(), tone);
    tone.frequency = 660;
    fixtures::MakeWav((home_ / "b.wav").string(), tone);
    const auto sox = test::RunProcess({"sox", (home_ / "a.wav").string(),
                                       (home_ / "b.wav").string(), (Music() / "low.wav").string()});
    ASSERT_EQ(sox.exitCode, 0) << sox.err;
    tone.seconds = 4;
    tone.frequency = 880;
    fixtures::MakeWav((Music() / "high.wav").string(), tone);
    home_.WriteSettings("[Player]\nLoadLastPlaylist=0\nConfirmExit=0\n");

    // A private session bus.
    const auto bus = test::RunProcess(
        {"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"});
    ASSERT_EQ(bus.exitCode, 0) << bus.err;
    const auto lines = test::SplitLines(bus.out);
    ASSERT_GE(lines.size(), 2u);
    address_ = lines[0];
    busPid_ = std::stoi(lines[1]);
  }
  void TearDown() override {
    if (monitor_) monitor_->Stop(SIGTERM, 5000);
    player_.reset();  // killed if it still runs
    if (busPid_ > 0) ::kill(busPid_, SIGTERM);
  }

  fs::path Music() const { return home_ / "music"; }
  std::vector<std::string> Env() const {
    std::vector<std::string> env = home_.Env("wav");
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
    return env;
  }
  test::ProcessResult Gdbus(std::vector<std::string> args) {
    std::vector<std::string> argv{"gdbus",
                                  "call",
                                  "--session",
                                  "--dest",
                                  "org.mpris.MediaPlayer2.zova",
                                  "--object-path",
                                  "/org/mpris/MediaPlayer2",
                                  "--method"};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::RunProcess(argv, {}, {"DBUS_SESSION_BUS_ADDRESS=" + address_}, 10000);
  }
  bool Call(const std::string& method, std::vector<std::string> args = {}) {
    args.insert(args.begin(), "org.mpris.MediaPlayer2.Player." + method);
    return Gdbus(args).exitCode == 0;
  }
  std::string Get(const std::string& property) {
    return Gdbus({"org.freedesktop.DBus.Properties.Get", "org.mpris.MediaPlayer2.Player", property})
        .out;
  }
  // The position in ms, -1 when it cannot be read.
  long PositionMs() {
    const std::string out = Get("Position");  // "(<int64 1234567>,)"
    const auto at = out.find("int64 ");
    return at == std::string::npos ? -1 : std::stol(out.substr(at + 6)) / 1000;
  }
  bool Status(const std::string& status) {
    return Get("PlaybackStatus") == "(<'" + status + "'>,)\n";
  }

  test::TPlayerTestHome home_;
  std::string address_;
  int busPid_ = -1;
  std::unique_ptr<test::TPlayerProcess> player_;
  std::unique_ptr<test::TPlayerProcess> monitor_;
};

TEST_F(MprisTest, CommandsAndPropertiesFollowWhatIsHeard) {
  const fs::path zova = test::BinDir() / "zova";
  const std::vector<std::string> hidden{"starthidden=true", "splashscreen=false"};
  player_ = std::make_unique<test::TPlayerProcess>(
      "zova", std::vector<std::string>{hidden[0], hidden[1], "low.wav", "high.wav"},
      test::TPlayerProcess::TOptions{.env = Env(), .cwd = Music(), .log = home_ / "player.log"});
  auto log = [&] { return player_->Log(); };
  // Songs given at start play at once: stopped first, so what follows starts
  // from the first song's beginning.
  ASSERT_TRUE(test::WaitUntil([&] { return !Get("PlaybackStatus").empty(); }, 30000)) << log();
  ASSERT_TRUE(Call("Stop"));
  ASSERT_TRUE(test::WaitUntil([&] { return Status("Stopped"); }, 10000)) << log();
  monitor_ = std::make_unique<test::TPlayerProcess>(
      "gdbus",
      std::vector<std::string>{"monitor", "--session", "--dest", "org.mpris.MediaPlayer2.zova"},
      test::TPlayerProcess::TOptions{.env = {"DBUS_SESSION_BUS_ADDRESS=" + address_},
                                     .log = home_ / "monitor.log"});

  // The first song's description, before it plays.
  std::string metadata = Get("Metadata");
  EXPECT_NE(metadata.find("'xesam:title': <'low'>"), std::string::npos) << metadata;
  EXPECT_NE(metadata.find("'xesam:url': <'file://" + (Music() / "low.wav").string() + "'>"),
            std::string::npos)
      << metadata;
  EXPECT_NE(metadata.find("'mpris:trackid': <objectpath '/org/zova/Track/0'>"), std::string::npos)
      << metadata;
  EXPECT_EQ(Get("CanGoNext"), "(<true>,)\n");
  EXPECT_EQ(Get("CanGoPrevious"), "(<false>,)\n");
  EXPECT_EQ(Get("LoopStatus"), "(<'None'>,)\n");

  // Play, then jump 2 s forward: the 660 Hz half comes at once.
  ASSERT_TRUE(Call("PlayPause"));
  ASSERT_TRUE(test::WaitUntil([&] { return Status("Playing"); }, 10000));
  ASSERT_TRUE(test::WaitUntil([&] { return PositionMs() >= 500; }, 10000));
  metadata = Get("Metadata");
  EXPECT_NE(metadata.find("'mpris:length': <int64 4000000>"), std::string::npos) << metadata;
  ASSERT_TRUE(Call("Seek", {"2000000"}));
  ASSERT_TRUE(test::WaitUntil([&] { return PositionMs() >= 2500; }, 5000))
      << PositionMs() << " " << Get("CanSeek") << Get("Metadata");
  ASSERT_TRUE(test::WaitUntil([&] { return PositionMs() >= 3000; }, 5000));

  // The next song, then half the volume.
  ASSERT_TRUE(Call("Next"));
  ASSERT_TRUE(
      test::WaitUntil([&] { return Get("Metadata").find("<'high'>") != std::string::npos; }, 5000));
  ASSERT_TRUE(test::WaitUntil([&] { return Status("Playing") && PositionMs() >= 600; }, 10000));
  ASSERT_EQ(Gdbus({"org.freedesktop.DBus.Properties.Set", "org.mpris.MediaPlayer2.Player", "Volume",
                   "<0.25>"})
                .exitCode,
            0);
  // 0.25 of 255 is 64, read back as 64 / 255.
  ASSERT_TRUE(test::WaitUntil([&] { return Get("Volume").rfind("(<0.25098", 0) == 0; }, 5000))
      << Get("Volume");
  const long beforePause = PositionMs();
  ASSERT_TRUE(test::WaitUntil([&] { return PositionMs() >= beforePause + 500; }, 5000));

  // A pause the length of which is heard as silence.
  ASSERT_TRUE(Call("PlayPause"));
  ASSERT_TRUE(test::WaitUntil([&] { return Status("Paused"); }, 5000));
  const auto pausedAt = Clock::now();
  test::WaitUntil([&] { return Clock::now() - pausedAt > std::chrono::milliseconds(700); }, 2000);
  ASSERT_TRUE(Call("PlayPause"));
  ASSERT_TRUE(test::WaitUntil([&] { return Status("Playing"); }, 5000));
  const long resumed = PositionMs();
  ASSERT_TRUE(test::WaitUntil([&] { return PositionMs() >= resumed + 500; }, 5000));
  ASSERT_TRUE(Call("Stop"));
  ASSERT_TRUE(test::WaitUntil([&] { return Status("Stopped"); }, 5000));

  // A second start's parameters arrive: its song plays.
  const auto second = test::RunProcess(
      {zova.string(), "--setforeground-off", (Music() / "low.wav").string(), "execmd=PLAY"}, {},
      Env(), 20000);
  EXPECT_EQ(second.exitCode, 0) << second.err;
  ASSERT_TRUE(test::WaitUntil([&] { return Status("Playing"); }, 10000));
  EXPECT_NE(Get("Metadata").find("<'low'>"), std::string::npos);
  EXPECT_EQ(Get("CanGoNext"), "(<false>,)\n");  // the playlist is that one song now

  // Quit: the orderly end, without questions.
  ASSERT_TRUE(Gdbus({"org.mpris.MediaPlayer2.Quit"}).exitCode == 0);
  EXPECT_EQ(player_->Wait(20000), 0) << log();

  // The signals a desktop applet follows.
  const std::string signals = monitor_->Log();
  for (const char* expected : {"'PlaybackStatus': <'Playing'>", "'PlaybackStatus': <'Paused'>",
                               "'PlaybackStatus': <'Stopped'>", "'Volume': <0.25098",
                               "org.mpris.MediaPlayer2.Player.Seeked"})
    EXPECT_NE(signals.find(expected), std::string::npos) << expected << "\n" << signals;

  // What was heard, in order.
  std::vector<fs::path> outputs;
  for (const auto& e : fs::directory_iterator(home_.WavDir())) outputs.push_back(e.path());
  ASSERT_EQ(outputs.size(), 1u);
  int rate = 0;
  const auto samples = test::LeftChannel(outputs[0], &rate);
  ASSERT_GT(rate, 0);
  // Loud is the player's volume at start, soft a quarter of full volume.
  const auto blocks = Blocks(samples, rate);
  int full = 0;
  for (const TBlock& b : blocks) full = std::max(full, b.peak);
  auto runs = Runs(blocks, full);
  // Silence before the first sound is not written; after the last one only
  // the second start's song follows.
  std::vector<std::string> heard;
  for (const TRun& r : runs) heard.push_back(r.what);
  // The start's own playing, stopped at once, comes first: what the
  // commands made begins with the 440 Hz run before the first 660 Hz one.
  const size_t at = std::find(heard.begin(), heard.end(), "660 loud") - heard.begin();
  ASSERT_TRUE(at >= 1 && at + 5 <= heard.size()) << ::testing::PrintToString(heard);
  runs.erase(runs.begin(), runs.begin() + static_cast<long>(at - 1));
  heard.erase(heard.begin(), heard.begin() + static_cast<long>(at - 1));
  EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 6),
            (std::vector<std::string>{"440 loud", "660 loud", "880 loud", "880 soft", "silence",
                                      "880 soft"}))
      << ::testing::PrintToString(heard);
  // Seeking skipped most of the 440 Hz half (0.5 s heard of its 2 s), and
  // the pause lasted as long as it was held.
  EXPECT_LT(runs[0].blocks, 25);
  EXPECT_GE(runs[4].blocks, 10);
}

}  // namespace
}  // namespace zova
