// zova-cli play in a real terminal (tmux): the status line redrawn in place
// while playing and paused, after seeking, volume and mute keys, at a narrow
// width, in the background, after Ctrl+C, and the resume of the next run.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "TagBuilders.h"
#include "TestSupport.h"
#include "fixtures/Mp3Fixture.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using namespace zova::test;

// One tmux server of its own with one window running a plain shell; keys are
// typed into it and its screen is read back.
class TTerminal {
 public:
  TTerminal(const fs::path& socket, int columns, const std::vector<std::string>& env)
      : socket_(socket.string()) {
    std::vector<std::string> command = {"new-session",           "-d", "-s", "t",  "-x",
                                        std::to_string(columns), "-y", "30", "env"};
    command.insert(command.end(), env.begin(), env.end());
    command.insert(command.end(), {"PS1=$ ", "bash", "--norc", "--noprofile"});
    EXPECT_EQ(Tmux(command).exitCode, 0);
  }
  ~TTerminal() { Tmux({"kill-server"}); }

  // Typed as it stands (a shell line ends with Enter).
  void Type(const std::string& text) { Tmux({"send-keys", "-t", "t", "-l", text}); }
  // Named keys: "Enter", "Space", "Left", "Right", "Up", "Down", "C-c".
  void Press(const std::string& key) { Tmux({"send-keys", "-t", "t", key}); }
  void Run(const std::string& line) {
    Type(line);
    Press("Enter");
  }

  // The screen's lines, trailing empty ones left out.
  std::vector<std::string> Screen() const {
    std::vector<std::string> lines = SplitLines(Tmux({"capture-pane", "-p", "-t", "t"}).out);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  // Waits until the screen satisfies `done` (deadline, never a fixed sleep).
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& done,
               int timeoutMs = 15000) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Until the last line matches.
  bool WaitForLast(const std::string& pattern, int timeoutMs = 15000) const {
    const std::regex re(pattern);
    return WaitFor(
        [&](const std::vector<std::string>& s) {
          return !s.empty() && std::regex_match(s.back(), re);
        },
        timeoutMs);
  }
  bool WaitForLine(const std::string& line, int timeoutMs = 15000) const {
    return WaitFor(
        [&](const std::vector<std::string>& s) {
          return std::find(s.begin(), s.end(), line) != s.end();
        },
        timeoutMs);
  }
  std::string Dump() const {
    std::string text;
    for (const auto& line : Screen()) text += line + "\n";
    return text;
  }

 private:
  ProcessResult Tmux(std::vector<std::string> args) const {
    args.insert(args.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
    return RunProcess(args);
  }
  std::string socket_;
};

// How many lines of the screen match.
int Count(const std::vector<std::string>& screen, const std::string& pattern) {
  const std::regex re(pattern);
  int n = 0;
  for (const auto& line : screen)
    if (std::regex_search(line, re)) ++n;
  return n;
}

class TerminalPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("tmux")) GTEST_SKIP() << "tmux missing";
    fs::create_directories(dir_ / "Album");
    // A tagged song and an untagged one, long enough to act on.
    fixtures::TTone tone;
    tone.seconds = 30;
    fixtures::MakeMp3((dir_ / "plain.mp3").string(), tone);
    fixtures::TId3v2Spec tags;
    tags.frames = {fixtures::TextFrame("TIT2", fixtures::TEnc::Latin1, "First Song"),
                   fixtures::TextFrame("TPE1", fixtures::TEnc::Latin1, "The Band"),
                   fixtures::TextFrame("TALB", fixtures::TEnc::Latin1, "Great Album")};
    WriteFile(dir_ / "Album/01.mp3", fixtures::Id3v2(tags) + ReadFile(dir_ / "plain.mp3"));
    fs::rename(dir_ / "plain.mp3", dir_ / "Album/02 - Second.mp3");
  }
  std::vector<std::string> Env() const {
    return {"ZOVA_HOME=" + (dir_ / "home").string(), "ZOVA_AUDIO_SINK=null",
            "PATH=" + BinDir().string() + ":/usr/bin:/bin", "LANG=C.UTF-8", "TERM=tmux-256color"};
  }
  std::string Play(const std::string& args = {}) const {
    return "cd " + dir_.path().string() + " && zova-cli play" + (args.empty() ? "" : " " + args) +
           "; echo EXIT=$?";
  }

  TempDir dir_;
  const std::string status_ = R"((Playing|Paused)  0:\d\d / 0:30 \(\d+%\)  Volume )";
};

TEST_F(TerminalPlay, StatusLineFollowsPlaybackKeysAndResumes) {
  TTerminal term(dir_ / "tmux", 100, Env());
  term.Run(Play("Album"));
  ASSERT_TRUE(term.WaitForLine("[1/2] The Band - First Song [Great Album] (0:30)")) << term.Dump();
  // One status line under the song line, redrawn in place as time passes.
  ASSERT_TRUE(term.WaitForLast(R"(Playing  0:0[2-9] / 0:30 \(\d+%\)  Volume 50%  \[\? keys\])"))
      << term.Dump();
  EXPECT_EQ(Count(term.Screen(), "Playing  "), 1) << term.Dump();

  // Paused: the line says so and stays, its position still.
  term.Press("Space");
  ASSERT_TRUE(term.WaitForLast(R"(Paused  0:\d\d / 0:30 .*)")) << term.Dump();
  const std::string paused = term.Screen().back();
  EXPECT_FALSE(term.WaitFor([&](const auto& s) { return s.back() != paused; }, 1500))
      << term.Dump();
  term.Press("Space");
  ASSERT_TRUE(term.WaitForLast(R"(Playing  .*)")) << term.Dump();

  // Seeking 5 s forward, then back.
  const int before = std::stoi(term.Screen().back().substr(11, 2));
  term.Press("Right");
  ASSERT_TRUE(term.WaitFor([&](const auto& s) {
    return s.back().rfind("Playing  0:", 0) == 0 && std::stoi(s.back().substr(11, 2)) >= before + 5;
  })) << term.Dump();
  term.Press("Left");
  ASSERT_TRUE(term.WaitFor([&](const auto& s) {
    return s.back().rfind("Playing  0:", 0) == 0 && std::stoi(s.back().substr(11, 2)) < before + 5;
  })) << term.Dump();

  // Volume and mute change the same line.
  term.Type("++");
  ASSERT_TRUE(term.WaitForLast(status_ + R"(60%  \[\? keys\])")) << term.Dump();
  term.Type("m");
  ASSERT_TRUE(term.WaitForLast(status_ + R"(60% \(muted\)  \[\? keys\])")) << term.Dump();
  term.Type("m-");
  ASSERT_TRUE(term.WaitForLast(status_ + R"(55%  \[\? keys\])")) << term.Dump();
  term.Type("?");
  ASSERT_TRUE(term.WaitForLine("      ?, h these keys   q quit")) << term.Dump();
  EXPECT_EQ(Count(term.Screen(), "(Playing|Paused)  "), 1) << term.Dump();

  // The next song, then quit: the status line ends with a line break.
  term.Type("n");
  ASSERT_TRUE(term.WaitForLine("[2/2] Second* [Album*] (0:30)")) << term.Dump();
  term.Type("q");
  ASSERT_TRUE(term.WaitForLine("EXIT=0")) << term.Dump();
  auto screen = term.Screen();
  ASSERT_GE(screen.size(), 3u);
  EXPECT_TRUE(std::regex_match(screen[screen.size() - 3], std::regex(status_ + ".*")))
      << term.Dump();

  // The next run without sources goes on with that song, at that volume;
  // Ctrl+C ends it with 130.
  term.Run("clear");
  term.Run(Play());
  ASSERT_TRUE(term.WaitForLine("[2/2] Second* [Album*] (0:30)")) << term.Dump();
  ASSERT_TRUE(term.WaitForLast(status_ + R"(55%  \[\? keys\])")) << term.Dump();
  term.Press("C-c");
  ASSERT_TRUE(term.WaitForLine("EXIT=130")) << term.Dump();
}

TEST_F(TerminalPlay, NarrowTerminalAndBackground) {
  TTerminal term(dir_ / "tmux", 36, Env());
  term.Run(Play("Album"));
  // A shorter form that fits the width (one column left free), never
  // wrapped onto a second line.
  ASSERT_TRUE(term.WaitForLast(R"(Playing 0:0[1-9]/0:30 \d+% vol 50%)")) << term.Dump();
  term.Type("m");
  ASSERT_TRUE(term.WaitForLast(R"(Playing 0:\d\d/0:30 \d+% vol 50% muted)")) << term.Dump();
  EXPECT_LE(term.Screen().back().size(), 35u);
  term.Type("mq");
  ASSERT_TRUE(term.WaitForLine("EXIT=0")) << term.Dump();

  // In the background it plays without touching the terminal, even where
  // writing would stop it (tostop); brought back, it shows its status and
  // takes keys.
  term.Run(
      "clear; stty tostop; (zova-cli play Album; echo EXIT=$?) & sleep 2; "
      "ps -o stat= -p $(pgrep -n -x zova-cli) | cut -c1; echo CHECKED");
  ASSERT_TRUE(term.WaitForLine("CHECKED")) << term.Dump();
  auto screen = term.Screen();
  EXPECT_NE(screen[screen.size() - 2], "T") << term.Dump();  // running, not stopped
  EXPECT_EQ(Count(screen, "Playing|First Song"), 0) << term.Dump();
  term.Run("fg");
  ASSERT_TRUE(term.WaitForLast(R"(Playing 0:\d\d/0:30 .*)")) << term.Dump();
  EXPECT_EQ(Count(term.Screen(), R"(^\[1/2\] The Band - First Song)"), 1) << term.Dump();
  term.Type("m");
  ASSERT_TRUE(term.WaitForLast(R"(Playing .* muted)")) << term.Dump();
  term.Press("C-c");
  ASSERT_TRUE(term.WaitForLine("EXIT=130")) << term.Dump();
}

}  // namespace
}  // namespace zova
