// The output libraries' cost, side by side with their peers, in one run:
//  - CPU time (user + system) and peak resident memory to play a 60 s MP3 in
//    real time to the "No sound" device, against `mpg123 -o dummy` decoding
//    the same file and `mpv --no-video --ao=null` playing it;
//  - CPU used per minute by an instance initialised but playing nothing.
// Every case runs in a child process measured with wait4().
//
//   build/bin/zova-bench-audiolib [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audiolib/ZovaBass.h"
#include "fixtures/Mp3Fixture.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

std::string g_self;
std::filesystem::path g_folder;
std::string g_mp3;

struct TUsage {
  double cpu = 0;     // user + system seconds
  double wall = 0;    // seconds
  double maxRss = 0;  // MiB
  int status = -1;
  std::string out;  // what the child printed
};

TUsage RunChild(const std::vector<std::string>& argv) {
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  auto start = TClock::now();
  pid_t pid = 0;
  TUsage usage;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return usage;
  }
  char buffer[256];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) usage.out.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  usage.wall = std::chrono::duration<double>(TClock::now() - start).count();
  usage.cpu = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec +
              ru.ru_stime.tv_usec / 1e6;
  usage.maxRss = ru.ru_maxrss / 1024.0;
  usage.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return usage;
}

void Report(benchmark::State& state, const TUsage& usage) {
  if (usage.status != 0) state.SkipWithError("the child process failed");
  state.SetIterationTime(usage.wall);
  state.counters["cpu_s"] = usage.cpu;
  state.counters["wall_s"] = usage.wall;
  state.counters["maxrss_MiB"] = usage.maxRss;
}

void ZovaPlay(benchmark::State& state) {
  for (auto _ : state) Report(state, RunChild({g_self, "--child-play", g_mp3}));
}

void Mpg123Decode(benchmark::State& state) {
  for (auto _ : state) Report(state, RunChild({"mpg123", "-q", "-o", "dummy", g_mp3}));
}

void MpvPlay(benchmark::State& state) {
  for (auto _ : state)
    Report(state,
           RunChild({"mpv", "--no-video", "--ao=null", "--really-quiet", "--no-config", g_mp3}));
}

void ZovaIdle(benchmark::State& state) {
  const int seconds = 20;
  for (auto _ : state) {
    TUsage usage = RunChild({g_self, "--child-idle", std::to_string(seconds)});
    Report(state, usage);
    // The child measures itself between BASS_Init and BASS_Free: the cost of
    // an instance that waits, without the process start.
    double idle = std::atof(usage.out.c_str());
    state.counters["idle_cpu_s_per_min"] = idle * 60 / seconds;
    state.counters["idle_core_percent"] = idle / seconds * 100;
  }
}

// --- the child: a private copy of libzova-bass.so, as the binding loads it ---

template <typename T>
T Sym(void* library, const char* name) {
  return reinterpret_cast<T>(dlsym(library, name));
}

void* LoadCopy() {
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("AE_bench_" + std::to_string(getpid()) + ".so");
  std::filesystem::copy_file(self.parent_path() / "libzova-bass.so", copy,
                             std::filesystem::copy_options::overwrite_existing);
  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::filesystem::remove(copy);
  return library;
}

int ChildPlay(const char* file) {
  void* lib = LoadCopy();
  if (!lib) return 2;
  auto init = Sym<decltype(&BASS_Init)>(lib, "BASS_Init");
  auto create = Sym<decltype(&BASS_StreamCreateFile)>(lib, "BASS_StreamCreateFile");
  auto setSync = Sym<decltype(&BASS_ChannelSetSync)>(lib, "BASS_ChannelSetSync");
  auto play = Sym<decltype(&BASS_ChannelPlay)>(lib, "BASS_ChannelPlay");
  auto freeAll = Sym<decltype(&BASS_Free)>(lib, "BASS_Free");
  if (!init(0, 44100, BASS_DEVICE_LATENCY, nullptr, nullptr)) return 3;
  HSTREAM stream = create(0, file, 0, 0, 0);
  if (!stream) return 4;
  static std::mutex mutex;
  static std::condition_variable ended;
  static bool done = false;
  setSync(
      stream, BASS_SYNC_END, 0,
      [](HSYNC, uint32_t, uint32_t, void*) {
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
      },
      nullptr);
  play(stream, 1);
  {
    std::unique_lock lock(mutex);
    if (!ended.wait_for(lock, std::chrono::seconds(90), [] { return done; })) return 5;
  }
  freeAll();
  return 0;
}

int ChildIdle(int seconds) {
  void* lib = LoadCopy();
  if (!lib) return 2;
  auto init = Sym<decltype(&BASS_Init)>(lib, "BASS_Init");
  auto freeAll = Sym<decltype(&BASS_Free)>(lib, "BASS_Free");
  if (!init(0, 44100, BASS_DEVICE_LATENCY, nullptr, nullptr)) return 3;
  auto cpu = [] {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec +
           ru.ru_stime.tv_usec / 1e6;
  };
  double before = cpu();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::printf("%.6f\n", cpu() - before);
  std::fflush(stdout);
  freeAll();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && !std::strcmp(argv[1], "--child-play")) return ChildPlay(argv[2]);
  if (argc == 3 && !std::strcmp(argv[1], "--child-idle")) return ChildIdle(std::atoi(argv[2]));

  g_self = std::filesystem::read_symlink("/proc/self/exe").string();
  char pattern[] = "/tmp/zova-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  g_folder = pattern;
  g_mp3 = (g_folder / "minute.mp3").string();
  std::fprintf(stderr, "making a 60 s MP3 (sox, lame)...\n");
  zova::fixtures::MakeMp3(g_mp3, {44100, 2, 60.0, 440.0, 0.5}, {128});

  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("play_60s_mp3/zova_bass_nosound", ZovaPlay)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("play_60s_mp3/mpg123_dummy_decode", Mpg123Decode)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("play_60s_mp3/mpv_ao_null", MpvPlay)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("idle_instance/zova_bass_nosound_20s", ZovaIdle)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_folder);
  return 0;
}
