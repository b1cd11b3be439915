#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/SystemColors.h"

namespace zova {

// The key=value lines of one skin box section, looked up without regard to
// case (of equal keys the first counts). Names and values are trimmed of
// blanks; section headers and lines without "=" are skipped. Every reader
// leaves `value` unchanged and answers false when the key is missing or its
// text is not a valid value (not a number, or outside the field's range).
// The lines must outlive the reader.
class TSkinBoxReader {
 public:
  explicit TSkinBoxReader(const std::vector<std::string>& lines);

  bool Has(std::string_view key) const;
  // The number of lines the section has (a bound for counts read from it).
  size_t LineCount() const { return lineCount_; }

  bool String(std::string_view key, std::string& value) const;
  // Decimal (with an optional sign) or hexadecimal ("$1F", "0x1F") within
  // [min, max].
  bool Int(std::string_view key, long long& value, long long min, long long max) const;
  template <typename T>
  bool Int(std::string_view key, T& value, long long min = std::numeric_limits<T>::min(),
           long long max = std::numeric_limits<T>::max()) const {
    long long v = value;
    if (!Int(key, v, min, max)) return false;
    value = static_cast<T>(v);
    return true;
  }
  // A colour as an unsigned or a signed 32-bit number (-16777201 and
  // 4278190095 are both the button face colour).
  bool Color(std::string_view key, TColor& value) const;
  // An integer: 0 false, anything else true.
  bool Bool(std::string_view key, bool& value) const;
  bool Double(std::string_view key, double& value) const;

 private:
  const std::string_view* Find(std::string_view key) const;

  std::unordered_map<std::string, std::string_view> values_;
  size_t lineCount_ = 0;
};

// A number as skin files write it: decimal with an optional sign, or
// hexadecimal after "$" or "0x"; false for anything else.
bool ParseSkinInteger(std::string_view text, long long& value);

}  // namespace zova
