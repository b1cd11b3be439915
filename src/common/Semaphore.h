#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "common/WaitResult.h"

namespace zova {

// Counting semaphore. It belongs to no thread: a second TryWait on the thread
// that holds it answers wrBusy like any other.
class TSemaphore {
 public:
  // Raises EZovaError("W32SyncObjs : Erreur lors de la création du sémaphore !")
  // when the counts make no sense.
  TSemaphore(int initial, int maximum);
  TSemaphore(const TSemaphore&) = delete;
  TSemaphore& operator=(const TSemaphore&) = delete;

  TWaitResult Wait();
  TWaitResult WaitFor(std::chrono::milliseconds timeout);
  TWaitResult TryWait();
  // Adds one; returns the count before the release plus one. Releasing past
  // the maximum raises the release error with the handle.
  int Release();

  int Count() const;
  unsigned Handle() const { return handle_; }

 private:
  mutable std::mutex mutex_;
  std::condition_variable available_;
  int count_;
  const int maximum_;
  const unsigned handle_;
};

// Holds one count of a TSemaphore for a scope and gives it back at the end.
// Waits for it, or with kTry takes it only when one is free at once (Held
// tells whether it was).
class TSemaphoreHold {
 public:
  enum TMode { kWait, kTry };
  explicit TSemaphoreHold(TSemaphore& semaphore, TMode mode = kWait)
      : semaphore_(semaphore),
        held_((mode == kTry ? semaphore.TryWait() : semaphore.Wait()) == wrSignaled) {}
  ~TSemaphoreHold() {
    if (held_) semaphore_.Release();
  }
  TSemaphoreHold(const TSemaphoreHold&) = delete;
  TSemaphoreHold& operator=(const TSemaphoreHold&) = delete;

  bool Held() const { return held_; }

 private:
  TSemaphore& semaphore_;
  const bool held_;
};

}  // namespace zova
