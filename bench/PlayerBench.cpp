// The whole player without windows, side by side with mpv, in one run:
//  - CPU time (user + system) and peak resident memory to play a 60 s MP3 in
//    real time to the "No sound" device: `zova-cli play` (command layer, its
//    10 ms timer driving the engine, the BASS family) against
//    `mpv --no-video --ao=null`;
//  - the same for 20 s of a player that has nothing to play: the command
//    layer started on an empty playlist against `mpv --idle`.
// Every case runs in a child process measured with wait4().
//
//   build/bin/zova-bench-player [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AudioEngine.h"
#include "fixtures/Mp3Fixture.h"
#include "player/PlayerPrompter.h"
#include "player/ZoConfig.h"
#include "player/ZovaPlayerCmd.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

std::string g_self;
std::string g_cli;
std::filesystem::path g_folder;
std::string g_mp3;
int kIdleSeconds = 20;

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

void Report(benchmark::State& state, const TUsage& usage, bool signalled = false) {
  if (usage.status != 0 && !(signalled && usage.status == 124))
    state.SkipWithError("the child process failed");
  state.SetIterationTime(usage.wall);
  state.counters["cpu_s"] = usage.cpu;
  state.counters["core_percent"] = usage.cpu / usage.wall * 100;
  state.counters["maxrss_MiB"] = usage.maxRss;
}

void ZovaPlay(benchmark::State& state) {
  for (auto _ : state) Report(state, RunChild({g_cli, "play", g_mp3}));
}

void MpvPlay(benchmark::State& state) {
  for (auto _ : state)
    Report(state,
           RunChild({"mpv", "--no-video", "--ao=null", "--really-quiet", "--no-config", g_mp3}));
}

void ZovaIdle(benchmark::State& state) {
  for (auto _ : state) Report(state, RunChild({g_self, "--child-idle"}));
}

void MpvIdle(benchmark::State& state) {
  for (auto _ : state)
    Report(state,
           RunChild({"timeout", "-s", "TERM", std::to_string(kIdleSeconds), "mpv", "--idle=yes",
                     "--no-video", "--ao=null", "--really-quiet", "--no-config", "--no-terminal"}),
           true);
}

// The child: the command layer started on an empty playlist, its timer
// driving the engine, for kIdleSeconds.
class TSilentPrompter : public zova::TPlayerPrompter {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowInfo(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool Confirm(const std::string&) override { return true; }
  bool AbortOrIgnore(const std::string&) override { return true; }
};

int ChildIdle(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  zova::TEngineLifetime lifetime;
  TSilentPrompter prompter;
  zova::TZoConfig& config = zova::TZoConfig::GetConfig();
  config.Player().LoadLastPlaylist = false;
  {
    zova::TZovaPlayerCmd player(config, prompter);
    player.Start();
    QTimer::singleShot(kIdleSeconds * 1000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
  }
  config.SetAutoSave(false);
  zova::TZoConfig::FreeConfig();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && !std::strcmp(argv[1], "--child-idle")) {
    if (argc == 3) kIdleSeconds = std::atoi(argv[2]);
    return ChildIdle(argc, argv);
  }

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
  std::fprintf(stderr, "making a 60 s MP3 (sox, lame)...\n");
  zova::fixtures::MakeMp3(g_mp3, {44100, 2, 60.0, 440.0, 0.5}, {128});

  benchmark::Initialize(&argc, argv);
  using TRun = void (*)(benchmark::State&);
  const std::pair<const char*, TRun> cases[] = {{"play_60s_mp3/zova_cli_play_nosound", ZovaPlay},
                                                {"play_60s_mp3/mpv_ao_null", MpvPlay},
                                                {"idle_20s/zova_player_started", ZovaIdle},
                                                {"idle_20s/mpv_idle", MpvIdle}};
  for (const auto& [name, run] : cases)
    benchmark::RegisterBenchmark(name, run)->Iterations(1)->UseManualTime()->Unit(
        benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_folder);
  return 0;
}
