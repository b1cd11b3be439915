#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TPacketReader;

// The Vorbis comment block that FLAC and Ogg Opus files carry: a vendor
// string, then NAME=value entries. Values keep their first 250 bytes; a name
// given several times (several artists) gives its values joined with " / ".
// The entry count is never trusted beyond the entries the block holds.
class TVorbisComment {
 public:
  static constexpr size_t kValueBytes = 250;

  std::string vendor;
  std::string title, artist, album, date, genre, comment, trackText;
  int track = 0;

  void Reset();
  // Reads the block from its vendor length on; false when it is cut short
  // before its entries (what was read is kept).
  bool Read(TPacketReader& packet);
};

}  // namespace zova
