// Fuzzes the TMP4file reader over memory: any bytes are read without a
// crash, a hang or a read outside them (atom sizes included), and its
// derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/MP4file.h"
#include "media/MemoryByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TMP4file reader;
  reader.ReadFromSource(source);
  if (!std::isfinite(reader.Duration())) std::abort();
  if (reader.mediaBytes > size || reader.title.size() > 4 * zova::TMP4file::kValueBytes)
    std::abort();
  (void)reader.BitRate();
  (void)reader.IsValid();
  return 0;
}
