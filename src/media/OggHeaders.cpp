#include "media/OggHeaders.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/ByteSource.h"
#include "media/TagText.h"

namespace zova {

uint64_t OggId3v2Size(TByteSource& source) {
  const uint64_t fileSize = source.Size();
  uint8_t h[10];
  if (fileSize < 10 || !source.ReadExact(0, h, 10) || std::memcmp(h, "ID3", 3) != 0) return 0;
  const uint64_t size = uint64_t(tagtext::Synchsafe32(h + 6)) + ((h[5] & 0x10) ? 20 : 10);
  return size > fileSize ? 0 : size;
}

TOggCodec OggFirstCodec(TByteSource& source) {
  const uint64_t start = OggId3v2Size(source);
  uint8_t page[27 + 255];
  if (!source.ReadExact(start, page, 27) || std::memcmp(page, "OggS", 4) != 0 ||
      !source.ReadExact(start + 27, page + 27, page[26]))
    return TOggCodec::None;
  // The first packet starts the first page's data; its first bytes name
  // the codec.
  uint8_t head[8] = {};
  const size_t got = source.ReadAt(start + 27 + page[26], head, sizeof head);
  if (got >= 7 && std::memcmp(head, "\x01vorbis", 7) == 0) return TOggCodec::Vorbis;
  if (got >= 8 && std::memcmp(head, "OpusHead", 8) == 0) return TOggCodec::Opus;
  if (got >= 5 && std::memcmp(head,
                              "\x7F"
                              "FLAC",
                              5) == 0)
    return TOggCodec::Flac;
  return TOggCodec::Other;
}

uint64_t OggLastGranule(TByteSource& source, uint32_t serial, uint64_t searchLimit) {
  // Backwards in blocks that overlap by a header, the last page first.
  constexpr size_t kBlock = 16 * 1024;
  std::vector<uint8_t> buf(kBlock);
  uint64_t end = source.Size(), searched = 0;
  while (end > 0 && searched < searchLimit) {
    const uint64_t start = end > kBlock ? end - kBlock : 0;
    const size_t got = source.ReadAt(start, buf.data(), static_cast<size_t>(end - start));
    for (size_t k = got >= 27 ? got - 27 + 1 : 0; k-- > 0;) {
      const uint8_t* p = buf.data() + k;
      if (std::memcmp(p, "OggS", 4) != 0 || tagtext::Le32(p + 14) != serial) continue;
      const uint64_t g = tagtext::Le64(p + 6);
      if (g == UINT64_MAX) continue;  // no packet ends on that page
      return g;
    }
    searched += end - start;
    end = start + (start > 0 ? 26 : 0);  // a header cut by the block's start
    if (start == 0) break;
  }
  return 0;
}

}  // namespace zova
