#pragma once

#include <atomic>
#include <cstdint>

namespace zova::audiolib {

// Bytes that a decoder reads: a file, a block of memory, an HTTP body.
class TByteSource {
 public:
  virtual ~TByteSource() = default;

  // Reads up to `count` bytes; returns the count read, 0 at the end, -1 on error.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Moves to an absolute offset; false when the source cannot go there.
  virtual bool Seek(int64_t offset) = 0;
  virtual int64_t Tell() const = 0;
  // Total size, -1 when unknown.
  virtual int64_t Size() const = 0;
  virtual bool Seekable() const = 0;

  // Called from another thread: every later Read fails, so that a decoder
  // blocked in a long scan or a network read gives up quickly.
  void Abort() { aborted_.store(true); }
  bool Aborted() const { return aborted_.load(); }

 private:
  std::atomic<bool> aborted_{false};
};

}  // namespace zova::audiolib
