#pragma once

#include <cstdint>
#include <string>

#include "media/VorbisComment.h"

namespace zova {

class TByteSource;

// Describes an Ogg Opus file from its head packet (channels, pre-skip, the
// encoder's input rate), its tags packet (a Vorbis comment) and the granule
// position of its last page: Opus always counts 48 kHz samples, and the
// first pre-skip samples are not heard. Reads only; decodes no audio.
class TOggOpus {
 public:
  static constexpr uint32_t kRate = 48000;
  // The last page is looked for backwards over at most this many bytes (a
  // page holds at most 65,307).
  static constexpr uint64_t kLastPageSearch = 128 * 1024;

  uint64_t fileSize = 0;
  uint8_t channels = 0;
  uint16_t preSkip = 0;
  uint32_t inputSampleRate = 0;  // what the encoder was given (information only)
  uint32_t serial = 0;
  uint64_t granule = 0;  // of the stream's last page
  TVorbisComment tags;

  void Reset();
  // False when the source cannot be read or is not Ogg Opus.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  std::string ChannelModeName() const;
  uint64_t Samples() const;  // heard, at 48 kHz
  double Duration() const;
  uint32_t BitRate() const;  // kbit/s over the whole file
  bool IsValid() const;
};

}  // namespace zova
