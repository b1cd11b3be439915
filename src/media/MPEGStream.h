#pragma once

#include <cstdint>
#include <string>

namespace zova {

// What the frames of an MPEG audio file (MPEG 1, 2 and 2.5, Layers I to III)
// tell: the first frame's header, a Xing or VBRI header, the encoder's
// signature, and what derives from them (bit rate, frame count, duration,
// encoder guess). TMPEGaudio fills it from a file; information objects keep
// only this part once the tags are read.
class TMPEGStream {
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
  // Where the audio lies: the tags around it, as the reader found them.
  uint32_t tagBytesBefore = 0;  // the ID3v2 tag at the start
  bool id3v1Present = false;    // a 128-byte ID3v1 tag at the end

  void Reset();

  // The names of header field values.
  static const char* VersionText(uint8_t version);
  static const char* LayerText(uint8_t layer);
  static const char* ChannelModeText(uint8_t channelMode);
  static const char* EmphasisText(uint8_t emphasis);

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
  uint64_t AudioSize() const;
};

}  // namespace zova
