#pragma once

#include <cstdint>
#include <string>

#include "media/APEtag.h"
#include "media/ID3v1.h"
#include "media/ID3v2.h"

namespace zova {

class TByteSource;

// Describes an MPEG audio file (MPEG 1, 2 and 2.5, Layers I to III) without
// decoding it: skips the ID3v2 tag, finds the first frame whose successor
// header stands exactly one frame length later, reads a Xing or VBRI header
// from it, looks for a LAME or GOGO signature, and derives bit rate, frame
// count, duration and a guess of the encoder. Besides the tags it reads at
// most three blocks of 3458 bytes; constant-bit-rate lengths come from the
// file size. Owns and reads the three tag readers first.
class TMPEGaudio {
 public:
  static constexpr size_t kBlockSize = 3458;
  static constexpr size_t kSearchEnd = 1729;  // last start position tried in a block

  struct TVBRData {
    bool found = false;
    std::string id;  // "Xing" or "VBRI"
    uint32_t frames = 0;
    uint32_t bytes = 0;
    uint8_t scale = 0;
    std::string vendorId;  // 8 characters for Xing (LAME3.90...), empty for VBRI
  };

  struct TFrameData {
    bool found = false;
    uint32_t position = 0;  // of the first frame within the block searched
    uint16_t size = 0;
    bool empty = false;  // the 6 bytes after the header are all zero
    uint8_t header[4] = {0, 0, 0, 0};
    uint8_t version = 1, layer = 0, protection = 0, bitRateIndex = 0, sampleRateIndex = 3;
    uint8_t padding = 0, privateBit = 0, modeExtension = 4, copyright = 0, original = 0;
    uint8_t channelMode = 4, emphasis = 2;
  };

  // Header field values.
  static constexpr uint8_t kVersion25 = 0, kVersion2 = 2, kVersion1 = 3;
  static constexpr uint8_t kLayer3 = 1, kLayer2 = 2, kLayer1 = 3;
  static constexpr uint8_t kStereo = 0, kJointStereo = 1, kDualChannel = 2, kMono = 3;

  uint32_t fileLength = 0;
  std::string vendor;  // "LAME" and four more characters, "GOGO", or empty
  TVBRData vbr;
  TFrameData frame;
  TID3v1 id3v1;
  TID3v2 id3v2;
  TAPEtag ape;

  void Reset();
  // False when the source cannot be read (and the reset state).
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  std::string VersionName() const;
  std::string LayerName() const;
  std::string ChannelModeName() const;
  std::string EmphasisName() const;
  uint16_t BitRate() const;     // kbit/s
  uint32_t SampleRate() const;  // Hz
  uint32_t Frames() const;
  double Duration() const;  // seconds
  uint32_t Samples() const;
  double CompressionRatio() const;  // percent of a 16-bit stereo WAVE file
  uint8_t EncoderId() const;        // 0 to 7
  std::string EncoderName() const;
  bool IsValid() const;

  // Frame header rules, public for the tests and the fixture builders.
  static bool IsFrameHeader(const uint8_t* h);
  static TFrameData DecodeHeader(const uint8_t* h);
  static uint16_t HeaderBitRate(const TFrameData& f);  // kbit/s, 0 when reserved
  static uint32_t HeaderSampleRate(const TFrameData& f);
  static uint32_t Coefficient(const TFrameData& f);
  static uint32_t PaddingSize(const TFrameData& f);
  static uint32_t FrameSize(const TFrameData& f);
  static uint32_t VBROffset(const TFrameData& f);

 private:
  bool FindFrame(const uint8_t* block);
  static std::string FindVendor(const uint8_t* block, uint32_t range);
  uint64_t AudioSize() const;
};

}  // namespace zova
