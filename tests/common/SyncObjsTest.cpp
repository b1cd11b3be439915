/*
 * Tests the counting semaphore and the recursive mutex, both of which report misuse by throwing
 * EZovaError. It covers counting up to the maximum, refusal to release past it, ownership of the
 * mutex across threads, and mutual exclusion under contention.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/Error.h"
#include "common/Mutex.h"
#include "common/Semaphore.h"

namespace zova {
namespace {

// With a count of 1, one TryWait takes it. The second TryWait and a timed wait both fail until
// Release, and a further Release throws.
TEST(Semaphore, CountsAndRefusesOverRelease) {
  TSemaphore sem(1, 1);
  EXPECT_EQ(sem.TryWait(), wrSignaled);
  EXPECT_EQ(sem.TryWait(), wrBusy);  // same thread: still busy
  EXPECT_EQ(sem.WaitFor(std::chrono::milliseconds(5)), wrTimeout);
  EXPECT_EQ(sem.Release(), 1);
  try {
    sem.Release();
    FAIL() << "release past the maximum must raise";
  } catch (const EZovaError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "W32SyncObjs : Erreur lors de la libération du sémaphore (handle = "),
              std::string::npos);
  }
  // Constructing with (2, 1) is refused.
  EXPECT_THROW(TSemaphore(2, 1), EZovaError);
}

// Two Waits by one thread need two Releases. The mutex stays owned after the first Release, and a
// third Release throws.
TEST(Mutex, IsRecursiveAndOwned) {
  TMutex mutex("ZO_TEST");
  EXPECT_EQ(mutex.Wait(), wrSignaled);
  EXPECT_EQ(mutex.Wait(), wrSignaled);
  // Another thread sees the mutex as busy while this thread holds it.
  std::thread other([&] { EXPECT_EQ(mutex.TryWait(), wrBusy); });
  other.join();
  mutex.Release();
  EXPECT_TRUE(mutex.OwnedByCaller());
  mutex.Release();
  EXPECT_FALSE(mutex.OwnedByCaller());
  EXPECT_THROW(mutex.Release(), EZovaError);
}

TEST(Mutex, ExcludesOtherThreads) {
  TMutex mutex("ZO_COUNT");
  int counter = 0;
  std::vector<std::thread> threads;
  // Four threads each add 10000 under the lock. Any lost update would leave the counter below
  // 40000.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        TMutexLock lock(mutex);
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

}  // namespace
}  // namespace zova
