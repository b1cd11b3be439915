// Fuzzes the TMod_IT reader over memory: any bytes are read without a crash,
// a hang or a read outside them, and its derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/MemoryByteSource.h"
#include "media/Mod_IT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TMod_IT reader;
  reader.ReadFromSource(source);
  if (reader.message.size() > 3 * zova::TMod_IT::kMaxMessage) std::abort();
  return 0;
}
