#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// Describes an Ogg Vorbis file from its identification and comment headers
// and its last page (whose granule position is the sample count), after an
// ID3v2 tag when one stands in front. The comments are read as every
// Vorbis comment block is (VorbisComment.h). Reads only; decodes no audio.
class TOggVorbis {
 public:
  uint64_t fileSize = 0;
  uint8_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t nominalBitRate = 0;  // kbit/s
  uint64_t samples = 0;         // granule position of the last page
  uint32_t id3v2Size = 0;
  std::string title, artist, album;
  uint16_t track = 0;
  std::string date, genre, comment, vendor;

  void Reset();
  // False when the source cannot be read or is not Ogg Vorbis.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  std::string ChannelModeName() const;
  double Duration() const;
  uint16_t BitRate() const;  // kbit/s over the whole file
  bool IsValid() const;
  double CompressionRatio() const;

 private:
  void ReadComments(TByteSource& source, uint64_t pageStart);
  void FindSamples(TByteSource& source);
};

}  // namespace zova
