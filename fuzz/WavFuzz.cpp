// Fuzzes the TWAVfile reader over memory: any bytes are read without a crash,
// a hang or a read outside them, and its derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/MemoryByteSource.h"
#include "media/WAVfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TWAVfile reader;
  reader.ReadFromSource(source);
  if (!std::isfinite(reader.Duration()) || !std::isfinite(reader.CompressionRatio())) std::abort();
  if (reader.valid && reader.channels != 1 && reader.channels != 2) std::abort();
  return 0;
}
