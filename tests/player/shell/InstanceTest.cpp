// One player per executable and user, through the real `zova` program: the
// first start holds the lock and listens, second starts hand their
// parameters over and end, "--checkifrunning", "--exit" and "--kill" act on
// the running player, a killed player leaves nothing that stops the next
// start, and two starts at the same moment leave one player. Each test has
// its own ZOVA_HOME and XDG_RUNTIME_DIR; the players start hidden on Qt's
// offscreen platform (no window, no display needed) and play on the "No
// sound" device. What a running player did is read from what its orderly end
// saves: "LastPlaylist.pls" and "zoConfig.ini".
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "PlayerProcess.h"
#include "PlayerTestHome.h"
#include "TestSupport.h"
#include "fixtures/WavFixture.h"
#include "player/shell/Handover.h"
#include "player/shell/HandoverServer.h"
#include "player/shell/InstanceLock.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// Whether `signal`, sent to process `pid`, still waits to be handled.
bool SignalPending(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("ShdPnd:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Music() / "album");
    fixtures::TTone tone;
    tone.seconds = 3;
    for (const char* name : {"one.wav", "two.wav", "album/a1.wav", "album/a2.wav"})
      fixtures::MakeWav((Music() / name).string(), tone);
    // Hidden starts without splash: no window is ever made.
    home_.WriteSettings("[Player]\nLoadLastPlaylist=0\nConfirmExit=0\n");
  }

  fs::path Music() const { return home_ / "music"; }
  std::vector<std::string> Env() const {
    std::vector<std::string> env = home_.Env("null");
    env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
  }
  // A player in the background, started in the music folder; the output of
  // every player goes to one log.
  std::unique_ptr<test::TPlayerProcess> Start(const std::vector<std::string>& args,
                                              const std::vector<std::string>& moreEnv = {},
                                              const std::string& log = "log.txt") {
    std::vector<std::string> env = Env();
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    return std::make_unique<test::TPlayerProcess>(
        "zova", args,
        test::TPlayerProcess::TOptions{.env = env, .cwd = Music(), .log = home_ / log});
  }
  // A short run to its end.
  test::ProcessResult Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{(test::BinDir() / "zova").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::RunProcess(argv, {}, Env(), 30000);
  }
  std::vector<std::string> RuntimeFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home_.Runtime()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // The player is up once its handover socket is in place: Qt makes it in a
  // private hidden folder beside it, moves it here, then removes that folder.
  bool Listening() const {
    bool socket = false;
    for (const auto& name : RuntimeFiles()) {
      if (name.front() == '.') return false;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0) socket = true;
    }
    return socket;
  }
  std::string SavedPlaylist() const {
    const fs::path file = home_.Home() / "LastPlaylist.pls";
    return fs::exists(file) ? test::ReadFile(file) : std::string();
  }
  std::string Log() const {
    return fs::exists(home_ / "log.txt") ? test::ReadFile(home_ / "log.txt") : std::string();
  }

  const std::vector<std::string> hidden_{"starthidden=true", "splashscreen=false"};
  test::TPlayerTestHome home_;
};

TEST_F(InstanceTest, CheckIfRunningAndExitAnswerWithoutLeavingAnything) {
  // No player: 1, and nothing left in the runtime folder.
  auto r = Run({"--checkifrunning"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(RuntimeFiles().empty());
  // "--exit" without a player ends at once with 0, without a window.
  r = Run({"--exit"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(RuntimeFiles().empty());

  auto player = Start({hidden_[0], hidden_[1], "one.wav"});
  ASSERT_TRUE(test::WaitUntil([&] { return Listening(); }, 20000)) << Log();
  const auto before = RuntimeFiles();
  r = Run({"--checkifrunning"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(RuntimeFiles(), before);
  EXPECT_TRUE(player->Running());

  // "--exit" handed over: the player ends in order (its playlist saved) and
  // takes its lock and socket with it.
  r = Run({"--exit"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(player->Wait(20000), 0) << Log();
  EXPECT_NE(SavedPlaylist().find("one.wav"), std::string::npos) << SavedPlaylist();
  EXPECT_TRUE(RuntimeFiles().empty());
}

TEST_F(InstanceTest, SecondStartHandsFilesFolderAndCommandsOver) {
  auto player = Start({hidden_[0], hidden_[1], "one.wav"});
  ASSERT_TRUE(test::WaitUntil([&] { return Listening(); }, 20000)) << Log();
  // Relative names, made absolute by the sender (its folder is "music").
  auto second =
      Start({"--setforeground-off", "two.wav", "album", "execmd=PLAY;NEXT"}, {}, "second.txt");
  EXPECT_EQ(second->Wait(20000), 0);
  auto r = Run({"--exit"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(player->Wait(20000), 0) << Log();
  // The handed-over sources replaced the playlist; PLAY then NEXT left the
  // player on the second entry.
  const std::string saved = SavedPlaylist();
  EXPECT_EQ(saved.find("one.wav"), std::string::npos) << saved;
  const auto two = saved.find((Music() / "two.wav").string());
  const auto a1 = saved.find((Music() / "album" / "a1.wav").string());
  const auto a2 = saved.find((Music() / "album" / "a2.wav").string());
  ASSERT_NE(two, std::string::npos) << saved << Log();
  ASSERT_NE(a1, std::string::npos) << saved;
  ASSERT_NE(a2, std::string::npos) << saved;
  EXPECT_LT(two, a1);
  EXPECT_LT(a1, a2);
  const std::string config = test::ReadFile(home_.SettingsFile());
  EXPECT_NE(config.find("LastPlaylistEntry=1"), std::string::npos) << config;
}

TEST_F(InstanceTest, KillEndsTheRunningPlayerInOrder) {
  auto player = Start({hidden_[0], hidden_[1], "one.wav"});
  ASSERT_TRUE(test::WaitUntil([&] { return Listening(); }, 20000)) << Log();
  const auto r = Run({"--kill"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1 processus arrété(s)\n");
  EXPECT_EQ(player->Wait(20000), 0) << Log();
  EXPECT_NE(SavedPlaylist().find("one.wav"), std::string::npos);
  EXPECT_TRUE(RuntimeFiles().empty());
  // Nothing runs any more.
  EXPECT_EQ(Run({"--kill"}).out, "Aucun processus arreté\n");
}

TEST_F(InstanceTest, SignalsEndInOrderAndAKilledPlayerStopsNoStart) {
  {
    auto player = Start({hidden_[0], hidden_[1], "--setforeground-off"});
    ASSERT_TRUE(test::WaitUntil([&] { return Listening(); }, 20000)) << Log();
    player->Signal(SIGKILL);
    EXPECT_EQ(player->Wait(10000), 128 + SIGKILL);
  }
  // The dead player's lock and socket are still there, and stop nothing.
  EXPECT_FALSE(RuntimeFiles().empty());
  EXPECT_EQ(Run({"--checkifrunning"}).exitCode, 1);
  auto next = Start({hidden_[0], hidden_[1], "two.wav"});
  ASSERT_TRUE(test::WaitUntil([&] { return Run({"--checkifrunning"}).exitCode == 0; }, 20000))
      << Log();
  ASSERT_TRUE(test::WaitUntil([&] { return Listening(); }, 20000)) << Log();
  // SIGTERM: the same orderly end, without questions.
  next->Signal(SIGTERM);
  EXPECT_EQ(next->Wait(20000), 128 + SIGTERM) << Log();
  EXPECT_NE(SavedPlaylist().find("two.wav"), std::string::npos);
  EXPECT_TRUE(RuntimeFiles().empty());
}

// "WinExtLink" set: each start makes the player the desktop's choice for
// ".skn" and those extensions (its desktop entry, its MIME package, the
// defaults in "mimeapps.list"); a start that finds them as they should be
// writes nothing (the files keep their inode: a write replaces the file).
// Without the setting nothing is written at all.
TEST_F(InstanceTest, StartsKeepTheFileAssociationsTheSettingsAsk) {
  const fs::path config = home_.XdgConfig(), data = home_.XdgData();
  auto startAndEnd = [&] {
    auto player = Start({hidden_[0], hidden_[1]});
    ASSERT_TRUE(test::WaitUntil([&] { return Listening(); }, 20000)) << Log();
    EXPECT_EQ(Run({"--exit"}).exitCode, 0);
    EXPECT_EQ(player->Wait(20000), 0) << Log();
  };
  startAndEnd();
  EXPECT_TRUE(fs::is_empty(config)) << "nothing without WinExtLink";
  EXPECT_TRUE(fs::is_empty(data));

  home_.WriteSettings("[Player]\nLoadLastPlaylist=0\nConfirmExit=0\nWinExtLink=.mp3 .ogg\n");
  // Another application's defaults stay, after the player.
  test::WriteFile(config / "mimeapps.list", "[Default Applications]\naudio/mpeg=other.desktop\n");
  startAndEnd();
  const fs::path files[] = {data / "applications" / "zova.desktop",
                            data / "mime" / "packages" / "zova.xml", config / "mimeapps.list"};
  for (const auto& file : files) ASSERT_TRUE(fs::exists(file)) << file;
  const std::string entry = test::ReadFile(files[0]);
  EXPECT_NE(entry.find("Exec=\"" + (test::BinDir() / "zova").string() + "\" %F"), std::string::npos)
      << entry;
  EXPECT_NE(entry.find("application/x-zova-skin;"), std::string::npos) << entry;
  EXPECT_NE(test::ReadFile(files[1]).find("<glob pattern=\"*.skn\"/>"), std::string::npos);
  const std::string defaults = test::ReadFile(files[2]);
  EXPECT_NE(defaults.find("audio/mpeg=zova.desktop;other.desktop;"), std::string::npos) << defaults;
  EXPECT_NE(defaults.find("audio/ogg=zova.desktop;"), std::string::npos) << defaults;
  EXPECT_NE(defaults.find("application/x-zova-skin=zova.desktop;"), std::string::npos) << defaults;
  EXPECT_EQ(defaults.find("audio/x-wav"), std::string::npos) << defaults;

  auto inodes = [&] {
    std::vector<ino_t> list;
    for (const auto& file : files) {
      struct stat st {};
      list.push_back(::stat(file.c_str(), &st) == 0 ? st.st_ino : 0);
    }
    return list;
  };
  const auto before = inodes();
  startAndEnd();
  EXPECT_EQ(inodes(), before) << "a start that changes nothing writes nothing";
  EXPECT_EQ(test::ReadFile(files[2]), defaults);
}

// A player whose main thread cannot come back to its event loop (it waits
// for a playlist from a server that never answers, 20 s at most) still ends
// on SIGTERM: by the signal itself once its orderly end has not come within
// the bound (5 s), and at once on a second signal. Either way the status
// says "killed by SIGTERM", never the orderly end's exit with 143.
TEST_F(InstanceTest, SignalsEndAPlayerThatCannotEndInOrder) {
  test::LocalHttpServer server;
  test::HttpResponse silent = test::HttpResponse::Text("one.wav\n");
  silent.delay = std::chrono::minutes(5);
  server.Route("/list.m3u", silent);
  int requests = 0;
  for (const bool twoSignals : {false, true}) {
    SCOPED_TRACE(twoSignals ? "SIGINT, then SIGTERM" : "SIGTERM alone");
    auto player = Start({hidden_[0], hidden_[1], server.Url("/list.m3u")}, {"no_proxy=127.0.0.1"});
    ASSERT_TRUE(server.WaitForRequests(++requests, std::chrono::seconds(30))) << Log();
    if (twoSignals) {
      // The first asks for the orderly end; once it was heard, the second
      // ends the player (the bound would have ended it by SIGINT).
      player->Signal(SIGINT);
      ASSERT_TRUE(test::WaitUntil([&] { return !SignalPending(player->Pid(), SIGINT); }, 10000));
    }
    player->Signal(SIGTERM);
    EXPECT_EQ(player->Wait(15000), 128 + SIGTERM) << Log();
    EXPECT_TRUE(player->Killed());
  }
}

TEST_F(InstanceTest, TwoStartsAtTheSameMomentLeaveOnePlayer) {
  auto first = Start({hidden_[0], hidden_[1], "--setforeground-off"});
  auto second = Start({hidden_[0], hidden_[1], "--setforeground-off"});
  // One of them hands over to the other and ends with 0.
  ASSERT_TRUE(test::WaitUntil([&] { return !first->Running() || !second->Running(); }, 20000))
      << Log();
  test::TPlayerProcess& ended = first->Running() ? *second : *first;
  test::TPlayerProcess& running = first->Running() ? *first : *second;
  EXPECT_EQ(ended.Wait(0), 0) << Log();
  EXPECT_TRUE(running.Running());
  EXPECT_EQ(Run({"--exit"}).exitCode, 0);
  EXPECT_EQ(running.Wait(20000), 0) << Log();
}

// The message on the socket, and names made absolute by the sender.
TEST(HandoverTest, MessagesRoundTripAndBadOnesAreRefused) {
  THandover message;
  message.parameters = {"/a/b c.mp3", "", std::string("x\0y\xff", 4), "execmd=PLAY;NEXT"};
  message.foreground = true;
  const std::string bytes = handover::Encode(message);
  THandover back;
  size_t used = 0;
  ASSERT_EQ(handover::Decode(bytes, back, &used), handover::kComplete);
  EXPECT_EQ(used, bytes.size());
  EXPECT_EQ(back.parameters, message.parameters);
  EXPECT_TRUE(back.foreground);
  // Every cut short is incomplete, never a message.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_EQ(handover::Decode(bytes.substr(0, n), back), handover::kIncomplete) << n;

  std::string badMagic = bytes;
  badMagic[0] = 'X';
  std::string badFlag = bytes;
  badFlag[4] = 7;
  std::string tooMany = bytes.substr(0, 5) + std::string("\xff\xff\xff\x7f", 4);
  std::string tooLong = bytes.substr(0, 9) + std::string("\xff\xff\xff\x7f", 4);
  for (const std::string& bad : {badMagic, badFlag, tooMany, tooLong})
    EXPECT_EQ(handover::Decode(bad, back), handover::kInvalid);
}

TEST(HandoverTest, SenderMakesNamesAbsolute) {
  test::TempDir dir;
  test::WriteFile(dir / "a=b.mp3", "x");
  const std::vector<std::string> given{
      "song.mp3", "../up/x.ogg", "/abs/y.mp3",        "http://host/s.mp3", "execmd=PLAY",
      "a=b.mp3",  "--exit",      "lastfm://artist/x", "skin.skn",          "starthidden=true"};
  const std::vector<std::string> expected{(dir.path() / "song.mp3").string(),
                                          (dir.path().parent_path() / "up/x.ogg").string(),
                                          "/abs/y.mp3",
                                          "http://host/s.mp3",
                                          "execmd=PLAY",
                                          (dir.path() / "a=b.mp3").string(),
                                          "--exit",
                                          "lastfm://artist/x",
                                          (dir.path() / "skin.skn").string(),
                                          "starthidden=true"};
  EXPECT_EQ(handover::Absolutized(given, dir.path()), expected);
}

// Another user's connection is refused even when the socket file lets it
// in: the peer's credentials decide. Needs root (to become another user).
TEST(HandoverTest, AnotherUsersConnectionIsRefused) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec,
                  fs::perm_options::replace);
  const fs::path socket = dir / "test.sock";
  std::vector<THandover> received;
  THandoverServer server([&](const THandover& m) { received.push_back(m); });
  ASSERT_TRUE(server.Listen(socket));
  ::chmod(socket.c_str(), 0777);

  auto sendAs = [&](uid_t uid, const std::string& piece) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(3);
      THandover m;
      m.parameters = {piece};
      int32_t answer = -1;
      const auto sent = handover::Send(socket, m, 3000, answer);
      ::_exit(sent == handover::kSent && answer == 0 ? 0 : 1);
    }
    return pid;
  };
  auto waitChild = [&](pid_t pid) {
    int status = -1;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (::waitpid(pid, &status, WNOHANG) == pid) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(waitChild(sendAs(65534, "intruder.mp3")), 1);
  EXPECT_EQ(server.Refused(), 1);
  EXPECT_EQ(waitChild(sendAs(0, "mine.mp3")), 0);
  QCoreApplication::processEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].parameters, std::vector<std::string>{"mine.mp3"});
}

}  // namespace
}  // namespace zova
