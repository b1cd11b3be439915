/*
 * Runs one process-wide dispatcher thread that drains (id, code) events posted from any thread. It
 * passes each event to the Notify of the reader registered under that id. The semaphore lock_
 * guards the registry and the queue. The separate wakeMutex_, the posted_ flag and the condition
 * variable only pace the dispatcher, which handles a bounded batch per round and sleeps while the
 * queue is empty.
 */
#include "engine/backends/ReaderEventQueue.h"

#include <chrono>
#include <memory>

#include "engine/backends/AudioReader.h"

namespace zova {

namespace {

std::mutex gQueueMutex;
std::unique_ptr<TReaderEventQueue> gQueue;

}  // namespace

TReaderEventQueue& TReaderEventQueue::Instance() {
  std::lock_guard guard(gQueueMutex);
  if (!gQueue) gQueue = std::make_unique<TReaderEventQueue>();
  return *gQueue;
}

// The queue is moved out under the mutex and destroyed after it is released, so joining the
// dispatcher does not hold gQueueMutex.
void TReaderEventQueue::Shutdown() {
  std::unique_ptr<TReaderEventQueue> queue;
  {
    std::lock_guard guard(gQueueMutex);
    queue = std::move(gQueue);
  }
  queue.reset();
}

TReaderEventQueue::TReaderEventQueue() {
  dispatcher_ = std::thread([this] { Run(); });
}

TReaderEventQueue::~TReaderEventQueue() {
  Stop();
}

void TReaderEventQueue::Stop() {
  {
    std::lock_guard guard(wakeMutex_);
    stopped_ = true;
  }
  wake_.notify_all();
  if (dispatcher_.joinable()) dispatcher_.join();
  // Taken after the join, so no dispatch round is running while the registry and queue are
  // cleared.
  TSemaphoreHold hold(lock_);
  registry_.clear();
  queue_.clear();
}

uint32_t TReaderEventQueue::RegisterReader(TAudioReader* reader) {
  if (reader == nullptr) return 0;
  TSemaphoreHold hold(lock_);
  for (const auto& e : registry_)
    if (e.reader == reader) return e.id;
  // Ids wrap after 2^32 registrations; 0 is skipped because PostReaderEvent rejects it.
  if (++nextId_ == 0) ++nextId_;  // never 0
  registry_.push_back({nextId_, reader});
  return nextId_;
}

bool TReaderEventQueue::UnregisterReader(TAudioReader* reader) {
  if (stopped_) return false;
  TSemaphoreHold hold(lock_);
  for (auto it = registry_.begin(); it != registry_.end(); ++it)
    if (it->reader == reader) {
      registry_.erase(it);
      return true;
    }
  return false;
}

uint32_t TReaderEventQueue::ReaderId(TAudioReader* reader) {
  TSemaphoreHold hold(lock_);
  for (const auto& e : registry_)
    if (e.reader == reader) return e.id;
  return 0;
}

bool TReaderEventQueue::PostReaderEvent(uint32_t id, uint8_t code) {
  if (id == 0) return false;
  {
    TSemaphoreHold hold(lock_);
    queue_.push_back({id, code});
  }
  {
    std::lock_guard guard(wakeMutex_);
    posted_ = true;
  }
  wake_.notify_one();
  return true;
}

size_t TReaderEventQueue::QueuedCount() {
  TSemaphoreHold hold(lock_);
  return queue_.size();
}

size_t TReaderEventQueue::RegisteredCount() {
  TSemaphoreHold hold(lock_);
  return registry_.size();
}

void TReaderEventQueue::Run() {
  using TClock = std::chrono::steady_clock;
  constexpr auto kRound = std::chrono::milliseconds(kRoundMs);
  TClock::time_point next = TClock::now();
  while (!stopped_) {
    {
      // Events posted from here on are seen by the wait below.
      std::lock_guard guard(wakeMutex_);
      posted_ = false;
    }
    bool more;
    {
      TSemaphoreHold hold(lock_);
      size_t handled = 0;
      // Example: with 30 events queued, a round takes the first 11, erases them and leaves 19, so
      // more is true and the next round follows 50 ms later. An event whose id is no longer
      // registered is dropped but still counts toward the 11.
      for (; handled < queue_.size() && handled < static_cast<size_t>(kEventsPerRound); ++handled) {
        const Event event = queue_[handled];
        for (const auto& e : registry_)
          if (e.id == event.id) {
            e.reader->Notify(event.code);
            break;
          }
      }
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(handled));
      more = !queue_.empty();
    }
    next += kRound;
    std::unique_lock wait(wakeMutex_);
    if (!more) {
      // Nothing queued: sleep until something is posted instead of waking
      // twenty times a second for an empty queue. The event is then handled
      // at the round the dispatcher would have woken for anyway, so rounds
      // keep their pace and an event waits as long as it always did.
      wake_.wait(wait, [this] { return stopped_.load() || posted_; });
      const TClock::time_point now = TClock::now();
      // Example: if the wait ended 130 ms past next, next advances by (130/50 + 1) * 50 = 150 ms,
      // which is the first round boundary after now.
      if (now > next) next += ((now - next) / kRound + 1) * kRound;
    }
    // Waits until next unless stopped; a post wakes the thread, but the predicate is false, so the
    // wait does not end early.
    wake_.wait_until(wait, next, [this] { return stopped_.load(); });
  }
}

}  // namespace zova
