#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "audiolib/core/AudioCore.h"
#include "audiolib/core/LibraryName.h"
#include "audiolib/core/RadioTitles.h"

namespace zova::audiolib {

// What one loaded copy of an output library holds, whichever its family: its
// audio core, and the texts it has handed out through its C interface (device
// and file names), which stay valid as long as the copy is loaded. A family
// derives from it to add state of its own.
class TLibraryInstance {
 public:
  explicit TLibraryInstance(std::string name) : core(std::move(name)) {}
  TLibraryInstance(const TLibraryInstance&) = delete;
  TLibraryInstance& operator=(const TLibraryInstance&) = delete;

  TAudioCore core;
  TRadioTitles titles;  // what internet radio streams announce as playing

  // A copy of `text` that lives as long as the instance.
  const char* Keep(const std::string& text);

 private:
  std::mutex textMutex_;
  std::set<std::string> texts_;  // guarded by textMutex_
};

// The one instance of a loaded copy (`TInstance` derives from
// TLibraryInstance): created on first use, named after the library file that
// holds `anchor` (one of the copy's own functions), and freed by Destroy,
// which the family calls from a library destructor when the copy is unloaded
// or the process ends. Never freed by a static destructor, whose order at exit
// is not ours to choose: no thread then runs code that is no longer mapped.
// Trivially destructible, so a global holder registers no destructor.
template <class TInstance>
class TInstanceHolder {
 public:
  constexpr TInstanceHolder() = default;

  TInstance& Get(const void* anchor, const char* fallback) {
    std::call_once(created_, [&] {
      instance_ = std::make_unique<TInstance>(LibraryCopyName(anchor, fallback)).release();
    });
    return *instance_;
  }

  void Destroy() {
    std::unique_ptr<TInstance> doomed(instance_);
    instance_ = nullptr;
  }

 private:
  TInstance* instance_ = nullptr;
  std::once_flag created_;
};

}  // namespace zova::audiolib
