/*
 * Reads FLAC stream information, Vorbis comment tags and the start of the audio from native FLAC
 * files (optionally after an ID3v2 tag) and from FLAC inside Ogg. ReadFromSource decides which
 * layout applies and resets every field on failure, so no partial state survives. The accessors
 * then derive channel-mode text, duration, bit rate and compression ratio from the stored sample
 * rate, channels, sample count, file size and audio offset.
 */
#include "media/FLACfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/OggHeaders.h"
#include "media/OggPacketReader.h"
#include "media/PacketReader.h"
#include "media/TagText.h"
#include "media/WindowedByteSource.h"

namespace zova {

namespace {

// The bytes of one metadata block, read in order.
class TBlockReader : public TPacketReader {
 public:
  // Limits reads to one metadata block [start, end), so a tag reader cannot run into the next
  // block.
  TBlockReader(TByteSource& source, uint64_t start, uint64_t end)
      : source_(source), pos_(start), end_(end) {}
  // Compares against the bytes left rather than adding to pos_, so a huge count cannot overflow; a
  // refused read leaves the position unchanged.
  bool Read(void* out, size_t count) override {
    if (count > end_ - pos_ || source_.ReadAt(pos_, out, count) != count) return false;
    pos_ += count;
    return true;
  }
  bool Skip(uint64_t count) override {
    if (count > end_ - pos_) return false;
    pos_ += count;
    return true;
  }

 private:
  TByteSource& source_;
  uint64_t pos_, end_;
};

// Caps the metadata walk so a file of endless tiny blocks cannot loop for long.
constexpr int kMaxBlocks = 1024;

// 20 bits of rate, 3 of channels - 1, 5 of bits - 1, 36 of samples.
void ReadStreamInfo(const uint8_t* si, TFLACfile& flac) {
  // Example: bytes 10 to 13 of 0x0A, 0xC4, 0x42, 0xF0 give 40960 + 3136 + 4 = 44100 Hz; (0x42 >>
  // 1) & 7 = 1 gives 2 channels; and 0xF + 1 gives 16 bits.
  flac.sampleRate = uint32_t(si[10]) << 12 | uint32_t(si[11]) << 4 | si[12] >> 4;
  flac.channels = static_cast<uint8_t>(((si[12] >> 1) & 7) + 1);
  flac.bitsPerSample = static_cast<uint8_t>((((si[12] & 1) << 4) | si[13] >> 4) + 1);
  flac.samples = uint64_t(si[13] & 0x0F) << 32 | tagtext::Be32(si + 14);
  flac.hasStreamInfo = true;
}

}  // namespace

void TFLACfile::Reset() {
  *this = TFLACfile();
}

// Every field is cleared first, so a failed read leaves the object as newly made.
bool TFLACfile::ReadFromSource(TByteSource& raw) {
  Reset();
  TWindowedByteSource source(raw);
  fileSize = source.Size();
  // Ogg FLAC is recognised by its first packet, before any ID3 check.
  if (OggFirstCodec(source) == TOggCodec::Flac) return ReadOggFlac(source);
  uint8_t h[10];
  if (fileSize >= 10 && source.ReadExact(0, h, 10) && std::memcmp(h, "ID3", 3) == 0) {
    // The ID3v2 size is the synchsafe body length plus the 10-byte header, plus 10 more when the
    // footer flag is set: a 1000-byte body gives 1010. A size past the file end is ignored, and
    // "fLaC" is then looked for at offset 0.
    uint64_t size = uint64_t(tagtext::Synchsafe32(h + 6)) + ((h[5] & 0x10) ? 20 : 10);
    id3v2Size = size > fileSize ? 0 : static_cast<uint32_t>(size);
  }
  uint8_t magic[4];
  if (!source.ReadExact(id3v2Size, magic, 4) || std::memcmp(magic, "fLaC", 4) != 0) {
    Reset();
    return false;
  }
  uint64_t pos = id3v2Size + 4;
  for (int i = 0; i < kMaxBlocks; ++i) {
    uint8_t bh[4];
    if (!source.ReadExact(pos, bh, 4)) break;
    // In each block header, the top bit marks the last metadata block, the low seven bits give its
    // type, and the next three bytes its length.
    const bool last = (bh[0] & 0x80) != 0;
    const uint8_t type = bh[0] & 0x7F;
    const uint64_t start = pos + 4, length = tagtext::Be24(bh + 1);
    if (start + length > fileSize) break;  // cut short or damaged
    // STREAMINFO counts only as the first block and only when it has its full 34 bytes.
    if (type == 0 && i == 0 && length >= 34) {
      uint8_t si[34];
      if (!source.ReadExact(start, si, 34)) break;
      ReadStreamInfo(si, *this);
    } else if (type == 4 && !hasTags) {
      TBlockReader block(source, start, start + length);
      hasTags = tags.Read(block) || !tags.vendor.empty();
    }
    pos = start + length;
    // Audio begins right after the last metadata block.
    if (last) {
      audioOffset = pos;
      break;
    }
  }
  // Without STREAMINFO there is no rate or length, so the file is refused.
  if (!hasStreamInfo) {
    Reset();
    return false;
  }
  // When the walk ended early without a last-block flag, audio is taken to start after the last
  // complete block.
  if (audioOffset == 0) audioOffset = pos;
  return true;
}

// Reads Ogg FLAC: STREAMINFO from the first packet, the comment block from the packet starting the
// second page, and the length from the last page when the header leaves it at 0.
bool TFLACfile::ReadOggFlac(TByteSource& source) {
  // The first packet: 0x7F "FLAC", the mapping's version (2 bytes), the
  // number of header packets (2), "fLaC", then the STREAMINFO block with its
  // header. It fills the first page; the Vorbis comment block is the second
  // packet, at the start of the next page.
  id3v2Size = static_cast<uint32_t>(OggId3v2Size(source));
  // An Ogg page header is 27 bytes, with its segment count in byte 26 and up to 255 lacing values
  // after it.
  uint8_t page[27 + 255];
  if (!source.ReadExact(id3v2Size, page, 27) ||
      !source.ReadExact(id3v2Size + 27, page + 27, page[26])) {
    Reset();
    return false;
  }
  const uint32_t serial = tagtext::Le32(page + 14);
  uint64_t firstData = 0;
  // The sum of the lacing values is the first page's body size, which is used to find where the
  // second page starts.
  for (uint8_t i = 0; i < page[26]; ++i) firstData += page[27 + i];
  TOggPacketReader first(source, id3v2Size);
  // The packet holds 9 bytes of mapping header, "fLaC", the 4-byte block header, then 34 bytes of
  // STREAMINFO. The block must be of type 0 and at least 34 bytes long.
  uint8_t head[13 + 4 + 34];
  if (!first.Read(head, sizeof head) || std::memcmp(head + 9, "fLaC", 4) != 0 ||
      (head[13] & 0x7F) != 0 || tagtext::Be24(head + 14) < 34) {
    Reset();
    return false;
  }
  ReadStreamInfo(head + 17, *this);
  TOggPacketReader second(source, id3v2Size + 27 + page[26] + firstData);
  uint8_t bh[4];
  // The second packet is read as a comment block only when its header says type 4.
  if (second.Read(bh, 4) && (bh[0] & 0x7F) == 4)
    hasTags = tags.Read(second) || !tags.vendor.empty();
  // An encoder that did not know the length leaves it to the last page.
  if (samples == 0) samples = OggLastGranule(source, serial, kLastPageSearch);
  // For Ogg, the audio offset is the start of the stream, so BitRate counts the header pages too.
  audioOffset = id3v2Size;
  return true;
}

bool TFLACfile::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

std::string TFLACfile::ChannelModeName() const {
  if (channels == 1) return "Mono";
  if (channels == 2) return "Stereo";
  if (channels == 0) return "Unknown";
  return std::to_string(channels) + " channels";
}

double TFLACfile::Duration() const {
  return sampleRate > 0 ? double(samples) / sampleRate : 0;
}

uint32_t TFLACfile::BitRate() const {
  const double d = Duration();
  if (d <= 0 || fileSize <= audioOffset) return 0;
  // Example: 5,000,000 bytes with audio from 8,192 over 200 s gives 4,991,808 × 8 / 200 / 1000 ≈
  // 199.67, rounded to 200 kbps.
  return static_cast<uint32_t>(std::nearbyint(double(fileSize - audioOffset) * 8 / d / 1000));
}

bool TFLACfile::IsValid() const {
  // A zero sample count fails here through Duration, even when STREAMINFO was read.
  return hasStreamInfo && channels >= 1 && sampleRate > 0 && Duration() > 0;
}

double TFLACfile::CompressionRatio() const {
  if (!IsValid()) return 0;
  // The file size is divided by the size of the same audio as raw PCM plus a 44-byte WAV header:
  // 2,646,000 stereo 16-bit samples make 10,584,044 bytes, so a 5,292,022-byte file gives 50.
  return double(fileSize) / (double(samples) * channels * bitsPerSample / 8 + 44) * 100;
}

}  // namespace zova
