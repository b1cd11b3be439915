#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TPacketReader;

// The Vorbis comment block of Ogg Vorbis, FLAC and Ogg Opus files: a vendor
// string, then NAME=value entries (names compared without case). One rule
// for all three formats:
// - each entry keeps its first 250 bytes and is trimmed, as is its value
//   (text after the first "="); values are UTF-8, text that is not is read
//   as Windows-1252, and a value cut at 250 bytes loses its incomplete last
//   character;
// - a name given several times: the later entry wins (as Ogg Vorbis files
//   have always been read here);
// - ARTIST, else PERFORMER; COMMENT, else DESCRIPTION; the track is the
//   number TRACKNUMBER starts with ("5/12" gives 5; 0 when none);
// - the vendor is the block's vendor string; a block without one takes the
//   first entry that has no "=".
// The entry count is never trusted beyond the entries the block holds.
class TVorbisComment {
 public:
  static constexpr size_t kValueBytes = 250;

  std::string vendor;
  std::string title, artist, album, date, genre, comment, trackText;
  int track = 0;  // 0 to 65535

  void Reset();
  // Reads the block from its vendor length on; false when it is cut short
  // before its entries (what was read is kept).
  bool Read(TPacketReader& packet);
};

}  // namespace zova
