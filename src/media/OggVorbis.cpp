/*
 * Skips an ID3v2 tag in front, checks the first page's identification packet for channels, rate
 * and nominal bit rate, copies the comment packet on the next page into flat fields, and takes the
 * sample count from the last page found near the end. Duration comes from that count, or from the
 * nominal bit rate when the count is zero; bit rate, validity and compression ratio follow from
 * it.
 */
#include "media/OggVorbis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/OggPacketReader.h"
#include "media/TagText.h"
#include "media/VorbisComment.h"
#include "media/WindowedByteSource.h"

namespace zova {

namespace {

using tagtext::Le32;
using tagtext::Le64;

constexpr uint8_t kIdentHeader[7] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
constexpr uint8_t kCommentHeader[7] = {3, 'v', 'o', 'r', 'b', 'i', 's'};

}  // namespace

void TOggVorbis::Reset() {
  *this = TOggVorbis();
}

bool TOggVorbis::ReadFromSource(TByteSource& raw) {
  Reset();
  TWindowedByteSource source(raw);
  fileSize = source.Size();
  uint8_t h[10];
  if (fileSize >= 10 && source.ReadExact(0, h, 10) && std::memcmp(h, "ID3", 3) == 0) {
    // The stated size plus the 10-byte header, plus a 10-byte footer when flag 0x10 is set; a size
    // past the end counts as no tag.
    uint64_t size = uint64_t(tagtext::Synchsafe32(h + 6)) + ((h[5] & 0x10) ? 20 : 10);
    id3v2Size = size > fileSize ? 0 : static_cast<uint32_t>(size);
  }
  uint8_t page[27 + 255];
  if (!source.ReadExact(id3v2Size, page, 27) || std::memcmp(page, "OggS", 4) != 0) {
    Reset();
    return false;
  }
  uint8_t segments = page[26];
  if (!source.ReadExact(id3v2Size + 27, page + 27, segments)) {
    Reset();
    return false;
  }
  uint64_t dataStart = id3v2Size + 27 + segments;
  uint8_t ident[30];
  if (!source.ReadExact(dataStart, ident, 30) || std::memcmp(ident, kIdentHeader, 7) != 0) {
    Reset();
    return false;
  }
  // After the 7-byte magic and the 4-byte version: channels at 11, rate at 12, nominal bit rate at
  // 20.
  channels = ident[11];
  sampleRate = Le32(ident + 12);
  auto nominal = static_cast<int32_t>(Le32(ident + 20));
  // Bits per second become rounded kbit/s, capped at 65535; zero or negative means none. For
  // example, 128,000 gives 128.
  nominalBitRate =
      nominal > 0 ? static_cast<uint16_t>(std::min(std::nearbyint(nominal / 1000.0), 65535.0)) : 0;
  // The identification packet fills the first page; the comment packet
  // starts the next one.
  uint64_t firstData = 0;
  for (uint8_t i = 0; i < segments; ++i) firstData += page[27 + i];
  ReadComments(source, dataStart + firstData);
  FindSamples(source);
  return true;
}

void TOggVorbis::ReadComments(TByteSource& source, uint64_t pageStart) {
  TOggPacketReader packet(source, pageStart);
  uint8_t magic[7];
  if (!packet.Read(magic, 7) || std::memcmp(magic, kCommentHeader, 7) != 0) return;
  TVorbisComment tags;
  tags.Read(packet);
  title = std::move(tags.title);
  artist = std::move(tags.artist);
  album = std::move(tags.album);
  track = static_cast<uint16_t>(tags.track);
  date = std::move(tags.date);
  genre = std::move(tags.genre);
  comment = std::move(tags.comment);
  vendor = std::move(tags.vendor);
}

void TOggVorbis::FindSamples(TByteSource& source) {
  // The last page, looked for backwards over the last 12,060 bytes.
  uint8_t buf[251];
  for (uint64_t i = 1; i <= 50; ++i) {
    // Each window is 251 bytes and steps back 241, so neighbours share 10 bytes and a capture
    // pattern cut by one window's start lies whole in the next. For example, i = 1 reads the last
    // 251 bytes and i = 2 starts 492 before the end; a window reaching past the start is read once
    // from 0.
    uint64_t back = 241 * i + 10;
    if (back > fileSize) {
      if (241 * (i - 1) + 10 >= fileSize) break;
      back = fileSize;
    }
    uint64_t start = fileSize - back;
    size_t got = source.ReadAt(start, buf, sizeof buf);
    for (size_t k = got >= 4 ? got - 4 + 1 : 0; k-- > 0;) {
      if (std::memcmp(buf + k, "OggS", 4) != 0) continue;
      uint8_t granule[8];
      if (source.ReadExact(start + k + 6, granule, 8)) {
        uint64_t g = Le64(granule);
        // The all-ones granule means no packet ends on that page and is read as 0.
        samples = g == UINT64_MAX ? 0 : g;
      }
      return;
    }
  }
}

bool TOggVorbis::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

std::string TOggVorbis::ChannelModeName() const {
  if (channels == 1) return "Mono";
  if (channels == 2) return "Stereo";
  if (channels == 0) return "Unknown";
  return std::to_string(channels) + " channels";
}

double TOggVorbis::Duration() const {
  // For example, 441,000 samples at 44,100 Hz gives 10 seconds.
  if (samples > 0 && sampleRate > 0) return double(samples) / sampleRate;
  if (nominalBitRate > 0 && channels > 0)
    return double(fileSize - id3v2Size) / nominalBitRate / channels / 125 * 2;
  return 0;
}

uint16_t TOggVorbis::BitRate() const {
  double d = Duration();
  if (d <= 0) return 0;
  return static_cast<uint16_t>(
      std::min(std::nearbyint(double(fileSize - id3v2Size) / d / 125), 65535.0));
}

bool TOggVorbis::IsValid() const {
  return (channels == 1 || channels == 2) && sampleRate > 0 && Duration() > 0.1 && BitRate() != 0;
}

double TOggVorbis::CompressionRatio() const {
  if (!IsValid()) return 0;
  // The file size as a percentage of a 16-bit PCM WAV holding the same samples, including its
  // 44-byte header.
  return double(fileSize) / (double(samples) * channels * 16 / 8 + 44) * 100;
}

}  // namespace zova
