#include "media/WAVfile.h"

#include <algorithm>
#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/TagText.h"

namespace zova {

using tagtext::Le16;
using tagtext::Le32;

void TWAVfile::Reset() {
  *this = TWAVfile();
}

bool TWAVfile::ReadFromSource(TByteSource& source) {
  Reset();
  const uint64_t size = source.Size();
  uint8_t h[12];
  if (size < 12) return size > 0 || source.ReadAt(0, h, 1) == 0;
  if (!source.ReadExact(0, h, 12)) return false;
  if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0) return true;
  uint8_t fmt[40] = {};
  bool haveFmt = false, haveData = false;
  uint64_t dataStart = 0, dataSize = 0;
  bool haveFact = false;
  uint32_t factSamples = 0;
  uint64_t pos = 12;
  // At most 64 chunks are looked at, and never beyond the bytes present.
  for (int n = 0; n < 64 && pos + 8 <= size && !(haveFmt && haveData); ++n) {
    uint8_t c[8];
    if (!source.ReadExact(pos, c, 8)) break;
    uint64_t chunkSize = Le32(c + 4);
    if (std::memcmp(c, "fmt ", 4) == 0 && !haveFmt) {
      size_t want = static_cast<size_t>(std::min<uint64_t>(chunkSize, sizeof fmt));
      if (want < 16 || source.ReadAt(pos + 8, fmt, want) < 16) break;
      haveFmt = true;
    } else if (std::memcmp(c, "fact", 4) == 0 && chunkSize >= 4) {
      uint8_t f[4];
      if (source.ReadExact(pos + 8, f, 4)) {
        haveFact = true;
        factSamples = Le32(f);
      }
    } else if (std::memcmp(c, "data", 4) == 0) {
      haveData = true;
      dataStart = pos + 8;
      dataSize = std::min<uint64_t>(chunkSize, size - dataStart);
    }
    pos += 8 + chunkSize + (chunkSize & 1);
  }
  if (!haveFmt) return true;
  uint16_t ch = Le16(fmt + 2);
  if (ch != 1 && ch != 2) return true;
  valid = true;
  formatTag = Le16(fmt);
  // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the
  // sub-format GUID.
  if (formatTag == 0xFFFE && Le16(fmt + 16) >= 22) formatTag = Le16(fmt + 24);
  channels = static_cast<uint8_t>(ch);
  sampleRate = Le32(fmt + 4);
  bytesPerSecond = Le32(fmt + 8);
  blockAlign = Le16(fmt + 12);
  bitsPerSample = static_cast<uint8_t>(std::min<uint16_t>(Le16(fmt + 14), 255));
  uint32_t frameBytes = uint32_t(channels) * bitsPerSample / 8;
  // Whole-byte samples count from the data size; packed formats (ADPCM and
  // the like) carry their length in a "fact" chunk.
  if (haveData && frameBytes > 0 && bitsPerSample % 8 == 0)
    sampleCount = static_cast<uint32_t>(std::min<uint64_t>(dataSize / frameBytes, UINT32_MAX));
  else if (haveFact)
    sampleCount = factSamples;
  fileSize =
      static_cast<uint32_t>(std::min<uint64_t>({uint64_t(Le32(h + 4)) + 8, size, UINT32_MAX}));
  headerSize = static_cast<uint32_t>(std::min<uint64_t>(haveData ? dataStart : pos, UINT32_MAX));
  if (headerSize > fileSize) headerSize = fileSize;
  return true;
}

bool TWAVfile::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

std::string TWAVfile::FormatName() const {
  switch (formatTag) {
    case 1:
      return "Windows PCM";
    case 2:
      return "Microsoft ADPCM";
    case 6:
      return "A-LAW";
    case 7:
      return "MU-LAW";
    case 17:
      return "DVI/IMA ADPCM";
    case 85:
      return "MPEG Layer III";
    default:
      return {};
  }
}

std::string TWAVfile::ChannelModeName() const {
  if (channels == 1) return "Mono";
  if (channels == 2) return "Stereo";
  return "Unknown";
}

double TWAVfile::Duration() const {
  if (!valid) return 0;
  if (sampleCount > 0 && sampleRate > 0) return double(sampleCount) / sampleRate;
  if (sampleCount == 0 && bytesPerSecond > 0) return double(fileSize - headerSize) / bytesPerSecond;
  return 0;
}

double TWAVfile::CompressionRatio() const {
  if (!valid) return 0;
  return double(fileSize) / (double(sampleCount) * channels * bitsPerSample / 8 + 44) * 100;
}

}  // namespace zova
