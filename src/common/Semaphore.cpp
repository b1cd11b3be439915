#include "common/Semaphore.h"

#include <cstdio>

#include "common/Error.h"
#include "common/SyncHandles.h"

namespace zova {

TSemaphore::TSemaphore(int initial, int maximum)
    : count_(initial), maximum_(maximum), handle_(NextSyncHandle()) {
  if (maximum <= 0 || initial < 0 || initial > maximum)
    throw EZovaError("W32SyncObjs : Erreur lors de la création du sémaphore !");
}

TWaitResult TSemaphore::Wait() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [this] { return count_ > 0; });
  --count_;
  return wrSignaled;
}

TWaitResult TSemaphore::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!available_.wait_for(lock, timeout, [this] { return count_ > 0; })) return wrTimeout;
  --count_;
  return wrSignaled;
}

TWaitResult TSemaphore::TryWait() {
  std::lock_guard lock(mutex_);
  if (count_ <= 0) return wrBusy;
  --count_;
  return wrSignaled;
}

int TSemaphore::Release() {
  int previous;
  {
    std::lock_guard lock(mutex_);
    if (count_ >= maximum_) {
      char text[128];
      std::snprintf(text, sizeof text,
                    "W32SyncObjs : Erreur lors de la libération du sémaphore (handle = %8Xh) !",
                    handle_);
      throw EZovaError(text);
    }
    previous = count_++;
  }
  available_.notify_one();
  return previous + 1;
}

int TSemaphore::Count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace zova
