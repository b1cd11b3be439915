/*
 * Converts text between Latin-1, UTF-8 and UTF-16, and escapes and unescapes XML element text and
 * attribute values. The converters first copy the pure-ASCII prefix found by AsciiPrefix in one
 * block, then go on byte by byte: DecodeUtf8 decodes multibyte sequences and AppendCodePoint
 * encodes code points. A byte that DecodeUtf8 rejects is read as a Latin-1 character, not dropped.
 * The escapers copy unchanged runs in one append and splice in a reference for each special byte.
 * The decoders rely on DecodeReference never writing more bytes than the reference text it
 * replaces, so they can decode into a buffer the size of the input and shrink it afterward.
 */
#include "common/xml/XmlText.h"

#include <cstdint>
#include <cstring>

#include "common/Error.h"
#include "common/FunLib.h"
#include "common/xml/XmlByteScan.h"

namespace zova {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Encodes cp as UTF-8 in one to four bytes, chosen by its range; for example 0xE9 gives C3 A9 and
// 0x20AC gives E2 82 AC.
void AppendCodePoint(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when the bytes
// there do not form a valid, shortest-form sequence.
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& cp) {
  // b reads a byte as unsigned, so the range tests below do not depend on whether char is signed.
  auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = b(i);
  // left counts the bytes from i to the end, so a sequence cut off by the end of text is rejected
  // before its missing continuation bytes are read.
  size_t left = text.size() - i;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  // Lead bytes 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which
  // is an overlong form.
  if (c >= 0xC2 && c <= 0xDF) {
    if (left < 2 || (b(i + 1) & 0xC0) != 0x80) return 0;
    cp = ((c & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || (b(i + 1) & 0xC0) != 0x80 || (b(i + 2) & 0xC0) != 0x80) return 0;
    cp = ((c & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
    // Rejects overlong three-byte forms and the surrogate range; E2 82 AC decodes to 0x20AC and
    // passes.
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || (b(i + 1) & 0xC0) != 0x80 || (b(i + 2) & 0xC0) != 0x80 ||
        (b(i + 3) & 0xC0) != 0x80)
      return 0;
    cp = ((c & 0x07u) << 18) | ((b(i + 1) & 0x3Fu) << 12) | ((b(i + 2) & 0x3Fu) << 6) |
         (b(i + 3) & 0x3Fu);
    // Rejects overlong four-byte forms and F4 sequences past 0x10FFFF; lead bytes above 0xF4 never
    // reach here.
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
    return 4;
  }
  // Reached by stray continuation bytes 0x80 to 0xBF and by the lead bytes 0xC0, 0xC1 and 0xF5 to
  // 0xFF.
  return 0;
}

size_t AsciiPrefix(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  // Tests eight bytes per step; memcpy avoids an unaligned load, and a set high bit in the word
  // stops this loop so the byte loop below finds the exact position.
  while (i + 8 <= n) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) break;
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lowers only ref, so lower must already be lower case; "&AMP" and "&amp" both match "&amp".
bool EqualsLower(std::string_view ref, std::string_view lower) {
  if (ref.size() != lower.size()) return false;
  for (size_t i = 0; i < ref.size(); ++i)
    if (LowerAscii(ref[i]) != lower[i]) return false;
  return true;
}

// Decodes the reference text ref (from "&" up to, not including, ";") into
// out; the number of bytes written, or -1 when it is not one the system
// knows. A reference never decodes to more bytes than it has itself.
int DecodeReference(std::string_view ref, char* out) {
  // The switch on length limits the comparisons to the names of that length.
  switch (ref.size()) {
    case 3:
      if (EqualsLower(ref, "&gt")) return *out = '>', 1;
      if (EqualsLower(ref, "&lt")) return *out = '<', 1;
      break;
    case 4:
      if (EqualsLower(ref, "&amp")) return *out = '&', 1;
      break;
    case 5:
      if (EqualsLower(ref, "&quot")) return *out = '"', 1;
      if (EqualsLower(ref, "&apos")) return *out = '\'', 1;
      break;
    default:
      break;
  }
  // Only the hexadecimal form is known, so a decimal "&#65" returns -1. A non-hex digit anywhere
  // also returns -1, while "&#x" with no digits writes nothing and returns 0.
  if (ref.size() >= 3 && ref[1] == '#' && LowerAscii(ref[2]) == 'x') {
    std::string_view digits = ref.substr(3);
    for (char c : digits)
      if (HexDigitValue(c) < 0) return -1;
    int written = 0;
    // Each pair of digits gives one byte value from 0x00 to 0xFF, written as UTF-8. "&#xE9" yields
    // C3 A9, two bytes for a five-byte reference, and "&#x41" yields "A". The k + 1 bound skips an
    // odd last digit.
    for (size_t k = 0; k + 1 < digits.size(); k += 2) {
      // One Latin-1 character per pair of digits, as UTF-8.
      unsigned c =
          static_cast<unsigned>(HexDigitValue(digits[k]) * 16 + HexDigitValue(digits[k + 1]));
      if (c < 0x80) {
        out[written++] = static_cast<char>(c);
      } else {
        out[written++] = static_cast<char>(0xC0 | (c >> 6));
        out[written++] = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return written;
  }
  return -1;
}

// Writes c as "&#x", two upper-case hex digits and ";", so a tab becomes "&#x09;".
void AppendCharRef(std::string& out, unsigned char c) {
  out += "&#x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
  out += ';';
}

}  // namespace

// True for an empty string too, since its ASCII prefix is its whole length of zero.
bool IsAscii(std::string_view text) {
  return AsciiPrefix(text) == text.size();
}

void AppendLatin1AsUtf8(std::string& out, std::string_view bytes) {
  size_t ascii = AsciiPrefix(bytes);
  out.append(bytes.data(), ascii);
  for (size_t i = ascii; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Bytes below 0x80 are copied; each other byte becomes two UTF-8 bytes, so the output is at
    // most twice the input.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendLatin1AsUtf8(out, bytes);
  return out;
}

void AppendUtf8AsLatin1(std::string& out, std::string_view text) {
  size_t i = AsciiPrefix(text);
  out.append(text.data(), i);
  while (i < text.size()) {
    uint32_t cp;
    size_t len = DecodeUtf8(text, i, cp);
    // A byte that does not decode is copied unchanged, so Latin-1 bytes stored without conversion
    // come back as they were.
    if (len == 0) {
      out += text[i++];
      continue;
    }
    out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    i += len;
  }
}

std::string Utf8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8AsLatin1(out, text);
  return out;
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cu = text[i];
    if (cu < 0x80) {
      out += static_cast<char>(cu);
    } else if (cu >= 0xD800 && cu <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // Joins a high surrogate with the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600, and the low unit is then skipped.
      AppendCodePoint(out, 0x10000 + ((cu - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
      ++i;
    } else if (cu >= 0xD800 && cu <= 0xDFFF) {
      // A high surrogate without a following low one, or a low surrogate on its own, becomes
      // U+FFFD.
      AppendCodePoint(out, 0xFFFD);
    } else {
      AppendCodePoint(out, cu);
    }
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf16AsUtf8(out, text);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp;
    size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {
      // An invalid byte becomes the UTF-16 unit of the same value, which is its Latin-1 reading.
      out += static_cast<char16_t>(static_cast<unsigned char>(text[i++]));
      continue;
    }
    i += len;
    // A code point above 0xFFFF is split into a surrogate pair: 0x1F600 minus 0x10000 is 0xF600,
    // which gives 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string ToValidUtf8(std::string_view bytes) {
  size_t i = AsciiPrefix(bytes);
  bool valid = true;
  // A first pass only validates, so valid input is copied once and never rebuilt.
  for (size_t k = i; k < bytes.size();) {
    uint32_t cp;
    size_t len = DecodeUtf8(bytes, k, cp);
    if (len == 0) {
      valid = false;
      break;
    }
    k += len;
  }
  if (valid) return std::string(bytes);
  std::string out(bytes.substr(0, i));
  while (i < bytes.size()) {
    uint32_t cp;
    size_t len = DecodeUtf8(bytes, i, cp);
    if (len == 0) {
      // Each byte that does not start a valid sequence is re-encoded as its Latin-1 character, so
      // a lone 0xE9 becomes C3 A9; valid sequences around it are copied unchanged.
      AppendCodePoint(out, static_cast<unsigned char>(bytes[i++]));
    } else {
      out.append(bytes.data() + i, len);
      i += len;
    }
  }
  return out;
}

void AppendEscapedText(std::string& out, std::string_view text) {
  size_t start = 0;
  // The reader would skip a leading blank or control byte, so it is written as a character
  // reference; " x" starts with "&#x20;". Tabs and line feeds later in the text stay raw.
  if (!text.empty() && static_cast<unsigned char>(text[0]) <= ' ') {
    AppendCharRef(out, static_cast<unsigned char>(text[0]));
    start = 1;
  }
  size_t run = start;
  for (size_t i = start; i < text.size(); ++i) {
    const char* rep = nullptr;
    switch (text[i]) {
      case '"':
        rep = "&quot;";
        break;
      case '&':
        rep = "&amp;";
        break;
      case '\'':
        rep = "&apos;";
        break;
      case '<':
        rep = "&lt;";
        break;
      case '>':
        rep = "&gt;";
        break;
      case '\r':
        rep = "&#x0D;";
        break;
      case '\0':
        rep = "&#x00;";  // a raw zero character cannot be read back
        break;
      default:
        continue;
    }
    // The bytes since the last special one go out in one piece before the replacement; the final
    // stretch is appended after the loop.
    out.append(text.data() + run, i - run);
    out += rep;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

// Unlike element text, '>' and the single quote are left raw, and tab and line feed are escaped
// wherever they appear.
void AppendEscapedAttribute(std::string& out, std::string_view value) {
  size_t run = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char* rep = nullptr;
    switch (value[i]) {
      case '"':
        rep = "&quot;";
        break;
      case '&':
        rep = "&amp;";
        break;
      case '<':
        rep = "&lt;";
        break;
      case '\t':
        rep = "&#x09;";
        break;
      case '\n':
        rep = "&#x0A;";
        break;
      case '\r':
        rep = "&#x0D;";
        break;
      case '\0':
        rep = "&#x00;";
        break;
      default:
        continue;
    }
    out.append(value.data() + run, i - run);
    out += rep;
    run = i + 1;
  }
  out.append(value.data() + run, value.size() - run);
}

std::string DecodeXMLText(std::string_view text) {
  size_t amp = text.find('&');
  if (amp == std::string_view::npos) return std::string(text);
  // Decoding never lengthens the text: it is written in place, then cut.
  std::string out(text.size(), '\0');
  char* o = out.data();
  // Everything before the first "&" is copied unchanged.
  std::memcpy(o, text.data(), amp);
  size_t written = amp;
  size_t i = amp;  // on an "&"
  while (true) {
    size_t semi = text.find(';', i);
    if (semi == std::string_view::npos) break;  // the "&" and what follows are dropped
    std::string_view ref = text.substr(i, semi - i);
    // Decodes straight into the output buffer; written never passes i, because each reference
    // writes no more bytes than its own text.
    int n = DecodeReference(ref, o + written);
    if (n < 0) {
      std::string lowered(ref);
      for (char& c : lowered) c = LowerAscii(c);
      throw EZovaError("Invalid XML literal " + lowered);
    }
    written += static_cast<size_t>(n);
    i = semi + 1;
    // Copies the plain text up to the next "&"; a result equal to the text size means no "&" is
    // left and ends the loop.
    size_t next = detail::FindByte(text.data(), i, text.size(), '&');
    std::memcpy(o + written, text.data() + i, next - i);
    written += next - i;
    if (next == text.size()) break;
    i = next;
  }
  out.resize(written);
  return out;
}

namespace {

// Decodes value, which holds an "&" at amp, into out (which has room for the
// value); the length written.
size_t DecodeAttributeAt(std::string_view value, size_t amp, char* out) {
  const size_t size = value.size();
  std::memcpy(out, value.data(), amp);
  size_t written = amp;
  size_t i = amp;
  while (i < size) {
    char c = value[i];
    if (c != '&') {
      out[written++] = c;
      ++i;
      continue;
    }
    // A reference is short and holds neither blanks nor another "&".
    size_t semi = i + 1;
    // Looks at no more than 16 bytes after the "&" and stops at ";", another "&" or any byte up to
    // ' ', so "AT&T" or "a & b" keep their "&".
    while (semi < size && semi - i <= 16 && value[semi] != ';' && value[semi] != '&' &&
           static_cast<unsigned char>(value[semi]) > ' ')
      ++semi;
    int n = -1;
    // Only a reference ended by ";" that DecodeReference knows is replaced; an unknown one such as
    // "&foo;" keeps its "&", and "foo;" is then copied byte by byte.
    if (semi < size && value[semi] == ';')
      n = DecodeReference(value.substr(i, semi - i), out + written);
    if (n >= 0) {
      written += static_cast<size_t>(n);
      i = semi + 1;
    } else {
      out[written++] = '&';  // kept as it is
      ++i;
    }
  }
  return written;
}

}  // namespace

std::string DecodeXMLAttribute(std::string_view value) {
  size_t amp = value.find('&');
  if (amp == std::string_view::npos) return std::string(value);
  // Decoding never lengthens the value: it is written in place, then cut.
  std::string out(value.size(), '\0');
  out.resize(DecodeAttributeAt(value, amp, out.data()));
  return out;
}

void DecodeXMLAttributeInto(std::string& out, std::string_view value) {
  size_t amp = value.find('&');
  if (amp == std::string_view::npos) {
    out.assign(value);
    return;
  }
  // Reuses out's storage: the buffer is filled to the value's size, then cut to the decoded
  // length.
  out.assign(value.size(), '\0');
  out.resize(DecodeAttributeAt(value, amp, out.data()));
}

}  // namespace zova
