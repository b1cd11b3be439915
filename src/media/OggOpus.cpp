/*
 * Reads channels, pre-skip and input rate from the OpusHead packet on the first page, then the
 * OpusTags packet on the next page through a packet reader, then the granule of the last page.
 * Sample count, duration, bit rate and validity are all derived from that granule, the pre-skip
 * and the file size.
 */
#include "media/OggOpus.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/OggHeaders.h"
#include "media/OggPacketReader.h"
#include "media/TagText.h"
#include "media/WindowedByteSource.h"

namespace zova {

using tagtext::Le16;
using tagtext::Le32;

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
  // Summing the lacing values gives the first page's data length; for example, one segment of 19
  // places the next page at 27 + 1 + 19 = 47.
  for (uint8_t i = 0; i < segments; ++i) firstData += page[27 + i];
  TOggPacketReader packet(source, dataStart + firstData);
  uint8_t magic[8];
  // Without the OpusTags magic the tags stay empty; the reader is left just past the magic for
  // tags.Read.
  if (packet.Read(magic, 8) && std::memcmp(magic, "OpusTags", 8) == 0) tags.Read(packet);
  granule = OggLastGranule(source, serial, kLastPageSearch);
  return true;
}

bool TOggOpus::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

std::string TOggOpus::ChannelModeName() const {
  if (channels == 1) return "Mono";
  if (channels == 2) return "Stereo";
  if (channels == 0) return "Unknown";
  return std::to_string(channels) + " channels";
}

uint64_t TOggOpus::Samples() const {
  // For example, granule 480,312 with pre-skip 312 gives 480,000 samples, which is 10 seconds at
  // 48 kHz.
  return granule > preSkip ? granule - preSkip : 0;
}

double TOggOpus::Duration() const {
  return double(Samples()) / kRate;
}

uint32_t TOggOpus::BitRate() const {
  const double d = Duration();
  if (d <= 0) return 0;
  // For example, 120,000 bytes over 10 s gives 96 kbit/s.
  return static_cast<uint32_t>(std::nearbyint(double(fileSize) * 8 / d / 1000));
}

bool TOggOpus::IsValid() const {
  return channels >= 1 && Duration() > 0;
}

}  // namespace zova
