/*
 * Wraps a file descriptor, taken from TRegularFile when a path opens, as a byte source read by
 * offset with pread. The size is fixed when the file opens, and the reason for the last failed
 * open is kept for Error and ErrorCode.
 */
#include "media/FileByteSource.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/RegularFile.h"

namespace zova {

TFileByteSource::~TFileByteSource() {
  Close();
}

bool TFileByteSource::Open(const std::string& path) {
  Close();
  path_ = path;
  TRegularFile file;
  if (!file.Open(path)) {
    error_ = file.Error();
    errorCode_ = file.ErrorCode();
    return false;
  }
  error_.clear();
  errorCode_ = 0;
  size_ = file.Size();
  fd_ = file.Release();
  return true;
}

void TFileByteSource::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

// Loops until count bytes arrive, retries on EINTR and stops at end of file or on an error, so the
// result may be short. It is 0 when the file is closed or the offset is at or past the size taken
// at open.
size_t TFileByteSource::ReadAt(uint64_t offset, void* buffer, size_t count) {
  if (fd_ < 0 || offset >= size_) return 0;
  size_t done = 0;
  char* out = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace zova
