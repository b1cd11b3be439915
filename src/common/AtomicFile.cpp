#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/RegularFile.h"

namespace zova {

namespace {

bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + SystemErrorText(err);
  return false;
}

// Closes a descriptor and removes the temporary file unless released.
class TempFileGuard {
 public:
  TempFileGuard(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~TempFileGuard() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  void Keep() { path_.clear(); }
  int fd() const { return fd_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, mode_t mode,
                         std::string* error) {
  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::filesystem::create_directories(folder, ec);

  struct stat existing {};
  if (::stat(file.c_str(), &existing) == 0) mode &= existing.st_mode & 0777;

  std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Fail(error, "cannot create a temporary file in " + folder.string(), errno);
  TempFileGuard guard(fd, pattern);
  if (::fchmod(fd, mode) != 0) return Fail(error, "cannot set the mode of " + pattern, errno);

  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(error, "cannot write " + pattern, errno);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return Fail(error, "cannot flush " + pattern, errno);
  if (guard.Close() != 0) return Fail(error, "cannot close " + pattern, errno);
  if (::rename(pattern.c_str(), file.c_str()) != 0)
    return Fail(error, "cannot rename the temporary file to " + file.string(), errno);
  guard.Keep();
  // Make the rename itself durable.
  int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirfd >= 0) {
    ::fsync(dirfd);
    ::close(dirfd);
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& content, std::string* error,
                   size_t maxBytes) {
  TRegularFile opened;
  if (!opened.Open(file.string())) {
    if (error) *error = "cannot open " + file.string() + ": " + opened.Error();
    return false;
  }
  content.clear();
  if (opened.Size() > 0)
    content.reserve(static_cast<size_t>(std::min<uint64_t>(opened.Size(), maxBytes)));
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(opened.Fd(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(error, "cannot read " + file.string(), errno);
    }
    if (n == 0) break;
    if (content.size() + static_cast<size_t>(n) > maxBytes) {
      if (error) *error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    }
    content.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace zova
