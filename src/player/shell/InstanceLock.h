#pragma once

#include <QLockFile>
#include <filesystem>
#include <memory>
#include <string>

namespace zova {

// One running player per executable and user. The lock file and the
// handover socket live in the user's runtime folder ($XDG_RUNTIME_DIR, else
// a folder of the user's own in the temporary folder, mode 0700); their
// names come from the executable's full path (and ZOVA_HOME in portable
// mode), so two copies of the program in different folders do not see each
// other.
//
// Taking the lock is atomic (two starts at the same moment cannot both
// win), and a lock whose process is gone (crashed, killed) is stale and
// taken over by the next start.
class TInstanceLock {
 public:
  TInstanceLock();
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  // The key for an executable path and portable home (empty: none).
  static std::string KeyOf(const std::string& executable, const std::string& home);
  // The user's runtime folder, created when missing; empty (and `error`
  // set) when no folder of the user's own can be had.
  static std::filesystem::path RuntimeDir(std::string* error = nullptr);
  // This process's executable, as the system reports it.
  static std::string OwnExecutable();

  // False when no runtime folder could be had (`Error()` says why).
  bool Valid() const { return !lockPath_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Key() const { return key_; }
  std::filesystem::path LockPath() const { return lockPath_; }
  std::filesystem::path SocketPath() const { return socketPath_; }

  // Takes the lock without waiting: true when this process is the instance.
  bool TryLock();
  bool Locked() const { return lock_ && lock_->isLocked(); }
  // Releases the lock (its file goes).
  void Unlock();
  // The process that holds the lock, when one does (0: none or unknown).
  long HolderPid() const;

 private:
  std::string key_;
  std::string error_;
  std::filesystem::path lockPath_, socketPath_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace zova
