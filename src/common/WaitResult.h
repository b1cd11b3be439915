#pragma once

namespace zova {

// Results of the waits of TSemaphore and TMutex.
enum TWaitResult : int {
  wrSignaled = 0,
  wrTimeout = 1,
  wrAbandoned = 2,
  wrBusy = 3,  // only from TryWait
  wrError = 4,
};

}  // namespace zova
