#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// The APE tag (versions 1 and 2) found by its footer at the end of a file,
// before an ID3v1 tag when there is one. Only the first 250 bytes of each
// value are kept. Reads only.
class TAPEtag {
 public:
  static constexpr size_t kValueBytes = 250;
  static constexpr size_t kMaxKeyBytes = 255;  // keys are 2 to 255 characters

  bool exists = false;
  uint32_t version = 0;  // 1000 or 2000
  uint32_t size = 0;     // items and footer, from the footer
  std::string title, artist, album;
  uint8_t track = 0;
  std::string year, genre, comment, copyright;

  void Reset();
  // False only when the footer cannot be read.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);
};

}  // namespace zova
