/*
 * Resolves the XDG base folders from the environment. A single folder accepts its variable only
 * when the value is absolute, otherwise a default below $HOME; a folder list keeps only the
 * absolute entries of its variable.
 */
#include "player/xdg/XdgPaths.h"

#include <cstdlib>
#include <string>

namespace zova {

namespace fs = std::filesystem;

namespace {

fs::path Home() {
  const char* home = std::getenv("HOME");
  // Without an absolute HOME the defaults land under "/", so the config folder becomes "/.config".
  return home != nullptr && *home == '/' ? fs::path(home) : fs::path("/");
}

fs::path BaseFolder(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value == '/') return fs::path(value);
  return Home() / fallbackBelowHome;
}

std::vector<fs::path> FolderList(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // An unset or empty variable uses the fallback; a set variable whose entries are all relative
  // yields an empty list, not the fallback.
  std::string text = value != nullptr && *value != '\0' ? value : fallback;
  std::vector<fs::path> list;
  size_t start = 0;
  // Example: "/a::b:/c:" gives /a and /c; the trailing colon leaves a last empty piece, which is
  // dropped before the loop ends.
  while (start <= text.size()) {
    const size_t end = text.find(':', start);
    const std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
    if (!piece.empty() && piece[0] == '/') list.emplace_back(piece);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return list;
}

}  // namespace

fs::path XdgConfigHome() {
  return BaseFolder("XDG_CONFIG_HOME", ".config");
}

fs::path XdgDataHome() {
  return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::vector<fs::path> XdgConfigDirs() {
  return FolderList("XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<fs::path> XdgDataDirs() {
  return FolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

}  // namespace zova
