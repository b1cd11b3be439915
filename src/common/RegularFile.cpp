#include "common/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zova {

std::string SystemErrorText(int code) {
  // strerror would answer in the user's language; causes are shown in
  // English like every other reason the system gives.
  const char* text = ::strerrordesc_np(code);
  return text ? text : "error " + std::to_string(code);
}

const char* FileKindName(mode_t mode) {
  if (S_ISREG(mode)) return "file";
  if (S_ISDIR(mode)) return "folder";
  if (S_ISFIFO(mode)) return "named pipe";
  if (S_ISSOCK(mode)) return "socket";
  if (S_ISCHR(mode)) return "character device";
  if (S_ISBLK(mode)) return "block device";
  if (S_ISLNK(mode)) return "symbolic link";
  return "special file";
}

TRegularFile::~TRegularFile() {
  Close();
}

TRegularFile::TRegularFile(TRegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(std::exchange(other.size_, 0)),
      errorCode_(std::exchange(other.errorCode_, 0)),
      error_(std::move(other.error_)) {}

TRegularFile& TRegularFile::operator=(TRegularFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
    errorCode_ = std::exchange(other.errorCode_, 0);
    error_ = std::move(other.error_);
  }
  return *this;
}

void TRegularFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

int TRegularFile::Release() {
  size_ = 0;
  return std::exchange(fd_, -1);
}

bool TRegularFile::Open(const std::string& path) {
  Close();
  errorCode_ = 0;
  error_.clear();
  auto refuse = [this](int code, std::string text) {
    errorCode_ = code;
    error_ = std::move(text);
    return false;
  };
  auto refuseKind = [&](mode_t mode) {
    if (S_ISDIR(mode)) return refuse(EISDIR, SystemErrorText(EISDIR));
    return refuse(0, std::string("not a regular file (") + FileKindName(mode) + ")");
  };
  if (path.empty()) return refuse(ENOENT, SystemErrorText(ENOENT));
  // Non-blocking: a pipe without a writer (or a device) opens at once, and
  // without becoming our terminal; what it is comes from the descriptor.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Sockets and some devices cannot be opened at all ("No such device or
    // address"): say what they are.
    const int code = errno;
    struct stat named {};
    if (code != ENOENT && ::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
      return refuseKind(named.st_mode);
    return refuse(code, SystemErrorText(code));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    return refuse(code, SystemErrorText(code));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuseKind(st.st_mode);
  }
  // Regular files ignore O_NONBLOCK on Linux; clear it all the same so that
  // no file system (or later reader) sees a non-blocking descriptor. The
  // other status flags were not set.
  ::fcntl(fd, F_SETFL, 0);
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

}  // namespace zova
