#pragma once

#include <cstdint>
#include <string>

#include "media/VorbisComment.h"

namespace zova {

class TByteSource;

// Describes a FLAC file from its metadata blocks: STREAMINFO (rate,
// channels, bits, sample count) and the Vorbis comment; pictures and the
// other blocks are skipped by their length. An ID3v2 tag in front is
// skipped. Block lengths are never trusted beyond the file: a block that
// would end past it ends the reading. FLAC in an Ogg stream (".oga") is read
// from its first two packets (STREAMINFO, then the Vorbis comment), its
// length from STREAMINFO or else the last page's granule position, its bit
// rate over the whole stream. Reads only; decodes no audio.
class TFLACfile {
 public:
  // The last page of an Ogg FLAC stream is looked for backwards over at
  // most this many bytes.
  static constexpr uint64_t kLastPageSearch = 128 * 1024;

  uint64_t fileSize = 0;
  uint32_t id3v2Size = 0;
  bool hasStreamInfo = false;
  uint8_t channels = 0;
  uint8_t bitsPerSample = 0;
  uint32_t sampleRate = 0;
  uint64_t samples = 0;      // 0 when the encoder did not know it
  uint64_t audioOffset = 0;  // where the first frame starts
  TVorbisComment tags;
  bool hasTags = false;

  void Reset();
  // False when the source cannot be read or is not FLAC.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  std::string ChannelModeName() const;
  double Duration() const;
  uint32_t BitRate() const;  // kbit/s over the audio frames
  bool IsValid() const;
  double CompressionRatio() const;

 private:
  bool ReadOggFlac(TByteSource& source);
};

}  // namespace zova
