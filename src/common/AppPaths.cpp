/*
 * Resolves the folders the program reads and writes from environment variables, falling back to
 * fixed places under the home folder or /tmp. A non-empty ZOVA_HOME overrides both ConfigDir and
 * DataDir. An empty variable counts as unset everywhere. ShippedDataDir is derived from
 * ExecutableDir, so both rest on /proc/self/exe.
 */
#include "common/AppPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace zova {

namespace {

std::filesystem::path EnvPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  return std::filesystem::path(value);
}

std::filesystem::path Home() {
  std::filesystem::path home = EnvPath("HOME");
  return home.empty() ? std::filesystem::path("/tmp") : home;
}

}  // namespace

std::filesystem::path AppPaths::ConfigDir() {
  if (auto portable = EnvPath("ZOVA_HOME"); !portable.empty()) return portable;
  auto base = EnvPath("XDG_CONFIG_HOME");
  // A relative XDG value is ignored like an empty one, so XDG_CONFIG_HOME=cfg still gives
  // $HOME/.config/zova.
  if (base.empty() || base.is_relative()) base = Home() / ".config";
  return base / "zova";
}

std::filesystem::path AppPaths::DataDir() {
  if (auto portable = EnvPath("ZOVA_HOME"); !portable.empty()) return portable;
  auto base = EnvPath("XDG_DATA_HOME");
  if (base.empty() || base.is_relative()) base = Home() / ".local" / "share";
  return base / "zova";
}

std::filesystem::path AppPaths::ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current folder stands in; if that fails too, the answer is
  // an empty path.
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path AppPaths::ShippedDataDir() {
  std::error_code ec;
  auto installed = ExecutableDir().parent_path() / "share" / "zova";
  if (std::filesystem::is_directory(installed, ec)) return installed;
#ifdef ZOVA_SOURCE_DATA_DIR
  return std::filesystem::path(ZOVA_SOURCE_DATA_DIR);
#else
  return installed;
#endif
}

std::filesystem::path AppPaths::TempDir() {
  auto tmp = EnvPath("TMPDIR");
  return tmp.empty() ? std::filesystem::path("/tmp") : tmp;
}

}  // namespace zova
