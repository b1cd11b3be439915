#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Error.h"

namespace zova {

// Raised when a required symbol is missing from a bound library:
// "Failed to find " + symbol + " in " + copy path.
class EAssertionFailed : public EZovaError {
 public:
  using EZovaError::EZovaError;
};

// Run-time binding of an output library. The installed file is never loaded
// itself: each binding object loads a private copy of it, made under a fresh
// name ("AE_00000001.so", numbered process-wide) in the per-process copy
// folder, so every binding gets its own instance of the library with its own
// state, and a probe never disturbs a library that is playing.
//
// The family classes bind their symbols after `Load` with Bind or TryBind,
// call every function through Call, and call the library's shutdown
// function from `ShutdownLibrary`; their destructors call `Unload`.
class TAEDll {
 public:
  TAEDll(std::string libraryFileName, std::string description, std::string shortName);
  // Releases the module (without the library's shutdown call, which the
  // family's destructor made through Unload) and deletes the private copy.
  virtual ~TAEDll();
  TAEDll(const TAEDll&) = delete;
  TAEDll& operator=(const TAEDll&) = delete;

  // Base: find the library (an empty path searches for the library file
  // name) and make the private copy; true when a copy was made. The family
  // classes then load the copy and bind their symbols.
  virtual bool Load(const std::string& path);
  // When a module is loaded: the library's shutdown call, then release it.
  // Returns whether a module was loaded.
  virtual bool Unload();
  // Output device names (how depends on the family); -1 when not loaded.
  virtual int GetDevices(std::vector<std::string>* list) = 0;
  // 0 the expected version, 16 another one, 1 nothing loaded.
  virtual int CheckVersion() = 0;

  // The address of a symbol of the loaded copy; raises EAssertionFailed when
  // it is missing.
  void* Lookup(const char* symbol);
  // The same, without the check: none when missing.
  void* TryLookup(const char* symbol) const;

  // Deletes the previous copy, then copies `source` (a regular file, or a
  // link to one) into `folder` under the next process-wide number, as a new
  // file; returns the copy path, empty on failure (why: `copyError_`).
  std::string MakePrivateCopy(const std::string& source, const std::string& folder);
  // Searches $ZOVA_LIBDIR, the executable's folder, ../lib/zova beside it and
  // the install folder; empty when not found.
  static std::string FindLibrary(const std::string& fileName);

  bool Loaded() const { return module_ != nullptr; }
  const std::string& CopyPath() const { return copyPath_; }
  const std::string& LibraryFileName() const { return libraryFileName_; }
  const std::string& Description() const { return description_; }
  const std::string& ShortName() const { return shortName_; }
  // Why the last load failed (the loader's text), empty otherwise.
  const std::string& LastError() const { return lastError_; }

 protected:
  // Loads the private copy (RTLD_NOW | RTLD_LOCAL); false with LastError set.
  bool LoadModule();
  // The library's shutdown call, made by Unload while the module is loaded.
  virtual void ShutdownLibrary() {}

  // Points `fn` at the symbol of the loaded copy; a missing one raises
  // EAssertionFailed. Unload empties every reference bound here.
  template <class Fn>
  void Bind(Fn*& fn, const char* symbol) {
    fn = reinterpret_cast<Fn*>(Lookup(symbol));
    Bound(fn);
  }
  // The same without the check: a missing symbol leaves `fn` empty.
  template <class Fn>
  void TryBind(Fn*& fn, const char* symbol) {
    fn = reinterpret_cast<Fn*>(TryLookup(symbol));
    Bound(fn);
  }
  // The guard of every call: the function's answer, or `failure` while it is
  // not bound (nothing loaded, a failed load, a missing symbol).
  template <class Fn, class R, class... Args>
  static R Call(Fn* fn, R failure, Args... args) {
    return fn ? static_cast<R>(fn(args...)) : failure;
  }

 private:
  template <class Fn>
  void Bound(Fn*& fn) {
    unbind_.push_back([&fn] { fn = nullptr; });
  }

  std::string copyPath_;
  std::string libraryFileName_;
  std::string description_;
  std::string shortName_;
  void* module_ = nullptr;
  std::string lastError_;
  std::vector<std::function<void()>> unbind_;  // empties what Bind and TryBind set
  std::string copyError_;  // why the last private copy failed
};

}  // namespace zova
