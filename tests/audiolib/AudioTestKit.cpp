/*
 * Builds the shared audio fixtures once per process and supplies the helpers the playback tests
 * share: an end-notification counter, a parallel runner, a millisecond difference and a reference
 * level computed by libopenmpt. TFixtureSet::Get writes the tone files on worker threads, then the
 * module files on its own thread, into a temporary folder kept until exit, and only then publishes
 * the set. TEndWatch guards its count and first-hit time with one mutex, so library callback
 * threads can call Hit while the test thread waits, counts or reads the time. ModuleReferenceRms
 * renders a module to interleaved 16-bit stereo and reduces one side to its root mean square.
 */
#include "AudioTestKit.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <mutex>
#include <thread>

#include "TestSupport.h"
#include "fixtures/ItFixture.h"
#include "fixtures/ModFixture.h"
#include "fixtures/Mp3Fixture.h"
#include "fixtures/OggFixture.h"
#include "fixtures/WavFixture.h"
#include "fixtures/XmFixture.h"

namespace zova::test {

const TFixtureSet& TFixtureSet::Get() {
  // Assigned only as the last step inside call_once, so every caller that gets past call_once sees
  // a fully written set.
  static TFixtureSet* set = nullptr;
  static std::once_flag once;
  // Tests running in parallel threads may call Get together; call_once makes the later callers
  // block until the first has finished generating.
  std::call_once(once, [] {
    static TempDir dir;  // lives until the process ends
    static TFixtureSet s;
    s.folder = dir.path();
    // The long WAV made below uses these stereo values too, except for 2.0 instead of 1.5 in the
    // third field.
    s.stereo = {44100, 2, 1.5, 440.0, 0.5};
    s.mono = {22050, 1, 1.5, 330.0, 0.5};
    s.wav44 = dir / "stereo.wav";
    s.wav22 = dir / "mono.wav";
    s.mp344 = dir / "stereo.mp3";
    s.mp322 = dir / "mono.mp3";
    s.ogg44 = dir / "stereo.ogg";
    s.ogg22 = dir / "mono.ogg";
    s.mod = dir / "song.mod";
    s.xm = dir / "song.xm";
    s.it = dir / "song.it";
    s.wavLong = dir / "long.wav";
    s.mod3 = dir / "three.mod";
    // Tone files are written concurrently, one thread each, and all are joined before the module
    // files are made on this thread.
    std::vector<std::thread> makers;
    // The lambdas capture nothing because s is a static local, which a lambda can name without
    // capturing it.
    makers.emplace_back([] { fixtures::MakeWav(s.wav44.string(), s.stereo); });
    makers.emplace_back([] { fixtures::MakeWav(s.wav22.string(), s.mono); });
    makers.emplace_back([] { fixtures::MakeMp3(s.mp344.string(), s.stereo); });
    makers.emplace_back([] { fixtures::MakeMp3(s.mp322.string(), s.mono, {64}); });
    makers.emplace_back([] { fixtures::MakeOgg(s.ogg44.string(), s.stereo); });
    makers.emplace_back([] { fixtures::MakeOgg(s.ogg22.string(), s.mono); });
    makers.emplace_back([] { fixtures::MakeWav(s.wavLong.string(), {44100, 2, 2.0, 440.0, 0.5}); });
    for (auto& m : makers) m.join();
    fixtures::MakeMod(s.mod.string(), s.module);
    fixtures::MakeXm(s.xm.string(), s.module);
    fixtures::MakeIt(s.it.string(), s.module);
    // A copy of the shared module spec, so that setting three orders here leaves s.module's own
    // order count unchanged.
    fixtures::TModuleSpec three = s.module;
    three.orders = 3;
    fixtures::MakeMod(s.mod3.string(), three);
    set = &s;
  });
  return *set;
}

void TEndWatch::Hit() {
  {
    std::lock_guard lock(mutex_);
    // Only the first hit records a time; later hits only count, so When reports the first end and
    // Count exposes duplicates.
    if (count_++ == 0) when_ = TClock::now();
  }
  // Notifying after the lock is released lets a woken waiter take mutex_ without blocking on it
  // again.
  hit_.notify_all();
}

bool TEndWatch::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate form returns true at once if a hit came before Wait was called, and it survives
  // spurious wakeups; it returns false only when count_ is still 0 as the timeout runs out.
  return hit_.wait_for(lock, timeout, [this] { return count_ > 0; });
}

int TEndWatch::Count() {
  std::lock_guard lock(mutex_);
  return count_;
}

// Holds a default-constructed time_point until the first Hit.
TClock::time_point TEndWatch::When() {
  std::lock_guard lock(mutex_);
  return when_;
}

// Every case is started before any is joined, so the cases overlap. An exception that escapes a
// case ends the process through std::terminate.
void RunParallel(const std::vector<std::function<void()>>& cases) {
  std::vector<std::thread> threads;
  for (auto& c : cases) threads.emplace_back(c);
  for (auto& t : threads) t.join();
}

// Fractional milliseconds; the result is negative when `to` precedes `from`. E.g. two points 1.5 s
// apart give 1500.0.
double Ms(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double ModuleReferenceRms(const std::filesystem::path& file, int channel) {
  const std::string data = ReadFile(file);
  // play.at_end set to stop makes reading return 0 at the song's end instead of looping, which
  // ends the loop below; the pair of nulls terminates the list.
  const openmpt_module_initial_ctl ctls[] = {{"play.at_end", "stop"}, {nullptr, nullptr}};
  openmpt_module* mod =
      openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, ctls);
  // -1 marks a file libopenmpt cannot load, a value no real RMS can take.
  if (!mod) return -1;
  // 4096 interleaved stereo frames: left at 2*i and right at 2*i+1, so channel 0 or 1 picks a
  // side.
  std::vector<int16_t> pcm(4096 * 2);
  double sum = 0;
  size_t frames = 0;
  while (size_t n = openmpt_module_read_interleaved_stereo(mod, 44100, 4096, pcm.data())) {
    for (size_t i = 0; i < n; ++i) {
      // Dividing by 32768 puts full scale at 1.0, the same scale TWavCapture::Rms uses.
      double v = pcm[2 * i + channel] / 32768.0;
      sum += v * v;
    }
    frames += n;
  }
  openmpt_module_destroy(mod);
  // An empty render gives 0 instead of dividing by zero. E.g. a steady sine with a peak of 0.5
  // gives about 0.354.
  return frames ? std::sqrt(sum / frames) : 0;
}

}  // namespace zova::test
