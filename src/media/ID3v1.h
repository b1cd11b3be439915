#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// The ID3v1 and ID3v1.1 tag: the last 128 bytes of a file, beginning with
// "TAG". Reads only; a file without the tag reads fine with `exists` false.
class TID3v1 {
 public:
  bool exists = false;
  uint8_t version = 1;                              // 1, or 2 for ID3v1.1 (with a track number)
  std::string title, artist, album, year, comment;  // UTF-8, trimmed
  uint8_t track = 0;
  uint8_t genre = 255;  // 255 when there is no tag

  void Reset();
  // False only when the source cannot be read; every read starts with Reset.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  // The name of this tag's genre (empty beyond 147).
  std::string GenreName() const { return GenreName(genre); }
  // The 148 ID3v1 genre names with the Winamp extensions, 0 "Blues" to 147
  // "Synthpop"; empty for other numbers.
  static std::string GenreName(int genre);
};

}  // namespace zova
