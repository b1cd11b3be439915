// Fuzz target: an internet radio body with metadata blocks, split into
// pieces of a size the input chooses. The audio is never more than what came
// in and the same whatever the pieces, and every title is UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audiolib/sources/IcyMetadata.h"

namespace {

bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80             ? 1
               : (c & 0xE0) == 0xC0 ? 2
               : (c & 0xF0) == 0xE0 ? 3
               : (c & 0xF8) == 0xF0 ? 4
                                    : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zova::audiolib::TIcyMetadata;
  if (size < 3) return 0;
  // First byte: the interval (small, so that blocks come often); second: the
  // piece size.
  const uint32_t interval = 1u + data[0] % 64;
  const size_t piece = 1u + data[1] % 97;
  const char* body = reinterpret_cast<const char*>(data + 2);
  const size_t length = size - 2;

  TIcyMetadata whole(interval), pieces(interval);
  std::string audioWhole, audioPieces;
  whole.Feed(body, length, audioWhole);
  for (size_t at = 0; at < length; at += piece) {
    const size_t n = std::min(piece, length - at);
    if (pieces.Feed(body + at, n, audioPieces) && !IsUtf8(pieces.Title())) std::abort();
  }
  whole.Finish(audioWhole);
  pieces.Finish(audioPieces);
  if (audioWhole.size() > length || audioWhole != audioPieces) std::abort();
  if (whole.Title() != pieces.Title() || !IsUtf8(whole.Title())) std::abort();
  bool found = false;
  if (!IsUtf8(TIcyMetadata::TitleOf(std::string_view(body, length), found))) std::abort();
  TIcyMetadata::ParseInterval(std::string_view(body, std::min<size_t>(length, 12)));
  return 0;
}
