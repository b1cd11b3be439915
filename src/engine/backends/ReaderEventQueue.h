#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "common/Semaphore.h"

namespace zova {

class TAudioReader;

// Carries end-of-stream notifications from the output libraries' threads to
// the readers. Libraries post (id, code) from any thread; a dispatcher thread
// hands at most 11 queued events per round, rounds at least 50 ms apart, to
// the registered readers' Notify, holding the queue's lock meanwhile (so a
// reader that unregisters never hears from the queue again, and Notify
// handlers must not call the queue). While nothing is queued the dispatcher
// sleeps until something is posted.
//
// One per process, started on first use and stopped by Shutdown at program
// end, after every reader is gone.
class TReaderEventQueue {
 public:
  static constexpr int kEventsPerRound = 11;
  static constexpr int kRoundMs = 50;

  static TReaderEventQueue& Instance();
  // Stops and joins the dispatcher and frees the queue (program end).
  static void Shutdown();

  TReaderEventQueue();
  ~TReaderEventQueue();
  TReaderEventQueue(const TReaderEventQueue&) = delete;
  TReaderEventQueue& operator=(const TReaderEventQueue&) = delete;

  // 0 for none; the existing id for a registered reader; else a new id.
  uint32_t RegisterReader(TAudioReader* reader);
  // False when not registered or when the queue is shut down.
  bool UnregisterReader(TAudioReader* reader);
  uint32_t ReaderId(TAudioReader* reader);
  // False for id 0. Safe from any thread.
  bool PostReaderEvent(uint32_t id, uint8_t code);

  size_t QueuedCount();
  size_t RegisteredCount();

 private:
  struct Entry {
    uint32_t id;
    TAudioReader* reader;
  };
  struct Event {
    uint32_t id;
    uint8_t code;
  };

  void Run();
  void Stop();

  TSemaphore lock_{1, 1};
  std::vector<Entry> registry_;
  std::vector<Event> queue_;
  uint32_t nextId_ = 0;
  std::atomic<bool> stopped_{false};
  std::mutex wakeMutex_;
  bool posted_ = false;  // under wakeMutex_: an event came since the queue was seen empty
  std::condition_variable wake_;
  std::thread dispatcher_;
};

}  // namespace zova
