#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fixtures/ModuleSpec.h"
#include "fixtures/Tone.h"

namespace zova::test {

using TClock = std::chrono::steady_clock;

// The generated fixtures every playback test uses, made once per process.
struct TFixtureSet {
  std::filesystem::path folder;
  fixtures::TTone stereo;  // 44.1 kHz stereo
  fixtures::TTone mono;    // 22.05 kHz mono
  fixtures::TModuleSpec module;
  std::filesystem::path wav44, wav22, mp344, mp322, ogg44, ogg22, mod, xm, it;
  std::filesystem::path wavLong;  // 2 s, 44.1 kHz stereo
  std::filesystem::path mod3;     // three orders

  static const TFixtureSet& Get();
};

// Counts end notifications and remembers when the first came.
class TEndWatch {
 public:
  void Hit();
  // Waits for the first notification; false after `timeout`.
  bool Wait(std::chrono::milliseconds timeout);
  int Count();
  TClock::time_point When();

 private:
  std::mutex mutex_;
  std::condition_variable hit_;
  int count_ = 0;
  TClock::time_point when_{};
};

// Runs each case on a thread of its own and waits for all.
void RunParallel(const std::vector<std::function<void()>>& cases);

// Milliseconds between two moments.
double Ms(TClock::time_point from, TClock::time_point to);

// RMS (full scale 1) of a module rendered directly by libopenmpt at 44.1 kHz,
// the reference for the level the libraries must give.
double ModuleReferenceRms(const std::filesystem::path& file, int channel);

}  // namespace zova::test
