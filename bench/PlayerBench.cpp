// The whole player without windows, side by side with its peers, in one run.
//
// What the player's heartbeat costs: the command layer's 10 ms timer drives
// the engine (fast tick, event dispatch, session tick, standard tick every
// second cycle) whether or not anything plays.
//
//  - play_60s/<format>/*: CPU time (user + system) and peak memory to play a
//    60 s MP3, Ogg Vorbis or WAV file in real time: `zova-cli play` on the
//    "No sound" device (BASS family), `mpv --ao=null`, and the decoder alone
//    (`mpg123 -t` for MP3, `oggdec` for Ogg Vorbis);
//  - idle/*: CPU for a stretch of a player that has nothing to play: the
//    command layer started on an empty playlist against `mpv --idle`;
//  - idle/wake_100_per_s: a process that does nothing but wake every 10 ms,
//    the floor of any heartbeat at that pace on this machine;
//  - idle/handover_100_per_s: a thread sleeping on a kernel timer hands a
//    tick to a second thread by an event descriptor every 10 ms, and the
//    second arms the next sleep: the two wake-ups a cycle of the threaded
//    timer's design and nothing else, its floor;
//  - tick/*: one call of the command layer's timer handler (what each 10 ms
//    cycle runs on the user-interface thread), playing an MP3 and idle, in
//    microseconds of the calling thread's CPU, warm (the hand-over between
//    the threads and the cold caches of a real cycle are not in it: they are
//    in the play and idle figures).
// Counters: cpu_s (per run), cpu_s_per_min, core_percent, us_per_cycle (CPU
// of the whole process per 10 ms cycle of the run), maxrss_MiB.
// Every process case runs in a child measured with wait4().
//
// --vs=<bin folder of another build> adds that build's `zova-cli play` and
// idle player as "*_vs" cases next to these (before and after a change, in
// one run); its own in-process tick figures come from its own benchmark.
//
//   build/bin/zova-bench-player [--benchmark_filter=...] [--idle-seconds=N]
//                               [--vs=../other/build/bin]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AudioEngine.h"
#include "fixtures/Mp3Fixture.h"
#include "fixtures/OggFixture.h"
#include "fixtures/WavFixture.h"
#include "player/PlayerPrompter.h"
#include "player/ZoConfig.h"
#include "player/ZovaPlayerCmd.h"
#include "render/ThreadedTimer.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

std::string g_self;
std::string g_cli;
std::filesystem::path g_folder;
std::string g_mp3, g_ogg, g_wav;
std::string g_vs;  // another build's bin folder, or empty
int g_idleSeconds = 30;

struct TUsage {
  double cpu = 0;     // user + system seconds
  double wall = 0;    // seconds
  double maxRss = 0;  // MiB
  int status = -1;
};

TUsage RunChild(const std::vector<std::string>& argv) {
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = TClock::now();
  pid_t pid = 0;
  TUsage usage;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return usage;
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  usage.wall = std::chrono::duration<double>(TClock::now() - start).count();
  usage.cpu = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec +
              ru.ru_stime.tv_usec / 1e6;
  usage.maxRss = ru.ru_maxrss / 1024.0;
  usage.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return usage;
}

// `per` is the stretch the figures are normalised to (the file's or the idle
// time's length); decoders run faster than real time.
void Report(benchmark::State& state, const TUsage& usage, double per, bool signalled = false) {
  if (usage.status != 0 && !(signalled && usage.status == 124))
    state.SkipWithError("the child process failed");
  state.SetIterationTime(usage.wall);
  state.counters["cpu_s"] = usage.cpu;
  state.counters["cpu_s_per_min"] = usage.cpu / per * 60;
  state.counters["core_percent"] = usage.cpu / per * 100;
  state.counters["us_per_cycle"] = usage.cpu / (per * 100) * 1e6;
  state.counters["maxrss_MiB"] = usage.maxRss;
}

void Child(benchmark::State& state, const std::vector<std::string>& argv, double per,
           bool signalled = false) {
  for (auto _ : state) Report(state, RunChild(argv), per, signalled);
}

std::vector<std::string> MpvPlay(const std::string& file) {
  return {"mpv", "--no-video", "--ao=null", "--really-quiet", "--no-config", file};
}

// --- children ---

class TSilentPrompter : public zova::TPlayerPrompter {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowInfo(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool Confirm(const std::string&) override { return true; }
  bool AbortOrIgnore(const std::string&) override { return true; }
};

// The command layer started on an empty playlist, its timer driving the
// engine, for `seconds`.
int ChildIdle(int argc, char** argv, int seconds) {
  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  zova::TEngineLifetime lifetime;
  TSilentPrompter prompter;
  zova::TZoConfig& config = zova::TZoConfig::GetConfig();
  config.Player().LoadLastPlaylist = false;
  {
    zova::TZovaPlayerCmd player(config, prompter);
    player.Start();
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
  }
  config.SetAutoSave(false);
  zova::TZoConfig::FreeConfig();
  return 0;
}

// Wakes every 10 ms for `seconds` and does nothing else.
int ChildWake(int seconds) {
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  const itimerspec every{{0, 10000000}, {0, 10000000}};
  timerfd_settime(fd, 0, &every, nullptr);
  uint64_t count = 0;
  for (uint64_t wakes = 0; wakes < static_cast<uint64_t>(seconds) * 100;)
    if (read(fd, &count, sizeof count) == sizeof count) wakes += count;
  close(fd);
  return 0;
}

// Hands a tick from a sleeping thread to this one every 10 ms for `seconds`,
// as the threaded timer does, without anything else.
int ChildHandover(int seconds) {
  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  const int handOver = eventfd(0, EFD_CLOEXEC);
  const itimerspec once{{0, 0}, {0, 10000000}};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    uint64_t count = 0;
    while (!done)
      if (read(timer, &count, sizeof count) == sizeof count) {
        const uint64_t one = 1;
        (void)!write(handOver, &one, sizeof one);
      }
  });
  timerfd_settime(timer, 0, &once, nullptr);
  uint64_t count = 0;
  for (int ticks = 0; ticks < seconds * 100; ++ticks) {
    if (read(handOver, &count, sizeof count) != sizeof count) break;
    if (ticks + 1 == seconds * 100) done = true;
    timerfd_settime(timer, 0, &once, nullptr);  // the last one ends the worker
  }
  worker.join();
  close(timer);
  close(handOver);
  return 0;
}

// --- one cycle of the timer handler, in process ---

// A started command layer with its timer stopped: the benchmark calls the
// handler itself, as the timer does every 10 ms.
struct TTickBench {
  TSilentPrompter prompter;
  std::unique_ptr<zova::TZovaPlayerCmd> player;
  int64_t elapsed = 0;

  explicit TTickBench(const std::string& song) {
    zova::TZoConfig& config = zova::TZoConfig::GetConfig();
    config.Player().LoadLastPlaylist = false;
    config.SetAutoSave(false);
    player = std::make_unique<zova::TZovaPlayerCmd>(config, prompter);
    player->Start();
    player->Timer()->SetEnabled(false);
    if (song.empty()) {
      Cycles(10);
      return;
    }
    player->AddFile(song);
    Until([&] { return !player->Loading(); });
    player->Play();
    Until([&] { return player->GetPositionMs() > 0; });
  }
  ~TTickBench() {
    player->Stop();
    Cycles(5);
    player.reset();
    zova::TAudioEngine::FreeSingletons();
    zova::TZoConfig::FreeConfig();
  }
  void Cycle() { player->OnTimer(elapsed += 10); }
  void Cycles(int n) {
    for (int i = 0; i < n; ++i) Cycle();
  }
  void Until(const std::function<bool()>& done) {
    const auto deadline = TClock::now() + std::chrono::seconds(10);
    while (!done() && TClock::now() < deadline) {
      Cycle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

void Tick(benchmark::State& state, const std::string& song) {
  TTickBench bench(song);
  for (auto _ : state) bench.Cycle();
  state.counters["position_ms"] = static_cast<double>(bench.player->GetPositionMs());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && !std::strcmp(argv[1], "--child-idle"))
    return ChildIdle(argc, argv, std::atoi(argv[2]));
  if (argc >= 3 && !std::strcmp(argv[1], "--child-wake")) return ChildWake(std::atoi(argv[2]));
  if (argc >= 3 && !std::strcmp(argv[1], "--child-handover"))
    return ChildHandover(std::atoi(argv[2]));
  for (int i = 1; i < argc; ++i)
    if (!std::strncmp(argv[i], "--idle-seconds=", 15))
      g_idleSeconds = std::atoi(argv[i] + 15);
    else if (!std::strncmp(argv[i], "--vs=", 5))
      g_vs = std::filesystem::absolute(argv[i] + 5).string();

  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  g_self = self.string();
  g_cli = (self.parent_path() / "zova-cli").string();
  char pattern[] = "/tmp/zova-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  g_folder = pattern;
  // Children use their own settings and the "No sound" device.
  setenv("ZOVA_HOME", (g_folder / "home").c_str(), 1);
  setenv("ZOVA_AUDIO_SINK", "null", 1);
  g_mp3 = (g_folder / "minute.mp3").string();
  g_ogg = (g_folder / "minute.ogg").string();
  g_wav = (g_folder / "minute.wav").string();
  std::fprintf(stderr, "making a 60 s MP3, Ogg Vorbis and WAV file (sox, lame, oggenc)...\n");
  const zova::fixtures::TTone minute{44100, 2, 60.0, 440.0, 0.5};
  zova::fixtures::MakeMp3(g_mp3, minute, {128});
  zova::fixtures::MakeOgg(g_ogg, minute);
  zova::fixtures::MakeWav(g_wav, minute);

  QCoreApplication app(argc, argv);  // for the in-process cycles
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  const std::string idle = std::to_string(g_idleSeconds);
  const double idleFor = g_idleSeconds;
  struct TCase {
    std::string name;
    std::function<void(benchmark::State&)> run;
  };
  std::vector<TCase> cases = {
      {"play_60s/mp3/zova_cli_play_nosound",
       [](auto& s) {
         Child(s, {g_cli, "play", g_mp3}, 60);
       }},
      {"play_60s/mp3/mpv_ao_null", [](auto& s) { Child(s, MpvPlay(g_mp3), 60); }},
      {"play_60s/mp3/mpg123_decode_only",
       [](auto& s) {
         Child(s, {"mpg123", "-q", "-t", g_mp3}, 60);
       }},
      {"play_60s/ogg/zova_cli_play_nosound",
       [](auto& s) {
         Child(s, {g_cli, "play", g_ogg}, 60);
       }},
      {"play_60s/ogg/mpv_ao_null", [](auto& s) { Child(s, MpvPlay(g_ogg), 60); }},
      {"play_60s/ogg/oggdec_decode_only",
       [](auto& s) {
         Child(s, {"oggdec", "-Q", "-o", "/dev/null", g_ogg}, 60);
       }},
      {"play_60s/wav/zova_cli_play_nosound",
       [](auto& s) {
         Child(s, {g_cli, "play", g_wav}, 60);
       }},
      {"play_60s/wav/mpv_ao_null", [](auto& s) { Child(s, MpvPlay(g_wav), 60); }},
      {"idle/zova_player_started",
       [=](auto& s) {
         Child(s, {g_self, "--child-idle", idle}, idleFor);
       }},
      {"idle/mpv_idle",
       [=](auto& s) {
         Child(s,
               {"timeout", "-s", "TERM", idle, "mpv", "--idle=yes", "--no-video", "--ao=null",
                "--really-quiet", "--no-config", "--no-terminal"},
               idleFor, true);
       }},
      {"idle/wake_100_per_s",
       [=](auto& s) {
         Child(s, {g_self, "--child-wake", idle}, idleFor);
       }},
      {"idle/handover_100_per_s",
       [=](auto& s) {
         Child(s, {g_self, "--child-handover", idle}, idleFor);
       }},
  };
  if (!g_vs.empty()) {
    // Each next to the same case of this build.
    const std::string cli = g_vs + "/zova-cli", bench = g_vs + "/zova-bench-player";
    const auto after = [&](const std::string& name, TCase added) {
      for (auto it = cases.begin(); it != cases.end(); ++it)
        if (it->name == name) {
          cases.insert(it + 1, std::move(added));
          return;
        }
    };
    for (const auto& [format, file] :
         {std::pair{"mp3", &g_mp3}, std::pair{"ogg", &g_ogg}, std::pair{"wav", &g_wav}})
      after(std::string("play_60s/") + format + "/zova_cli_play_nosound",
            {std::string("play_60s/") + format + "/zova_cli_play_nosound_vs", [cli, file](auto& s) {
               Child(s, {cli, "play", *file}, 60);
             }});
    after("idle/zova_player_started", {"idle/zova_player_started_vs", [=](auto& s) {
                                         Child(s, {bench, "--child-idle", idle}, idleFor);
                                       }});
  }
  for (const auto& c : cases)
    benchmark::RegisterBenchmark(c.name.c_str(), c.run)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("tick/playing_mp3", [](auto& s) {
    Tick(s, g_mp3);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("tick/idle", [](auto& s) {
    Tick(s, "");
  })->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_folder);
  return 0;
}
