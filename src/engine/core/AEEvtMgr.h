#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/Mutex.h"
#include "engine/core/EngineCallbacks.h"

namespace zova {

// Event letters posted by engine objects.
inline constexpr char tceOpen = 'O';
inline constexpr char tceClose = 'C';
inline constexpr char tceStart = 'S';
inline constexpr char tceStop = 's';
inline constexpr char tcePause = 'P';
inline constexpr char tceVol = 'V';
inline constexpr char tcePan = 'M';
inline constexpr char tceEnd = 'E';
inline constexpr char tceResult = 't';

// The descriptions of the channel events, as tools show them.
extern const char* const kChannelEventNames[10];

// Merges the events posted on each path until the host dispatches them, then
// delivers each path's events to the callbacks subscribed to the path or to
// one of its ancestors. Paths compare without regard to letter case.
//
// Post may be called from any thread (the lock guards the pending entries).
// Subscribe, Unsubscribe and Dispatch run on the host's thread; callbacks run
// there without the lock, and may post, subscribe or unsubscribe.
class TAEEvtMgr {
 public:
  TAEEvtMgr();
  TAEEvtMgr(const TAEEvtMgr&) = delete;
  TAEEvtMgr& operator=(const TAEEvtMgr&) = delete;

  bool Subscribe(const std::string& path, TAEEventProc callback);
  // Removes every subscription of that callback (same object and routine) on
  // the path; true when at least one was removed.
  bool Unsubscribe(const std::string& path, TAEEventProc callback);

  // value -1: the post carries no value.
  void Post(std::string_view path, char letter, int64_t value);
  void PostLetter(std::string_view path, char letter) { Post(path, letter, -1); }
  void PostResult(std::string_view path, int32_t id, int32_t code);

  void Dispatch();

  size_t PendingCount() const;
  size_t SubscriptionCount() const;
  const std::string& LockName() const { return lock_.Name(); }

 private:
  struct Pending {
    std::string path;
    uint32_t value;
    std::string letters;
  };
  struct Subscriber {
    TAEEventProc callback;
    uint64_t serial;
  };
  struct SubscriberList {
    std::string path;  // as first subscribed
    std::vector<Subscriber> callbacks;
  };

  void Merge(std::string_view path, char letter, int64_t value);
  void Deliver(const std::string& key, const Pending& entry, int high, int low);

  mutable TMutex lock_;
  std::vector<Pending> pending_;
  std::map<std::string, SubscriberList> subscriptions_;  // by lower-case path
  uint64_t nextSerial_ = 1;
};

}  // namespace zova
