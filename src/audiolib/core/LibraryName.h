#pragma once

#include <string>

namespace zova::audiolib {

// The file name, without folder and ".so", of the loaded library that holds
// `address` (a private copy is named "AE_00000001.so"): what names its WAV
// file and its instance.
std::string LibraryCopyName(const void* address, const char* fallback);

}  // namespace zova::audiolib
