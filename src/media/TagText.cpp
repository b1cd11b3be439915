#include "media/TagText.h"

#include "common/FunLib.h"

namespace zova::tagtext {

std::string_view UpToNul(std::string_view text) {
  size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

std::string EightBitToUtf8(std::string_view bytes, bool mayBeCut) {
  std::string_view text = TrimBlanks(UpToNul(bytes));
  if (IsValidUtf8(text)) return std::string(text);
  // UTF-8 cut inside its last character by the end of a full field
  // (nothing was trimmed): the incomplete character is dropped.
  if (mayBeCut && text.size() == bytes.size()) {
    for (size_t drop = 1; drop <= 3 && drop < text.size(); ++drop) {
      auto c = static_cast<unsigned char>(text[text.size() - drop]);
      if (c < 0x80) break;
      if (c >= 0xC0) {
        size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        std::string_view head = text.substr(0, text.size() - drop);
        if (need > drop && IsValidUtf8(head)) return std::string(TrimBlanks(head));
        break;
      }
    }
  }
  return Cp1252ToUtf8(text);
}

namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t units = bytes.size() / 2, i = 0;
  auto unit = [&](size_t k) -> uint32_t {
    return bigEndian ? uint32_t(p[2 * k]) << 8 | p[2 * k + 1]
                     : uint32_t(p[2 * k + 1]) << 8 | p[2 * k];
  };
  if (units > 0) {
    if (p[0] == 0xFF && p[1] == 0xFE) {
      bigEndian = false;
      i = 1;
    } else if (p[0] == 0xFE && p[1] == 0xFF) {
      bigEndian = true;
      i = 1;
    }
  }
  std::string out;
  out.reserve(units);
  for (; i < units; ++i) {
    uint32_t u = unit(i);
    if (u == 0) break;
    if (u == 0xFEFF) continue;  // a second byte order mark inside the text
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      uint32_t lo = unit(i + 1);
      if (lo >= 0xDC00 && lo < 0xE000) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        ++i;
        continue;
      }
    }
    if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;
    AppendUtf8(out, u);
  }
  return std::string(TrimBlanks(out));
}

std::string Utf8Prefix(std::string_view bytes) {
  size_t good = 0, i = 0;
  while (i < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[i]);
    size_t len = c < 0x80             ? 1
                 : (c & 0xE0) == 0xC0 ? 2
                 : (c & 0xF0) == 0xE0 ? 3
                 : (c & 0xF8) == 0xF0 ? 4
                                      : 0;
    if (len == 0 || i + len > bytes.size() || !IsValidUtf8(bytes.substr(i, len))) break;
    i += len;
    good = i;
  }
  return std::string(TrimBlanks(UpToNul(bytes.substr(0, good))));
}

long long LeadingNumber(std::string_view text) {
  size_t slash = text.find('/');
  if (slash != std::string_view::npos) text = text.substr(0, slash);
  long long value = 0;
  if (!ParseInt64(TrimBlanks(text), value)) return 0;
  return value;
}

}  // namespace zova::tagtext
