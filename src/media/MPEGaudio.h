#pragma once

#include <cstdint>
#include <string>

#include "media/APEtag.h"
#include "media/ID3v1.h"
#include "media/ID3v2.h"
#include "media/MPEGStream.h"

namespace zova {

class TByteSource;

// Describes an MPEG audio file (MPEG 1, 2 and 2.5, Layers I to III) without
// decoding it: skips the ID3v2 tag, finds the first frame whose successor
// header stands exactly one frame length later, reads a Xing or VBRI header
// from it, looks for a LAME or GOGO signature, and derives bit rate, frame
// count, duration and a guess of the encoder. Besides the tags it reads at
// most three blocks of 3458 bytes; constant-bit-rate lengths come from the
// file size. Owns and reads the three tag readers first.
class TMPEGaudio : public TMPEGStream {
 public:
  TID3v1 id3v1;
  TID3v2 id3v2;
  TAPEtag ape;

  void Reset();
  // False when the source cannot be read (and the reset state).
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

 private:
  bool FindFrame(const uint8_t* block);
  static std::string FindVendor(const uint8_t* block, uint32_t range);
};

}  // namespace zova
