#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "common/WaitResult.h"

namespace zova {

// Recursive mutex with a name kept as a label. The owning thread may take it
// again; each Wait needs its Release. Releasing a mutex the caller does not
// own raises the release error instead of corrupting the lock.
class TMutex {
 public:
  explicit TMutex(std::string name);
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;

  TWaitResult Wait();
  TWaitResult WaitFor(std::chrono::milliseconds timeout);
  TWaitResult TryWait();
  void Release();

  const std::string& Name() const { return name_; }
  unsigned Handle() const { return handle_; }
  bool OwnedByCaller() const;

 private:
  bool AcquireLocked();  // with mutex_ held

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::thread::id owner_;
  int depth_ = 0;
  const unsigned handle_;
};

// RAII holder of a TMutex.
class TMutexLock {
 public:
  explicit TMutexLock(TMutex& mutex) : mutex_(mutex) { mutex_.Wait(); }
  ~TMutexLock() { mutex_.Release(); }
  TMutexLock(const TMutexLock&) = delete;
  TMutexLock& operator=(const TMutexLock&) = delete;

 private:
  TMutex& mutex_;
};

}  // namespace zova
