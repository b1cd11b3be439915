/*
 * Collects posted channel events in a locked pending list, merging each path's letters into one
 * entry, and delivers them on the host's thread. Post merges an event and wakes the host. Dispatch
 * pops each entry, splits its 32-bit value into high and low halves, and hands it to the
 * subscribers of each ancestor path and then of the path itself. Subscriptions are keyed by
 * lower-cased path, and each callback carries a serial, so Deliver can work from a copy yet skip
 * callbacks removed meanwhile.
 */
#include "engine/core/AEEvtMgr.h"

#include <algorithm>
#include <exception>

#include "common/FunLib.h"
#include "engine/core/AudioEngine.h"

namespace zova {

const char* const kChannelEventNames[10] = {
    "tceStart : Début de lecture (Play)",  "tceStop  : Arrêt de lecture (Stop)",
    "tcePause : Pause",                     "tceSeek  : Changement de position",
    "tceEnd   : Fin du morceau (stream)",   "tceLoop  : Rebouclage",
    "tceOpen  : Ouverture du fichier",      "tceClose : Fermeture du fichier",
    "tceVol   : Changement du volume",      "tcePan   : Changement du Pan",
};

TAEEvtMgr::TAEEvtMgr() : lock_("TAEEvtMgr-EvtMutex") {}

bool TAEEvtMgr::Subscribe(const std::string& path, TAEEventProc callback) {
  // A new key gets an empty list, so the path keeps the letter case of its first subscription.
  auto& list = subscriptions_[AsciiLower(path)];
  if (list.callbacks.empty()) list.path = path;
  // Duplicates are allowed: the same callback subscribed twice is called twice, and the serials
  // tell the copies apart.
  list.callbacks.push_back({callback, nextSerial_++});
  return true;
}

bool TAEEvtMgr::Unsubscribe(const std::string& path, TAEEventProc callback) {
  auto it = subscriptions_.find(AsciiLower(path));
  if (it == subscriptions_.end()) return false;
  auto& callbacks = it->second.callbacks;
  size_t before = callbacks.size();
  // TAEEventProc equality removes every copy of that callback on this path.
  std::erase_if(callbacks, [&](const Subscriber& s) { return s.callback == callback; });
  bool removed = callbacks.size() != before;
  // An emptied list is erased so that Dispatch's empty-map test and SubscriptionCount see no stale
  // key.
  if (callbacks.empty()) subscriptions_.erase(it);
  return removed;
}

void TAEEvtMgr::Post(std::string_view path, char letter, int64_t value) {
  Merge(path, letter, value);
  // Outside the lock: the host dispatches at its next tick, waking for it.
  TAudioEngine::WakeHost();
}

void TAEEvtMgr::Merge(std::string_view path, char letter, int64_t value) {
  TMutexLock lock(lock_);
  for (auto& entry : pending_) {
    if (!EqualsNoCase(entry.path, path)) continue;
    // A later value overwrites the earlier one, while -1 keeps the value already stored.
    if (value != -1) entry.value = static_cast<uint32_t>(value);
    size_t at = entry.letters.find(letter);
    // The newest letter moves to the front: posting S, then V, then S leaves "SV", and a letter
    // that is already first changes nothing.
    if (at == 0) return;
    if (at != std::string::npos) entry.letters.erase(at, 1);
    entry.letters.insert(entry.letters.begin(), letter);
    return;
  }
  // A path with no entry gets a new one, with value 0 when the post carried none.
  pending_.push_back(
      {std::string(path), value == -1 ? 0u : static_cast<uint32_t>(value), std::string(1, letter)});
}

void TAEEvtMgr::PostResult(std::string_view path, int32_t id, int32_t code) {
  // The id goes into the high 16 bits (a negative id becomes 0) and the code into the low 16 bits:
  // id 3 with code -1 gives 0x0003FFFF.
  uint32_t high = static_cast<uint32_t>(id >= 0 ? id : 0) << 16;
  Post(path, tceResult, static_cast<int64_t>(high | (static_cast<uint32_t>(code) & 0xFFFF)));
}

void TAEEvtMgr::Dispatch() {
  while (true) {
    Pending entry;
    {
      TMutexLock lock(lock_);
      if (pending_.empty()) return;
      // Entries are taken from the back, so the newest path is dispatched first; the lock is
      // released before any callback runs, so callbacks can Post.
      entry = std::move(pending_.back());
      pending_.pop_back();
    }
    if (subscriptions_.empty()) return;  // the entry is dropped, the rest stays
    // This reverses PostResult's packing: 0x0003FFFF gives high 3 and low 65535.
    const int high = static_cast<int>((entry.value >> 16) & 0xFFFF);
    const int low = static_cast<int>(entry.value & 0xFFFF);
    // Ancestors first ("/a", "/a/b"), then the whole path.
    const std::string key = AsciiLower(entry.path);
    // Each '/' after the first character cuts an ancestor: "/a/b/c" delivers to "/a", then "/a/b",
    // then "/a/b/c". Starting at 1 keeps the bare leading slash from becoming a key.
    for (size_t i = 1; i < key.size(); ++i)
      if (key[i] == '/') Deliver(key.substr(0, i), entry, high, low);
    Deliver(key, entry, high, low);
  }
}

void TAEEvtMgr::Deliver(const std::string& key, const Pending& entry, int high, int low) {
  // The lookup uses the lower-cased key, but the callback still receives entry.path in its posted
  // case.
  auto it = subscriptions_.find(key);
  if (it == subscriptions_.end()) return;
  // Callbacks may change the list while it is delivered: work from a copy and
  // skip any that was unsubscribed meanwhile. The last subscribed is called first.
  std::vector<Subscriber> snapshot = it->second.callbacks;
  for (auto s = snapshot.rbegin(); s != snapshot.rend(); ++s) {
    // The list is looked up again on every step, because a callback may have erased it and so
    // invalidated the earlier iterator.
    auto live = subscriptions_.find(key);
    if (live == subscriptions_.end()) return;
    auto& callbacks = live->second.callbacks;
    auto found = std::find_if(callbacks.begin(), callbacks.end(),
                              [&](const Subscriber& c) { return c.serial == s->serial; });
    // Matching on the serial rather than the callback means a callback that was unsubscribed and
    // subscribed again meanwhile has a new serial and is not called from this snapshot.
    if (found == callbacks.end()) continue;
    try {
      s->callback.routine(s->callback.object, entry.path, entry.letters, high, low);
    } catch (...) {
      // A failing callback is dropped; delivery goes on with the others.
      auto again = subscriptions_.find(key);
      if (again == subscriptions_.end()) continue;
      // Only that one subscription, found by its serial, is removed, and other copies of the same
      // callback stay.
      std::erase_if(again->second.callbacks,
                    [&](const Subscriber& c) { return c.serial == s->serial; });
      if (again->second.callbacks.empty()) subscriptions_.erase(again);
    }
  }
}

size_t TAEEvtMgr::PendingCount() const {
  // Locked because Post may add entries from another thread.
  TMutexLock lock(lock_);
  return pending_.size();
}

size_t TAEEvtMgr::SubscriptionCount() const {
  // Counts callbacks, not paths, and reads the map unlocked, like the other subscription calls
  // that run on the host's thread.
  size_t n = 0;
  for (const auto& [key, list] : subscriptions_) n += list.callbacks.size();
  return n;
}

}  // namespace zova
