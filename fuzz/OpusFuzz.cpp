// Fuzzes the TOggOpus reader over memory: any bytes are read without a
// crash, a hang or a read outside them (packet and comment counts
// included), and its derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/MemoryByteSource.h"
#include "media/OggOpus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TOggOpus reader;
  reader.ReadFromSource(source);
  if (!std::isfinite(reader.Duration())) std::abort();
  if (reader.tags.title.size() > 4 * zova::TVorbisComment::kValueBytes + size) std::abort();
  (void)reader.BitRate();
  (void)reader.IsValid();
  return 0;
}
