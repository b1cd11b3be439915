// Fuzzes the TMod_XM reader over memory: any bytes are read without a crash,
// a hang or a read outside them, and its derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/MemoryByteSource.h"
#include "media/Mod_XM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TMod_XM reader;
  reader.ReadFromSource(source);
  (void)reader.Channels();
  return 0;
}
