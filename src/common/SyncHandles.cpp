/*
 * Hands out 0x100, 0x104, 0x108 and on from one shared atomic counter.
 */
#include "common/SyncHandles.h"

#include <atomic>

namespace zova {

unsigned NextSyncHandle() {
  static std::atomic<unsigned> next{0x100};
  return next.fetch_add(4, std::memory_order_relaxed);
}

}  // namespace zova
