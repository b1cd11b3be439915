// M3U, extended M3U and plain text playlists, read as from a file and as
// downloaded from an address (the first byte chooses).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "media/M3UFile.h"
#include "media/MemoryByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool remote = data[0] & 1;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  auto source = zova::TMemoryByteSource::View(
      remote ? "http://user:pw@127.0.0.1:8000/d/list.m3u?x=1" : "/music/lists/list.m3u", text);
  zova::TM3UFile m3u;
  if (!m3u.LoadFromSource(source) || !m3u.Loaded()) __builtin_trap();
  for (const auto& entry : m3u.Entries()) {
    if (entry.file.empty()) __builtin_trap();
    // A remote list never names a local file.
    if (remote && entry.file.rfind("file:", 0) == 0) __builtin_trap();
  }
  if (m3u.TotalLength() < 0) __builtin_trap();
  return 0;
}
