/*
 * Names a loaded library copy from the file that holds a given address, falling back when that
 * file cannot be found or yields no name.
 */
#include "audiolib/core/LibraryName.h"

#include <dlfcn.h>

#include <filesystem>

namespace zova::audiolib {

std::string LibraryCopyName(const void* address, const char* fallback) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return fallback;
  std::string name = std::filesystem::path(info.dli_fname).filename().string();
  auto so = name.find(".so");
  // Cuts at the first ".so", so "libx.so.1" gives "libx"; a name that starts with ".so" is kept
  // whole.
  if (so != std::string::npos && so > 0) name.erase(so);
  return name.empty() ? fallback : name;
}

}  // namespace zova::audiolib
