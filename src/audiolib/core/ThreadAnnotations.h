#pragma once

#include <mutex>

// Clang's thread-safety annotations (checked with -Wthread-safety; no effect
// under other compilers), and a mutex and a scoped lock the analysis knows:
// std::mutex and std::unique_lock carry no annotations in libstdc++.

#if defined(__clang__)
#define ZOVA_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ZOVA_THREAD_ANNOTATION(x)
#endif

#define ZOVA_CAPABILITY(x) ZOVA_THREAD_ANNOTATION(capability(x))
#define ZOVA_SCOPED_CAPABILITY ZOVA_THREAD_ANNOTATION(scoped_lockable)
#define ZOVA_GUARDED_BY(x) ZOVA_THREAD_ANNOTATION(guarded_by(x))
#define ZOVA_REQUIRES(...) ZOVA_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ZOVA_EXCLUDES(...) ZOVA_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ZOVA_ACQUIRE(...) ZOVA_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ZOVA_RELEASE(...) ZOVA_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define ZOVA_ASSERT_CAPABILITY(x) ZOVA_THREAD_ANNOTATION(assert_capability(x))

namespace zova::audiolib {

// A std::mutex the analysis knows.
class ZOVA_CAPABILITY("mutex") TAnnotatedMutex {
 public:
  void lock() ZOVA_ACQUIRE() { mutex_.lock(); }
  void unlock() ZOVA_RELEASE() { mutex_.unlock(); }
  // Tells the analysis that the caller holds the mutex, where it cannot see
  // it (the same mutex reached through another object); checks nothing.
  void AssertHeld() const ZOVA_ASSERT_CAPABILITY(this) {}
  std::mutex& Native() { return mutex_; }

 private:
  std::mutex mutex_;
};

// Holds a TAnnotatedMutex for a scope; it may be let go and taken again in
// between, and condition variables wait on Native().
class ZOVA_SCOPED_CAPABILITY TAnnotatedLock {
 public:
  explicit TAnnotatedLock(TAnnotatedMutex& mutex) ZOVA_ACQUIRE(mutex) : lock_(mutex.Native()) {}
  ~TAnnotatedLock() ZOVA_RELEASE() {}
  TAnnotatedLock(const TAnnotatedLock&) = delete;
  TAnnotatedLock& operator=(const TAnnotatedLock&) = delete;

  void Unlock() ZOVA_RELEASE() { lock_.unlock(); }
  void Lock() ZOVA_ACQUIRE() { lock_.lock(); }
  std::unique_lock<std::mutex>& Native() { return lock_; }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace zova::audiolib
