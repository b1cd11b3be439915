/*
 * Finds executables on PATH and scans the desktop's application folders for entries that open
 * pictures. The lookup by id and the scan share one folder list: XdgDataHome's folder first, then
 * each folder of XdgDataDirs. An entry there hides later entries with the same file name. The scan
 * reads each entry with TDesktopEntry and turns its Exec value into a program path through
 * SplitExec and FindProgram.
 */
#include "player/xdg/XdgApplications.h"

#include <unistd.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>

#include "player/xdg/DesktopEntry.h"
#include "player/xdg/XdgPaths.h"

namespace zova {

namespace fs = std::filesystem;

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // A directory with execute bits fails S_ISREG. access checks with the process's real user and
  // group IDs.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<fs::path> ApplicationFolders() {
  std::vector<fs::path> folders{XdgDataHome() / "applications"};
  for (const auto& dir : XdgDataDirs()) folders.push_back(dir / "applications");
  return folders;
}

}  // namespace

std::string FindProgram(const std::string& program) {
  if (program.empty()) return {};
  // A name containing '/' is used as given, relative or absolute, with no PATH search.
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : "";
  const char* path = std::getenv("PATH");
  // A fixed list is searched only when PATH is unset; a PATH that is set but empty gives no
  // directories.
  std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = list.find(':', start);
    const std::string dir = list.substr(start, end == std::string::npos ? end : end - start);
    // Empty and relative PATH entries are skipped: "/usr/bin::bin" checks only /usr/bin.
    if (!dir.empty() && dir[0] == '/') {
      const std::string candidate = (fs::path(dir) / program).string();
      if (IsExecutableFile(candidate)) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

fs::path FindDesktopFile(const std::string& id) {
  // Rejecting '/' keeps the id to a file name directly inside one of the folders.
  if (id.empty() || id.find('/') != std::string::npos) return {};
  std::error_code ec;
  for (const auto& folder : ApplicationFolders()) {
    const fs::path file = folder / id;
    // An error from is_regular_file counts as not found. The first folder that has the file wins.
    if (fs::is_regular_file(file, ec)) return file;
  }
  return {};
}

std::vector<std::string> ListImageApplications() {
  std::vector<std::string> programs;
  std::vector<std::string> seenIds;
  for (const auto& folder : ApplicationFolders()) {
    std::error_code ec;
    std::vector<fs::path> files;
    // A missing or unreadable folder adds nothing. An error partway through stops reading that
    // folder only.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".desktop") files.push_back(it->path());
    // Sorting makes the order independent of the order the directory lists its entries.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      const std::string id = file.filename().string();
      // A user's entry hides the system's one of the same name.
      if (std::find(seenIds.begin(), seenIds.end(), id) != seenIds.end()) continue;
      // The id is recorded before the Hidden check, so a user entry with Hidden=true still hides
      // the system entry of the same name.
      seenIds.push_back(id);
      const TDesktopEntry entry = TDesktopEntry::Read(file.string());
      const char* g = "Desktop Entry";
      if (entry.Get(g, "Hidden") == "true") continue;
      // This is a substring test on the whole MimeType value, so any listed type containing
      // "image/" counts.
      if (entry.Get(g, "MimeType").find("image/") == std::string::npos) continue;
      const auto args = TDesktopEntry::SplitExec(entry.Get(g, "Exec"));
      if (args.empty()) continue;
      // Only the first Exec argument is resolved. Entries whose program is not found are skipped,
      // and two entries that run the same program yield one path.
      const std::string program = FindProgram(args[0]);
      if (!program.empty() &&
          std::find(programs.begin(), programs.end(), program) == programs.end())
        programs.push_back(program);
    }
  }
  return programs;
}

}  // namespace zova
