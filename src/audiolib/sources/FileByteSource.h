#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

// A local file, or a window of it (offset and length, length 0 = to the end).
class TFileByteSource : public TByteSource {
 public:
  ~TFileByteSource() override;
  // None when `path` is not a regular file that can be read (a pipe or a
  // device is refused without waiting), `error` (when given) then saying why:
  // "Permission denied", "not a regular file (named pipe)".
  static std::unique_ptr<TFileByteSource> Open(const std::string& path, int64_t offset = 0,
                                               int64_t length = 0, std::string* error = nullptr);

  int64_t Read(void* buffer, int64_t count) override;
  bool Seek(int64_t offset) override;
  int64_t Tell() const override { return position_; }
  int64_t Size() const override { return size_; }
  bool Seekable() const override { return true; }

 private:
  TFileByteSource(int fd, int64_t base, int64_t size) : fd_(fd), base_(base), size_(size) {}

  int fd_;
  int64_t base_;
  int64_t size_;
  int64_t position_ = 0;
  // Decoders read in small pieces (an MPEG frame at a time): read ahead in
  // large blocks so that playing costs few system calls.
  std::vector<char> buffer_;
  int64_t bufferStart_ = 0;  // file offset (from base_) of buffer_[0]
};

}  // namespace zova::audiolib
