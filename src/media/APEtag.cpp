/*
 * Reads an APE tag from the end of a byte source. It first checks for a 128-byte ID3v1 tag, reads
 * the 32-byte footer just before it, then walks the items that lie `size` bytes back from the end
 * of the tag. Only known keys are kept. It returns false only when a fixed-size read fails; a
 * missing or malformed tag leaves the fields empty or partly filled and returns true.
 */
#include "media/APEtag.h"

#include <algorithm>
#include <cstring>

#include "common/FunLib.h"
#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/TagText.h"

namespace zova {

using tagtext::Le32;

void TAPEtag::Reset() {
  *this = TAPEtag();
}

bool TAPEtag::ReadFromSource(TByteSource& source) {
  Reset();
  const uint64_t fileSize = source.Size();
  uint64_t id3v1 = 0;
  if (fileSize >= 128) {
    char t[3];
    if (!source.ReadExact(fileSize - 128, t, 3)) return false;
    // For a 1000-byte file with "TAG" at offset 872, id3v1 becomes 128 and the footer is read at
    // 840.
    if (std::memcmp(t, "TAG", 3) == 0) id3v1 = 128;
  }
  // A source too small to hold a footer has no tag and is not an error.
  if (fileSize < id3v1 + 32) return true;
  const uint64_t footerPos = fileSize - id3v1 - 32;
  uint8_t f[32];
  if (!source.ReadExact(footerPos, f, 32)) return false;
  if (std::memcmp(f, "APETAGEX", 8) != 0) return true;
  exists = true;
  version = Le32(f + 8);
  size = Le32(f + 12);
  uint32_t count = Le32(f + 16);
  // The size counts the items and the footer; a value below 32 or larger than the space before the
  // ID3v1 tag leaves exists set but reads no items.
  if (size < 32 || size > fileSize - id3v1) return true;
  uint64_t pos = fileSize - id3v1 - size;
  // Items lie between the first item and the footer: the count is bounded
  // by the bytes actually there (an item takes at least 10 bytes).
  for (uint32_t n = 0; n < count && pos + 10 <= footerPos; ++n) {
    uint8_t ih[8];
    if (!source.ReadExact(pos, ih, 8)) break;
    uint32_t valueSize = Le32(ih);
    char keyBuf[kMaxKeyBytes + 1];
    // At most 256 bytes are read for the key, and never past the footer.
    size_t avail = static_cast<size_t>(std::min<uint64_t>(sizeof keyBuf, footerPos - pos - 8));
    size_t got = source.ReadAt(pos + 8, keyBuf, avail);
    const char* nul = static_cast<const char*>(std::memchr(keyBuf, 0, got));
    if (!nul) break;  // no terminator within the key length cap
    std::string_view key = TrimBlanks(std::string_view(keyBuf, nul - keyBuf));
    // The value starts just after the key's NUL.
    uint64_t valueStart = pos + 8 + (nul - keyBuf) + 1;
    // Only the first 250 bytes of a value are read, but pos advances by the full size: a 300-byte
    // value reads 250 and the next item starts 300 bytes on.
    size_t want = static_cast<size_t>(std::min<uint64_t>(valueSize, kValueBytes));
    std::string raw(want, '\0');
    raw.resize(source.ReadAt(valueStart, raw.data(), want));
    pos = valueStart + valueSize;
    // Versions above 1000 are treated as UTF-8; otherwise the eight-bit text is converted, and the
    // converter is told whether the value was cut.
    std::string value =
        version > 1000 ? tagtext::Utf8Prefix(raw) : tagtext::EightBitToUtf8(raw, valueSize > want);
    // Keys match without regard to case; unknown keys are skipped.
    if (EqualsNoCase(key, "Title"))
      title = value;
    else if (EqualsNoCase(key, "Artist"))
      artist = value;
    else if (EqualsNoCase(key, "Album"))
      album = value;
    else if (EqualsNoCase(key, "Track"))
      track = static_cast<uint8_t>(tagtext::LeadingNumber(value));
    else if (EqualsNoCase(key, "Year"))
      year = value;
    else if (EqualsNoCase(key, "Genre"))
      genre = value;
    else if (EqualsNoCase(key, "Comment"))
      comment = value;
    else if (EqualsNoCase(key, "Copyright"))
      copyright = value;
  }
  return true;
}

bool TAPEtag::ReadFromFile(const std::string& fileName) {
  return ReadFromFileWith(*this, fileName);
}

}  // namespace zova
