#pragma once

#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

// A source that reads through another one it does not own (the owner keeps
// the real source alive and can abort it while a decoder uses it).
class TByteSourceRef : public TByteSource {
 public:
  explicit TByteSourceRef(TByteSource& target) : target_(target) {}

  int64_t Read(void* buffer, int64_t count) override { return target_.Read(buffer, count); }
  bool Seek(int64_t offset) override { return target_.Seek(offset); }
  int64_t Tell() const override { return target_.Tell(); }
  int64_t Size() const override { return target_.Size(); }
  bool Seekable() const override { return target_.Seekable(); }

 private:
  TByteSource& target_;
};

}  // namespace zova::audiolib
