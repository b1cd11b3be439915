/*
 * Builds one character class table for each reader, the 8-bit one by byte and the UTF-16 one by
 * code unit. Each entry is a bitmask of the blank, name-start, name and value flags. The
 * function-local statics build each table on first use and hand out the same table afterwards.
 */
#include "common/xml/XmlCharClass.h"

namespace zova {

namespace {

std::array<uint8_t, 256> BuildLatin1() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t f = 0;
    bool asciiLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool latinLetter = (c >= 192 && c <= 214) || (c >= 216 && c <= 246) || c >= 248;
    bool digit = c >= '0' && c <= '9';
    // Every byte up to 32, control bytes included, is blank here, while the UTF-16 table marks
    // only tab, line feed, carriage return and space.
    if (c <= 32) f |= kXmlBlank;
    if (asciiLetter || latinLetter || c == ':' || c == '_') f |= kXmlNameStart | kXmlNameChar;
    if (digit || c == '-' || c == '.') f |= kXmlNameChar;
    // Unquoted attribute values stop at anything but a letter or digit, so ":" or "-" ends one.
    if (asciiLetter || latinLetter || digit) f |= kXmlValueChar;
    t[c] = f;
  }
  return t;
}

template <std::size_t N>
void Mark(std::array<uint8_t, 65536>& t, const TxmlCharRange (&ranges)[N], uint8_t flags) {
  for (const auto& r : ranges)
    for (uint32_t c = r.first; c <= r.last; ++c) t[c] |= flags;
}

std::array<uint8_t, 65536> BuildUtf16() {
  std::array<uint8_t, 65536> t{};
  const uint8_t letter = kXmlNameStart | kXmlNameChar | kXmlValueChar;
  Mark(t, xmlchars::kBaseChar, letter);
  Mark(t, xmlchars::kIdeographic, letter);
  Mark(t, xmlchars::kCombiningChar, kXmlNameChar);
  // Digits get only the name flag here, unlike the 8-bit table, so they cannot appear in unquoted
  // values.
  Mark(t, xmlchars::kDigit, kXmlNameChar);
  Mark(t, xmlchars::kExtender, kXmlNameChar);
  for (char16_t c : {u'_', u':'}) t[c] |= kXmlNameStart | kXmlNameChar;
  for (char16_t c : {u'.', u'-'}) t[c] |= kXmlNameChar;
  for (char16_t c : {u'\t', u'\n', u'\r', u' '}) t[c] |= kXmlBlank;
  return t;
}

}  // namespace

const std::array<uint8_t, 256>& XmlLatin1Classes() {
  static const std::array<uint8_t, 256> table = BuildLatin1();
  return table;
}

const std::array<uint8_t, 65536>& XmlUtf16Classes() {
  static const std::array<uint8_t, 65536> table = BuildUtf16();
  return table;
}

}  // namespace zova
