/*
 * Walks an MP4 file's atom tree and fills the public fields of TMP4file. ReadFromSource requires
 * an ftyp atom first, then Walk visits atoms recursively, passing each child the path of its
 * parent so a handler knows where it is. Walk hands stsd payloads to ReadSampleEntry and the atoms
 * directly under moov/udta/meta/ilst to ReadItem. The private per-track members let each trak be
 * judged after its own walk, keeping only the first sound track's values. A depth limit and a
 * running atom count bound the walk.
 */
#include "media/MP4file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "common/FunLib.h"
#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/ID3v1.h"
#include "media/TagText.h"
#include "media/WindowedByteSource.h"

namespace zova {

namespace {

using tagtext::Be16;
using tagtext::Be32;

uint64_t Be64(const uint8_t* p) {
  return uint64_t(Be32(p)) << 32 | Be32(p + 4);
}

// atoms_ counts over the whole walk, not per level, so a file of countless tiny atoms stops early.
constexpr int kMaxDepth = 12;
constexpr int kMaxAtoms = 20000;

bool IsContainer(const std::string& type) {
  return type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl" ||
         type == "udta" || type == "edts" || type == "ilst" || type == "meta";
}

}  // namespace

void TMP4file::Reset() {
  *this = TMP4file();
}

bool TMP4file::ReadFromSource(TByteSource& raw) {
  Reset();
  TWindowedByteSource source(raw);
  fileSize = source.Size();
  uint8_t h[8];
  // The first atom's type must be ftyp; the whole file is then walked as the children of a parent
  // with an empty path.
  if (!source.ReadExact(0, h, 8) || std::memcmp(h + 4, "ftyp", 4) != 0) {
    Reset();
    return false;
  }
  Walk(source, 0, fileSize, 0, "");
  return true;
}

void TMP4file::Walk(TByteSource& source, uint64_t start, uint64_t end, int depth,
                    const std::string& path) {
  if (depth > kMaxDepth) return;
  uint64_t pos = start;
  // The count is advanced before it is tested, so every atom looked at is counted, even one whose
  // header then fails to read.
  while (pos + 8 <= end && ++atoms_ <= kMaxAtoms) {
    uint8_t h[16];
    if (!source.ReadExact(pos, h, 8)) return;
    uint64_t size = Be32(h);
    uint64_t header = 8;
    // Size 1 puts a 64-bit size after the type; size 0 runs the atom to its parent's end.
    if (size == 1) {
      if (pos + 16 > end || !source.ReadExact(pos + 8, h + 8, 8)) return;
      size = Be64(h + 8);
      header = 16;
    } else if (size == 0) {
      size = end - pos;  // to the end of its parent
    }
    // Comparing with end - pos rather than adding size to pos cannot overflow, even with a huge
    // 64-bit size.
    if (size < header || size > end - pos) return;  // damaged: the walk of this parent ends
    const std::string type(reinterpret_cast<const char*>(h + 4), 4);
    const uint64_t payload = pos + header, atomEnd = pos + size;
    const std::string here = path + "/" + type;
    // path is the parent's path, so every atom directly under ilst is taken as an item, whatever
    // its type.
    if (path == "/moov/udta/meta/ilst") {
      ReadItem(source, type, payload, atomEnd);
    } else if (type == "mdat") {
      mediaBytes += atomEnd - payload;
    } else if (type == "mvhd" || type == "mdhd") {
      uint8_t v[32];
      const size_t want = static_cast<size_t>(std::min<uint64_t>(32, atomEnd - payload));
      if (want >= 20 && source.ReadExact(payload, v, want)) {
        uint32_t scale;
        uint64_t duration;
        // Version 1 headers have 8-byte creation and modification times, which move the scale from
        // 12 to 20 and widen the duration to 8 bytes.
        if (v[0] == 1 && want >= 32) {
          scale = Be32(v + 20);
          duration = Be64(v + 24);
        } else {
          scale = Be32(v + 12);
          duration = Be32(v + 16);
        }
        if (type == "mvhd") {
          hasMovie = true;
          movieScale = scale;
          movieDuration = duration;
        } else {
          trackScale_ = scale;
          trackDuration_ = duration;
        }
      }
    } else if (type == "hdlr") {
      uint8_t v[12];
      // Only a handler directly under mdia marks the track's kind, so the one inside meta leaves
      // inSoundTrack_ alone.
      if (atomEnd - payload >= 12 && source.ReadExact(payload, v, 12) && path.size() >= 5 &&
          path.compare(path.size() - 5, 5, "/mdia") == 0)
        inSoundTrack_ = std::memcmp(v + 8, "soun", 4) == 0;
    } else if (type == "elst") {
      uint8_t v[8];
      if (atomEnd - payload >= 8 && source.ReadExact(payload, v, 8)) {
        const bool wide = v[0] == 1;
        const uint64_t entry = wide ? 20 : 12;
        // Only as many entries are read as the atom holds, and at most 1024. Edits (1000, -1) and
        // (44100, 2112) total 44100.
        const uint64_t count = std::min<uint64_t>(Be32(v + 4), (atomEnd - payload - 8) / entry);
        uint64_t total = 0;
        for (uint64_t i = 0; i < count && i < 1024; ++i) {
          uint8_t e[20];
          if (!source.ReadExact(payload + 8 + i * entry, e, entry)) break;
          const uint64_t segment = wide ? Be64(e) : Be32(e);
          const int64_t mediaTime =
              wide ? static_cast<int64_t>(Be64(e + 8)) : static_cast<int32_t>(Be32(e + 4));
          if (mediaTime != -1) total += segment;  // empty edits are not heard
        }
        trackEdit_ = total;
      }
    } else if (type == "stsd") {
      ReadSampleEntry(source, payload, atomEnd);
    } else if (type == "trak") {
      // Track state is cleared before and after each trak, and the sample-description fields are
      // saved, so a non-sound track's stsd values can be undone.
      inSoundTrack_ = false;
      trackScale_ = 0;
      trackDuration_ = trackEdit_ = 0;
      const std::string savedCodec = codec;
      const uint8_t savedChannels = channels, savedBits = bitsPerSample;
      const uint32_t savedRate = sampleRate;
      Walk(source, payload, atomEnd, depth + 1, here);
      if (inSoundTrack_ && !hasSoundTrack) {
        hasSoundTrack = true;
        mediaScale = trackScale_;
        mediaDuration = trackDuration_;
        editDuration = trackEdit_;
      } else {
        // Another track's sample description is not the sound's.
        codec = savedCodec;
        channels = savedChannels;
        bitsPerSample = savedBits;
        sampleRate = savedRate;
      }
      inSoundTrack_ = false;
    } else if (IsContainer(type) && (depth > 0 || type == "moov")) {
      uint64_t first = payload;
      if (type == "meta") {
        // A full atom (version and flags first) as iTunes writes it; some
        // writers leave those out.
        uint8_t v[8];
        // When hdlr sits at offset 4, the meta has no version and flags and its children start at
        // the payload. Otherwise those 4 bytes are skipped.
        if (atomEnd - payload >= 8 && source.ReadExact(payload, v, 8) &&
            std::memcmp(v + 4, "hdlr", 4) != 0)
          first = payload + 4;
      }
      Walk(source, first, atomEnd, depth + 1, here);
    }
    pos = atomEnd;
  }
}

void TMP4file::ReadSampleEntry(TByteSource& source, uint64_t start, uint64_t end) {
  if (!codec.empty()) return;  // the first sound track's first entry
  uint8_t v[8 + 36];
  if (end - start < sizeof v || !source.ReadExact(start, v, sizeof v)) return;
  const uint8_t* e = v + 8;  // version, flags and entry count before it
  const uint64_t entrySize = Be32(e);
  if (entrySize < 36 || entrySize > end - start - 8) return;
  // Within the entry: format at 4, channels at 24, sample size at 26, and the rate as 16.16 fixed
  // point at 32. So 0xAC440000 shifted right by 16 gives 44100.
  codec.assign(reinterpret_cast<const char*>(e + 4), 4);
  channels = static_cast<uint8_t>(std::min<uint32_t>(Be16(e + 24), 255));
  bitsPerSample = static_cast<uint8_t>(std::min<uint32_t>(Be16(e + 26), 255));
  sampleRate = Be32(e + 32) >> 16;
  // ALAC keeps its real values in its own atom after the entry's fields.
  if (codec == "alac" && entrySize >= 36 + 36) {
    uint8_t a[36];
    // The alac atom follows the 36 entry bytes; its type must be at offset 4 before its fields are
    // used.
    if (source.ReadExact(start + 8 + 36, a, 36) && std::memcmp(a + 4, "alac", 4) == 0) {
      bitsPerSample = a[17];
      channels = a[21];
      sampleRate = Be32(a + 32);
    }
  }
}

void TMP4file::ReadItem(TByteSource& source, const std::string& name, uint64_t start,
                        uint64_t end) {
  // The value is in the item's "data" atom: a type, a locale, the bytes.
  uint8_t h[16];
  if (end - start < 16 || !source.ReadExact(start, h, 16) || std::memcmp(h + 4, "data", 4) != 0)
    return;
  // The data atom's own size is trusted only up to the item's end, and it must cover its 16-byte
  // header.
  const uint64_t dataEnd = start + std::min<uint64_t>(Be32(h), end - start);
  if (dataEnd < start + 16) return;
  // Only the low 24 bits of the type word are kept; kind 2 is read as UTF-16, anything else as
  // 8-bit text.
  const uint32_t kind = Be32(h + 8) & 0xFFFFFF;
  // At most kValueBytes are read. cut records that the value was longer and is passed on to the
  // converter.
  const size_t length = static_cast<size_t>(std::min<uint64_t>(dataEnd - start - 16, kValueBytes));
  std::string value(length, '\0');
  if (!source.ReadExact(start + 16, value.data(), length)) return;
  const bool cut = dataEnd - start - 16 > kValueBytes;
  hasTags = true;
  if (name == "trkn") {
    if (length >= 4)
      track = static_cast<int>(Be16(reinterpret_cast<const uint8_t*>(value.data()) + 2));
    return;
  }
  if (name == "gnre") {
    if (length >= 2) {
      const int index = static_cast<int>(Be16(reinterpret_cast<const uint8_t*>(value.data())));
      // The stored index counts from 1 and GenreName from 0; a genre already set is kept.
      if (genre.empty()) genre = TID3v1::GenreName(index - 1);
    }
    return;
  }
  // A year longer than 4 characters that starts with a digit is cut to four, so 2004-05-01 becomes
  // 2004.
  const std::string text =
      kind == 2 ? tagtext::Utf16ToUtf8(value, true) : tagtext::EightBitToUtf8(value, cut);
  // Names begin with the byte 0xA9. A literal is split where the next letter is a hex digit, since
  // the escape would otherwise swallow it.
  if (name == "\xA9nam")
    title = text;
  else if (name ==
           "\xA9"
           "ART")
    artist = text;
  else if (name ==
           "\xA9"
           "alb")
    album = text;
  else if (name ==
           "\xA9"
           "day")
    year = text.size() > 4 && std::isdigit(static_cast<unsigned char>(text[0])) ? text.substr(0, 4)
                                                                                : text;
  else if (name == "\xA9gen")
    genre = text;
  else if (name ==
           "\xA9"
           "cmt")
    comment = text;
}

bool TMP4file::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

std::string TMP4file::ChannelModeName() const {
  if (channels == 1) return "Mono";
  if (channels == 2) return "Stereo";
  if (channels == 0) return "Unknown";
  return std::to_string(channels) + " channels";
}

std::string TMP4file::CodecName() const {
  if (codec == "mp4a") return "AAC";
  if (codec == "alac") return "ALAC";
  return codec;
}

// The edit-list total is measured in movie units, so an edit total of 10000 at movie scale 1000
// gives 10 s; the media and movie durations serve only without one.
double TMP4file::Duration() const {
  if (editDuration > 0 && movieScale > 0) return double(editDuration) / movieScale;
  if (mediaDuration > 0 && mediaScale > 0) return double(mediaDuration) / mediaScale;
  if (movieDuration > 0 && movieScale > 0) return double(movieDuration) / movieScale;
  return 0;
}

uint32_t TMP4file::BitRate() const {
  const double d = Duration();
  if (d <= 0) return 0;
  // A damaged file can state a tiny duration for many bytes: a rate no
  // stream can have is not given.
  const double kbps = std::nearbyint(double(mediaBytes) * 8 / d / 1000);
  // The negated test also turns a NaN into 0. 1280000 media bytes over 80 s give 128.
  if (!(kbps >= 0 && kbps <= double(UINT32_MAX))) return 0;
  return static_cast<uint32_t>(kbps);
}

bool TMP4file::IsValid() const {
  return hasMovie && hasSoundTrack && channels >= 1 && sampleRate > 0 && Duration() > 0;
}

}  // namespace zova
