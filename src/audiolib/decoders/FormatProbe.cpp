/*
 * Identifies an audio stream's format from its first bytes and opens the matching decoder. Detect
 * tries fixed signatures at known offsets first, then native FLAC after ID3v2 tags. Only last does
 * it run the MPEG test in LooksLikeMpeg, which skips tags with Id3Size and then chains frame
 * headers through MpegFrameLength and SameStream. OpenStream grows a prefix of the source and
 * calls Detect after each read, and may skip a long tag. It then rewinds the source to byte 0 and
 * passes ownership of the source to the chosen decoder's Open.
 */
#include "audiolib/decoders/FormatProbe.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audiolib/decoders/FfmpegDecoder.h"
#include "audiolib/decoders/Mp3Decoder.h"
#include "audiolib/decoders/VorbisDecoder.h"
#include "audiolib/decoders/WavDecoder.h"

namespace zova::audiolib {
namespace {

// Length in bytes of the MPEG audio frame whose header starts at `p`, 0 when
// the four bytes are no valid header.
size_t MpegFrameLength(const unsigned char* p) {
  // Needs at least three readable bytes at p, and the first eleven bits must all be set (the frame
  // sync).
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  int version = (p[1] >> 3) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
  int layer = (p[1] >> 1) & 3;    // 1 III, 2 II, 3 I
  int bitrateIndex = (p[2] >> 4) & 15;
  int rateIndex = (p[2] >> 2) & 3;
  int padding = (p[2] >> 1) & 1;
  // Rejects the reserved version and layer codes, the free-format and invalid bitrate indices, and
  // the reserved rate code, so both table lookups below land on nonzero entries and the divisions
  // never see zero.
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return 0;
  static const int kBitrates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static const int kRates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  bool mpeg1 = version == 3;
  int layerIndex = 3 - layer;  // 0 I, 1 II, 2 III
  // Table values are kbit/s, and MPEG 2 and 2.5 share the second set. For example, MPEG 1 Layer
  // III with bitrate index 9 reads 128, giving 128000.
  int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
  int rate = kRates[version][rateIndex];
  if (layerIndex == 0) return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
  // MPEG 1 Layer III at 128000 bit/s and 44100 Hz takes the last line: 144 * 128000 / 44100 = 417
  // bytes after integer division, plus padding. MPEG 2 and 2.5 Layer III use 72 instead.
  if (layerIndex == 2 && !mpeg1) return static_cast<size_t>(72 * bitrate / rate + padding);
  return static_cast<size_t>(144 * bitrate / rate + padding);
}

// Headers of consecutive frames share version, layer and sampling rate.
bool SameStream(const unsigned char* a, const unsigned char* b) {
  // Masks out the protection bit of byte 1 and the bitrate, padding and private bits of byte 2,
  // which may change from frame to frame.
  return (a[1] & 0xFE) == (b[1] & 0xFE) && (a[2] & 0x0C) == (b[2] & 0x0C);
}

// Bytes taken by the ID3v2 tags at the start, 0 when there is none.
size_t Id3Size(const unsigned char* data, size_t size) {
  size_t start = 0;
  // Follows tags placed back to back. Each 10-byte header holds a syncsafe size in bytes 6 to 9,
  // seven bits per byte, so 00 00 02 01 gives (2 << 7) | 1 = 257 and a tag of 267 bytes.
  while (start + 10 <= size && !std::memcmp(data + start, "ID3", 3)) {
    const unsigned char* h = data + start;
    // A size byte with its top bit set is no valid syncsafe value, so the scan stops in front of
    // that tag.
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80) return start;
    size_t tag = (size_t(h[6]) << 21) | (size_t(h[7]) << 14) | (size_t(h[8]) << 7) | h[9];
    // Flag 0x10 of byte 5 adds a 10-byte footer. The sum may pass size when a tag claims more
    // bytes than are present, so callers compare the result with size.
    start += 10 + tag + ((h[5] & 0x10) ? 10 : 0);
  }
  return start;
}

}  // namespace

bool TFormatProbe::LooksLikeMpeg(const unsigned char* data, size_t size, bool complete) {
  size_t start = Id3Size(data, size);  // there may be several tags
  // Tag bytes alone, or a tag running past the data, leave no room for a frame.
  if (start >= size) return false;
  // Look for a run of three frames (two when the file ends right after them)
  // within the first bytes after the tags.
  size_t limit = std::min(size, start + 32 * 1024);
  // Each offset that decodes as a header starts a chain, and run counts headers found back to
  // back. A next header is read only when its four bytes lie within size.
  for (size_t i = start; i + 4 <= limit; ++i) {
    size_t length = MpegFrameLength(data + i);
    if (!length) continue;
    size_t at = i;
    int run = 1;
    while (run < 3) {
      size_t next = at + length;
      if (next + 4 > size) break;
      if (!SameStream(data + i, data + next)) break;
      length = MpegFrameLength(data + next);
      if (!length) break;
      at = next;
      ++run;
    }
    if (run >= 3) return true;
    // With the whole file present, two frames are enough when the second one reaches the end of
    // the data.
    if (run == 2 && complete && at + length >= size) return true;
    // A single frame counts only when it starts right after the tags and fills the data exactly.
    if (run == 1 && complete && i == start && i + length == size) return true;
  }
  return false;
}

TStreamKind TFormatProbe::Detect(const unsigned char* data, size_t size, bool complete) {
  static const unsigned char kAsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                               0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  if (size >= 12 && (!std::memcmp(data, "RIFF", 4) || !std::memcmp(data, "RF64", 4)) &&
      !std::memcmp(data + 8, "WAVE", 4))
    return TStreamKind::Wav;
  // The identification packet sits at offset 28, after the 27-byte Ogg page header and one lacing
  // byte.
  if (size >= 35 && !std::memcmp(data, "OggS", 4) && !std::memcmp(data + 28, "\x01vorbis", 7))
    return TStreamKind::Ogg;
  if (size >= 36 && !std::memcmp(data, "OggS", 4) && !std::memcmp(data + 28, "OpusHead", 8))
    return TStreamKind::Opus;
  if (size >= 33 && !std::memcmp(data, "OggS", 4) &&
      !std::memcmp(data + 28,
                   "\x7F"
                   "FLAC",
                   5))
    return TStreamKind::Flac;
  // MP4 boxes begin with a four-byte size, so the box type sits at offset 4.
  if (size >= 12 && !std::memcmp(data + 4, "ftyp", 4)) return TStreamKind::Mp4;
  if (size >= 16 && !std::memcmp(data, kAsfHeader, 16)) return TStreamKind::Asf;
  // FLAC, possibly after ID3v2 tags.
  if (size_t tag = Id3Size(data, size); tag + 4 <= size && !std::memcmp(data + tag, "fLaC", 4))
    return TStreamKind::Flac;
  // The frame scan runs last because sync bytes can also occur by chance inside the other formats.
  if (LooksLikeMpeg(data, size, complete)) return TStreamKind::Mp3;
  return TStreamKind::Unknown;
}

std::unique_ptr<TDecoder> TFormatProbe::OpenStream(std::unique_ptr<TByteSource> source,
                                                   const TStreamOptions& options,
                                                   TAudioError& error) {
  // Read in steps and stop as soon as the format shows, so that a slow
  // network stream starts without waiting for the whole probe size.
  std::vector<unsigned char> head(kProbeBytes);
  size_t got = 0;
  bool complete = false;
  TStreamKind kind = TStreamKind::Unknown;
  // Stops once a kind is found or the buffer is full. A full buffer with nothing found ends in
  // FileForm.
  while (got < head.size() && kind == TStreamKind::Unknown) {
    size_t step = std::min<size_t>(head.size() - got, 4096);
    int64_t n = source->Read(head.data() + got, static_cast<int64_t>(step));
    if (n < 0) {
      error = source->Aborted() ? TAudioError::Unknown : TAudioError::FileOpen;
      return nullptr;
    }
    // A zero-byte read means end of stream, which lets Detect accept short files through the
    // complete flag.
    if (n == 0) complete = true;
    got += static_cast<size_t>(n);
    kind = Detect(head.data(), got, complete);
    if (complete) break;
    // A long ID3v2 tag (cover pictures): look at what follows it instead.
    size_t tag = Id3Size(head.data(), got);
    // Skips only when the tags end past half the buffer (32 KiB). The source seeks past them and
    // up to 16384 bytes are read from there, and only the MPEG test runs on them. Both this path
    // and a failed seek leave the loop.
    if (kind == TStreamKind::Unknown && tag > head.size() / 2 && got >= 10) {
      if (!source->Seek(static_cast<int64_t>(tag))) break;
      got = 0;
      head.assign(head.size(), 0);
      while (got < 16384) {
        int64_t m = source->Read(head.data() + got, static_cast<int64_t>(16384 - got));
        if (m <= 0) {
          // A read error leaves complete false, which keeps the short-file allowances of
          // LooksLikeMpeg off.
          complete = m == 0;
          break;
        }
        got += static_cast<size_t>(m);
      }
      kind = LooksLikeMpeg(head.data(), got, complete) ? TStreamKind::Mp3 : TStreamKind::Unknown;
      break;
    }
  }
  // Every decoder starts reading at byte 0, so the source must rewind, even after the skip past
  // long tags.
  if (!source->Seek(0)) {
    error = TAudioError::FileOpen;
    return nullptr;
  }
  switch (kind) {
    case TStreamKind::Wav:
      return TWavDecoder::Open(std::move(source), options.mono, error);
    case TStreamKind::Ogg:
      return TVorbisDecoder::Open(std::move(source), options.mono, error);
    case TStreamKind::Mp3:
      return TMp3Decoder::Open(std::move(source), options.accurate, options.mono, error);
    case TStreamKind::Flac:
    case TStreamKind::Opus:
    case TStreamKind::Mp4:
    case TStreamKind::Asf:
      return TFfmpegDecoder::Open(std::move(source), kind, options.mono, error);
    default:
      error = TAudioError::FileForm;
      return nullptr;
  }
}

}  // namespace zova::audiolib
