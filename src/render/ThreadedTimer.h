#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace zova {

// A timer whose ticks come from a worker thread and run on the thread that
// created it (the user-interface thread, which must run a Qt event loop).
//
// The worker only sleeps for the interval, hands the tick over and waits
// until it has run, then adds the interval to EllapsedTime. Ticks therefore
// never overlap, are delayed while the user-interface thread is busy, and a
// nested event loop inside a tick (a message box) runs no further tick. The
// hand-over is a wake-up on an event descriptor watched by the event loop;
// the tick's state is exchanged under the timer's own lock.
//
// Every operation except the worker's own belongs to the creating thread.
// Destruction disables the timer, ends the worker and joins it; it may happen
// inside a tick.
class TThreadedTimer {
 public:
  enum TPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
  using TTimerEvent = std::function<void(TThreadedTimer&)>;

  TThreadedTimer();
  ~TThreadedTimer();
  TThreadedTimer(const TThreadedTimer&) = delete;
  TThreadedTimer& operator=(const TThreadedTimer&) = delete;

  // Setting Enabled, Interval or Priority to a new value stores it and
  // updates the worker: it runs while the timer is enabled with an interval
  // other than 0 and is suspended otherwise. A worker suspended in the
  // middle of its sleep sleeps a whole interval again when resumed.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Milliseconds, 1000 at creation.
  uint16_t Interval() const { return interval_; }
  void SetInterval(uint16_t interval);
  // The worker's scheduling priority (normal at creation). Raising it above
  // normal needs the right to do so; without it the worker stays at normal.
  TPriority Priority() const { return priority_; }
  void SetPriority(TPriority priority);

  void SetOnTimer(TTimerEvent handler) { onTimer_ = std::move(handler); }

  // The total of the intervals waited so far, in milliseconds: it grows by
  // the interval after every tick, whatever the wall clock did. 0 without a
  // worker.
  int64_t EllapsedTime() const;
  // Ticks run so far (for diagnostics and tests).
  uint64_t TickCount() const { return ticks_; }

 private:
  void UpdateWorker();
  void WorkerLoop();
  void ApplyPriority();
  void OnWake();

  bool enabled_ = true;
  uint16_t interval_ = 1000;
  TPriority priority_ = tpNormal;
  TTimerEvent onTimer_;
  uint64_t ticks_ = 0;
  bool inTick_ = false;
  std::shared_ptr<bool> alive_;  // cleared by the destructor; seen by a running tick

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable cv_;
  bool running_ = false;      // the worker may sleep and tick
  bool terminate_ = false;    // the worker ends
  bool tickPending_ = false;  // a tick was handed over and has not run yet
  uint16_t workerInterval_ = 0;
  uint64_t generation_ = 0;  // counts setting changes; a change restarts the sleep
  int workerPriority_ = 0;   // nice offset wanted for the worker
  // The worker's own.
  int baseNice_ = 0;
  int appliedPriority_ = 0;
  std::atomic<int64_t> elapsed_{0};

  int wakeFd_ = -1;  // eventfd the worker writes to hand a tick over
  std::unique_ptr<QSocketNotifier> notifier_;
  std::thread worker_;
};

}  // namespace zova
