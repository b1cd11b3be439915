/*
 * Decodes MPEG audio frame headers and derives stream figures from the first frame, plus any Xing
 * or VBRI data the reader stored in vbr. The static helpers read the header bits and look up the
 * rate tables, and the members combine them. With a VBR frame count they use it and the stored
 * byte count. Otherwise they use the bytes between the tags and the first frame's bit rate and
 * size. Each figure is 0 when no frame was found.
 */
#include "media/MPEGStream.h"

#include <cctype>
#include <cmath>
#include <cstring>


namespace zova {

namespace {

// kbit/s by [MPEG 1 / MPEG 2 and 2.5][layer I, II, III][index].
const uint16_t kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};

// Hz by version (2.5, reserved, 2, 1) and index.
const uint32_t kSampleRates[4][4] = {
    {11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

// The Text functions index these by the raw field value, which they mask or clamp into range.
const char* const kVersionNames[4] = {"MPEG 2.5", "MPEG ?", "MPEG 2", "MPEG 1"};
const char* const kLayerNames[4] = {"Layer ?", "Layer III", "Layer II", "Layer I"};
const char* const kModeNames[5] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono", "Unknown"};
const char* const kEmphasisNames[4] = {"None", "50/15 ms", "Unknown", "CCIT J.17"};
const char* const kEncoderNames[8] = {"Unknown", "Xing", "FhG",   "LAME",
                                      "Blade",   "GoGo", "Shine", "QDesign"};

// When s is shorter than prefix the compared part differs, so the result is false.
bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}


}  // namespace

void TMPEGStream::Reset() {
  fileLength = 0;
  vendor.clear();
  vbr = TVBRData();
  frame = TFrameData();
  tagBytesBefore = 0;
  id3v1Present = false;
}

bool TMPEGStream::IsFrameHeader(const uint8_t* h) {
  // Requires the 11 sync bits and rejects the field values the tables mark as reserved, as well as
  // bit rate index 0.
  if (h[0] != 0xFF || h[1] < 0xE0) return false;
  uint8_t version = h[1] >> 3 & 3, layer = h[1] >> 1 & 3;
  uint8_t bitRateIndex = h[2] >> 4, sampleRateIndex = h[2] >> 2 & 3, emphasis = h[3] & 3;
  return version != 1 && layer != 0 && bitRateIndex != 0 && bitRateIndex != 15 &&
         sampleRateIndex != 3 && emphasis != 2;
}

TMPEGStream::TFrameData TMPEGStream::DecodeHeader(const uint8_t* h) {
  TFrameData f;
  std::memcpy(f.header, h, 4);
  f.version = h[1] >> 3 & 3;
  f.layer = h[1] >> 1 & 3;
  // A cleared bit means a CRC follows, so protection becomes 1.
  f.protection = (h[1] & 1) == 0 ? 1 : 0;
  f.bitRateIndex = h[2] >> 4;
  f.sampleRateIndex = h[2] >> 2 & 3;
  f.padding = h[2] >> 1 & 1;
  f.privateBit = h[2] & 1;
  f.channelMode = h[3] >> 6;
  f.modeExtension = h[3] >> 4 & 3;
  f.copyright = h[3] >> 3 & 1;
  f.original = h[3] >> 2 & 1;
  f.emphasis = h[3] & 3;
  return f;
}

uint16_t TMPEGStream::HeaderBitRate(const TFrameData& f) {
  if (f.version == 1 || f.layer == 0 || f.bitRateIndex > 15) return 0;
  // 3 - layer maps the layer code 3 (Layer I) to column 0.
  return kBitRates[f.version == kVersion1 ? 0 : 1][3 - f.layer][f.bitRateIndex];
}

uint32_t TMPEGStream::HeaderSampleRate(const TFrameData& f) {
  if (f.version > 3 || f.sampleRateIndex > 3) return 0;
  return kSampleRates[f.version][f.sampleRateIndex];
}

uint32_t TMPEGStream::Coefficient(const TFrameData& f) {
  // Layer I frames hold 384 samples in every version (12 x 4-byte slots).
  if (f.layer == kLayer1) return 48;
  // The coefficient is samples per frame divided by 8: 144 stands for 1152, and 72 for 576.
  if (f.version == kVersion1) return 144;
  if (f.layer == kLayer2) return 144;
  return 72;
}

uint32_t TMPEGStream::PaddingSize(const TFrameData& f) {
  if (!f.padding) return 0;
  return f.layer == kLayer1 ? 4 : 1;
}

uint32_t TMPEGStream::FrameSize(const TFrameData& f) {
  uint32_t rate = HeaderSampleRate(f);
  if (rate == 0) return 0;
  // MPEG 1 Layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 truncates to 417, and
  // padding makes it 418.
  return static_cast<uint32_t>(uint64_t(Coefficient(f)) * HeaderBitRate(f) * 1000 / rate) +
         PaddingSize(f);
}

uint32_t TMPEGStream::VBROffset(const TFrameData& f) {
  bool mono = f.channelMode == kMono;
  if (f.version == kVersion1) return mono ? 21 : 36;
  return mono ? 13 : 21;
}

const char* TMPEGStream::VersionText(uint8_t version) {
  return kVersionNames[version & 3];
}
const char* TMPEGStream::LayerText(uint8_t layer) {
  return kLayerNames[layer & 3];
}
const char* TMPEGStream::ChannelModeText(uint8_t channelMode) {
  // Values above 4, and the default channelMode of 4, give Unknown.
  return kModeNames[channelMode <= 4 ? channelMode : 4];
}
const char* TMPEGStream::EmphasisText(uint8_t emphasis) {
  return kEmphasisNames[emphasis & 3];
}

std::string TMPEGStream::VersionName() const {
  return VersionText(frame.version);
}

std::string TMPEGStream::LayerName() const {
  return LayerText(frame.layer);
}

std::string TMPEGStream::ChannelModeName() const {
  return ChannelModeText(frame.channelMode);
}

std::string TMPEGStream::EmphasisName() const {
  return EmphasisText(frame.emphasis);
}

uint32_t TMPEGStream::SampleRate() const {
  return HeaderSampleRate(frame);
}

uint64_t TMPEGStream::AudioSize() const {
  // The frames lie between the first frame's position after the leading tag and the ID3v1 tag; a
  // negative span gives 0.
  int64_t size = int64_t(fileLength) - tagBytesBefore - (id3v1Present ? 128 : 0) - frame.position;
  return size > 0 ? uint64_t(size) : 0;
}

uint16_t TMPEGStream::BitRate() const {
  if (!frame.found) return 0;
  uint32_t rate = SampleRate();
  if (vbr.found && vbr.frames > 0 && rate > 0) {
    // Inverts FrameSize on the average frame. 4180000 bytes over 10000 frames is 418, less 1 for
    // padding, times 44100 / 144 / 1000 gives 127.7, rounded to 128.
    double perFrame = double(vbr.bytes > 0 ? vbr.bytes : AudioSize()) / vbr.frames;
    double kbps = (perFrame - PaddingSize(frame)) * rate / Coefficient(frame) / 1000;
    if (kbps <= 0) return 0;
    return static_cast<uint16_t>(std::min(std::nearbyint(kbps), 65535.0));
  }
  return HeaderBitRate(frame);
}

uint32_t TMPEGStream::Frames() const {
  if (vbr.found) return vbr.frames;
  if (frame.size == 0) return 0;
  // Without VBR data every frame is taken to have the first frame's size.
  return static_cast<uint32_t>(AudioSize() / frame.size);
}

double TMPEGStream::Duration() const {
  if (!frame.found) return 0;
  uint32_t rate = SampleRate();
  if (vbr.found && vbr.frames > 0) {
    if (rate == 0) return 0;
    // 10000 MPEG 1 Layer III frames at 44100 Hz last 10000 * 1152 / 44100 = 261.2 s.
    return double(Coefficient(frame)) * 8 * vbr.frames / rate;
  }
  uint16_t kbps = BitRate();
  if (kbps == 0) return 0;
  return double(AudioSize()) / kbps / 1000 * 8;
}

uint32_t TMPEGStream::Samples() const {
  if (!frame.found) return 0;
  uint32_t frames = vbr.found && vbr.frames > 0 ? vbr.frames : Frames();
  return Coefficient(frame) * 8 * frames;
}

bool TMPEGStream::IsValid() const {
  uint16_t kbps = BitRate();
  return frame.found && kbps >= 8 && kbps <= 448 && Duration() >= 0.1;
}

double TMPEGStream::CompressionRatio() const {
  if (!IsValid()) return 0;
  // The reference file has 4 bytes per sample plus a 44-byte header: 1000000 samples make 4000044
  // bytes, so a 400000-byte file gives about 10.
  return double(fileLength) / (double(Samples()) * 4 + 44) * 100;
}

uint8_t TMPEGStream::EncoderId() const {
  if (!frame.found) return 0;
  if (vbr.found) {
    uint8_t id = 0;
    // The vendor text in the VBR data picks GoGo or LAME, or a Xing header means Xing. A LAME
    // vendor, or failing that a VBRI header, then overrides the choice.
    if (StartsWith(vbr.vendorId, "GOGO") || StartsWith(vbr.vendorId, "MPGE"))
      id = 5;
    else if (StartsWith(vbr.vendorId, "LAME"))
      id = 3;
    else if (vbr.id == "Xing")
      id = 1;
    if (StartsWith(vendor, "LAME"))
      id = 3;
    else if (vbr.id == "VBRI")
      id = 2;
    return id;
  }
  // Each test below overrides those before it, so the last match wins. Layer II gives 7 unless the
  // frame is dual channel with a CRC or the vendor is LAME or GOGO.
  uint8_t id = 2;
  if (frame.original && frame.protection) id = 3;
  if (BitRate() <= 160 && frame.channelMode == kStereo) id = 4;
  if (frame.copyright && frame.original && !frame.protection) id = 1;
  if (frame.empty && frame.original) id = 1;
  if (frame.layer == kLayer2) id = 7;
  if (frame.channelMode == kDualChannel && frame.protection) id = 6;
  if (StartsWith(vendor, "LAME")) id = 3;
  if (StartsWith(vendor, "GOGO")) id = 5;
  return id;
}

std::string TMPEGStream::EncoderName() const {
  uint8_t id = EncoderId();
  std::string name = kEncoderNames[id & 7];
  if (id == 3) {
    const std::string& text = vendor.empty() ? vbr.vendorId : vendor;
    // A version follows only when characters 4 to 7 read digit, dot, digit, digit: LAME3.90
    // becomes LAME 3.90.
    if (text.size() > 7 && std::isdigit(static_cast<unsigned char>(text[4])) && text[5] == '.' &&
        std::isdigit(static_cast<unsigned char>(text[6])) &&
        std::isdigit(static_cast<unsigned char>(text[7])))
      name += " " + text.substr(4, 4);
  }
  return name;
}

}  // namespace zova
