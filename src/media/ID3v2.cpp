#include "media/ID3v2.h"

#include <algorithm>
#include <cstring>

#include "common/FunLib.h"
#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/ID3v1.h"
#include "media/TagText.h"

namespace zova {

namespace {

using tagtext::Be24;
using tagtext::Be32;
using tagtext::Synchsafe32;

// Slots: title, artist, album, track, year, genre, comment, composer,
// encoder, copyright, language, link, then the fallbacks for year, artist,
// title and album.
enum Slot {
  kTitle,
  kArtist,
  kAlbum,
  kTrack,
  kYear,
  kGenre,
  kComment,
  kComposer,
  kEncoder,
  kCopyright,
  kLanguage,
  kLink,
  kYearAlt,
  kArtistAlt,
  kTitleAlt,
  kAlbumAlt
};

const char* const kIds3[TID3v2::kSlots] = {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON",
                                           "COMM", "TCOM", "TENC", "TCOP", "TLAN", "WXXX",
                                           "TDRC", "TOPE", "TIT1", "TOAL"};
const char* const kIds2[TID3v2::kSlots] = {"TT2", "TP1", "TAL", "TRK", "TYE", "TCO", "COM", "TCM",
                                           "TEN", "TCR", "TLA", "WXX", "TOR", "TOA", "TT1", "TOT"};

// Removes the unsynchronisation scheme: every FF 00 becomes FF.
std::string Resync(std::string_view data) {
  std::string out;
  out.reserve(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    out += data[i];
    if (static_cast<uint8_t>(data[i]) == 0xFF && i + 1 < data.size() && data[i + 1] == 0) ++i;
  }
  return out;
}

// One value in `encoding`: 0 8-bit (Latin-1, or UTF-8 written by a tagger
// that ignored the encoding byte), 1 UTF-16 with byte order mark, 2 UTF-16
// big-endian, 3 UTF-8.
std::string DecodeValue(uint8_t encoding, std::string_view bytes, bool mayBeCut) {
  if (encoding == 1) return tagtext::Utf16ToUtf8(bytes);
  if (encoding == 2) return tagtext::Utf16ToUtf8(bytes, true);
  return tagtext::EightBitToUtf8(bytes, mayBeCut);
}

bool WideEncoding(uint8_t encoding) {
  return encoding == 1 || encoding == 2;
}

// The values of a text, each ended by its terminator (two zero bytes at an
// even offset in UTF-16, one zero byte otherwise). Version 2.4 frames may
// hold several values: they are joined with " / ". Earlier versions have one
// value; what follows its terminator is not text.
std::string DecodeText(uint8_t encoding, std::string_view bytes, bool allValues) {
  const bool cut = bytes.size() >= TID3v2::kFrameBytes - 1;
  const size_t unit = WideEncoding(encoding) ? 2 : 1;
  std::string out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end + unit <= bytes.size() && !(bytes[end] == 0 && (unit == 1 || bytes[end + 1] == 0)))
      end += unit;
    const bool last = end + unit > bytes.size();
    std::string value =
        DecodeValue(encoding, bytes.substr(start, last ? bytes.npos : end - start), cut && last);
    if (!value.empty()) {
      if (!out.empty()) out += " / ";
      out += value;
    }
    if (!allValues || last) break;
    start = end + unit;
  }
  return out;
}

// A text frame: the encoding byte, then the text.
std::string DecodeSlot(const std::string& data, bool allValues) {
  if (data.empty()) return {};
  return DecodeText(static_cast<uint8_t>(data[0]), std::string_view(data).substr(1), allValues);
}

// The part after the description of a COMM or WXXX frame: `skip` bytes
// after the encoding byte (the language of COMM), then the description up
// to its terminator. UTF-16 terminators are two zero bytes at an even
// distance from the description's start, so a character ending in a zero
// byte is not taken for one.
std::string_view AfterDescription(const std::string& data, size_t skip) {
  if (data.size() < 1 + skip) return {};
  auto encoding = static_cast<uint8_t>(data[0]);
  std::string_view rest = std::string_view(data).substr(1 + skip);
  if (WideEncoding(encoding)) {
    for (size_t i = 0; i + 1 < rest.size(); i += 2)
      if (rest[i] == 0 && rest[i + 1] == 0) return rest.substr(i + 2);
    return {};
  }
  size_t nul = rest.find('\0');
  return nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
}

// A genre text: versions 2.2 and 2.3 write "(17)Rock" or "(17)", and what
// follows the last ")" is kept; version 2.4 writes the ID3v1 genre number
// alone ("17"), which stands for that genre's name. Each value of a 2.4
// list is read that way.
std::string GenreValue(std::string_view value) {
  size_t paren = value.rfind(')');
  if (paren != std::string_view::npos) return std::string(TrimBlanks(value.substr(paren + 1)));
  long long number = -1;
  if (!value.empty() && value.size() <= 3 && ParseInt64(value, number) && number >= 0 &&
      number <= 255) {
    std::string name = TID3v1::GenreName(static_cast<int>(number));
    if (!name.empty()) return name;
  }
  return std::string(value);
}

std::string GenreText(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t sep = text.find(" / ", start);
    std::string value = GenreValue(
        std::string_view(text).substr(start, sep == std::string::npos ? text.npos : sep - start));
    if (!value.empty()) {
      if (!out.empty()) out += " / ";
      out += value;
    }
    if (sep == std::string::npos) break;
    start = sep + 3;
  }
  return out;
}

}  // namespace

const char* TID3v2::FrameId(int slot, int majorVersion) {
  if (slot < 0 || slot >= kSlots) return "";
  return majorVersion == 2 ? kIds2[slot] : kIds3[slot];
}

void TID3v2::Reset() {
  *this = TID3v2();
}

bool TID3v2::ReadFromSource(TByteSource& source) {
  Reset();
  uint64_t fileSize = source.Size();
  uint8_t h[10];
  if (fileSize < 10) return true;
  if (!source.ReadExact(0, h, 10)) return false;
  if (std::memcmp(h, "ID3", 3) != 0) return true;
  exists = true;
  version = h[3];
  uint64_t tagSize = uint64_t(Synchsafe32(h + 6)) + 10 + ((h[5] & 0x10) ? 10 : 0);
  size = tagSize > fileSize ? 0 : static_cast<uint32_t>(tagSize);
  if (size > 0 && version >= 2 && version <= 4) ReadFrames(source, (h[5] & 0x80) != 0);
  return true;
}

void TID3v2::ReadFrames(TByteSource& source, bool tagUnsync) {
  std::array<std::string, kSlots> slots;
  const bool v2 = version == 2;
  const size_t headerSize = v2 ? 6 : 10;
  uint64_t pos = 10;
  // An extended header (flag 0x40 in versions 3 and 4) comes before the
  // frames: its size excludes itself in 2.3 and includes itself in 2.4.
  uint8_t flags = 0;
  source.ReadExact(5, &flags, 1);
  if (!v2 && (flags & 0x40)) {
    uint8_t e[4];
    if (!source.ReadExact(10, e, 4)) return;
    pos += version == 3 ? uint64_t(Be32(e)) + 4 : Synchsafe32(e);
  }
  const uint64_t end = size;
  uint8_t fh[10];
  while (pos + headerSize <= end) {
    if (!source.ReadExact(pos, fh, headerSize)) break;
    if (fh[0] < 'A' || fh[0] > 'Z') break;  // padding
    uint32_t frameSize;
    uint8_t flags2 = 0;
    if (v2) {
      frameSize = Be24(fh + 3);
    } else {
      // Version 2.4 frame sizes are synchsafe like the tag size.
      frameSize = version == 4 ? Synchsafe32(fh + 4) : Be32(fh + 4);
      flags2 = fh[9];
    }
    uint64_t dataStart = pos + headerSize;
    pos = dataStart + frameSize;
    bool skip = false, unsync = tagUnsync;
    size_t lead = 0;
    if (version == 3) {
      skip = (flags2 & 0xC0) != 0;  // compressed or encrypted
    } else if (version == 4) {
      skip = (flags2 & 0x0C) != 0;  // compressed or encrypted
      if (flags2 & 0x02) unsync = true;
      if (flags2 & 0x01) lead = 4;  // data length indicator
    }
    if (skip) continue;
    int slot = -1;
    for (int s = 0; s < kSlots; ++s)
      if (std::memcmp(fh, FrameId(s, version), v2 ? 3 : 4) == 0) {
        slot = s;
        break;
      }
    if (slot < 0 || frameSize <= lead) continue;
    size_t want = static_cast<size_t>(std::min<uint64_t>(frameSize - lead, kFrameBytes));
    std::string data(want, '\0');
    size_t got = source.ReadAt(dataStart + lead, data.data(), want);
    data.resize(got);
    if (unsync) data = Resync(data);
    if (data.empty()) continue;
    auto encoding = static_cast<uint8_t>(data[0]);
    if (encoding > 3) continue;
    slots[slot] = std::move(data);
  }
  Decode(slots);
}

void TID3v2::Decode(const std::array<std::string, kSlots>& s) {
  const bool all = version == 4;
  auto slot = [&](int i) { return DecodeSlot(s[i], all); };
  title = slot(kTitle);
  if (title.empty()) title = slot(kTitleAlt);
  artist = slot(kArtist);
  if (artist.empty()) artist = slot(kArtistAlt);
  album = slot(kAlbum);
  if (album.empty()) album = slot(kAlbumAlt);
  year = slot(kYear);
  if (year.empty()) year = DecodeSlot(s[kYearAlt], false).substr(0, 4);
  // The track is the first value's number ("3" or "3/12").
  trackText = slot(kTrack);
  track = static_cast<int>(
      std::clamp<long long>(tagtext::LeadingNumber(DecodeSlot(s[kTrack], false)), -32768, 32767));
  genre = GenreText(slot(kGenre));
  if (!s[kComment].empty())
    comment =
        DecodeText(static_cast<uint8_t>(s[kComment][0]), AfterDescription(s[kComment], 3), false);
  // The address of a WXXX frame is always 8-bit text, whatever the encoding
  // of its description.
  if (!s[kLink].empty()) link = tagtext::EightBitToUtf8(AfterDescription(s[kLink], 0));
  composer = slot(kComposer);
  encoder = slot(kEncoder);
  copyright = slot(kCopyright);
  language = slot(kLanguage);
}

bool TID3v2::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

}  // namespace zova
