// The output libraries' cost, side by side with their peers, in one run:
//  - CPU time (user + system) and peak resident memory to play a 60 s MP3 in
//    real time to the "No sound" device, against `mpg123 -o dummy` decoding
//    the same file and `mpv --no-video --ao=null` playing it;
//  - the same play with the position and the level asked every 10 ms, as the
//    engine does for a monitored channel (with the longest call, the largest
//    gap between the position and the time played, and the polls that found
//    no level);
//  - CPU used per minute by an instance initialised but playing nothing;
//  - CPU to play 60 s of FLAC, Ogg Opus, MP4 audio (AAC, ALAC) and WMA (made
//    by ffmpeg from the same tone) in real time to "No sound", against
//    `ffmpeg -f null` decoding the same file (median of three).
// Every case runs in a child process measured with wait4(); ours is
// zova-audiolib-bench-child, a lean program that binds a private copy of
// libzova-bass.so as the engine does.
//
//   build/bin/zova-bench-audiolib [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/Mp3Fixture.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

std::string g_child;
std::filesystem::path g_folder;
std::string g_mp3;
double g_zovaCpu = 0, g_polledCpu = 0, g_mpg123Cpu = 0;  // for the summary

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
  for (auto _ : state) {
    TUsage usage = RunChild({g_child, "play", g_mp3});
    Report(state, usage);
    g_zovaCpu = usage.cpu;
  }
}

void ZovaPlayPolled(benchmark::State& state) {
  for (auto _ : state) {
    TUsage usage = RunChild({g_child, "polled", g_mp3});
    Report(state, usage);
    double longest = 0, gap = 0;
    int polls = 0, silent = 0;
    std::sscanf(usage.out.c_str(), "%lf %lf %d %d", &longest, &gap, &polls, &silent);
    g_polledCpu = usage.cpu;
    state.counters["polls"] = polls;
    state.counters["longest_call_ms"] = longest;
    state.counters["position_gap_ms"] = gap;
    state.counters["silent_polls"] = silent;
  }
}

// Its 0.2 s of decoding varies from run to run on a shared machine: the
// median of five.
void Mpg123Decode(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<TUsage> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(RunChild({"mpg123", "-q", "-o", "dummy", g_mp3}));
    std::sort(runs.begin(), runs.end(),
              [](const TUsage& a, const TUsage& b) { return a.cpu < b.cpu; });
    Report(state, runs[2]);
    g_mpg123Cpu = runs[2].cpu;
  }
}

void MpvPlay(benchmark::State& state) {
  for (auto _ : state)
    Report(state,
           RunChild({"mpv", "--no-video", "--ao=null", "--really-quiet", "--no-config", g_mp3}));
}

// The formats decoded through FFmpeg: file name, CPU of ours and of ffmpeg.
struct TFormatRun {
  std::string name, file;
  double zovaCpu = 0, ffmpegCpu = 0;
};
std::vector<TFormatRun> g_formats;

void ZovaPlayFormat(benchmark::State& state, TFormatRun* run) {
  for (auto _ : state) {
    TUsage usage = RunChild({g_child, "play", run->file});
    Report(state, usage);
    run->zovaCpu = usage.cpu;
  }
}

void FfmpegDecodeFormat(benchmark::State& state, TFormatRun* run) {
  for (auto _ : state) {
    std::vector<TUsage> runs;
    for (int i = 0; i < 3; ++i)
      runs.push_back(RunChild({"ffmpeg", "-nostdin", "-v", "error", "-threads", "1", "-i",
                               run->file, "-f", "null", "-"}));
    std::sort(runs.begin(), runs.end(),
              [](const TUsage& a, const TUsage& b) { return a.cpu < b.cpu; });
    Report(state, runs[1]);
    run->ffmpegCpu = runs[1].cpu;
  }
}

void ZovaIdle(benchmark::State& state) {
  const int seconds = 20;
  for (auto _ : state) {
    TUsage usage = RunChild({g_child, "idle", std::to_string(seconds)});
    Report(state, usage);
    // The child measures itself between BASS_Init and BASS_Free: the cost of
    // an instance that waits, without the process start.
    double idle = std::atof(usage.out.c_str());
    state.counters["idle_cpu_s_per_min"] = idle * 60 / seconds;
    state.counters["idle_core_percent"] = idle / seconds * 100;
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_child =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zova-audiolib-bench-child")
          .string();
  char pattern[] = "/tmp/zova-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  g_folder = pattern;
  g_mp3 = (g_folder / "minute.mp3").string();
  std::fprintf(stderr, "making a 60 s MP3 (sox, lame)...\n");
  zova::fixtures::MakeMp3(g_mp3, {44100, 2, 60.0, 440.0, 0.5}, {128});

  const std::vector<std::pair<std::string, std::vector<std::string>>> formats = {
      {"flac", {"-c:a", "flac"}},
      {"opus", {"-c:a", "libopus", "-b:a", "128k"}},
      {"m4a", {"-c:a", "aac", "-b:a", "160k"}},
      {"alac.m4a", {"-c:a", "alac"}},
      {"wma", {"-c:a", "wmav2", "-b:a", "160k"}}};
  g_formats.reserve(formats.size());
  for (const auto& [name, codec] : formats) {
    TFormatRun run{name, (g_folder / ("minute." + name)).string()};
    std::vector<std::string> command = {"ffmpeg", "-nostdin", "-v", "error", "-i", g_mp3};
    command.insert(command.end(), codec.begin(), codec.end());
    command.push_back(run.file);
    if (RunChild(command).status == 0) g_formats.push_back(run);
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("play_60s_mp3/zova_bass_nosound", ZovaPlay)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("play_60s_mp3/zova_bass_nosound_polled_10ms", ZovaPlayPolled)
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
  for (TFormatRun& run : g_formats) {
    benchmark::RegisterBenchmark(("play_60s_" + run.name + "/zova_bass_nosound").c_str(),
                                 ZovaPlayFormat, &run)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark(("play_60s_" + run.name + "/ffmpeg_null_decode").c_str(),
                                 FfmpegDecodeFormat, &run)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The polled run adds the caller's own wake-ups every 10 ms: it shows the
  // cost of the calls, not a figure to set against mpg123.
  if (g_mpg123Cpu > 0 && g_zovaCpu > 0)
    std::printf(
        "CPU to play 60 s of MP3 on \"No sound\": zova %.3f s, mpg123 %.3f s: %.2fx "
        "(goal 1.3x); polled every 10 ms: %.3f s\n",
        g_zovaCpu, g_mpg123Cpu, g_zovaCpu / g_mpg123Cpu, g_polledCpu);
  for (const TFormatRun& run : g_formats)
    if (run.zovaCpu > 0 && run.ffmpegCpu > 0)
      std::printf(
          "CPU to play 60 s of %s on \"No sound\": zova %.3f s, ffmpeg -f null %.3f s: %.2fx\n",
          run.name.c_str(), run.zovaCpu, run.ffmpegCpu, run.zovaCpu / run.ffmpegCpu);
  std::filesystem::remove_all(g_folder);
  return 0;
}
