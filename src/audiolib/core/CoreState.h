#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "audiolib/core/MixStream.h"
#include "audiolib/core/ThreadAnnotations.h"
#include "audiolib/sinks/Sink.h"

namespace zova::audiolib {

// What an instance's calls (TAudioCore, on the callers' threads) and its mixer
// (TMixer, on the mixer and notification threads) share: one lock and what
// it guards. The streams themselves are guarded by it too (TMixStream), except
// a stream's background open.
struct TCoreState {
  mutable TAnnotatedMutex mutex;

  // The device's sink. The mixer thread waits on it and writes to it without
  // the lock (a sink serialises its own calls); replacing it takes the lock.
  std::unique_ptr<TSink> sink ZOVA_GUARDED_BY(mutex);
  std::map<uint32_t, std::unique_ptr<TMixStream>> streams ZOVA_GUARDED_BY(mutex);
  int rate ZOVA_GUARDED_BY(mutex) = 0;    // mixing rate
  int period ZOVA_GUARDED_BY(mutex) = 0;  // frames of a mixer block
  float master ZOVA_GUARDED_BY(mutex) = 1.0f;
  bool quit ZOVA_GUARDED_BY(mutex) = false;  // the mixer's threads are to end

  TMixStream* Find(uint32_t id) const ZOVA_REQUIRES(mutex) {
    auto it = streams.find(id);
    return it == streams.end() ? nullptr : it->second.get();
  }
};

}  // namespace zova::audiolib
