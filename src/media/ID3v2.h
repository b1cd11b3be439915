#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// The ID3v2 tag at the start of a file, versions 2.2, 2.3 and 2.4: its size
// (which the MPEG reader skips) and sixteen text frames. Only the first 500
// bytes of each frame are kept; the four text encodings are read (Latin-1,
// UTF-16 with byte order mark, UTF-16 big-endian, UTF-8), and the several
// values of a version 2.4 frame are joined with " / ". Reads only.
class TID3v2 {
 public:
  static constexpr size_t kFrameBytes = 500;
  static constexpr int kSlots = 16;

  bool exists = false;
  uint8_t version = 0;  // the major version of the header (2, 3, 4; others read no frames)
  uint32_t size = 0;    // whole tag in bytes with header (and footer); 0 when absent or too big
  std::string title, artist, album;
  int track = 0;
  std::string trackText;
  std::string year, genre, comment, composer, encoder, copyright, language, link;

  void Reset();
  // False only when the header cannot be read.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  // The frame identifier of `slot` (0 to 15) for `majorVersion`.
  static const char* FrameId(int slot, int majorVersion);

 private:
  void ReadFrames(TByteSource& source, bool tagUnsync);
  void Decode(const std::array<std::string, kSlots>& slots);
};

}  // namespace zova
