#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "audiolib/core/AudioCore.h"

namespace zova::audiolib {

// The current title of each internet radio stream of an instance, and the
// notifications its owner asked for when the title changes. Both library
// facades keep one. A title may arrive while the stream is still being
// opened, so the state is made before the stream (Prepare) and tied to its
// handle once it exists (Attach).
class TRadioTitles {
 public:
  using TNotify = std::function<void(uint32_t sync, const std::string& title)>;
  struct TState;

  // Sets `request.onTitle`; hand the result to Attach after the stream was made.
  std::shared_ptr<TState> Prepare(TCreateRequest& request);
  void Attach(uint32_t handle, std::shared_ptr<TState> state);
  void Forget(uint32_t handle);
  void ForgetAll();

  // False when `handle` is no stream made from a URL.
  bool Title(uint32_t handle, std::string& title) const;
  // Notifications run on the stream's network thread, never with a lock of
  // the library held, and never after Forget returned. 0 when `handle` is
  // unknown. Sync numbers have kSyncBit set, so they never clash with the
  // core's end notifications.
  uint32_t AddSync(uint32_t handle, TNotify notify);
  bool RemoveSync(uint32_t handle, uint32_t sync);
  static constexpr uint32_t kSyncBit = 0x40000000u;

 private:
  std::shared_ptr<TState> Find(uint32_t handle) const;

  mutable std::mutex mutex_;
  std::map<uint32_t, std::shared_ptr<TState>> states_;
  uint32_t nextSync_ = 0;
};

}  // namespace zova::audiolib
