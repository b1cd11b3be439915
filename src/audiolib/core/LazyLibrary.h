#pragma once

#include <mutex>

namespace zova::audiolib {

// A system library loaded on first use rather than with the output library:
// loading libcurl, libpulse and their dependencies costs more CPU than
// minutes of playing, and most instances never need them. `TTable` is a
// struct of function pointers with a static `Bind(void* library)` that fills
// them with dlsym and answers whether all were found.
template <typename TTable>
class TLazyLibrary {
 public:
  explicit TLazyLibrary(const char* soname) : soname_(soname) {}

  // The table, or null when the library or one of its functions is missing.
  const TTable* Get() {
    std::call_once(once_, [this] {
      void* library = Open(soname_);
      if (library && table_.Bind(library)) ok_ = true;
    });
    return ok_ ? &table_ : nullptr;
  }

 private:
  static void* Open(const char* soname);

  const char* soname_;
  std::once_flag once_;
  TTable table_{};
  bool ok_ = false;
};

void* OpenSystemLibrary(const char* soname);
void* FindSymbol(void* library, const char* name);

template <typename TTable>
void* TLazyLibrary<TTable>::Open(const char* soname) {
  return OpenSystemLibrary(soname);
}

// Declares a member `name` of the function's own type and binds it by name.
#define ZOVA_LAZY_MEMBER(name) decltype(&::name) name = nullptr;
#define ZOVA_LAZY_BIND(name)                                                   \
  name = reinterpret_cast<decltype(name)>(::zova::audiolib::FindSymbol(library, #name)); \
  ok = ok && name != nullptr;

}  // namespace zova::audiolib
