#include "audiolib/core/LazyLibrary.h"

#include <dlfcn.h>

namespace zova::audiolib {

void* OpenSystemLibrary(const char* soname) {
  // Never unloaded: other parts of the process may hold its objects.
  return dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

void* FindSymbol(void* library, const char* name) {
  return dlsym(library, name);
}

}  // namespace zova::audiolib
