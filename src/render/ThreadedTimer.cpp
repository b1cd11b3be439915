#include "render/ThreadedTimer.h"

#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "common/Error.h"

namespace zova {

namespace {

// Nice value offsets from the process's own, per priority.
int NiceOffset(TThreadedTimer::TPriority priority) {
  switch (priority) {
    case TThreadedTimer::tpIdle:
      return 19;
    case TThreadedTimer::tpLowest:
      return 10;
    case TThreadedTimer::tpLower:
      return 5;
    case TThreadedTimer::tpNormal:
      return 0;
    case TThreadedTimer::tpHigher:
      return -5;
    case TThreadedTimer::tpHighest:
      return -10;
    case TThreadedTimer::tpTimeCritical:
      return -20;
  }
  return 0;
}

// Sets a one-shot timer descriptor `ns` nanoseconds ahead (0 disarms it).
void SetTimerFd(int fd, int64_t ns) {
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
  when.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
  (void)::timerfd_settime(fd, 0, &when, nullptr);
}

}  // namespace

TThreadedTimer::TThreadedTimer() = default;

TThreadedTimer::~TThreadedTimer() {
  if (destroyed_ != nullptr) *destroyed_ = true;
  enabled_ = false;
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
      dozing_ = false;
      terminate_ = true;
      SetTimerFd(timerFd_, 1);  // the worker wakes at once and ends
    }
    worker_.join();
  }
  notifier_.reset();
  if (wakeFd_ >= 0) ::close(wakeFd_);
  if (timerFd_ >= 0) ::close(timerFd_);
}

void TThreadedTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateWorker();
}

void TThreadedTimer::SetInterval(uint16_t interval) {
  if (interval == interval_) return;
  interval_ = interval;
  UpdateWorker();
}

void TThreadedTimer::SetPriority(TPriority priority) {
  if (priority == priority_) return;
  priority_ = priority;
  UpdateWorker();
}

int64_t TThreadedTimer::EllapsedTime() const {
  return worker_.joinable() ? elapsed_.load(std::memory_order_relaxed) : 0;
}

void TThreadedTimer::StartWorker() {
  timerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (timerFd_ < 0 || wakeFd_ < 0) throw EZovaError("TThreadedTimer : échec de création du thread");
  notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { OnWake(); });
  // The worker is bound to this timer before it runs.
  worker_ = std::thread([this] { WorkerLoop(); });
}

void TThreadedTimer::UpdateWorker() {
  const bool run = Running();
  if (run && !worker_.joinable()) StartWorker();
  if (!worker_.joinable()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = run;
  runInterval_ = interval_;
  workerPriority_ = NiceOffset(priority_);
  ApplyPriority();
  dozing_ = false;
  if (!run) {
    Disarm();
  } else if (!inTick_ && !tickPending_) {
    // A new setting starts the sleep again; a tick in progress or handed
    // over arms the next sleep when it has run.
    Arm();
  }
}

void TThreadedTimer::ApplyPriority() {
  if (workerTid_ == 0 || workerPriority_ == appliedPriority_) return;
  // Without the right to raise it the worker stays where it is; no retry.
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(workerTid_), baseNice_ + workerPriority_);
  appliedPriority_ = workerPriority_;
}

void TThreadedTimer::Arm() {
  if (terminate_) return;
  armedInterval_ = runInterval_;
  SetTimerFd(timerFd_, int64_t{runInterval_} * 1000000);
}

void TThreadedTimer::Disarm() {
  if (!terminate_) SetTimerFd(timerFd_, 0);
}

void TThreadedTimer::WorkerLoop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    workerTid_ = static_cast<pid_t>(::syscall(SYS_gettid));
    errno = 0;
    baseNice_ = ::getpriority(PRIO_PROCESS, 0);
    if (errno != 0) baseNice_ = 0;
    ApplyPriority();
  }
  for (;;) {
    // Sleeps until the interval armed after the last tick is over.
    uint64_t expirations;
    const ssize_t got = ::read(timerFd_, &expirations, sizeof expirations);
    if (terminate_) break;
    if (got != static_cast<ssize_t>(sizeof expirations)) {
      if (got < 0 && errno != EINTR && errno != EAGAIN) break;
      continue;
    }
    tickPending_ = true;
    const uint64_t one = 1;
    ssize_t written;
    do {
      written = ::write(wakeFd_, &one, sizeof one);
    } while (written < 0 && errno == EINTR);
  }
}

void TThreadedTimer::OnWake() {
  uint64_t count;
  while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
  // No tick is handed over while one runs: the next sleep starts after it.
  if (inTick_) return;
  if (!tickPending_.exchange(false)) return;
  if (!Running()) return;  // suspended since the hand-over: no tick
  if (onTimer_) {
    bool destroyed = false;
    destroyed_ = &destroyed;
    inTick_ = true;
    dozeAsked_ = false;
    ++ticks_;
    TTimerEvent handler = onTimer_;  // the handler may replace itself
    handler(*this);
    if (destroyed) return;  // the timer was destroyed inside its tick
    destroyed_ = nullptr;
    inTick_ = false;
  }
  AfterTick();
}

void TThreadedTimer::AfterTick() {
  std::lock_guard<std::mutex> lock(mutex_);
  elapsed_.fetch_add(armedInterval_, std::memory_order_relaxed);
  if (!running_) return;  // suspended inside the tick
  if (dozeAsked_) {
    // Dozing first, then the serial: a Wake after the check finds the timer
    // dozing and arms it itself.
    dozing_ = true;
    if (wakeSerial_.load() == dozeSerial_) return;
    dozing_ = false;
  }
  Arm();
}

void TThreadedTimer::Doze(uint64_t serial) {
  if (!inTick_) return;
  dozeAsked_ = true;
  dozeSerial_ = serial;
}

void TThreadedTimer::Wake() {
  wakeSerial_.fetch_add(1);
  if (!dozing_.load()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!dozing_.load()) return;
  dozing_ = false;
  if (running_) Arm();
}

}  // namespace zova
