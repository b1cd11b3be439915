// Fuzzes the TOggVorbis reader over memory: any bytes are read without a crash,
// a hang or a read outside them, and its derived values stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/MemoryByteSource.h"
#include "media/OggVorbis.h"
#include "media/VorbisComment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = zova::TMemoryByteSource::View(
      "fuzz.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  zova::TOggVorbis reader;
  reader.ReadFromSource(source);
  if (!std::isfinite(reader.Duration()) || !std::isfinite(reader.CompressionRatio())) std::abort();
  if (reader.title.size() > 4 * zova::TVorbisComment::kValueBytes) std::abort();
  (void)reader.IsValid();
  return 0;
}
