// Fuzzes the TMPEGaudio reader over memory: any bytes are read without a crash,
// a hang or a read outside them, and its derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/MPEGaudio.h"
#include "media/MemoryByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TMPEGaudio reader;
  reader.ReadFromSource(source);
  if (!std::isfinite(reader.Duration()) || !std::isfinite(reader.CompressionRatio())) std::abort();
  if (reader.EncoderId() > 7) std::abort();
  (void)reader.EncoderName();
  (void)reader.BitRate();
  return 0;
}
