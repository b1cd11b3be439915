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
  TMPEGStream::Reset();
  id3v1.Reset();
  id3v2.Reset();
  ape.Reset();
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
  tagBytesBefore = id3v2.size;
  id3v1Present = id3v1.exists;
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
  tagBytesBefore = id3v2.size;
  id3v1Present = id3v1.exists;
  return true;
}

bool TMPEGaudio::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

}  // namespace zova
