// The measured side of zova-bench-audiolib: a lean program (no benchmark
// library, nothing but the C++ runtime) that binds a private copy of
// libzova-bass.so as the engine's binding does, so that its CPU time and
// memory are those of a headless user of the library, as comparable as can be
// with `mpg123 -o dummy` and `mpv --ao=null`.
//
//   zova-audiolib-bench-child play FILE
//       plays FILE to its end on "No sound";
//   zova-audiolib-bench-child polled FILE
//       the same, asking the position and the level every 10 ms as the
//       engine does for a monitored channel; prints the longest call and the
//       largest gap between the position and the time played;
//   zova-audiolib-bench-child idle SECONDS
//       an instance initialised that plays nothing; prints the CPU seconds it
//       used between BASS_Init and BASS_Free.

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "audiolib/ZovaBass.h"

namespace {

using TClock = std::chrono::steady_clock;

template <typename T>
T Sym(void* library, const char* name) {
  return reinterpret_cast<T>(dlsym(library, name));
}

struct TBass {
  decltype(&BASS_Init) init = nullptr;
  decltype(&BASS_Free) free = nullptr;
  decltype(&BASS_StreamCreateFile) create = nullptr;
  decltype(&BASS_ChannelSetSync) setSync = nullptr;
  decltype(&BASS_ChannelPlay) play = nullptr;
  decltype(&BASS_ChannelGetPosition) position = nullptr;
  decltype(&BASS_ChannelGetLevel) level = nullptr;
};

// A private copy in the temporary folder, loaded and unlinked at once.
bool Load(TBass& bass) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return false;
  std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("AE_bench_" + std::to_string(getpid()) + ".so");
  std::filesystem::copy_file(self.parent_path() / "libzova-bass.so", copy,
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::filesystem::remove(copy, ec);
  if (!library) return false;
  bass.init = Sym<decltype(bass.init)>(library, "BASS_Init");
  bass.free = Sym<decltype(bass.free)>(library, "BASS_Free");
  bass.create = Sym<decltype(bass.create)>(library, "BASS_StreamCreateFile");
  bass.setSync = Sym<decltype(bass.setSync)>(library, "BASS_ChannelSetSync");
  bass.play = Sym<decltype(bass.play)>(library, "BASS_ChannelPlay");
  bass.position = Sym<decltype(bass.position)>(library, "BASS_ChannelGetPosition");
  bass.level = Sym<decltype(bass.level)>(library, "BASS_ChannelGetLevel");
  return bass.init && bass.free && bass.create && bass.setSync && bass.play && bass.position &&
         bass.level;
}

std::mutex g_mutex;
std::condition_variable g_ended;
bool g_done = false;

void OnEnd(HSYNC, uint32_t, uint32_t, void*) {
  std::lock_guard lock(g_mutex);
  g_done = true;
  g_ended.notify_all();
}

int Play(const char* file, bool polled) {
  TBass bass;
  if (!Load(bass)) return 2;
  if (!bass.init(0, 44100, BASS_DEVICE_LATENCY, nullptr, nullptr)) return 3;
  HSTREAM stream = bass.create(0, file, 0, 0, 0);
  if (!stream) return 4;
  bass.setSync(stream, BASS_SYNC_END, 0, &OnEnd, nullptr);
  const auto start = TClock::now();
  bass.play(stream, 1);
  double longestCall = 0, largestGap = 0;
  int silentPolls = 0, polls = 0;
  std::unique_lock lock(g_mutex);
  for (int tick = 1; !g_done; ++tick) {
    const auto deadline = start + std::chrono::seconds(90);
    if (!polled) {
      if (!g_ended.wait_until(lock, deadline, [] { return g_done; })) return 5;
      break;
    }
    if (g_ended.wait_until(lock, start + std::chrono::milliseconds(10 * tick),
                           [] { return g_done; }))
      break;
    if (TClock::now() > deadline) return 5;
    lock.unlock();
    const auto before = TClock::now();
    const uint64_t bytes = bass.position(stream, BASS_POS_BYTE);
    const uint32_t level = bass.level(stream);
    const auto after = TClock::now();
    lock.lock();
    if (g_done) break;  // the end came during the calls
    ++polls;
    longestCall =
        std::max(longestCall, std::chrono::duration<double, std::milli>(after - before).count());
    // The position is taken between `before` and `after`.
    const double heard = static_cast<double>(bytes) / (44100 * 4) * 1000;
    const double from = std::chrono::duration<double, std::milli>(before - start).count();
    const double to = std::chrono::duration<double, std::milli>(after - start).count();
    largestGap = std::max(largestGap, std::max(from - heard, heard - to));
    if (level == 0) ++silentPolls;
  }
  lock.unlock();
  bass.free();
  if (polled) std::printf("%.3f %.3f %d %d\n", longestCall, largestGap, polls, silentPolls);
  return 0;
}

double CpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec +
         ru.ru_stime.tv_usec / 1e6;
}

int Idle(int seconds) {
  TBass bass;
  if (!Load(bass)) return 2;
  if (!bass.init(0, 44100, BASS_DEVICE_LATENCY, nullptr, nullptr)) return 3;
  double before = CpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::printf("%.6f\n", CpuSeconds() - before);
  std::fflush(stdout);
  bass.free();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && !std::strcmp(argv[1], "play")) return Play(argv[2], false);
  if (argc == 3 && !std::strcmp(argv[1], "polled")) return Play(argv[2], true);
  if (argc == 3 && !std::strcmp(argv[1], "idle")) return Idle(std::atoi(argv[2]));
  std::fprintf(stderr, "usage: %s play FILE | polled FILE | idle SECONDS\n", argv[0]);
  return 1;
}
