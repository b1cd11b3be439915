/*
 * Copies a built library to a uniquely named file and loads that file with dlopen, so each
 * TLibCopy gets its own globals; symbol lookups go through dlsym and throw on failure. The
 * destructor unloads the copy before deleting its file.
 */
#include "LibCopy.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>

#include "TestSupport.h"

namespace zova::test {

TLibCopy::TLibCopy(const std::string& library, const std::filesystem::path& folder) {
  static std::atomic<unsigned> counter{0};
  char name[32];
  // The process-wide atomic counter is pre-incremented, so the copies are named AE_00000001.so,
  // AE_00000002.so and so on, with no name repeated across threads.
  std::snprintf(name, sizeof name, "AE_%08X.so", ++counter);
  path_ = folder / name;
  std::filesystem::copy_file(BinDir() / library, path_,
                             std::filesystem::copy_options::overwrite_existing);
  // RTLD_LOCAL keeps this copy's symbols out of the global scope, so later copies do not bind to
  // them.
  handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw std::runtime_error(std::string("dlopen: ") + ::dlerror());
}

TLibCopy::~TLibCopy() {
  if (handle_) ::dlclose(handle_);
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

void* TLibCopy::Symbol(const char* name) const {
  void* symbol = ::dlsym(handle_, name);
  if (!symbol) throw std::runtime_error(std::string("missing symbol ") + name);
  return symbol;
}

}  // namespace zova::test
