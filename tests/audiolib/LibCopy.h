#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zova::test {

// A private copy of a library of the build tree, loaded with dlopen as the
// run-time binding loads it: "AE_0000000N.so" in a folder of its own, so
// that every copy is a separate instance. Unloaded and deleted on destruction.
class TLibCopy {
 public:
  TLibCopy(const std::string& library, const std::filesystem::path& folder);
  ~TLibCopy();
  TLibCopy(const TLibCopy&) = delete;
  TLibCopy& operator=(const TLibCopy&) = delete;

  void* Symbol(const char* name) const;
  template <typename T>
  void Bind(T& function, const char* name) const {
    function = reinterpret_cast<T>(Symbol(name));
  }
  const std::filesystem::path& Path() const { return path_; }
  // "AE_0000000N": the name of its WAV file.
  std::string Stem() const { return path_.stem().string(); }

 private:
  std::filesystem::path path_;
  void* handle_ = nullptr;
};

}  // namespace zova::test
