/*
 * Text, number, path and encoding helpers used across the program, as free functions with no state
 * of their own. Field and comma-text splitting walk the text byte by byte. Numbers go through
 * from_chars and to_chars, so the process locale never changes the decimal point. The path helpers
 * map stored settings values onto the user data folder, falling back to the shipped data folder
 * when reading, and map paths back when writing. Text decoding converts UTF-16 that has a byte
 * order mark, keeps valid UTF-8 and reads anything else as Windows-1252.
 */
#include "common/FunLib.h"

#include <libintl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "common/AppPaths.h"

namespace zova {

// Empty fields count too: FieldCount('|', "a||b") is 3 and FieldCount('|', "|") is 2; only a text
// with no bytes gives 0.
int FieldCount(char separator, std::string_view text) {
  if (text.empty()) return 0;
  int count = 1;
  for (char c : text)
    if (c == separator) ++count;
  return count;
}

// Skips n-1 separators from the front, stopping early when they run out, then takes the text up to
// the next separator. Example: GetField('|', 3, "a|b") passes the first '|', finds no second one,
// and answers "b".
std::string GetField(char separator, int n, std::string_view text) {
  if (n <= 0) return {};
  size_t start = 0;
  for (int field = 1; field < n; ++field) {
    size_t next = text.find(separator, start);
    if (next == std::string_view::npos) break;  // beyond the last: the last field
    start = next + 1;
  }
  size_t end = text.find(separator, start);
  if (end == std::string_view::npos) end = text.size();
  return std::string(text.substr(start, end - start));
}

// Compares as unsigned so that bytes from 0x80 up, as in UTF-8 sequences, are never taken for
// blanks; an all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

// Quotes go only when both ends have one and at least two characters remain, so a lone quote
// stays; doubled inner quotes are not undone.
std::string Dequote(std::string_view text) {
  text = TrimBlanks(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return std::string(text);
}

// Items are quoted only when needed: {a b, x} gives "a b",x, and an item holding quotes is
// enclosed with each inner quote written twice.
std::string JoinCommaText(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    const std::string& item = items[i];
    bool plain = true;
    for (char c : item)
      if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') plain = false;
    if (plain) {
      out += item;
      continue;
    }
    out += '"';
    for (char c : item) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

// One index walks the whole text; a quoted item ends at a quote not followed by another, and two
// quotes inside it yield one. A trailing comma adds an empty last item, so "a," gives {"a", ""},
// while an empty text gives no items.
std::vector<std::string> SplitCommaText(std::string_view text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  size_t i = 0;
  while (true) {
    std::string item;
    if (i < text.size() && text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
      // Anything between the closing quote and the next comma is kept.
      while (i < text.size() && text[i] != ',') item += text[i++];
    } else {
      while (i < text.size() && text[i] != ',') item += text[i++];
    }
    items.push_back(std::move(item));
    if (i >= text.size()) break;
    ++i;  // the comma
  }
  return items;
}

// Only A-Z and a-z change, so bytes of UTF-8 sequences pass through untouched.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Texts of different length never match; each byte pair is folded to lower case only within A-Z.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// from_chars refuses a leading '+', so it is stripped first; the whole text must be consumed and
// the value must fit, so "12x", " 12" and 9223372036854775808 all give false.
bool ParseInt64(std::string_view text, long long& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Same rules as ParseInt64: a leading '+' is skipped, and trailing bytes or an out-of-range value
// give false; the general format is read, so "1e3" gives 1000.
bool ParseDouble(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Writes fixed notation into 64 bytes; a negative decimals count means 0, and a value whose fixed
// form does not fit, such as 1e70 with its 71 digits, answers "0".
std::string FormatDouble(double value, int decimals) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 decimals < 0 ? 0 : decimals);
  if (ec != std::errc()) return "0";
  return std::string(buffer, ptr);
}

// Clamping to 0..1e15 keeps the conversion to long long in range; nearbyint rounds in the current
// rounding mode, half to even by default. Example: 3725.4 s becomes 3725, which is above 3600,
// giving 1 h, 2 min and 5 s, shown as 01 : 02 ' 5.
std::string FormatDuration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  if (seconds > 1e15) seconds = 1e15;
  long long s = static_cast<long long>(std::nearbyint(seconds));
  char buffer[96];
  if (s > 86400)
    std::snprintf(buffer, sizeof buffer, "%lld Jour et %lld h", s / 86400, (s % 86400) / 3600);
  else if (s > 3600)
    std::snprintf(buffer, sizeof buffer, "%.2lld : %.2lld ' %lld", s / 3600, (s % 3600) / 60,
                  s % 60);
  else if (s > 60)
    std::snprintf(buffer, sizeof buffer, "%lld ' %.2lld", s / 60, s % 60);
  else
    std::snprintf(buffer, sizeof buffer, "%lld \"", s);
  return buffer;
}

// Folders and other non-regular files count as missing. The strict comparisons mean that exactly
// 1048576 bytes shows as 1024.00 K plus the unit, and 1536 bytes as 1.50 K. With wholeNumbers,
// %.2lld pads to two digits, so 5242880 bytes shows as 05 M.
std::string FormatFileSize(const std::filesystem::path& file, bool wholeNumbers) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "Inexistant";
  uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return "Inexistant";
  // dgettext answers the translation of "o" in the domain "default", or "o" itself when none is
  // loaded.
  const std::string unit = dgettext("default", "o");
  auto scaled = [&](double divisor, const char* letter) {
    double value = static_cast<double>(size) / divisor;
    std::string number;
    if (wholeNumbers) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.2lld", static_cast<long long>(std::nearbyint(value)));
      number = buffer;
    } else {
      number = FormatDouble(value, 2);
    }
    return number + " " + letter + unit;
  };
  if (size > 1073741824u) return scaled(1073741824.0, "G");
  if (size > 1048576u) return scaled(1048576.0, "M");
  if (size >= 1025u) return scaled(1024.0, "K");
  return std::to_string(size) + " " + unit;
}

namespace {

// The extensions of a pattern such as "*.skn;*.skt", lower-cased with their
// dot; ".*" stands for any extension.
std::vector<std::string> PatternExtensions(std::string_view pattern) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < pattern.size()) {
    // Any of ';', space, ',' and '|' ends a token, and the part from its last dot is kept, so
    // "*.SKN;*.skt" gives .skn and .skt; a token with no dot, or ending in one, adds nothing.
    size_t end = pattern.find_first_of("; ,|", i);
    if (end == std::string_view::npos) end = pattern.size();
    std::string_view token = pattern.substr(i, end - i);
    size_t dot = token.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < token.size())
      out.push_back(AsciiLower(token.substr(dot)));
    i = end + 1;
  }
  return out;
}

// Lexical normalisation of a relative path: "." dropped, ".." removes the
// component before it and never climbs above the start.
std::filesystem::path NormaliseInside(const std::filesystem::path& relative) {
  std::vector<std::string> parts;
  for (const auto& part : relative) {
    std::string p = part.string();
    // Empty parts, as from a trailing slash, and root parts are skipped like ".". Example:
    // "../Skins/./SkinBox/.." ignores the leading ".." with nothing to remove and ends as Skins.
    if (p.empty() || p == "." || p == "/") continue;
    if (p == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(p));
  }
  std::filesystem::path out;
  for (auto& p : parts) out /= p;
  return out;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder,
              std::filesystem::path& relative) {
  // Both sides are normalised lexically only, so links are not resolved. A result starting with
  // ".." means outside, and an empty one means no relation could be computed. The folder itself
  // gives ".", which counts as inside.
  auto base = folder.lexically_normal();
  auto rel = path.lexically_normal().lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return false;
  relative = rel;
  return true;
}

}  // namespace

void FindFilesByExtension(const std::filesystem::path& folder, std::string_view pattern,
                          std::vector<std::string>& list) {
  list.clear();
  std::vector<std::string> wanted = PatternExtensions(pattern);
  // ".*" anywhere in the pattern accepts every extension.
  bool any = std::find(wanted.begin(), wanted.end(), ".*") != wanted.end();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // An error opening or advancing the iterator quietly ends the listing with what was found so
  // far.
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden files
    std::error_code typeError;
    // Follows symbolic links, so a link to a regular file is listed; a status error skips the
    // entry.
    if (!it->is_regular_file(typeError)) continue;
    std::string ext = AsciiLower(it->path().extension().string());
    // Files without an extension, or whose name ends in a bare dot, are never listed, even for
    // ".*".
    if (ext.size() < 2) continue;
    if (any || std::find(wanted.begin(), wanted.end(), ext) != wanted.end())
      list.push_back(std::move(name));
  }
  // Sorted by byte value, so upper-case names come before lower-case ones.
  std::sort(list.begin(), list.end());
}

// Example: "..\Skins\SkinBox" becomes ../Skins/SkinBox, normalised to Skins/SkinBox. The data
// folder copy is answered if it exists, else the shipped one if that exists, else the data folder
// path anyway.
std::filesystem::path ExpandFromProgramDir(std::string_view stored) {
  std::string text(stored);
  std::replace(text.begin(), text.end(), '\\', '/');
  std::filesystem::path value(text);
  // Absolute values are only normalised, never moved under a data folder.
  if (value.is_absolute()) return value.lexically_normal();
  std::filesystem::path relative = NormaliseInside(value);
  std::filesystem::path user = AppPaths::DataDir() / relative;
  std::error_code ec;
  if (!relative.empty() && !std::filesystem::exists(user, ec)) {
    std::filesystem::path shipped = AppPaths::ShippedDataDir() / relative;
    if (std::filesystem::exists(shipped, ec)) return shipped;
  }
  // A value that normalises to nothing, such as "." or "..", stands for the data folder itself.
  return relative.empty() ? AppPaths::DataDir() : user;
}

std::string RelativeToProgramDir(const std::filesystem::path& path) {
  std::filesystem::path relative;
  // The user data folder is tried first, so a path inside both is made relative to it.
  if (IsInside(path, AppPaths::DataDir(), relative) ||
      IsInside(path, AppPaths::ShippedDataDir(), relative)) {
    std::string text = relative.generic_string();
    return text.empty() ? "." : text;
  }
  return path.string();
}

// Decodes each multi-byte sequence to its code point to reject overlong forms, surrogates and
// values above U+10FFFF; lead bytes C0, C1 and F5 to FF are refused outright. Example: ED A0 80
// decodes to D800, a surrogate, and fails.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int length;
    unsigned int code;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid.
    if (i + length > n) return false;
    for (int k = 1; k < length; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

namespace {

// Picks 1 to 4 bytes by the code point's range and spreads its bits over them; example: 0xE9 gives
// C3 A9.
void AppendUtf8(std::string& out, unsigned int code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads two-byte units in the given order and drops a trailing odd byte. A high surrogate followed
// by a low one combines: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600. A high surrogate
// without a following low one, or a lone low one, becomes U+FFFD, and the unit after it is then
// read on its own.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](size_t i) -> unsigned int {
    unsigned char a = static_cast<unsigned char>(bytes[i]);
    unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned int code = unit(i);
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
      unsigned int low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        code = 0xFFFD;
      }
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

}  // namespace

// Bytes below 0x80 are copied, 0x80 to 0x9F go through the table, and bytes from 0xA0 up are taken
// as the same code point. The reserve allows for growth, since each non-ASCII byte becomes two or
// three bytes.
std::string Cp1252ToUtf8(std::string_view text) {
  static const unsigned short kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += ch;
    else if (c < 0xA0)
      AppendUtf8(out, kHigh[c - 0x80]);
    else
      AppendUtf8(out, c);
  }
  return out;
}

// The view TextAsUtf8 answers may point into the local storage, so it is copied before storage
// goes away.
std::string TextToUtf8(std::string_view bytes) {
  std::string storage;
  return std::string(TextAsUtf8(bytes, storage));
}

// The answer may view `bytes` or `storage`, so both must outlive it and storage must not change
// meanwhile. FF FE selects little-endian and FE FF big-endian. UTF-8 byte order marks are stripped
// before validation, so they never cause a fallback to Windows-1252.
std::string_view TextAsUtf8(std::string_view bytes, std::string& storage) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::string_view text = bytes;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    storage = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    text = storage;
  } else {
    while (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    if (!IsValidUtf8(text)) {
      storage = Cp1252ToUtf8(text);
      text = storage;
    }
  }
  // Byte order marks repeated at the start are dropped as well.
  while (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  return text;
}

}  // namespace zova
