#include "common/Mutex.h"

#include <cstdio>

#include "common/Error.h"
#include "common/SyncHandles.h"

namespace zova {

TMutex::TMutex(std::string name) : name_(std::move(name)), handle_(NextSyncHandle()) {}

bool TMutex::AcquireLocked() {
  const auto self = std::this_thread::get_id();
  if (depth_ == 0) {
    owner_ = self;
    depth_ = 1;
    return true;
  }
  if (owner_ == self) {
    ++depth_;
    return true;
  }
  return false;
}

TWaitResult TMutex::Wait() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [this] { return AcquireLocked(); });
  return wrSignaled;
}

TWaitResult TMutex::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return released_.wait_for(lock, timeout, [this] { return AcquireLocked(); }) ? wrSignaled
                                                                               : wrTimeout;
}

TWaitResult TMutex::TryWait() {
  std::lock_guard lock(mutex_);
  return AcquireLocked() ? wrSignaled : wrBusy;
}

void TMutex::Release() {
  {
    std::lock_guard lock(mutex_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) {
      char text[128];
      std::snprintf(text, sizeof text,
                    "W32SyncObjs : Erreur lors de la libération du mutex (handle = %8Xh) !",
                    handle_);
      throw EZovaError(text);
    }
    if (--depth_ > 0) return;
    owner_ = std::thread::id();
  }
  released_.notify_one();
}

bool TMutex::OwnedByCaller() const {
  std::lock_guard lock(mutex_);
  return depth_ > 0 && owner_ == std::this_thread::get_id();
}

}  // namespace zova
