#include "render/ThreadedTimer.h"

#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <chrono>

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

}  // namespace

TThreadedTimer::TThreadedTimer() : alive_(std::make_shared<bool>(true)) {}

TThreadedTimer::~TThreadedTimer() {
  *alive_ = false;
  enabled_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    terminate_ = true;
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
  notifier_.reset();
  if (wakeFd_ >= 0) ::close(wakeFd_);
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
  return worker_.joinable() ? elapsed_.load() : 0;
}

void TThreadedTimer::UpdateWorker() {
  const bool run = enabled_ && interval_ != 0;
  if (run && !worker_.joinable()) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) throw EZovaError("TThreadedTimer : échec de création du thread");
    notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { OnWake(); });
    // The worker is bound to this timer before it runs.
    workerInterval_ = interval_;
    workerPriority_ = NiceOffset(priority_);
    worker_ = std::thread([this] { WorkerLoop(); });
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = run;
    workerInterval_ = interval_;
    workerPriority_ = NiceOffset(priority_);
    ++generation_;
  }
  cv_.notify_all();
}

void TThreadedTimer::ApplyPriority() {
  // Called by the worker with the lock held.
  if (workerPriority_ == appliedPriority_) return;
  const pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
  // Without the right to raise it the worker stays where it is; no retry.
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), baseNice_ + workerPriority_);
  appliedPriority_ = workerPriority_;
}

void TThreadedTimer::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  errno = 0;
  baseNice_ = ::getpriority(PRIO_PROCESS, 0);
  if (errno != 0) baseNice_ = 0;
  for (;;) {
    cv_.wait(lock, [this] { return terminate_ || running_; });
    if (terminate_) break;
    ApplyPriority();
    const uint16_t interval = workerInterval_;
    const uint64_t generation = generation_;
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(interval);
    // A suspension or a new setting during the sleep starts it again.
    if (cv_.wait_until(lock, due, [&] { return terminate_ || generation_ != generation; }))
      continue;
    tickPending_ = true;
    lock.unlock();
    const uint64_t one = 1;
    ssize_t written;
    do {
      written = ::write(wakeFd_, &one, sizeof one);
    } while (written < 0 && errno == EINTR);
    lock.lock();
    cv_.wait(lock, [this] { return terminate_ || !tickPending_; });
    if (terminate_) break;
    elapsed_ += interval;
  }
}

void TThreadedTimer::OnWake() {
  uint64_t count;
  while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
  if (inTick_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tickPending_) return;
  }
  std::shared_ptr<bool> alive = alive_;
  if (enabled_ && onTimer_) {
    inTick_ = true;
    ++ticks_;
    TTimerEvent handler = onTimer_;  // the handler may replace itself
    handler(*this);
    if (!*alive) return;  // the timer was destroyed inside its tick
    inTick_ = false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tickPending_ = false;
  }
  cv_.notify_all();
}

}  // namespace zova
