/*
 * TAEDll finds an output library, copies it to a private file and dlopens that copy. The base Load
 * only finds and copies the library; a family class then calls LoadModule and binds its symbols.
 * Unload runs ShutdownLibrary, closes the module and nulls every bound pointer. The destructor
 * closes the module and deletes the copy. One counter numbers copies across all instances, so copy
 * names never repeat within a process.
 */
#include "engine/backends/AEDll.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/AppPaths.h"
#include "common/RegularFile.h"
#include "engine/backends/PrivateCopyFolder.h"

namespace zova {

namespace {

// Atomic, so copies made at the same time on several threads still get distinct numbers.
std::atomic<uint32_t> gCopyCounter{0};

}  // namespace

TAEDll::TAEDll(std::string libraryFileName, std::string description, std::string shortName)
    : libraryFileName_(std::move(libraryFileName)),
      description_(std::move(description)),
      shortName_(std::move(shortName)) {}

// A virtual call from a base destructor would not reach a family's ShutdownLibrary override, so
// that call belongs in Unload.
TAEDll::~TAEDll() {
  if (module_) ::dlclose(module_);
  module_ = nullptr;
  if (!copyPath_.empty()) {
    std::error_code ec;
    std::filesystem::remove(copyPath_, ec);
  }
}

// The first folder holding a regular file of that name wins, in the order they are pushed. A
// folder that cannot be examined is simply passed over.
std::string TAEDll::FindLibrary(const std::string& fileName) {
  std::vector<std::filesystem::path> folders;
  if (const char* dir = std::getenv("ZOVA_LIBDIR"); dir && *dir) folders.emplace_back(dir);
  const std::filesystem::path exe = AppPaths::ExecutableDir();
  folders.push_back(exe);
  folders.push_back(exe.parent_path() / "lib" / "zova");
#ifdef ZOVA_INSTALL_LIBDIR
  folders.emplace_back(ZOVA_INSTALL_LIBDIR);
#endif
  std::error_code ec;
  for (const auto& folder : folders) {
    const auto candidate = folder / fileName;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

std::string TAEDll::MakePrivateCopy(const std::string& source, const std::string& folder) {
  std::error_code ec;
  if (!copyPath_.empty()) {
    std::filesystem::remove(copyPath_, ec);
    copyPath_.clear();
  }
  copyError_.clear();
  // The library is read like any file we are given: never a pipe or a
  // device, a link to the file is fine.
  TRegularFile from;
  if (!from.Open(source)) {
    copyError_ = from.Error();
    return {};
  }
  char name[32];
  // Pre-increment, so the first copy is "AE_00000001.so".
  std::snprintf(name, sizeof name, "AE_%08X.so", ++gCopyCounter);
  const std::string target = (std::filesystem::path(folder) / name).string();
  ::unlink(target.c_str());
  // After the unlink, O_EXCL and O_NOFOLLOW make the open fail if a file or link appears at the
  // name, rather than writing through it.
  const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (to < 0) {
    copyError_ = SystemErrorText(errno);
    return {};
  }
  bool copied = true;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(from.Fd(), buffer, sizeof buffer);
    // An interrupted read is retried; it is not an error.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) copyError_ = SystemErrorText(errno);
      // A zero read is the end of the file and means success; a negative one is a failure.
      copied = n == 0;
      break;
    }
    for (ssize_t done = 0; copied && done < n;) {
      const ssize_t w = ::write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write that stores nothing is reported as ENOSPC, so the loop cannot spin forever.
      if (w <= 0) {
        copyError_ = SystemErrorText(w < 0 ? errno : ENOSPC);
        copied = false;
      } else {
        done += w;
      }
    }
    if (!copied) break;
  }
  // A close failure is recorded only when the copy had succeeded, so the first error is the one
  // kept.
  if (::close(to) != 0 && copied) {
    copyError_ = SystemErrorText(errno);
    copied = false;
  }
  // A partial copy is removed, so copyPath_ only ever names a complete file.
  if (!copied) {
    ::unlink(target.c_str());
    return {};
  }
  copyPath_ = target;
  return copyPath_;
}

bool TAEDll::Load(const std::string& path) {
  lastError_.clear();
  std::string source = path.empty() ? FindLibrary(libraryFileName_) : path;
  if (source.empty()) {
    lastError_ = libraryFileName_ + " not found";
    return false;
  }
  // Without a copy folder nothing is copied and the load fails.
  const auto folder = TPrivateCopyFolder::Path();
  if (folder.empty()) {
    lastError_ = "no folder for the private copy of " + libraryFileName_;
    return false;
  }
  if (MakePrivateCopy(source, folder.string()).empty()) {
    lastError_ = "cannot copy " + source + (copyError_.empty() ? "" : ": " + copyError_);
    return false;
  }
  return true;
}

bool TAEDll::LoadModule() {
  if (module_) return true;
  // RTLD_NOW resolves every symbol at load time, so unmet dependencies fail here and not at the
  // first call. RTLD_LOCAL keeps this copy's symbols apart from other copies.
  module_ = ::dlopen(copyPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module_ == nullptr) {
    const char* text = ::dlerror();
    lastError_ = text ? text : ("cannot load " + copyPath_);
    return false;
  }
  return true;
}

// The order matters: the shutdown call runs while the functions are still bound. After dlclose
// every bound pointer is nulled, so Call returns its failure value.
bool TAEDll::Unload() {
  if (module_ == nullptr) return false;
  ShutdownLibrary();
  ::dlclose(module_);
  module_ = nullptr;
  for (auto& unbind : unbind_) unbind();
  unbind_.clear();
  return true;
}

void* TAEDll::TryLookup(const char* symbol) const {
  return module_ ? ::dlsym(module_, symbol) : nullptr;
}

// Lookup throws where TryLookup would return null, so Bind fails loudly on a missing symbol.
void* TAEDll::Lookup(const char* symbol) {
  void* address = TryLookup(symbol);
  if (address == nullptr)
    throw EAssertionFailed(std::string("Failed to find ") + symbol + " in " + copyPath_);
  return address;
}

}  // namespace zova
