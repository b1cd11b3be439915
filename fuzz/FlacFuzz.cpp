// Fuzzes the TFLACfile reader over memory: any bytes are read without a
// crash, a hang or a read outside them (block lengths included), and its
// derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/FLACfile.h"
#include "media/MemoryByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TFLACfile reader;
  reader.ReadFromSource(source);
  if (!std::isfinite(reader.Duration()) || !std::isfinite(reader.CompressionRatio())) std::abort();
  if (reader.audioOffset > size) std::abort();
  (void)reader.BitRate();
  (void)reader.IsValid();
  return 0;
}
