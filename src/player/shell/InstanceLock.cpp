#include "player/shell/InstanceLock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/AppPaths.h"

namespace zova {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// A folder that only this user can enter: owned by us, no symbolic link,
// no access for group or others.
bool IsPrivateFolder(const std::filesystem::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::string TInstanceLock::KeyOf(const std::string& executable, const std::string& home) {
  // FNV-1a over the executable and the portable home: short enough for a
  // socket path, and different for every copy of the program.
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](const std::string& text) {
    for (unsigned char c : text) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
    hash ^= 0xff;
    hash *= 1099511628211ull;
  };
  mix(executable);
  mix(home);
  char text[32];
  std::snprintf(text, sizeof text, "zova-%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::filesystem::path TInstanceLock::RuntimeDir(std::string* error) {
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime.front() == '/' && IsPrivateFolder(runtime)) return runtime;
  // No runtime folder of the session: one of our own in the temporary folder.
  const auto folder = AppPaths::TempDir() / ("zova-runtime-" + std::to_string(::getuid()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = folder.string() + ": " + std::strerror(errno);
    return {};
  }
  if (!IsPrivateFolder(folder)) {
    if (error) *error = folder.string() + ": not a private folder of this user";
    return {};
  }
  return folder;
}

std::string TInstanceLock::OwnExecutable() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

TInstanceLock::TInstanceLock() : key_(KeyOf(OwnExecutable(), Env("ZOVA_HOME"))) {
  const auto folder = RuntimeDir(&error_);
  if (folder.empty()) return;
  lockPath_ = folder / (key_ + ".lock");
  socketPath_ = folder / (key_ + ".sock");
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(lockPath_.string()));
  // Held for the whole run: only a dead holder makes it stale, never its age.
  lock_->setStaleLockTime(0);
}

TInstanceLock::~TInstanceLock() {
  Unlock();
}

bool TInstanceLock::TryLock() {
  if (!lock_) return false;
  if (lock_->isLocked()) return true;
  // The lock file names its holder's program, which a later start compares
  // with the holder's executable to tell a live holder from a reused pid:
  // the executable's own file name, whatever the program calls itself.
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(
      QString::fromStdString(std::filesystem::path(OwnExecutable()).filename().string()));
  const bool locked = lock_->tryLock(0);
  QCoreApplication::setApplicationName(name);
  return locked;
}

void TInstanceLock::Unlock() {
  if (lock_ && lock_->isLocked()) lock_->unlock();
}

long TInstanceLock::HolderPid() const {
  if (!lock_) return 0;
  qint64 pid = 0;
  QString host, app;
  if (!lock_->getLockInfo(&pid, &host, &app)) return 0;
  return static_cast<long>(pid);
}

}  // namespace zova
