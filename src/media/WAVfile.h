#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// Describes a RIFF WAVE file from its format chunk and the size of its data
// chunk. The chunks are walked from the start, so chunks before or between
// "fmt " and "data" (LIST, JUNK, fact, bext...) are skipped over; the
// extensible format reports the format tag of its sub-format. Reads only.
class TWAVfile {
 public:
  bool valid = false;
  uint16_t formatTag = 0;
  uint8_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint8_t bitsPerSample = 0;
  uint32_t sampleCount = 0;  // sample frames in the data chunk
  uint32_t headerSize = 0;   // bytes before the audio data
  uint32_t fileSize = 0;     // RIFF size + 8, at most the bytes present

  void Reset();
  // False only when the start of the source cannot be read; a file of
  // another format answers true and stays invalid.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  std::string FormatName() const;
  std::string ChannelModeName() const;
  double Duration() const;
  double CompressionRatio() const;
};

}  // namespace zova
