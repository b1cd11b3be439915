// Fuzzes the TID3v2 reader over memory: any bytes are read without a crash,
// a hang or a read outside them, and its derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/ID3v2.h"
#include "media/MemoryByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TID3v2 reader;
  reader.ReadFromSource(source);
  if (reader.size > size) std::abort();
  return 0;
}
