#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// Describes an ASF (WMA) file from its header objects: file properties
// (maximum bit rate), the audio stream's properties, and the content and
// extended content descriptions (the tags). Strings are UTF-16 in the file
// and UTF-8 here, at most 250 characters each. Reads only.
class TWMAfile {
 public:
  static constexpr size_t kMaxChars = 250;

  bool valid = false;
  uint32_t fileSize = 0;
  uint8_t channels = 0;
  uint32_t sampleRate = 0;
  double duration = 0;   // seconds
  uint32_t bitRate = 0;  // kbit/s
  std::string title, artist, album;
  int track = 0;
  std::string year, genre, comment;

  void Reset();
  // False only when the source cannot be read.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  std::string ChannelModeName() const;
};

}  // namespace zova
