#pragma once

#include <sys/types.h>

#include <atomic>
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
// The worker only sleeps for the interval and hands the tick over; the next
// sleep starts once the tick has run, and EllapsedTime grows by the interval
// after each tick. Ticks therefore never overlap, are delayed while the
// user-interface thread is busy, and a nested event loop inside a tick (a
// message box) runs no further tick.
//
// A tick costs one wake-up of each thread: the worker sleeps on a kernel
// timer that the user-interface thread arms for one interval when a tick has
// run, and hands the tick over by an event descriptor that the event loop
// watches. Nothing else passes between the two threads.
//
// A handler that finds nothing to do may let the timer doze (Doze): no tick
// comes until Wake, which any thread may call when work arrives; the next
// tick then comes one interval later, as after a resume.
//
// Every operation except Wake belongs to the creating thread. Destruction
// disables the timer, ends the worker and joins it; it may happen inside a
// tick.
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

  // Dozing. WakeSerial counts the calls of Wake. Inside a tick, Doze(serial)
  // asks that no further tick come until Wake, unless Wake was called since
  // WakeSerial returned `serial` (work that arrived meanwhile is never
  // slept on). Outside a tick it does nothing. While the timer dozes no
  // interval is waited, so EllapsedTime stays where it is.
  uint64_t WakeSerial() const { return wakeSerial_.load(); }
  void Doze(uint64_t serial);
  // Any thread: ends a doze (the next tick comes one interval later). Costs
  // one atomic increment when the timer is not dozing.
  void Wake();
  bool Dozing() const { return dozing_.load(); }

 private:
  bool Running() const { return enabled_ && interval_ != 0; }
  void UpdateWorker();
  void StartWorker();
  void WorkerLoop();
  void ApplyPriority();  // with mutex_ held
  void Arm();            // with mutex_ held: the worker sleeps runInterval_ from now
  void Disarm();         // with mutex_ held
  void OnWake();
  void AfterTick();

  // The creating thread's own.
  bool enabled_ = true;
  uint16_t interval_ = 1000;
  TPriority priority_ = tpNormal;
  TTimerEvent onTimer_;
  uint64_t ticks_ = 0;
  bool inTick_ = false;
  bool* destroyed_ = nullptr;  // set by the destructor for the tick that runs it
  bool dozeAsked_ = false;
  uint64_t dozeSerial_ = 0;
  std::atomic<int64_t> elapsed_{0};

  // Shared with the worker and with Wake callers.
  std::mutex mutex_;                      // guards the arming of the kernel timer and what follows
  bool running_ = false;                  // under mutex_: ticks may come
  uint16_t runInterval_ = 0;              // under mutex_: the interval of the next sleep
  uint16_t armedInterval_ = 0;            // under mutex_: the interval of the sleep in progress
  int workerPriority_ = 0;                // under mutex_: nice offset wanted for the worker
  int appliedPriority_ = 0;               // under mutex_
  int baseNice_ = 0;                      // under mutex_: the worker's nice value at its start
  pid_t workerTid_ = 0;                   // under mutex_: 0 until the worker runs
  std::atomic<bool> tickPending_{false};  // a tick was handed over and has not run yet
  std::atomic<bool> terminate_{false};
  std::atomic<bool> dozing_{false};
  std::atomic<uint64_t> wakeSerial_{0};

  int timerFd_ = -1;  // the worker's sleep: a one-shot kernel timer
  int wakeFd_ = -1;   // eventfd the worker writes to hand a tick over
  std::unique_ptr<QSocketNotifier> notifier_;
  std::thread worker_;
};

}  // namespace zova
