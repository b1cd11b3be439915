/*
 * Creates a temporary folder once per process, under a mutex, named after the process id. Before
 * that it removes folders with the same prefix whose owner process no longer exists. The path is
 * cached in a static until Remove deletes the folder and clears it; a later Path then makes a new
 * one.
 */
#include "engine/backends/PrivateCopyFolder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

#include "common/AppPaths.h"

namespace zova {

namespace {

constexpr const char* kPrefix = "zova-libs-";

std::mutex gFolderMutex;
std::filesystem::path gFolder;

// The process id in a folder name "zova-libs-<pid>-XXXXXX", 0 when none.
pid_t OwnerOf(const std::string& name) {
  // Example: "zova-libs-4821-ab12cd" gives 4821, while "zova-libs--x" (empty number) and
  // "zova-libs-12a-x" (a non-digit) give 0.
  if (name.rfind(kPrefix, 0) != 0) return 0;
  size_t start = std::char_traits<char>::length(kPrefix);
  size_t dash = name.find('-', start);
  if (dash == std::string::npos || dash == start) return 0;
  pid_t pid = 0;
  for (size_t i = start; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

}  // namespace

int TPrivateCopyFolder::SweepStale(const std::filesystem::path& temp) {
  std::error_code ec;
  const std::filesystem::path folder = temp.empty() ? AppPaths::TempDir() : temp;
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_directory(ec)) continue;
    const pid_t pid = OwnerOf(entry.path().filename().string());
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 only tests whether the process exists. A folder is removed only when the process is
    // reported missing (ESRCH), so a permission error keeps it.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive (or not ours to judge)
    if (std::filesystem::remove_all(entry.path(), ec) > 0 && !ec) ++removed;
  }
  return removed;
}

std::filesystem::path TPrivateCopyFolder::Path() {
  std::lock_guard lock(gFolderMutex);
  if (!gFolder.empty()) return gFolder;
  SweepStale();
  std::string pattern =
      (AppPaths::TempDir() / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX"))
          .string();
  // mkdtemp replaces XXXXXX in place and creates the folder with mode 0700. On failure nothing is
  // cached, so the next call tries again.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  gFolder = pattern;
  return gFolder;
}

void TPrivateCopyFolder::Remove() {
  std::lock_guard lock(gFolderMutex);
  if (gFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
  gFolder.clear();
}

}  // namespace zova
