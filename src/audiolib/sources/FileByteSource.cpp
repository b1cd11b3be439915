/*
 * Reads a window of a regular file with pread at base_ plus position_, so the descriptor's own
 * offset is never used. Open sizes the window; Read serves small reads from a 64 KiB read-ahead
 * block and passes large ones straight through.
 */
#include "audiolib/sources/FileByteSource.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/RegularFile.h"

namespace zova::audiolib {

TFileByteSource::~TFileByteSource() {
  ::close(fd_);
}

std::unique_ptr<TFileByteSource> TFileByteSource::Open(const std::string& path, int64_t offset,
                                                       int64_t length, std::string* error) {
  // Never blocks on a pipe and never reads a device: regular files only.
  TRegularFile file;
  if (!file.Open(path)) {
    if (error != nullptr) *error = file.Error();
    return nullptr;
  }
  const auto fileSize = static_cast<int64_t>(file.Size());
  if (offset < 0 || offset > fileSize) {
    if (error != nullptr) *error = "offset beyond the end of the file";
    return nullptr;
  }
  int64_t size = fileSize - offset;
  // Length 0 or less means to the end, and a longer length is cut there: offset 100 and length 500
  // in a 300-byte file give 200.
  if (length > 0) size = std::min<int64_t>(size, length);
  return std::unique_ptr<TFileByteSource>(new TFileByteSource(file.Release(), offset, size));
}

int64_t TFileByteSource::Read(void* buffer, int64_t count) {
  if (Aborted()) return -1;
  count = std::min(count, size_ - position_);
  if (count <= 0) return 0;
  auto held = static_cast<int64_t>(buffer_.size());
  if (position_ < bufferStart_ || position_ >= bufferStart_ + held) {
    // Refill from the position (large reads go straight to the caller).
    constexpr int64_t kBlock = 64 * 1024;
    // Reads of 64 KiB or more bypass the buffer, which keeps its old contents.
    if (count >= kBlock) {
      while (true) {
        ssize_t n = ::pread(fd_, buffer, static_cast<size_t>(count), base_ + position_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        position_ += n;
        return n;
      }
    }
    buffer_.resize(static_cast<size_t>(std::min(kBlock, size_ - position_)));
    ssize_t n;
    do {
      n = ::pread(fd_, buffer_.data(), buffer_.size(), base_ + position_);
    } while (n < 0 && errno == EINTR);
    // With count above 0, a result of 0 means the file became shorter than its size at open.
    if (n <= 0) {
      buffer_.clear();
      return n < 0 ? -1 : 0;
    }
    buffer_.resize(static_cast<size_t>(n));
    bufferStart_ = position_;
    held = n;
  }
  int64_t offset = position_ - bufferStart_;
  int64_t n = std::min(count, held - offset);
  std::memcpy(buffer, buffer_.data() + offset, static_cast<size_t>(n));
  position_ += n;
  return n;
}

bool TFileByteSource::Seek(int64_t offset) {
  // Seeking to size_ is allowed and Read there returns 0; the buffer is kept and reused if the new
  // position falls inside it.
  if (offset < 0 || offset > size_) return false;
  position_ = offset;
  return true;
}

}  // namespace zova::audiolib
