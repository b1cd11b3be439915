/*
 * Formats and reads the two date forms. Parsing tries the fixed 19-character form first and then
 * the slash form. Shape errors return a null value with ok false, while CheckDate and ReadTime
 * throw on well-shaped input with impossible values.
 */
#include "common/xml/XmlDate.h"

#include <cstdio>

#include "common/Error.h"

namespace zova {

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Digits only, at most 9 of them (larger numbers are no valid date part).
bool ReadNumber(std::string_view s, int& value) {
  // Nine digits keep value * 10 inside int: 999,999,999 is the largest value.
  if (!AllDigits(s) || s.size() > 9) return false;
  value = 0;
  for (char c : s) value = value * 10 + (c - '0');
  return true;
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

void CheckDate(int y, int m, int d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February gets 29 days only in leap years, so 29 Feb 2000 passes (divisible by 400) and 29 Feb
  // 1900 throws.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 ||
      d > kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0))
    throw EZovaError("Invalid argument to date encode");
}

void ReadTime(std::string_view s, TxDateTime& t) {
  // Needs exactly two digits per field: "9:05:00" fails the length test and throws.
  if (s.size() != 8 || s[2] != ':' || s[5] != ':' || !ReadNumber(s.substr(0, 2), t.hour) ||
      !ReadNumber(s.substr(3, 2), t.minute) || !ReadNumber(s.substr(6, 2), t.second) ||
      t.hour > 23 || t.minute > 59 || t.second > 59)
    throw EZovaError("'" + std::string(s) + "' is not a valid time");
}

}  // namespace

std::string FormatXMLDate(const TxDateTime& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

TxDateTime ParseXMLDate(std::string_view text, bool& ok) {
  ok = false;
  TxDateTime t;
  if (text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':' &&
      text[16] == ':') {
    if (!ReadNumber(text.substr(0, 4), t.year) || !ReadNumber(text.substr(5, 2), t.month) ||
        !ReadNumber(text.substr(8, 2), t.day))
      return {};
    CheckDate(t.year, t.month, t.day);
    ReadTime(text.substr(11), t);
    ok = true;
    return t;
  }
  std::string_view date = text, time;
  if (size_t blank = text.find(' '); blank != std::string_view::npos) {
    date = text.substr(0, blank);
    time = text.substr(blank + 1);
  }
  size_t s1 = date.find('/');
  if (s1 == std::string_view::npos) return {};
  size_t s2 = date.find('/', s1 + 1);
  // Exactly two slashes are allowed, so "1/2/3/4" returns null.
  if (s2 == std::string_view::npos || date.find('/', s2 + 1) != std::string_view::npos) return {};
  if (!ReadNumber(date.substr(0, s1), t.month) ||
      !ReadNumber(date.substr(s1 + 1, s2 - s1 - 1), t.day) ||
      !ReadNumber(date.substr(s2 + 1), t.year))
    return {};
  // Out-of-range parts return null here instead of throwing: "13/1/2000" gives null, while
  // "2/30/2000" passes and throws in CheckDate. Years above 9999 also pass and then throw.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.year == 0) return {};
  CheckDate(t.year, t.month, t.day);
  // The time is read only when a blank was found. "1/2/2000 " with a trailing blank leaves an
  // empty time, which throws.
  if (date.size() != text.size()) ReadTime(time, t);
  ok = true;
  return t;
}

}  // namespace zova
