/*
 * Keeps each stream's current title and its title notifications. Prepare makes a TState and points
 * the request's onTitle callback at it through a weak pointer, Attach files the state under the
 * stream handle, and Title, AddSync and RemoveSync look it up by handle. The registry's mutex_ is
 * never held while a state's own mutex is taken. Each state's firing lock serialises
 * notifications, so Forget can wait for a running batch to end.
 */
#include "audiolib/core/RadioTitles.h"

#include <vector>

namespace zova::audiolib {

struct TRadioTitles::TState {
  std::mutex mutex;   // title and notifications
  std::mutex firing;  // held while notifications run
  bool forgotten = false;
  std::string title;
  std::map<uint32_t, TNotify> notify;

  void Changed(const std::string& text) {
    // firing is taken before mutex and held across the calls, so Forget, which takes firing after
    // clearing notify, returns only once a running batch has finished.
    std::lock_guard fire(firing);
    std::vector<std::pair<uint32_t, TNotify>> calls;
    {
      std::lock_guard lock(mutex);
      title = text;
      if (forgotten) return;
      // Copying the callbacks lets them run without mutex held, so a callback may call AddSync or
      // RemoveSync on this stream without deadlocking.
      calls.assign(notify.begin(), notify.end());
    }
    for (auto& [sync, call] : calls) call(sync, text);
  }
};

std::shared_ptr<TRadioTitles::TState> TRadioTitles::Prepare(TCreateRequest& request) {
  auto state = std::make_shared<TState>();
  std::weak_ptr<TState> weak = state;
  // The weak pointer makes a title that arrives after the state was dropped be ignored.
  request.onTitle = [weak](const std::string& title) {
    if (auto s = weak.lock()) s->Changed(title);
  };
  return state;
}

void TRadioTitles::Attach(uint32_t handle, std::shared_ptr<TState> state) {
  if (handle == 0 || !state) return;
  std::lock_guard lock(mutex_);
  states_[handle] = std::move(state);
}

void TRadioTitles::Forget(uint32_t handle) {
  std::shared_ptr<TState> state;
  {
    std::lock_guard lock(mutex_);
    auto it = states_.find(handle);
    if (it == states_.end()) return;
    state = std::move(it->second);
    states_.erase(it);
  }
  {
    std::lock_guard lock(state->mutex);
    state->forgotten = true;
    state->notify.clear();
  }
  // A notification running now ends before the stream is gone.
  std::lock_guard wait(state->firing);
}

void TRadioTitles::ForgetAll() {
  std::vector<uint32_t> handles;
  {
    std::lock_guard lock(mutex_);
    for (auto& [handle, state] : states_) handles.push_back(handle);
  }
  for (uint32_t handle : handles) Forget(handle);
}

std::shared_ptr<TRadioTitles::TState> TRadioTitles::Find(uint32_t handle) const {
  std::lock_guard lock(mutex_);
  auto it = states_.find(handle);
  return it == states_.end() ? nullptr : it->second;
}

bool TRadioTitles::Title(uint32_t handle, std::string& title) const {
  auto state = Find(handle);
  if (!state) return false;
  std::lock_guard lock(state->mutex);
  title = state->title;
  return true;
}

uint32_t TRadioTitles::AddSync(uint32_t handle, TNotify notify) {
  auto state = Find(handle);
  if (!state || !notify) return 0;
  uint32_t sync;
  {
    std::lock_guard lock(mutex_);
    // The counter wraps within the bits below kSyncBit and skips 0; after 0x3FFFFFFF the next is
    // 1, giving sync 0x40000001.
    nextSync_ = (nextSync_ + 1) & (kSyncBit - 1);
    if (nextSync_ == 0) nextSync_ = 1;
    sync = kSyncBit | nextSync_;
  }
  std::lock_guard lock(state->mutex);
  state->notify[sync] = std::move(notify);
  return sync;
}

bool TRadioTitles::RemoveSync(uint32_t handle, uint32_t sync) {
  auto state = Find(handle);
  if (!state) return false;
  std::lock_guard lock(state->mutex);
  return state->notify.erase(sync) > 0;
}

}  // namespace zova::audiolib
