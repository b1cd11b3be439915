#include "common/AtomicFile.h"

#include <dirent.h>
#include <sys/file.h>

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
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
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

// Temporary files are named "." + the file's name + "." + six characters
// (mkstemp's), and their writer holds an exclusive lock on them until the
// rename: a sibling of that form nobody holds was left by a writer that is
// gone (killed, or a crash of the machine).
bool IsTemporarySibling(std::string_view entry, std::string_view fileName) {
  if (entry.size() != fileName.size() + 8 || entry[0] != '.' ||
      entry.substr(1, fileName.size()) != fileName || entry[fileName.size() + 1] != '.')
    return false;
  return std::all_of(entry.end() - 6, entry.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& fileName) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporarySibling(entry->d_name, fileName)) continue;
    // Never follows a link, never waits on a pipe.
    const int fd =
        ::openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == self &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        // Still the same file under that name (not renamed into place and
        // replaced meanwhile).
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Creates the temporary file for `file` and locks it (see above); -1 with
// errno set on failure.
int CreateLockedTemporary(const std::filesystem::path& folder, const std::string& fileName,
                          std::string& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    path = (folder / ("." + fileName + ".XXXXXX")).string();
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    // Another save took it for a stale one in the instant before the lock.
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, mode_t mode,
                         std::string* error) {
  std::error_code ec;
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::filesystem::create_directories(folder, ec);

  struct stat existing {};
  if (::stat(file.c_str(), &existing) == 0) mode &= existing.st_mode & 0777;

  const std::string fileName = file.filename().string();
  RemoveStaleTemporaries(folder, fileName);
  std::string pattern;
  int fd = CreateLockedTemporary(folder, fileName, pattern);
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
  if (::rename(pattern.c_str(), file.c_str()) != 0)
    return Fail(error, "cannot rename the temporary file to " + file.string(), errno);
  guard.Keep();
  // The lock is released only now, once the name is gone.
  if (guard.Close() != 0) return Fail(error, "cannot close " + file.string(), errno);
  // Make the rename itself durable.
  int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
