/*
 * Hands out C strings that stay valid for the instance's lifetime, storing each distinct text
 * once.
 */
#include "audiolib/core/LibraryInstance.h"

namespace zova::audiolib {

const char* TLibraryInstance::Keep(const std::string& text) {
  std::lock_guard lock(textMutex_);
  return texts_.insert(text).first->c_str();
}

}  // namespace zova::audiolib
