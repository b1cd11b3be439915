// The debug console end to end under X: zova runs with the debugging
// windows on; instructions typed into the console's command line create a
// second channel, load a song, play it, the pad lowers its volume and a
// typed STOP ends it, all heard in the "WAV file" device; root screenshots
// of the console and the log viewer while the song plays.
#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>
#include <algorithm>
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

struct TTenth {
  int frequency;  // from zero crossings, 0 for silence
  int peak;
};

std::vector<TTenth> Tenths(const std::vector<int16_t>& samples) {
  std::vector<TTenth> out;
  const size_t step = 4410;
  for (size_t at = 0; at + step <= samples.size(); at += step) {
    int crossings = 0, peak = 0;
    for (size_t i = at + 1; i < at + step; ++i) {
      if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    out.push_back({peak < 300 ? 0 : crossings * 5, peak});
  }
  return out;
}

bool Sounds(const TTenth& t, int frequency) {
  return std::abs(t.frequency - frequency) < frequency / 10;
}

// The pad inside the console: the 130-pixel square framed in (74, 84, 104).
QPoint FindPad(const QImage& shot, const QRect& inside) {
  const QRgb frame = qRgb(74, 84, 104);
  const int side = 130;
  for (int y = inside.top(); y + side <= inside.bottom(); ++y)
    for (int x = inside.left(); x + side <= inside.right(); ++x) {
      if (shot.pixel(x, y) != frame) continue;
      bool square = true;
      for (int i = 0; i < side && square; i += 3)
        square = shot.pixel(x + i, y) == frame && shot.pixel(x, y + i) == frame &&
                 shot.pixel(x + side - 1, y + i) == frame &&
                 shot.pixel(x + i, y + side - 1) == frame;
      if (square && shot.pixel(x + side, y) != frame) return {x, y};
    }
  return {-1, -1};
}

// A layout with the player, the console and the log viewer side by side.
const char kLayout[] =
    "[Console]\n"
    "SkinFile=Default.skn\n"
    "NbFormOfDesk=3\n"
    "FormOfDesk_0.name=frmDebugConsole\nFormOfDesk_0.visible=1\nFormOfDesk_0.set_pos=1\n"
    "FormOfDesk_0.left=0\nFormOfDesk_0.top=0\nFormOfDesk_0.set_size=0\n"
    "FormOfDesk_0.width=0\nFormOfDesk_0.height=0\n"
    "FormOfDesk_1.name=frmPlayer\nFormOfDesk_1.visible=1\nFormOfDesk_1.set_pos=1\n"
    "FormOfDesk_1.left=715\nFormOfDesk_1.top=0\nFormOfDesk_1.set_size=0\n"
    "FormOfDesk_1.width=0\nFormOfDesk_1.height=0\n"
    "FormOfDesk_2.name=frmLogViewer\nFormOfDesk_2.visible=1\nFormOfDesk_2.set_pos=1\n"
    "FormOfDesk_2.left=0\nFormOfDesk_2.top=635\nFormOfDesk_2.set_size=0\n"
    "FormOfDesk_2.width=0\nFormOfDesk_2.height=0\n";

class DebugConsoleE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveDisplay()) GTEST_SKIP() << "needs an X display";
    for (const char* tool : {"sox", "xwininfo", "xdotool"})
      if (!test::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
    test::WriteFile(home_.Home() / "zoDesktops.ini", kLayout);
  }
  void TearDown() override {
    if (player_) player_->Stop(SIGTERM);
  }
  void Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> env = home_.Env("wav");
    env.push_back("QT_QPA_PLATFORM");  // zova's own choice: the X display
    player_ = std::make_unique<test::TPlayerProcess>("zova", arguments,
                                                     test::TPlayerProcess::TOptions{.env = env});
  }
  bool Running() { return player_->Running(); }
  // What the "WAV file" device wrote so far.
  std::vector<int16_t> Heard() const { return test::LeftChannelIn(home_.WavDir()); }
  // Types one instruction into the console's command line and runs it.
  void Type(const std::string& line) {
    test::ClickAt(console_.x + 80, console_.y + 40);
    test::Xdotool({"type", "--delay", "8", line});
    test::Xdotool({"key", "Return"});
  }

  test::TPlayerTestHome home_;
  std::unique_ptr<test::TPlayerProcess> player_;
  test::TXWindow console_;
};

TEST_F(DebugConsoleE2E, AScriptTypedInTheConsoleDrivesASecondChannel) {
  const fs::path song = home_ / "b.wav";
  auto r = test::RunProcess({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", song.string(),
                             "synth", "30", "sine", "880", "vol", "0.4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Start({"regdebugwin=true"});

  test::TXWindow log;
  ASSERT_TRUE(test::WaitFor(
      [&] {
        console_ = test::FindXWindow("Console de Test");
        log = test::FindXWindow("Log viewer");
        return (console_.found && log.found) || !Running();
      },
      30000));
  ASSERT_TRUE(Running()) << "zova ended";
  ASSERT_TRUE(console_.found && log.found);

  Type("*:/main_session/AG1:CREATECHNPLS:B");
  Type("*:/main_session/AG1/B/PLS:ADD:\"" + song.string() + "\"");
  Type("*:/main_session/AG1/B/PLS:EXT:SETFIRST");
  Type("*:/main_session/AG1/B:PLAY");
  size_t playing = 0;
  ASSERT_TRUE(test::WaitFor(
      [&] {
        const auto t = Tenths(Heard());
        const auto at =
            std::find_if(t.begin(), t.end(), [](const TTenth& x) { return Sounds(x, 880); });
        playing = static_cast<size_t>(at - t.begin());
        return at != t.end() && t.size() > playing + 10;
      },
      30000))
      << "the song of B was never heard";
  const int loud = Tenths(Heard())[playing + 5].peak;
  test::SaveShot(test::RootPicture(), "debug-console-playing");

  // The pad: Y (B's volume by default) at 20 gives SETVOL:40.
  const QImage shot = test::RootPicture();
  const QPoint pad = FindPad(shot, QRect(console_.x, console_.y, console_.width, console_.height));
  ASSERT_GE(pad.x(), 0) << "the pad was not found on the screen";
  const std::string px = std::to_string(pad.x() + 1 + 64);
  test::Xdotool({"mousemove", px, std::to_string(pad.y() + 1 + 90), "mousedown", "1"});
  test::Xdotool({"mousemove", px, std::to_string(pad.y() + 1 + 20)});
  test::SaveShot(test::RootPicture(), "debug-console-pad");
  test::Xdotool({"mouseup", "1"});
  const size_t lowered = Tenths(Heard()).size();
  ASSERT_TRUE(test::WaitFor([&] { return Tenths(Heard()).size() > lowered + 10; }, 10000));
  const int quiet = Tenths(Heard())[lowered + 8].peak;
  EXPECT_LT(quiet, loud * 3 / 4) << "the pad did not lower B's volume";
  EXPECT_GT(quiet, loud / 20);

  // STOP: nothing mixes any more, so the file stops growing (within the
  // mixer's half second ahead) long before the 30 s song would end.
  Type("*:/main_session/AG1/B:STOP");
  const size_t stopped = Heard().size();
  size_t last = stopped;
  auto changed = std::chrono::steady_clock::now();
  ASSERT_TRUE(test::WaitFor(
      [&] {
        const size_t now = Heard().size();
        if (now != last) {
          last = now;
          changed = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - changed > std::chrono::milliseconds(1500);
      },
      15000))
      << "the file kept growing after STOP";
  EXPECT_LT(last - stopped, 44100u) << "B played on after STOP";
  EXPECT_LT(last, 44100u * 25);
  test::SaveShot(test::RootPicture(), "debug-console-stopped");
  // The log viewer brought to the front: the hooks with their times.
  test::Xdotool({"mousemove", std::to_string(log.x + log.width / 2),
                 std::to_string(log.y + log.height - 60), "click", "1"});
  test::WaitFor(
      [] {
        return test::RunProcess({"xdotool", "getactivewindow", "getwindowname"}, {}, {}, 5000)
                   .out.find("Log viewer") != std::string::npos;
      },
      5000);
  test::SaveShot(test::RootPicture(), "debug-log-viewer");
}

}  // namespace
}  // namespace zova
