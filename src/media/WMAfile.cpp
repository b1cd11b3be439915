#include "media/WMAfile.h"

#include <algorithm>
#include <cstring>

#include "common/FunLib.h"
#include "common/WmaFrames.h"
#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/TagText.h"
#include "media/WindowedByteSource.h"

namespace zova {

namespace {

using tagtext::Le16;
using tagtext::Le32;
using tagtext::Le64;

// Object GUIDs as they stand in the file (the first three groups little-endian).
constexpr uint8_t kHeaderObject[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                       0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr uint8_t kFileProperties[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                         0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr uint8_t kStreamProperties[16] = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                           0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr uint8_t kContentDescription[16] = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr uint8_t kExtendedContent[16] = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                          0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
constexpr uint8_t kAudioMedia[16] = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                                     0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

// A cursor inside one header object; reads past the object's end fail.
class TObjectReader {
 public:
  TObjectReader(TByteSource& source, uint64_t pos, uint64_t end)
      : source_(source), pos_(pos), end_(end) {}
  bool Read(void* out, size_t count) {
    if (pos_ + count > end_ || !source_.ReadExact(pos_, out, count)) return false;
    pos_ += count;
    return true;
  }
  bool Skip(uint64_t count) {
    if (pos_ + count > end_) return false;
    pos_ += count;
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    v = Le16(b);
    return true;
  }
  // A UTF-16 string of `bytes` bytes; the first kMaxChars characters kept.
  bool String(uint64_t bytes, std::string& out) {
    size_t take = static_cast<size_t>(std::min<uint64_t>(bytes, TWMAfile::kMaxChars * 2));
    std::string raw(take, '\0');
    if (!Read(raw.data(), take) || !Skip(bytes - take)) return false;
    out = tagtext::Utf16ToUtf8(raw);
    return true;
  }

 private:
  TByteSource& source_;
  uint64_t pos_, end_;
};

}  // namespace

void TWMAfile::Reset() {
  *this = TWMAfile();
}

bool TWMAfile::ReadFromSource(TByteSource& raw) {
  Reset();
  TWindowedByteSource source(raw);
  const uint64_t size = source.Size();
  uint8_t h[30];
  if (size < 30) return true;
  if (!source.ReadExact(0, h, 30)) return false;
  if (std::memcmp(h, kHeaderObject, 16) != 0) return true;
  uint32_t objects = Le32(h + 24);
  uint32_t maxBitRate = 0, avgBytes = 0;
  uint64_t playDuration = 0, preroll = 0;  // 100 ns units, ms
  uint16_t ch = 0, formatTag = 0;
  uint32_t rate = 0;
  std::string t, a, al, tr, trackNumber, y, g, c;
  uint64_t pos = 30;
  for (uint32_t n = 0; n < objects; ++n) {
    uint8_t oh[24];
    if (pos + 24 > size || !source.ReadExact(pos, oh, 24)) break;
    uint64_t objSize = Le64(oh + 16);
    // An object smaller than its own header or running past the end of the
    // file ends the walk.
    if (objSize < 24 || objSize > size - pos) break;
    TObjectReader r(source, pos + 24, pos + objSize);
    if (std::memcmp(oh, kFileProperties, 16) == 0) {
      uint8_t b[80];
      if (r.Read(b, 80)) {
        playDuration = Le64(b + 40);
        preroll = Le64(b + 56);
        maxBitRate = Le32(b + 76);
      }
    } else if (std::memcmp(oh, kStreamProperties, 16) == 0) {
      uint8_t type[16], b[12];
      // Only an audio stream's format block is a wave format.
      if (r.Read(type, 16) && std::memcmp(type, kAudioMedia, 16) == 0 && r.Skip(38) &&
          r.Read(b, 12)) {
        formatTag = Le16(b);
        ch = Le16(b + 2);
        rate = Le32(b + 4);
        avgBytes = Le32(b + 8);
      }
    } else if (std::memcmp(oh, kContentDescription, 16) == 0) {
      uint16_t len[5];
      bool ok = true;
      for (auto& l : len) ok = ok && r.U16(l);
      std::string dropped;
      if (ok && r.String(len[0], t) && r.String(len[1], a) && r.String(len[2], dropped))
        r.String(len[3], c);
    } else if (std::memcmp(oh, kExtendedContent, 16) == 0) {
      uint16_t count = 0;
      r.U16(count);
      for (uint16_t i = 0; i < count; ++i) {
        uint16_t nameLen, type, valueLen;
        std::string name, value;
        if (!r.U16(nameLen) || !r.String(nameLen, name) || !r.U16(type) || !r.U16(valueLen)) break;
        // Windows Media Player writes the track number as a 32-bit value.
        if (type == 3 && valueLen == 4 && AsciiUpper(name) == "WM/TRACKNUMBER") {
          uint8_t b[4];
          if (!r.Read(b, 4)) break;
          trackNumber = std::to_string(Le32(b));
          continue;
        }
        if (type != 0) {
          if (!r.Skip(valueLen)) break;
          continue;
        }
        if (!r.String(valueLen, value)) break;
        name = AsciiUpper(name);
        if (name == "WM/TITLE")
          t = value;
        else if (name == "WM/AUTHOR")
          a = value;
        else if (name == "WM/ALBUMTITLE")
          al = value;
        else if (name == "WM/TRACKNUMBER")
          trackNumber = value;
        else if (name == "WM/TRACK")
          tr = value;
        else if (name == "WM/YEAR")
          y = value;
        else if (name == "WM/GENRE")
          g = value;
        else if (name == "WM/DESCRIPTION")
          c = value;
      }
    }
    pos += objSize;
  }
  valid = maxBitRate >= 1 && maxBitRate < 320000 && (ch == 1 || ch == 2) && rate >= 8000 &&
          rate <= 96000 && avgBytes >= 1 && avgBytes < 40000;
  if (!valid) return true;
  fileSize = static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
  channels = static_cast<uint8_t>(ch);
  sampleRate = rate;
  // The play duration the file states, less the time the player waits
  // before the first sound (WMA 1 and 2: less the frame that only primes the
  // decoder, so the length is what plays); an estimate from the size when it
  // states none.
  const double stated = double(playDuration) / 1e7 - double(preroll) / 1000;
  const int64_t played = WmaPlayedSamples(stated, rate, WmaFrameSamples(formatTag, rate));
  if (played > 0)
    duration = double(played) / rate;
  else
    duration = stated > 0 ? stated : double(fileSize) * 8 / maxBitRate;
  bitRate = avgBytes * 8 / 1000;
  title = t;
  artist = a;
  album = al;
  year = y;
  genre = g;
  comment = c;
  // "WM/TrackNumber" ("7" or "7/12") is what players write today; the
  // older "WM/Track" stands in when it is absent.
  track =
      static_cast<int>(tagtext::LeadingNumber(trackNumber.empty() ? tr : trackNumber) & 0x7FFFFFFF);
  return true;
}

bool TWMAfile::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

std::string TWMAfile::ChannelModeName() const {
  if (channels == 1) return "Mono";
  if (channels == 2) return "Stereo";
  return "Unknown";
}

}  // namespace zova
