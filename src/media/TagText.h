#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Helpers shared by the format and tag readers: little- and big-endian
// numbers out of byte buffers, and the text rules of tags (UTF-16 and 8-bit
// text into UTF-8, trimming, leading track numbers).
namespace zova::tagtext {

inline uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t Le64(const uint8_t* p) {
  return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}
inline uint32_t Be16(const uint8_t* p) {
  return uint32_t(p[0]) << 8 | p[1];
}
inline uint32_t Be24(const uint8_t* p) {
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
inline uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
// Four bytes of 7 bits each, most significant first (ID3v2 sizes).
inline uint32_t Synchsafe32(const uint8_t* p) {
  return uint32_t(p[0] & 0x7F) << 21 | uint32_t(p[1] & 0x7F) << 14 | uint32_t(p[2] & 0x7F) << 7 |
         uint32_t(p[3] & 0x7F);
}

// The text up to its first NUL byte.
std::string_view UpToNul(std::string_view text);
// 8-bit tag text into UTF-8: cut at the first NUL, trimmed, kept when it is
// valid UTF-8, else read as Windows-1252. With `mayBeCut` (the text filled
// its fixed-size field or was cut to a length limit) UTF-8 whose last
// character was cut short is still taken as UTF-8, without that character.
std::string EightBitToUtf8(std::string_view bytes, bool mayBeCut = false);
// UTF-16 code units into UTF-8, up to the first 0 unit. A byte order mark
// (FF FE or FE FF) at the start chooses the byte order and is dropped;
// without one the text is little-endian unless `bigEndian`. Surrogate pairs
// are joined; a lone surrogate becomes U+FFFD. The result is trimmed.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian = false);
// The longest prefix of `bytes` that is valid UTF-8 (decoding stops at the
// first malformed or cut sequence), trimmed.
std::string Utf8Prefix(std::string_view bytes);
// The number at the start of a track text, before any "/" ("3/12" gives 3);
// 0 when that part is not a whole number.
long long LeadingNumber(std::string_view text);

}  // namespace zova::tagtext
