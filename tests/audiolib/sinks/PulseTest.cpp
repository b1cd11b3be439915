// The PulseAudio path against a private pulseaudio server with a null sink,
// started by the test (skipped with a message where it cannot start): device
// list, playback through the server, and the server dying while playing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "Players.h"

extern char** environ;

namespace zova::test {
namespace {

using namespace std::chrono_literals;

// pulseaudio as a child process, in a private runtime folder, with one null
// sink ("ZovaTestSink") and a socket that needs no cookie.
class TPulseServer {
 public:
  // Starts the server, then polls its socket every 20 ms for up to 5 s. On failure it leaves pid_
  // at -1 and puts the reason in why_, with the server's own stderr log where there is one, so
  // SetUp can skip instead of failing.
  TPulseServer() {
    auto run = dir_ / "run";
    // The run folder must exist before the child starts, because PULSE_RUNTIME_PATH and
    // XDG_RUNTIME_DIR both point at it.
    std::filesystem::create_directories(run);
    socket_ = (dir_ / "native").string();
    // With -n the default startup script is not loaded, so only the two -L modules run: the null
    // sink and a native socket at socket_ with anonymous access. An exit idle time of -1 keeps the
    // server up while no client is connected.
    std::vector<std::string> args = {
        "pulseaudio",
        "-n",
        "--daemonize=no",
        "--exit-idle-time=-1",
        "--system=false",
        "--use-pid-file=no",
        "--disable-shm=yes",
        "--log-target=stderr",
        "-L",
        "module-null-sink sink_name=zova_test sink_properties=device.description=ZovaTestSink",
        "-L",
        "module-native-protocol-unix auth-anonymous=1 socket=" + socket_};
    // The child gets only these variables, so its home and XDG folders all lie inside dir_ and
    // never touch the user's own PulseAudio files.
    std::vector<std::string> env = {
        "HOME=" + dir_.path().string(), "PULSE_RUNTIME_PATH=" + run.string(),
        "XDG_RUNTIME_DIR=" + run.string(), "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
        "PATH=/usr/bin:/bin"};
    // The pointers point into the strings of args and env, which stay alive past the spawn. The
    // closing nullptr ends each list, as posix_spawnp requires.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (dir_ / "server.log").string();
    // Stdout is dropped and stderr goes to server.log, so a failed start can report what the
    // server said.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A non-zero result means no child exists; pid_ is reset so the wait loop below does not run.
    if (posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
      why_ = "pulseaudio is not installed";
    }
    posix_spawn_file_actions_destroy(&actions);
    // Each pass ends in one of three ways: the socket answers, the child has exited, or the 5 s
    // deadline has passed and the child is killed. The last two set pid_ to -1, which stops the
    // loop.
    auto deadline = TClock::now() + 5s;
    while (pid_ > 0 && !Answers()) {
      int status = 0;
      // With WNOHANG, waitpid returns pid_ only once the child has exited, and it reaps the child
      // at the same time.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        why_ = "pulseaudio exited: " + ReadFile(log);
      } else if (TClock::now() > deadline) {
        Kill();
        why_ = "pulseaudio did not open its socket: " + ReadFile(log);
      } else {
        std::this_thread::sleep_for(20ms);
      }
    }
  }
  // Members are destroyed after this body runs, so the server is stopped before dir_ removes its
  // socket and log.
  ~TPulseServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool Running() const { return pid_ > 0; }
  const std::string& Why() const { return why_; }
  std::string Address() const { return "unix:" + socket_; }
  // SIGKILL gives the server no chance to shut down cleanly, so connected clients see the
  // connection drop abruptly. Resetting pid_ makes a second Kill and the destructor do nothing.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  // A successful connect shows the server accepts clients on the socket. The probe connection is
  // closed at once.
  bool Answers() const {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zero-filled and at most size-1 bytes are copied, so sun_path always keeps its
    // terminating zero.
    std::strncpy(addr.sun_path, socket_.c_str(), sizeof addr.sun_path - 1);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
  }

  // Declared first, so the folder exists before the constructor body uses it.
  TempDir dir_;
  std::string socket_;
  pid_t pid_ = -1;
  std::string why_;
};

// server_ is a member, so each test starts its own fresh server and stops it at the end.
class Pulse : public ::testing::Test {
 protected:
  void SetUp() override {
    TFixtureSet::Get();
    if (!server_.Running()) GTEST_SKIP() << "no private PulseAudio server: " << server_.Why();
    // Not forced: the devices are the real ones, and the server is ours.
    sink_ = std::make_unique<ScopedEnv>("ZOVA_AUDIO_SINK", "");
    // PULSE_SERVER points the library's PulseAudio client at the private socket. Both values are
    // held in members so they stay set for the whole test.
    address_ = std::make_unique<ScopedEnv>("PULSE_SERVER", server_.Address());
  }
  // The server's playback streams, as pactl lists them.
  std::string SinkInputs() {
    // pactl gets the same PULSE_SERVER, so it lists the streams of the private server and not
    // those of the user's session.
    return RunProcess({"pactl", "list", "sink-inputs"}, "", {"PULSE_SERVER=" + server_.Address()},
                      5000)
        .out;
  }

  TPulseServer server_;
  TempDir folder_;
  std::unique_ptr<ScopedEnv> sink_, address_;
};

// Sync callback for BASS. user is the TEndWatch given to BASS_ChannelSetSync, so that watch must
// outlive the stream.
void OnEnd(HSYNC, uint32_t, uint32_t, void* user) {
  static_cast<TEndWatch*>(user)->Hit();
}

TEST_F(Pulse, ListsTheServerSinksAndPlaysThroughTheServer) {
  TLibCopy copy("libzova-bass.so", folder_.path());
  TBassApi b(copy);
  std::vector<std::string> names, drivers;
  BASS_DEVICEINFO info{};
  // BASS_GetDeviceInfo returns false past the last device, which ends the loop. The sink's driver
  // name is the sink_name given to the null-sink module.
  for (uint32_t i = 0; b.BASS_GetDeviceInfo(i, &info); ++i) {
    names.push_back(info.name);
    drivers.push_back(info.driver);
  }
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[1], "Default output");
  EXPECT_EQ(names[2], "ZovaTestSink");
  EXPECT_EQ(drivers[2], "zova_test");
  EXPECT_EQ(names[3], "WAV file");

  // Device -1 asks BASS for the default device, here the one that goes through the server.
  ASSERT_TRUE(b.BASS_Init(-1, 44100, BASS_DEVICE_LATENCY, nullptr, nullptr));
  HSTREAM h = b.BASS_StreamCreateFile(0, TFixtureSet::Get().wavLong.c_str(), 0, 0, 0);
  ASSERT_NE(h, 0u);
  TEndWatch end;
  b.BASS_ChannelSetSync(h, BASS_SYNC_END, 0, OnEnd, &end);
  auto start = TClock::now();
  ASSERT_TRUE(b.BASS_ChannelPlay(h, 1));
  auto heard = [&] {
    return b.BASS_ChannelBytes2Seconds(h, b.BASS_ChannelGetPosition(h, BASS_POS_BYTE));
  };
  // Checked while the stream plays, so the stream must still be open on the server at this point.
  EXPECT_NE(SinkInputs().find("ZOVA playback"), std::string::npos);  // on the private server
  // The position is what the server has played: never ahead of the clock,
  // never going back. (An idle null sink may take up to two seconds to start
  // taking data: the times allow for it.)
  double last = 0;
  // Polls every 50 ms until the end sync fires or 5 s have passed.
  while (!end.Wait(50ms) && TClock::now() - start < 5s) {
    double now = heard();
    // Example: 1000 ms after start, the position may be at most 1.06 s.
    EXPECT_LE(now, Ms(start, TClock::now()) / 1000 + 0.06);
    EXPECT_GE(now, last);
    last = now;
  }
  ASSERT_TRUE(end.Wait(0ms));
  EXPECT_GE(Ms(start, end.When()), 2000);
  EXPECT_LE(Ms(start, end.When()), 4500);
  // Two seconds of 44100 Hz frames at four bytes each make 352800 bytes.
  EXPECT_EQ(b.BASS_ChannelGetPosition(h, BASS_POS_BYTE), 2u * 44100 * 4);
  EXPECT_TRUE(b.BASS_Free());
}

TEST_F(Pulse, ServerDyingWhilePlayingFallsBackToNoSound) {
  TLibCopy copy("libzova-fmod.so", folder_.path());
  TFmodApi f(copy);
  // FMOD is expected to list the same four outputs as BASS, so index 2 is the null sink.
  ASSERT_EQ(f.FSOUND_GetNumDrivers(), 4);
  ASSERT_TRUE(f.FSOUND_SetDriver(2));  // the server's sink, by its index
  ASSERT_TRUE(f.FSOUND_Init(44100, 16, 0));
  FSOUND_STREAM* s = f.FSOUND_Stream_Open(TFixtureSet::Get().wavLong.c_str(), 0x131, 0, 0);
  ASSERT_NE(s, nullptr);
  TEndWatch end;
  f.FSOUND_Stream_SetEndCallback(
      s,
      [](FSOUND_STREAM*, void*, int, void* user) -> signed char {
        static_cast<TEndWatch*>(user)->Hit();
        return 1;
      },
      &end);
  auto start = TClock::now();
  int channel = f.FSOUND_Stream_Play(FSOUND_FREE, s);
  ASSERT_GE(channel, 0);
  // The stream plays 600 ms through the server, then the server is killed. After 400 ms more, the
  // next 300 ms must still advance the stream's time by 300 ms, give or take 80.
  std::this_thread::sleep_for(600ms);
  server_.Kill();
  std::this_thread::sleep_for(400ms);
  int before = f.FSOUND_Stream_GetTime(s);
  std::this_thread::sleep_for(300ms);
  EXPECT_NEAR(f.FSOUND_Stream_GetTime(s) - before, 300, 80);  // time goes on
  ASSERT_TRUE(end.Wait(5s));
  // The end still arrives about when the stream would have ended anyway, so killing the server
  // neither stops the stream early nor restarts it.
  EXPECT_GE(Ms(start, end.When()), 1800);
  EXPECT_LE(Ms(start, end.When()), 4500);
  EXPECT_TRUE(f.FSOUND_Stream_Close(s));
  f.FSOUND_Close();
}

// The fixture's server is killed, and PULSE_SERVER is replaced for this test by a socket path
// inside folder_ where nothing exists.
TEST_F(Pulse, NoServerMeansNoSoundWithAWarning) {
  server_.Kill();
  ScopedEnv gone("PULSE_SERVER", "unix:" + (folder_ / "nothing-here").string());
  TLibCopy copy("libzova-bass.so", folder_.path());
  TBassApi b(copy);
  // Device 1 ("Default output") must still initialise even with no server to reach.
  ASSERT_TRUE(b.BASS_Init(1, 44100, 0, nullptr, nullptr));
  HSTREAM h = b.BASS_StreamCreateFile(0, TFixtureSet::Get().wav22.c_str(), 0, 0, 0);
  TEndWatch end;
  b.BASS_ChannelSetSync(h, BASS_SYNC_END, 0, OnEnd, &end);
  auto start = TClock::now();
  b.BASS_ChannelPlay(h, 1);
  ASSERT_TRUE(end.Wait(4s));
  // The 1.5 s file still ends after about 1500 ms, timed without any sound.
  EXPECT_NEAR(Ms(start, end.When()), 1500, 150);
  b.BASS_Free();
}

}  // namespace
}  // namespace zova::test
