/*
 * Decides, before any window exists, whether this process becomes the player or only talks to one
 * already running. Examine reads the command-line options, then alternates between taking the
 * single-instance lock and sending the parameters over the lock's socket until one of them works
 * or the search time runs out. KillRunningInstances first asks the lock holder to end over the
 * same socket. It then finds the remaining processes of this instance through /proc and sends each
 * of them SIGTERM. Both print to the streams given to the constructor.
 */
#include "player/shell/PlayerEntry.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "common/Translate.h"
#include "player/shell/Handover.h"

namespace zova {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A variable of another process's environment (empty when absent).
std::string EnvironOf(long pid, const std::string& name) {
  // Reads the whole file at once; its entries are NAME=value strings separated by NUL bytes. A
  // file that cannot be read gives an empty string, so the result is empty too.
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string prefix = name + "=";
  size_t at = 0;
  while (at < all.size()) {
    const size_t end = all.find('\0', at);
    const std::string entry =
        all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Only an entry that starts with the whole prefix matches. With name ZOVA_HOME, the entries
    // "A=1" and "ZOVA_HOME_X=2" are passed over and "ZOVA_HOME=/x" gives "/x".
    if (entry.rfind(prefix, 0) == 0) return entry.substr(prefix.size());
    // The last entry may have no closing NUL; it was already checked above.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

std::string ExecutableOf(long pid) {
  std::error_code ec;
  // Empty when the link cannot be read, for instance when the process is gone.
  auto exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  return ec ? std::string() : exe.string();
}

bool OwnedByUs(long pid) {
  struct stat info {};
  // Compares the owner of the process's /proc folder with this process's real user id.
  return ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == ::getuid();
}

// The processes that run as this player: this user's, this executable,
// this instance key (same portable home, same runtime folder).
std::vector<long> SameInstanceProcesses(const std::string& key) {
  std::vector<long> found;
  const std::string exe = TInstanceLock::OwnExecutable();
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  DIR* dir = ::opendir("/proc");
  if (dir == nullptr) return found;
  while (dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Names that are not whole numbers, such as "self", are skipped, and so is this process
    // itself.
    if (pid <= 0 || *end != '\0' || pid == ::getpid()) continue;
    if (!OwnedByUs(pid) || ExecutableOf(pid) != exe) continue;
    // An absent ZOVA_HOME counts as empty, so it gives the key of a player without a portable
    // home.
    if (TInstanceLock::KeyOf(exe, EnvironOf(pid, "ZOVA_HOME")) != key) continue;
    // An absent XDG_RUNTIME_DIR on either side also counts as empty.
    if (EnvironOf(pid, "XDG_RUNTIME_DIR") != runtime) continue;
    found.push_back(pid);
  }
  ::closedir(dir);
  return found;
}

}  // namespace

TPlayerEntry::TPlayerEntry(std::vector<std::string> parameters, bool alwaysSetForeground, FILE* out,
                           FILE* err)
    : parameters_(std::move(parameters)), foreground_(alwaysSetForeground), out_(out), err_(err) {}

int TPlayerEntry::Examine() {
  if (!lock_.Valid()) {
    std::fprintf(err_, "zova: no runtime folder for the single-instance lock: %s\n",
                 lock_.Error().c_str());
    return 1;
  }
  bool exitFlag = false, killed = false;
  // Options act in command-line order. "--kill" runs as soon as it is met, and "--checkifrunning"
  // answers at once, so options after it are never read.
  for (const std::string& p : parameters_) {
    if (p == "--kill") {
      KillRunningInstances();
      killed = true;
    } else if (p == "--checkifrunning") {
      // 0 means another process holds the lock. A lock that could be taken is released again, and
      // the answer is 1.
      if (!lock_.TryLock()) return 0;
      lock_.Unlock();
      return 1;
    } else if (p == "--setforeground-on") {
      foreground_ = true;
    } else if (p == "--setforeground-off") {
      foreground_ = false;
    } else if (p == "--exit") {
      exitFlag = true;
    }
  }
  THandover message;
  // Relative names are resolved against this process's working folder, because the running player
  // has its own.
  message.parameters = handover::Absolutized(parameters_, fs::current_path());
  message.foreground = foreground_;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kFindTimeoutMs);
  std::string error;
  // Each pass first tries to become the instance and then to reach the holder. A holder whose
  // socket is not open yet is tried again every 50 ms until the deadline.
  do {
    if (lock_.TryLock()) {
      // The first instance: "--exit" and "--kill" end it before any window.
      return exitFlag || killed ? 0 : kRunPlayer;
    }
    int32_t answer = 0;
    const auto sent = handover::Send(lock_.SocketPath(), message, kFindTimeoutMs, answer, &error);
    if (sent == handover::kSent) {
      if (answer > 0)
        std::fprintf(out_, "%s\n", ("ZOVA return : " + std::to_string(answer)).c_str());
      return 0;
    }
    // A definite failure ends the search; any other result leads to another pass.
    if (sent == handover::kFailed) break;
    Pause(50);  // the running player is starting: its socket comes soon
  } while (Clock::now() < deadline);
  // Also reached when the deadline passed; the process still ends with 0.
  if (!error.empty()) std::fprintf(err_, "zova: %s\n", error.c_str());
  std::fprintf(err_, "%s\n", Tr("Programme ZOVA non trouvé !"));
  return 0;
}

int TPlayerEntry::KillRunningInstances() {
  int stopped = 0;
  // Only a lock held by another process leads to the orderly request. An invalid lock goes
  // straight to the /proc search.
  if (lock_.Valid() && !lock_.TryLock()) {
    // Read before the request, while the holder still owns the lock.
    const long holder = lock_.HolderPid();
    THandover message;
    message.parameters = {"--kill"};
    int32_t answer = 0;
    if (handover::Send(lock_.SocketPath(), message, kFindTimeoutMs, answer) == handover::kSent) {
      const auto deadline = Clock::now() + std::chrono::milliseconds(kOrderlyEndTimeoutMs);
      bool ended = false;
      while (!ended && Clock::now() < deadline) {
        // Ended once the lock is free and the process is gone (or a zombie).
        ended = lock_.TryLock() && (holder <= 0 || ExecutableOf(holder).empty());
        if (!ended) Pause(20);
      }
      if (ended) ++stopped;
    }
  }
  // Gives up any hold this call gained on the lock, so the lock is not kept by a process that only
  // stops others.
  lock_.Unlock();
  // Whatever still runs as this player ends by SIGTERM, in order too.
  for (long pid : SameInstanceProcesses(lock_.Key())) {
    if (::kill(static_cast<pid_t>(pid), SIGTERM) == 0) {
      ++stopped;
    } else {
      char text[512];
      // The translated format takes the executable's file name and the pid; a longer text is cut
      // at the buffer size.
      std::snprintf(text, sizeof text, Tr("Echec d'arret du processus \"%s\" (pid %d)"),
                    fs::path(TInstanceLock::OwnExecutable()).filename().c_str(),
                    static_cast<int>(pid));
      std::fprintf(err_, "%s: %s\n", text, std::strerror(errno));
    }
  }
  if (stopped > 0) {
    char text[128];
    std::snprintf(text, sizeof text, Tr("%d processus arrété(s)"), stopped);
    std::fprintf(out_, "%s\n", text);
  } else {
    std::fprintf(out_, "%s\n", Tr("Aucun processus arreté"));
  }
  return stopped;
}

}  // namespace zova
