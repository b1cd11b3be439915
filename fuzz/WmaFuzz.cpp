// Fuzzes the TWMAfile reader over memory: any bytes are read without a crash,
// a hang or a read outside them, and its derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/MemoryByteSource.h"
#include "media/WMAfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TWMAfile reader;
  reader.ReadFromSource(source);
  if (!std::isfinite(reader.duration)) std::abort();
  if (reader.title.size() > 3 * zova::TWMAfile::kMaxChars + 4) std::abort();
  return 0;
}
