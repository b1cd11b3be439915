#include "media/MPEGaudio.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/TagText.h"
#include "media/WindowedByteSource.h"

namespace zova {

namespace {

using tagtext::Be32;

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

const char* const kVersionNames[4] = {"MPEG 2.5", "MPEG ?", "MPEG 2", "MPEG 1"};
const char* const kLayerNames[4] = {"Layer ?", "Layer III", "Layer II", "Layer I"};
const char* const kModeNames[5] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono", "Unknown"};
const char* const kEmphasisNames[4] = {"None", "50/15 ms", "Unknown", "CCIT J.17"};
const char* const kEncoderNames[8] = {"Unknown", "Xing", "FhG",   "LAME",
                                      "Blade",   "GoGo", "Shine", "QDesign"};

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Reads `kBlockSize` bytes at `offset`; bytes past the end count as zero.
// Answers whether the block was read completely; `ioError` on a failed read.
bool ReadBlock(TByteSource& source, uint64_t offset, uint8_t* block, bool& ioError) {
  std::memset(block, 0, TMPEGaudio::kBlockSize);
  uint64_t size = source.Size();
  if (offset >= size) return false;
  size_t want = static_cast<size_t>(std::min<uint64_t>(TMPEGaudio::kBlockSize, size - offset));
  size_t got = source.ReadAt(offset, block, want);
  if (got != want) ioError = true;
  return got == TMPEGaudio::kBlockSize;
}

}  // namespace

void TMPEGaudio::Reset() {
  fileLength = 0;
  vendor.clear();
  vbr = TVBRData();
  frame = TFrameData();
  id3v1.Reset();
  id3v2.Reset();
  ape.Reset();
}

bool TMPEGaudio::IsFrameHeader(const uint8_t* h) {
  if (h[0] != 0xFF || h[1] < 0xE0) return false;
  uint8_t version = h[1] >> 3 & 3, layer = h[1] >> 1 & 3;
  uint8_t bitRateIndex = h[2] >> 4, sampleRateIndex = h[2] >> 2 & 3, emphasis = h[3] & 3;
  return version != 1 && layer != 0 && bitRateIndex != 0 && bitRateIndex != 15 &&
         sampleRateIndex != 3 && emphasis != 2;
}

TMPEGaudio::TFrameData TMPEGaudio::DecodeHeader(const uint8_t* h) {
  TFrameData f;
  std::memcpy(f.header, h, 4);
  f.version = h[1] >> 3 & 3;
  f.layer = h[1] >> 1 & 3;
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

uint16_t TMPEGaudio::HeaderBitRate(const TFrameData& f) {
  if (f.version == 1 || f.layer == 0 || f.bitRateIndex > 15) return 0;
  return kBitRates[f.version == kVersion1 ? 0 : 1][3 - f.layer][f.bitRateIndex];
}

uint32_t TMPEGaudio::HeaderSampleRate(const TFrameData& f) {
  if (f.version > 3 || f.sampleRateIndex > 3) return 0;
  return kSampleRates[f.version][f.sampleRateIndex];
}

uint32_t TMPEGaudio::Coefficient(const TFrameData& f) {
  // Layer I frames hold 384 samples in every version (12 x 4-byte slots).
  if (f.layer == kLayer1) return 48;
  if (f.version == kVersion1) return 144;
  if (f.layer == kLayer2) return 144;
  return 72;
}

uint32_t TMPEGaudio::PaddingSize(const TFrameData& f) {
  if (!f.padding) return 0;
  return f.layer == kLayer1 ? 4 : 1;
}

uint32_t TMPEGaudio::FrameSize(const TFrameData& f) {
  uint32_t rate = HeaderSampleRate(f);
  if (rate == 0) return 0;
  return static_cast<uint32_t>(uint64_t(Coefficient(f)) * HeaderBitRate(f) * 1000 / rate) +
         PaddingSize(f);
}

uint32_t TMPEGaudio::VBROffset(const TFrameData& f) {
  bool mono = f.channelMode == kMono;
  if (f.version == kVersion1) return mono ? 21 : 36;
  return mono ? 13 : 21;
}

bool TMPEGaudio::FindFrame(const uint8_t* block) {
  for (uint32_t start = 0; start <= kSearchEnd; ++start) {
    if (!IsFrameHeader(block + start)) continue;
    TFrameData f = DecodeHeader(block + start);
    uint32_t size = FrameSize(f);
    if (size == 0 || start + size + 4 > kBlockSize) continue;
    if (!IsFrameHeader(block + start + size)) continue;
    f.found = true;
    f.position = start;
    f.size = static_cast<uint16_t>(size);
    static const uint8_t kZero[6] = {0, 0, 0, 0, 0, 0};
    f.empty = start + 10 <= kBlockSize && std::memcmp(block + start + 4, kZero, 6) == 0;
    frame = f;
    // The variable-bit-rate header; its fields lie within the frame, which
    // lies within the block (the next header was found there).
    const uint8_t* v = block + start + VBROffset(f);
    size_t room = kBlockSize - (start + VBROffset(f));
    if (room >= 8 && std::memcmp(v, "Xing", 4) == 0) {
      // Optional fields follow the flags in order: frames, bytes, a 100-byte
      // table of contents, the quality (whose last byte is the scale); the
      // encoder's identifier follows them.
      uint32_t flags = Be32(v + 4);
      size_t at = 8;
      vbr.id = "Xing";
      if ((flags & 1) && at + 4 <= room) vbr.frames = Be32(v + at);
      if (flags & 1) at += 4;
      if ((flags & 2) && at + 4 <= room) vbr.bytes = Be32(v + at);
      if (flags & 2) at += 4;
      if (flags & 4) at += 100;
      if ((flags & 8) && at + 4 <= room) vbr.scale = v[at + 3];
      if (flags & 8) at += 4;
      if (at + 8 <= room) vbr.vendorId.assign(reinterpret_cast<const char*>(v + at), 8);
      vbr.found = true;
    } else if (room >= 18 && std::memcmp(v, "VBRI", 4) == 0) {
      vbr.id = "VBRI";
      vbr.scale = v[9];
      vbr.bytes = Be32(v + 10);
      vbr.frames = Be32(v + 14);
      vbr.found = true;
    }
    return true;
  }
  return false;
}

std::string TMPEGaudio::FindVendor(const uint8_t* block, uint32_t range) {
  // Windows of 8 bytes, the last one ending at the block's last byte, each
  // next one a byte earlier.
  for (uint64_t i = 0; i <= range && i + 8 <= kBlockSize; ++i) {
    const uint8_t* w = block + kBlockSize - 8 - i;
    if (std::memcmp(w, "LAME", 4) == 0) return std::string(reinterpret_cast<const char*>(w), 8);
    if (std::memcmp(w, "GOGO", 4) == 0) return "GOGO";
  }
  return {};
}

bool TMPEGaudio::ReadFromSource(TByteSource& raw) {
  Reset();
  TWindowedByteSource source(raw);
  if (!id3v2.ReadFromSource(source) || !id3v1.ReadFromSource(source) ||
      !ape.ReadFromSource(source)) {
    Reset();
    return false;
  }
  fileLength = static_cast<uint32_t>(std::min<uint64_t>(source.Size(), UINT32_MAX));
  bool ioError = false;
  uint8_t block[kBlockSize];
  bool complete = ReadBlock(source, id3v2.size, block, ioError);
  bool found = FindFrame(block);
  vendor = FindVendor(block, 5u * frame.size);
  if (!found && complete && !ioError) {
    ReadBlock(source, (uint64_t(fileLength) - id3v2.size) / 2, block, ioError);
    found = FindFrame(block);
  }
  if (found && vendor.empty() && !ioError) {
    uint64_t back = id3v1.exists ? 3586 : kBlockSize;
    uint64_t start = fileLength > back ? fileLength - back : 0;
    ReadBlock(source, start, block, ioError);
    vendor = FindVendor(block, 5u * frame.size);
  }
  if (ioError) {
    Reset();
    return false;
  }
  if (!found) Reset();
  fileLength = static_cast<uint32_t>(std::min<uint64_t>(source.Size(), UINT32_MAX));
  return true;
}

bool TMPEGaudio::ReadFromFile(const std::string& fileName) {
  TFileByteSource file;
  if (!file.Open(fileName)) {
    Reset();
    return false;
  }
  return ReadFromSource(file);
}

std::string TMPEGaudio::VersionName() const {
  return kVersionNames[frame.version & 3];
}
std::string TMPEGaudio::LayerName() const {
  return kLayerNames[frame.layer & 3];
}
std::string TMPEGaudio::ChannelModeName() const {
  return kModeNames[frame.channelMode <= 4 ? frame.channelMode : 4];
}
std::string TMPEGaudio::EmphasisName() const {
  return kEmphasisNames[frame.emphasis & 3];
}

uint32_t TMPEGaudio::SampleRate() const {
  return HeaderSampleRate(frame);
}

uint64_t TMPEGaudio::AudioSize() const {
  int64_t size = int64_t(fileLength) - id3v2.size - (id3v1.exists ? 128 : 0) - frame.position;
  return size > 0 ? uint64_t(size) : 0;
}

uint16_t TMPEGaudio::BitRate() const {
  if (!frame.found) return 0;
  uint32_t rate = SampleRate();
  if (vbr.found && vbr.frames > 0 && rate > 0) {
    double perFrame = double(vbr.bytes > 0 ? vbr.bytes : AudioSize()) / vbr.frames;
    double kbps = (perFrame - PaddingSize(frame)) * rate / Coefficient(frame) / 1000;
    if (kbps <= 0) return 0;
    return static_cast<uint16_t>(std::min(std::nearbyint(kbps), 65535.0));
  }
  return HeaderBitRate(frame);
}

uint32_t TMPEGaudio::Frames() const {
  if (vbr.found) return vbr.frames;
  if (frame.size == 0) return 0;
  return static_cast<uint32_t>(AudioSize() / frame.size);
}

double TMPEGaudio::Duration() const {
  if (!frame.found) return 0;
  uint32_t rate = SampleRate();
  if (vbr.found && vbr.frames > 0) {
    if (rate == 0) return 0;
    return double(Coefficient(frame)) * 8 * vbr.frames / rate;
  }
  uint16_t kbps = BitRate();
  if (kbps == 0) return 0;
  return double(AudioSize()) / kbps / 1000 * 8;
}

uint32_t TMPEGaudio::Samples() const {
  if (!frame.found) return 0;
  uint32_t frames = vbr.found && vbr.frames > 0 ? vbr.frames : Frames();
  return Coefficient(frame) * 8 * frames;
}

bool TMPEGaudio::IsValid() const {
  uint16_t kbps = BitRate();
  return frame.found && kbps >= 8 && kbps <= 448 && Duration() >= 0.1;
}

double TMPEGaudio::CompressionRatio() const {
  if (!IsValid()) return 0;
  return double(fileLength) / (double(Samples()) * 4 + 44) * 100;
}

uint8_t TMPEGaudio::EncoderId() const {
  if (!frame.found) return 0;
  if (vbr.found) {
    uint8_t id = 0;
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

std::string TMPEGaudio::EncoderName() const {
  uint8_t id = EncoderId();
  std::string name = kEncoderNames[id & 7];
  if (id == 3) {
    const std::string& text = vendor.empty() ? vbr.vendorId : vendor;
    if (text.size() > 7 && std::isdigit(static_cast<unsigned char>(text[4])) && text[5] == '.' &&
        std::isdigit(static_cast<unsigned char>(text[6])) &&
        std::isdigit(static_cast<unsigned char>(text[7])))
      name += " " + text.substr(4, 4);
  }
  return name;
}

}  // namespace zova
