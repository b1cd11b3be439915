/*
 * Indexes a section's key=value lines by lowercased key and reads typed values from them. Each
 * reader goes through Find, parses and range-checks the text, and writes the output only on
 * success. Color and Bool are built on Int. The map stores views into the caller's strings.
 */
#include "skins/box/SkinBoxReader.h"

#include <charconv>
#include <cmath>

#include "common/FunLib.h"

namespace zova {

bool ParseSkinInteger(std::string_view text, long long& value) {
  text = TrimBlanks(text);
  if (text.empty()) return false;
  bool negative = false;
  // The sign comes before any hexadecimal marker: "-$10" gives -16, while "$-10" fails because
  // from_chars on an unsigned type takes no sign.
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return false;
  unsigned long long magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // A negative number may reach 2^63, so "-9223372036854775808" is accepted; the negation is done
  // on the unsigned value, which wraps to the most negative long long instead of overflowing a
  // signed type.
  if (magnitude > (negative ? 9223372036854775808ULL : 9223372036854775807ULL)) return false;
  value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
  return true;
}

TSkinBoxReader::TSkinBoxReader(const std::vector<std::string>& lines) {
  values_.reserve(lines.size());
  for (const std::string& line : lines) {
    // Counts every line, including headers, blank lines and lines skipped below.
    ++lineCount_;
    std::string_view text = TrimBlanks(line);
    if (text.empty() || text[0] == '[') continue;
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = TrimBlanks(text.substr(0, equals));
    if (key.empty()) continue;
    // try_emplace leaves an existing key alone, so of "Color=1" followed by "color=2" the reader
    // keeps "1".
    values_.try_emplace(AsciiLower(key), TrimBlanks(text.substr(equals + 1)));
  }
}

const std::string_view* TSkinBoxReader::Find(std::string_view key) const {
  auto it = values_.find(AsciiLower(key));
  return it == values_.end() ? nullptr : &it->second;
}

bool TSkinBoxReader::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

bool TSkinBoxReader::String(std::string_view key, std::string& value) const {
  const std::string_view* text = Find(key);
  if (!text) return false;
  value.assign(*text);
  return true;
}

bool TSkinBoxReader::Int(std::string_view key, long long& value, long long min,
                         long long max) const {
  const std::string_view* text = Find(key);
  long long v;
  if (!text || !ParseSkinInteger(*text, v) || v < min || v > max) return false;
  value = v;
  return true;
}

bool TSkinBoxReader::Color(std::string_view key, TColor& value) const {
  long long v;
  // Both 32-bit ranges are accepted and folded through uint32_t, so -1 and 4294967295 give the
  // same colour.
  if (!Int(key, v, -2147483648LL, 4294967295LL)) return false;
  value = static_cast<TColor>(static_cast<uint32_t>(v));
  return true;
}

bool TSkinBoxReader::Bool(std::string_view key, bool& value) const {
  long long v;
  if (!Int(key, v, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()))
    return false;
  value = v != 0;
  return true;
}

bool TSkinBoxReader::Double(std::string_view key, double& value) const {
  const std::string_view* text = Find(key);
  double v;
  // Infinities and NaN are refused even when the text parses.
  if (!text || !ParseDouble(*text, v) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace zova
