#pragma once

#include <cstddef>
#include <cstdint>

#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

// A block of memory the caller keeps valid while the stream exists.
class TMemoryByteSource : public TByteSource {
 public:
  TMemoryByteSource(const void* data, int64_t size)
      : data_(static_cast<const unsigned char*>(data)), size_(size) {}

  int64_t Read(void* buffer, int64_t count) override;
  bool Seek(int64_t offset) override;
  int64_t Tell() const override { return position_; }
  int64_t Size() const override { return size_; }
  bool Seekable() const override { return true; }

 private:
  const unsigned char* data_;
  int64_t size_;
  int64_t position_ = 0;
};

}  // namespace zova::audiolib
