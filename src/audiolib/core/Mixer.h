#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "audiolib/core/CoreState.h"
#include "audiolib/core/ThreadAnnotations.h"

namespace zova::audiolib {

// The threads of an instance: the mixer, which mixes the playing streams in
// blocks into the sink and tells when each stream's end is heard, and the
// notification thread, which calls the end notifications outside the lock.
// Between blocks the lock goes to the callers (TAudioCore); a change that
// must be heard at once takes back what was mixed ahead (TakeBackAhead).
class TMixer {
 public:
  // `name` names the instance in messages.
  TMixer(TCoreState& state, const std::string& name) : state_(state), name_(name) {}
  TMixer(const TMixer&) = delete;
  TMixer& operator=(const TMixer&) = delete;

  // The calls that take `lock` or "with the lock held" are made under the
  // state's lock by TAudioCore (which the analysis cannot match to
  // state_.mutex, so each asserts it).

  // Starts both threads over the state's sink, rate and streams; with the lock
  // held.
  void Start();
  // Wakes and joins both threads once the state says quit, then drops the
  // notifications still waiting.
  void Join() ZOVA_EXCLUDES(state_.mutex);
  // Whether the calling thread is the mixer's or the notification thread.
  bool OnItsThreads() const;
  bool OnNotificationThread() const;
  // A stream started, moved or changed: mix again now. Also wakes both
  // threads to see quit.
  void Wake();

  // Drops the waiting end notifications of `stream`; with the lock held.
  void ForgetNotices(uint32_t stream);
  // Waits on `lock` until no notification of `stream` runs, unless the caller
  // is that notification.
  void AwaitNotification(uint32_t stream, TAnnotatedLock& lock);
  // On a sink that discards: forgets what was mixed ahead of the clock, for
  // `only` or for every stream (see Mixer.cpp); with the lock held.
  void TakeBackAhead(TMixStream* only = nullptr);

 private:
  struct TNotice {
    uint32_t stream;
  };

  void MixerLoop() ZOVA_EXCLUDES(state_.mutex);
  void NotifierLoop() ZOVA_EXCLUDES(state_.mutex);
  void FireDueEnds(int64_t played) ZOVA_REQUIRES(state_.mutex);
  bool AnyMixing() const ZOVA_REQUIRES(state_.mutex);
  int64_t EarliestMark() const ZOVA_REQUIRES(state_.mutex);
  int MixBlock(int frames, int64_t deviceFrame) ZOVA_REQUIRES(state_.mutex);
  bool MayWorkAhead() const ZOVA_REQUIRES(state_.mutex);
  void FallBackToNull(const char* why) ZOVA_REQUIRES(state_.mutex);

  TCoreState& state_;
  const std::string& name_;

  // Started by Start and joined by Join; their ids are read by callers only
  // between the two, under the lock.
  std::thread mixer_;
  std::thread notifier_;
  std::condition_variable mixerWake_;
  std::condition_variable notifierWake_;
  std::condition_variable callbackDone_;

  std::deque<TNotice> notices_ ZOVA_GUARDED_BY(state_.mutex);
  uint32_t callbackStream_ ZOVA_GUARDED_BY(state_.mutex) = 0;  // whose notification runs now
  float masterApplied_ ZOVA_GUARDED_BY(state_.mutex) = 1.0f;   // master volume of the last block
  // Work ahead of the clock (sinks that discard): frames still to mix in the
  // current run, and the length of the next run. Reset by take-backs.
  int64_t aheadLeft_ ZOVA_GUARDED_BY(state_.mutex) = 0;
  int64_t nextRun_ ZOVA_GUARDED_BY(state_.mutex) = 0;

  // The mixer thread's own buffers.
  std::vector<float> mixBuffer_;
  std::vector<int16_t> outBuffer_;
};

}  // namespace zova::audiolib
