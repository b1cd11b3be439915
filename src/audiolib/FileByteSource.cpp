/*
 * Reads from a window of a regular file through one descriptor opened by Open, which checks and
 * clamps that window. Read uses pread at base_ plus the current position, so the descriptor's own
 * file offset is never used, and Seek only moves that position.
 */
#include "audiolib/FileByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zova {

TFileByteSource::~TFileByteSource() {
  ::close(fd_);
}

std::unique_ptr<TFileByteSource> TFileByteSource::Open(const std::string& path, int64_t offset,
                                                       int64_t length) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || offset < 0 || offset > st.st_size) {
    ::close(fd);
    return nullptr;
  }
  int64_t size = st.st_size - offset;
  // A length of 0 or less means the rest of the file. For example, a 1000-byte file with offset
  // 200 gives a size of 800, or 500 when the length is 500.
  if (length > 0) size = std::min<int64_t>(size, length);
  return std::unique_ptr<TFileByteSource>(new TFileByteSource(fd, offset, size));
}

int64_t TFileByteSource::Read(void* buffer, int64_t count) {
  if (Aborted()) return -1;
  // Clamps the count to the bytes left in the window, so a read at the end returns 0.
  count = std::min(count, size_ - position_);
  if (count <= 0) return 0;
  while (true) {
    ssize_t n = ::pread(fd_, buffer, static_cast<size_t>(count), base_ + position_);
    // Retries when a signal interrupts the read.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    position_ += n;
    return n;
  }
}

bool TFileByteSource::Seek(int64_t offset) {
  // An offset equal to size_ is allowed and places the position at the end.
  if (offset < 0 || offset > size_) return false;
  position_ = offset;
  return true;
}

}  // namespace zova
