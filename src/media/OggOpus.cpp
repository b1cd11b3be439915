#include "media/OggOpus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/OggPacketReader.h"
#include "media/TagText.h"
#include "media/WindowedByteSource.h"

namespace zova {

using tagtext::Le16;
using tagtext::Le32;
using tagtext::Le64;

void TOggOpus::Reset() {
  *this = TOggOpus();
}

bool TOggOpus::ReadFromSource(TByteSource& raw) {
  Reset();
  TWindowedByteSource source(raw);
  fileSize = source.Size();
  uint8_t page[27 + 255];
  if (!source.ReadExact(0, page, 27) || std::memcmp(page, "OggS", 4) != 0 ||
      !source.ReadExact(27, page + 27, page[26])) {
    Reset();
    return false;
  }
  const uint8_t segments = page[26];
  serial = Le32(page + 14);
  const uint64_t dataStart = 27 + segments;
  uint8_t head[19];
  if (!source.ReadExact(dataStart, head, 19) || std::memcmp(head, "OpusHead", 8) != 0 ||
      (head[8] & 0xF0) != 0) {  // versions 0 to 15 share this layout
    Reset();
    return false;
  }
  channels = head[9];
  preSkip = Le16(head + 10);
  inputSampleRate = Le32(head + 12);
  // The head packet fills the first page; the tags packet starts the next.
  uint64_t firstData = 0;
  for (uint8_t i = 0; i < segments; ++i) firstData += page[27 + i];
  TOggPacketReader packet(source, dataStart + firstData);
  uint8_t magic[8];
  if (packet.Read(magic, 8) && std::memcmp(magic, "OpusTags", 8) == 0) tags.Read(packet);
  FindLastGranule(source);
  return true;
}

void TOggOpus::FindLastGranule(TByteSource& source) {
  // Backwards in blocks that overlap by a header, the last page of this
  // stream first: its granule position counts every sample.
  constexpr size_t kBlock = 16 * 1024;
  std::vector<uint8_t> buf(kBlock);
  uint64_t end = fileSize, searched = 0;
  while (end > 0 && searched < kLastPageSearch) {
    const uint64_t start = end > kBlock ? end - kBlock : 0;
    const size_t got = source.ReadAt(start, buf.data(), static_cast<size_t>(end - start));
    for (size_t k = got >= 27 ? got - 27 + 1 : 0; k-- > 0;) {
      const uint8_t* p = buf.data() + k;
      if (std::memcmp(p, "OggS", 4) != 0 || Le32(p + 14) != serial) continue;
      const uint64_t g = Le64(p + 6);
      if (g == UINT64_MAX) continue;  // no packet ends on that page
      granule = g;
      return;
    }
    searched += end - start;
    end = start + (start > 0 ? 26 : 0);  // a header cut by the block's start
    if (start == 0) break;
  }
}

bool TOggOpus::ReadFromFile(const std::string& fileName) {
  TFileByteSource file;
  if (!file.Open(fileName)) {
    Reset();
    return false;
  }
  return ReadFromSource(file);
}

std::string TOggOpus::ChannelModeName() const {
  if (channels == 1) return "Mono";
  if (channels == 2) return "Stereo";
  if (channels == 0) return "Unknown";
  return std::to_string(channels) + " channels";
}

uint64_t TOggOpus::Samples() const {
  return granule > preSkip ? granule - preSkip : 0;
}

double TOggOpus::Duration() const {
  return double(Samples()) / kRate;
}

uint32_t TOggOpus::BitRate() const {
  const double d = Duration();
  if (d <= 0) return 0;
  return static_cast<uint32_t>(std::nearbyint(double(fileSize) * 8 / d / 1000));
}

bool TOggOpus::IsValid() const {
  return channels >= 1 && Duration() > 0;
}

}  // namespace zova
